#pragma once
// The window system of the model without any window, for tests: scripted
// dialogs, a message loop that returns at once, and gestures that reach the
// same entries of the model as the Qt backend does.
#include "platform/Forms.h"
#include "platform/StdCtrls.h"
#include "platform/WindowSystem.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testing_support
{

// Installed for its life. Records every message box and answers it with its
// first button; answers open-file dialogs from OpenAnswers.
class TScriptedDialogs : public IDialogs
{
public:
    TScriptedDialogs();
    ~TScriptedDialogs() override;
    TScriptedDialogs(const TScriptedDialogs&) = delete;
    TScriptedDialogs& operator=(const TScriptedDialogs&) = delete;

    int ShowMessageBox(const TMessageBoxRequest& request) override;
    bool ExecuteOpenDialog(TOpenDialog& dialog) override;

    // What an open-file dialog was given when it opened.
    struct TOpenRequest
    {
        AnsiString FileName;
        AnsiString Filter;
        int FilterIndex = 0;
    };

    std::vector<TMessageBoxRequest> Boxes;
    std::vector<TOpenRequest> OpenRequests;
    // The next dialogs' answers, first first: a path (in the code page) is
    // chosen, nullopt cancels. With none left the dialog is cancelled.
    std::deque<std::optional<AnsiString>> OpenAnswers;
    // Called for every box, before it is answered.
    std::function<void(const TMessageBoxRequest&)> OnBox;

private:
    IDialogs* previous_;
};

// Installed for its life. Forms are shown without windows; the message loop
// returns at once.
class THeadlessWindowSystem : public IWindowSystem
{
public:
    THeadlessWindowSystem();
    ~THeadlessWindowSystem() override;
    THeadlessWindowSystem(const THeadlessWindowSystem&) = delete;
    THeadlessWindowSystem& operator=(const THeadlessWindowSystem&) = delete;

    void Initialize() override { ++Initialized; }
    void ShowForm(TCustomForm& form) override { Shown.push_back(&form); }
    void RunMessageLoop() override { ++LoopRuns; }
    void Quit() override { ++Quits; }
    void ShowCursor(TCursor cursor) override { Cursors.push_back(cursor); }
    void WaitBusy(std::chrono::milliseconds wait) override { std::this_thread::sleep_for(wait); }

    int Initialized = 0;
    int LoopRuns = 0;
    int Quits = 0;
    std::vector<TCustomForm*> Shown;
    // Every pointer shown, in order.
    std::vector<TCursor> Cursors;

private:
    IWindowSystem* previous_;
};

// A user's gestures on one form. Each press moves the focus first, as a
// mouse press does; a press lost on the way (a dialog came up, the control
// was disabled) ends the gesture, and the gesture answers false.
class THeadlessDriver
{
public:
    explicit THeadlessDriver(TCustomForm& form) : form_(form) {}

    // A press, then the click of a button.
    bool Click(TControl* control);
    // A press, then the characters appended one after the other, each a
    // change of its own.
    bool Type(TWinControl* control, const AnsiString& text);
    // A press, then the whole text replaced at once.
    bool Paste(TWinControl* control, const AnsiString& text);
    // A press, then item index chosen from the list.
    bool Select(TCustomComboBox* box, int index);
    void Tab(bool backward = false) { form_.SelectNext(!backward); }
    // Paths in the file system's encoding.
    void Drop(const std::vector<std::string>& fsPaths) { form_.DropFiles(fsPaths); }
    void Hover(TControl* control) { Application->HintMouseMessage(control); }
    void Close() { form_.Close(); }

    TWinControl* Focused() const { return form_.ActiveControl(); }

private:
    bool Edit(TWinControl* control, const AnsiString& text);

    TCustomForm& form_;
};

} // namespace testing_support
