#include "platform/Forms.h"

#include "platform/ComCtrls.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/ResString.h"
#include "platform/WindowSystem.h"

#include <exception>
#include <unistd.h>

namespace
{

bool TakesInput(const TControl* control) noexcept
{
    for (; control != nullptr; control = control->Parent())
    {
        if (!control->Visible() || !control->Enabled())
            return false;
    }
    return true;
}

// The position of the first "|" that is a character of its own.
std::size_t HintBar(const AnsiString& hint)
{
    std::size_t pos = 0;
    while (pos < hint.size())
    {
        const std::size_t length = CharLengthAt(hint, pos);
        if (length == 1 && hint[pos] == '|')
            return pos;
        pos += length;
    }
    return AnsiString::npos;
}

void ShowHintOn(TWinControl* parent, const AnsiString& hint)
{
    for (int i = 0; i < parent->ControlCount(); ++i)
    {
        TControl* control = parent->Controls(i);
        if (auto* bar = dynamic_cast<TStatusBar*>(control); bar != nullptr && bar->AutoHint())
        {
            if (bar->SimplePanel() || bar->Panels().Count() == 0)
                bar->SetSimpleText(hint);
            else
                bar->Panels()[0].SetText(hint);
        }
        if (auto* windowed = dynamic_cast<TWinControl*>(control))
            ShowHintOn(windowed, hint);
    }
}

AnsiString ProgramTitle()
{
    std::string link(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", link.data(), link.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= link.size())
        return AnsiString();
    link.resize(static_cast<std::size_t>(length));
    const auto name = FromFsPath(link);
    if (!name)
        return AnsiString();
    AnsiString title = ExtractFileName(*name);
    if (const auto dot = title.rfind('.'); dot != AnsiString::npos && dot > 0)
        title.erase(dot);
    return title;
}

} // namespace

TApplication& TheApplication()
{
    static TApplication application;
    return application;
}

void TScreen::SetCursor(TCursor cursor)
{
    cursor_ = cursor;
    if (IWindowSystem* windows = InstalledWindowSystem())
        windows->ShowCursor(cursor);
}

TScreen& TheScreen()
{
    static TScreen screen;
    return screen;
}

void HandleEventException(TComponent* sender) noexcept
{
    try
    {
        Application->HandleException(sender);
    }
    catch (...)
    {
        // Nothing is left to show it with.
    }
}

// -------------------------------------------------------------------- forms

TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner)
{
    SetParentFont(false);
    SetVisible(false);
    SetFrameExtent(16, 38);
}

TCustomForm::~TCustomForm()
{
    if (Application->mainForm_ == this)
        Application->mainForm_ = nullptr;
}

bool TCustomForm::SetFocusedControl(TWinControl* control)
{
    if (control == nullptr || control == this || GetParentForm(control) != this ||
        !control->CanFocus())
        return false;
    if (control == activeControl_)
        return true;
    TWinControl* previous = activeControl_;
    activeControl_ = control;
    Changed(TControlChange::Focus);
    if (previous != nullptr)
        DispatchEvent(previous->OnExit, previous);
    return activeControl_ == control;
}

void TCustomForm::SelectFirst()
{
    if (TWinControl* first = FindNextControl(nullptr, true))
        SetFocusedControl(first);
}

void TCustomForm::SelectNext(bool forward)
{
    if (TWinControl* next = FindNextControl(activeControl_, forward))
        SetFocusedControl(next);
}

TWinControl* TCustomForm::FindNextControl(TWinControl* start, bool forward) const
{
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    const int count = static_cast<int>(list.size());
    int index = forward ? -1 : count;
    for (int i = 0; i < count; ++i)
    {
        if (list[static_cast<std::size_t>(i)] == start)
            index = i;
    }
    for (int step = 1; step <= count; ++step)
    {
        const int at = ((index + (forward ? step : -step)) % count + count) % count;
        TWinControl* candidate = list[static_cast<std::size_t>(at)];
        if (candidate != start && candidate->TabStop() && candidate->CanFocus())
            return candidate;
    }
    return nullptr;
}

bool TCustomForm::PressControl(TControl* control)
{
    if (control == nullptr || GetParentForm(control) != this || !TakesInput(control))
        return false;
    const unsigned long dialogsBefore = ShownDialogCount();
    if (auto* windowed = dynamic_cast<TWinControl*>(control);
        windowed != nullptr && windowed->TakesFocusOnPress())
        SetFocusedControl(windowed);
    return ShownDialogCount() == dialogsBefore && TakesInput(control);
}

void TCustomForm::Show()
{
    SetVisible(true);
    if (IWindowSystem* windows = InstalledWindowSystem())
        windows->ShowForm(*this);
    if (activeControl_ == nullptr)
        SelectFirst();
}

void TCustomForm::Close()
{
    Hide();
    if (Application->MainForm() == this)
        Application->Terminate();
}

void TCustomForm::SetShowHint(bool showHint)
{
    if (showHint == showHint_)
        return;
    showHint_ = showHint;
    Changed(TControlChange::Hint);
}

void TCustomForm::DropFiles(const std::vector<std::string>& fsPaths)
{
    if (!acceptsDroppedFiles_)
        return;
    TDropFiles drop(fsPaths);
    GuardedCall(this,
                [&]
                {
                    TWMDropFiles message{&drop};
                    WMDropFiles(message);
                });
    DragFinish(&drop);
}

void TCustomForm::WMDropFiles(TWMDropFiles& message)
{
    DragFinish(message.Drop);
}

void TCustomForm::BeforeDestruction()
{
    DispatchEvent(OnDestroy, this);
}

void TCustomForm::ControlRemoved(TWinControl* control) noexcept
{
    // A container leaving takes the focused control inside it along.
    for (TControl* focused = activeControl_; focused != nullptr; focused = focused->Parent())
    {
        if (focused == control)
        {
            activeControl_ = nullptr;
            Changed(TControlChange::Focus);
            return;
        }
    }
}

TCustomForm* GetParentForm(TControl* control) noexcept
{
    if (control == nullptr)
        return nullptr;
    while (control->Parent() != nullptr)
        control = control->Parent();
    return dynamic_cast<TCustomForm*>(control);
}

AnsiString GetShortHint(const AnsiString& hint)
{
    return hint.substr(0, HintBar(hint));
}

AnsiString GetLongHint(const AnsiString& hint)
{
    const std::size_t bar = HintBar(hint);
    return bar == AnsiString::npos ? hint : hint.substr(bar + 1);
}

// -------------------------------------------------------------- application

void TApplication::Initialize()
{
    if (IWindowSystem* windows = InstalledWindowSystem())
        windows->Initialize();
}

AnsiString TApplication::Title() const
{
    static const AnsiString programTitle = ProgramTitle();
    return programTitle;
}

void TApplication::Run()
{
    if (mainForm_ != nullptr)
        mainForm_->Show();
    if (terminated_)
        return;
    if (IWindowSystem* windows = InstalledWindowSystem())
        windows->RunMessageLoop();
}

void TApplication::Terminate()
{
    terminated_ = true;
    if (IWindowSystem* windows = InstalledWindowSystem())
        windows->Quit();
}

void TApplication::ShowException(const Exception& exception)
{
    TMessageBoxRequest request;
    request.Title = Title();
    request.Text = exception.Message;
    request.Type = mtError;
    request.Buttons.push_back({LoadResString(&Consts::SMsgDlgOK), mrOk});
    ShowMessageBox(request);
}

void TApplication::HandleException(TComponent* /*sender*/)
{
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return;
    try
    {
        std::rethrow_exception(current);
    }
    catch (const Exception& exception)
    {
        ShowException(exception);
    }
    catch (...)
    {
        ShowException(Exception(AnsiString()));
    }
}

void TApplication::SetHint(const AnsiString& hint)
{
    if (hint == hint_)
        return;
    hint_ = hint;
    for (int i = 0; i < ComponentCount(); ++i)
    {
        if (auto* form = dynamic_cast<TCustomForm*>(Components(i)))
            ShowHintOn(form, hint_);
    }
}

void TApplication::HintMouseMessage(TControl* control)
{
    // A control without a hint of its own shows its parent's.
    TControl* withHint = control;
    while (withHint != nullptr && withHint->Hint().empty())
        withHint = withHint->Parent();
    SetHint(withHint != nullptr ? GetLongHint(withHint->Hint()) : AnsiString());
    // A form the application does not own shows it too.
    if (TCustomForm* form = GetParentForm(control); form != nullptr && form->Owner() != this)
        ShowHintOn(form, hint_);
}
