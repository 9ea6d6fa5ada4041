#pragma once
// What our class library asks of a window system. A backend (the Qt one, or a
// test's headless one) installs itself here; the model reaches it only
// through these interfaces.
#include "platform/Dialogs.h"

#include <chrono>

class TCustomForm;
enum TCursor : int;

class IDialogs
{
public:
    virtual ~IDialogs() = default;
    // Modal; the result of the button chosen.
    virtual int ShowMessageBox(const TMessageBoxRequest& request) = 0;
    // Modal; true when a file was chosen, its path in the dialog's FileName and
    // the filter position in its FilterIndex.
    virtual bool ExecuteOpenDialog(TOpenDialog& dialog) = 0;
};

class IWindowSystem
{
public:
    virtual ~IWindowSystem() = default;
    // Before the first form is created.
    virtual void Initialize() = 0;
    // The form is being shown; its windows are made on the first call. Later
    // changes reach the windows through the controls' observers.
    virtual void ShowForm(TCustomForm& form) = 0;
    // Until Quit.
    virtual void RunMessageLoop() = 0;
    virtual void Quit() = 0;
    // The pointer over every window of the program, shown before this
    // returns. While it is busy, no input reaches the program's windows: what
    // arrives is dropped, none of it is kept for later.
    virtual void ShowCursor(TCursor cursor) = 0;
    // A wait as long as given. Under the busy pointer the windows keep being
    // painted and laid out meanwhile, and take no input; else a plain sleep.
    virtual void WaitBusy(std::chrono::milliseconds wait) = 0;
};

// Each returns the previous one; the caller keeps ownership and uninstalls
// before destroying it.
IDialogs* SetDialogs(IDialogs* dialogs) noexcept;
IDialogs* InstalledDialogs() noexcept;
IWindowSystem* SetWindowSystem(IWindowSystem* windowSystem) noexcept;
IWindowSystem* InstalledWindowSystem() noexcept;

// A wait through the installed window system; without one the thread
// sleeps.
void WaitBusy(std::chrono::milliseconds wait);
