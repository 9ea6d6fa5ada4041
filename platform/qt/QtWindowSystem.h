#pragma once
// The Qt 6 Widgets backend of our class library: a thin mirror of the model.
// It makes the widgets of a form when the form is first shown, keeps them in
// step with the model through the controls' observers, and hands every
// gesture to the model's entries, inside the model's guard so that no
// exception crosses a Qt frame.
#include "platform/Graphics.h"
#include "platform/WindowSystem.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

class QApplication;
class QObject;
class QWidget;
class TControl;

class TQtFormMirror;

class TQtWindowSystem : public IWindowSystem, public IDialogs
{
public:
    // Installs itself as the window system and the dialogs for its life.
    // Touches no Qt: the application object is made by Initialize, with
    // programName as its only argument.
    explicit TQtWindowSystem(std::string programName);
    // Unhooks and deletes the windows of every form, then Qt's application.
    ~TQtWindowSystem() override;
    TQtWindowSystem(const TQtWindowSystem&) = delete;
    TQtWindowSystem& operator=(const TQtWindowSystem&) = delete;

    // Qt's application object with its style (QtStyle.h), the forms' faces
    // for its own dialogs and lists (QtText.h) and Qt's own translations for
    // the user's locale, the canvas text measurer on Qt's font metrics, and
    // assertion reports in a message box.
    void Initialize() override;
    void ShowForm(TCustomForm& form) override;
    void RunMessageLoop() override;
    void Quit() override;
    // The busy pointer as Qt's override cursor. While it shows, a gate takes
    // the user's input (keys, the mouse, drops, close requests) before any
    // window sees it; at its end what came meanwhile goes to the gate as
    // well, so that none of it is replayed.
    void ShowCursor(TCursor cursor) override;
    // Qt's events but the user's input, until the time is up.
    void WaitBusy(std::chrono::milliseconds wait) override;
    bool Busy() const noexcept { return busy_; }

    // Title and buttons as the request gives them.
    int ShowMessageBox(const TMessageBoxRequest& request) override;
    // Qt's own file dialog, masks matched without regard to case. It starts
    // in the folder of the file named, else in the user's documents folder,
    // which its side bar holds; the side bar shows its entries whole.
    bool ExecuteOpenDialog(TOpenDialog& dialog) override;

    // The widget that shows control, once its form has been shown.
    QWidget* WidgetOf(const TControl* control) const;

    // After Qt's application object exists.
    std::function<void()> OnInitialized;
    // With each message box or file dialog, right before it runs, so that a
    // test can answer it (from a queued call).
    std::function<void(QWidget& dialog)> OnModal;

private:
    friend class TQtFormMirror;
    void MirrorGone(TCustomForm* form);
    QWidget* ActiveWindow() const;

    std::string programName_;
    int argc_ = 1;
    char* argv_[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> application_;
    // Installed on the application while busy.
    std::unique_ptr<QObject> inputGate_;
    std::unique_ptr<ITextMeasurer> measurer_;
    std::map<TCustomForm*, std::unique_ptr<TQtFormMirror>> mirrors_;
    IWindowSystem* previousWindowSystem_;
    IDialogs* previousDialogs_;
    ITextMeasurer* previousMeasurer_ = nullptr;
    void (*previousReporter_)(const char*) = nullptr;
    bool quit_ = false;
    bool busy_ = false;
};
