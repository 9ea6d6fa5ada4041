#pragma once
// Forms: top-level windows that own the components placed on them; the
// application object that creates them and runs the message loop.
#include "platform/Controls.h"
#include "platform/ShellApi.h"

#include <string>
#include <vector>

// A form keeps its own font; the controls on it follow it. It is created
// hidden, with the frame of a sizeable window (16 by 38 pixels around the
// client area), and keeps one focused control.
class TCustomForm : public TWinControl
{
public:
    explicit TCustomForm(TComponent* owner);
    ~TCustomForm() override;
    AnsiString ClassName() const override { return "TCustomForm"; }

    TWinControl* ActiveControl() const noexcept { return activeControl_; }
    // Moves the focus to control, then fires the exit event of the control
    // that had it. A control that is not on this form or cannot take the
    // focus is refused. True when the focus is on control afterwards (an exit
    // handler may have moved it on).
    bool SetFocusedControl(TWinControl* control);
    // The first control in tab order that can take the focus.
    void SelectFirst();
    // Tab (forward) and Shift+Tab from the focused control, around the end.
    void SelectNext(bool forward);
    // The control after (or before) start in tab order that has a tab stop
    // and can take the focus; null when there is none.
    TWinControl* FindNextControl(TWinControl* start, bool forward) const;

    // A mouse press on control: a control that takes the focus on a press
    // gets it first. False when the press is lost: a dialog was shown while
    // the focus moved, or control cannot take input any more (disabled,
    // hidden), or it was not there to be pressed.
    bool PressControl(TControl* control);

    // Visible, its windows made and, without a focused control, the focus on
    // the first one.
    void Show();
    void Hide() { SetVisible(false); }
    // Hides the form; closing the main form ends the message loop.
    void Close();

    // Whether the controls show their hints as tooltips.
    bool ShowHint() const noexcept { return showHint_; }
    void SetShowHint(bool showHint);

    bool AcceptsDroppedFiles() const noexcept { return acceptsDroppedFiles_; }
    // A drop of files (paths in the file system's encoding) onto the form:
    // WMDropFiles with a drop handle, unless the form takes no dropped files.
    // The drop data is released afterwards, also when the handler raised.
    void DropFiles(const std::vector<std::string>& fsPaths);

    // Fires OnDestroy.
    void BeforeDestruction() override;
    TNotifyEvent OnDestroy;

protected:
    virtual void WMDropFiles(TWMDropFiles& message);

private:
    friend class TWinControl;
    friend void DragAcceptFiles(TCustomForm* form, bool accept) noexcept;

    void ControlRemoved(TWinControl* control) noexcept;

    TWinControl* activeControl_ = nullptr;
    bool acceptsDroppedFiles_ = false;
    bool showHint_ = false;
};

class TForm : public TCustomForm
{
public:
    explicit TForm(TComponent* owner) : TCustomForm(owner) {}
    AnsiString ClassName() const override { return "TForm"; }
};

// The form that control sits on (the control itself when it is a form); null
// when it is on none.
TCustomForm* GetParentForm(TControl* control) noexcept;

// A hint may hold a short and a long part, "short|long"; without "|" both
// are the whole hint.
AnsiString GetShortHint(const AnsiString& hint);
AnsiString GetLongHint(const AnsiString& hint);

class TApplication : public TComponent
{
public:
    TApplication() : TComponent(nullptr) {}
    // Frees the forms while the rest of the object still exists.
    ~TApplication() override { DestroyComponents(); }
    AnsiString ClassName() const override { return "TApplication"; }

    // Starts the installed window system.
    void Initialize();
    // Each window has its own task-bar button: always so with our backends.
    bool MainFormOnTaskBar = false;

    // The program's file name without folder and extension.
    AnsiString Title() const;

    // The first form created becomes the main form. The reference is set as
    // soon as the form exists.
    template <class TFormClass> void CreateForm(TFormClass*& reference)
    {
        reference = new TFormClass(this);
        if (mainForm_ == nullptr)
            mainForm_ = reference;
    }
    TCustomForm* MainForm() const noexcept { return mainForm_; }

    // Shows the main form and runs the message loop until Terminate.
    void Run();
    void Terminate();
    bool Terminated() const noexcept { return terminated_; }

    // A message box with the exception's message, the application's title
    // and one OK button (SMsgDlgOK).
    void ShowException(const Exception& exception);
    // Only inside a catch block: shows the exception being handled, a
    // class-library exception with its message, any other with an empty one.
    void HandleException(TComponent* sender);

    // The long part of the hint of the control under the mouse; status bars
    // with AutoHint on the application's forms show it.
    const AnsiString& Hint() const noexcept { return hint_; }
    void SetHint(const AnsiString& hint);
    // The mouse is over control (null: over no control of ours).
    void HintMouseMessage(TControl* control);

private:
    friend class TCustomForm;

    TCustomForm* mainForm_ = nullptr;
    AnsiString hint_;
    bool terminated_ = false;
};

// The application object, built on first use, so that no order of static
// initialisation finds it unbuilt.
TApplication& TheApplication();

// The class library's global as its callers write it: Application->Run(), or
// Application where a TApplication* is expected.
struct TApplicationGlobal
{
    TApplication* operator->() const { return &TheApplication(); }
    operator TApplication*() const { return &TheApplication(); }
};
inline constexpr TApplicationGlobal Application{};

// Mouse pointer shapes.
enum TCursor : int
{
    crDefault,   // each control's own
    crHourGlass, // the program is busy and takes no input
};

// The screen as the program sees it: the pointer over all of its windows.
class TScreen
{
public:
    TCursor Cursor() const noexcept { return cursor_; }
    // Shown at once through the installed window system, also while the
    // program does not return to its message loop.
    void SetCursor(TCursor cursor);

private:
    TCursor cursor_ = crDefault;
};

// The screen object, built on first use.
TScreen& TheScreen();

// The class library's global as its callers write it: Screen->SetCursor(...).
struct TScreenGlobal
{
    TScreen* operator->() const { return &TheScreen(); }
};
inline constexpr TScreenGlobal Screen{};
