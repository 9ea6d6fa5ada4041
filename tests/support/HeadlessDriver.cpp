/*
 * Stands in for the dialogs and window system in tests, and drives a form through the same user
 * entries a real backend reaches. TScriptedDialogs and THeadlessWindowSystem install themselves
 * when built and put back what was installed before when destroyed, so nested instances must end
 * in reverse order. Each THeadlessDriver gesture first presses the control through the form, and a
 * refused press ends it with false.
 */
#include "support/HeadlessDriver.h"

namespace testing_support
{

TScriptedDialogs::TScriptedDialogs() : previous_(SetDialogs(this)) {}

TScriptedDialogs::~TScriptedDialogs()
{
    SetDialogs(previous_);
}

int TScriptedDialogs::ShowMessageBox(const TMessageBoxRequest& request)
{
    // Recorded before OnBox runs, so OnBox already finds the request at the back of Boxes.
    Boxes.push_back(request);
    if (OnBox)
        OnBox(request);
    // A box without buttons answers mrNone.
    return request.Buttons.empty() ? mrNone : request.Buttons.front().Result;
}

bool TScriptedDialogs::ExecuteOpenDialog(TOpenDialog& dialog)
{
    OpenRequests.push_back({dialog.FileName(), dialog.Filter(), dialog.FilterIndex()});
    if (OpenAnswers.empty())
        return false;
    const std::optional<AnsiString> answer = OpenAnswers.front();
    // A nullopt answer is used up too, so the next dialog takes the one after it.
    OpenAnswers.pop_front();
    if (!answer)
        return false;
    dialog.SetFileName(*answer);
    return true;
}

THeadlessWindowSystem::THeadlessWindowSystem() : previous_(SetWindowSystem(this)) {}

THeadlessWindowSystem::~THeadlessWindowSystem()
{
    SetWindowSystem(previous_);
}

bool THeadlessDriver::Click(TControl* control)
{
    if (!form_.PressControl(control))
        return false;
    // Only button controls get a click; another control that takes the press still answers true.
    if (auto* button = dynamic_cast<TButtonControl*>(control))
        button->Click();
    return true;
}

bool THeadlessDriver::Edit(TWinControl* control, const AnsiString& text)
{
    if (auto* edit = dynamic_cast<TCustomEdit*>(control))
        return edit->UserEdit(text);
    if (auto* box = dynamic_cast<TCustomComboBox*>(control))
        return box->UserEdit(text);
    return false;
}

bool THeadlessDriver::Type(TWinControl* control, const AnsiString& text)
{
    if (!form_.PressControl(control))
        return false;
    std::size_t pos = 0;
    while (pos < text.size())
    {
        const std::size_t length = CharLengthAt(text, pos);
        // Each step replaces the whole text with the current text plus the next character: typing
        // "cd" into "ab" edits to "abc", then to "abcd", and the first refused edit stops the
        // rest.
        if (!Edit(control, control->Text() + text.substr(pos, length)))
            return false;
        pos += length;
    }
    return true;
}

bool THeadlessDriver::Paste(TWinControl* control, const AnsiString& text)
{
    return form_.PressControl(control) && Edit(control, text);
}

bool THeadlessDriver::Select(TCustomComboBox* box, int index)
{
    if (!form_.PressControl(box))
        return false;
    // Answers true once the press succeeds, whatever index is given.
    box->UserSelect(index);
    return true;
}

} // namespace testing_support
