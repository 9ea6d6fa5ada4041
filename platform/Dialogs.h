#pragma once
// Message boxes and the open-file dialog. Both are shown by the dialogs
// installed by the window backend (platform/WindowSystem.h); without any, a
// message box goes to standard error and answers its first button, and the
// open-file dialog answers no.
#include "platform/Components.h"

#include <initializer_list>
#include <string>
#include <vector>

enum TMsgDlgType
{
    mtWarning,
    mtError,
    mtInformation,
    mtConfirmation,
    mtCustom,
};

enum TMsgDlgBtn
{
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
};

// Modal results.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;

struct TMessageBoxButton
{
    AnsiString Caption;
    int Result = mrNone;
    friend bool operator==(const TMessageBoxButton&, const TMessageBoxButton&) = default;
};

// One message box as the window backend shows it: every text in the code page.
struct TMessageBoxRequest
{
    AnsiString Title;
    AnsiString Text;
    TMsgDlgType Type = mtInformation;
    std::vector<TMessageBoxButton> Buttons;
};

// Shows the box through the installed dialogs; the result of the button
// chosen. Counted by ShownDialogCount.
int ShowMessageBox(const TMessageBoxRequest& request);

// Message boxes and open-file dialogs shown so far in the run. A gesture
// compares it before and after a step to tell whether a dialog came between.
unsigned long ShownDialogCount() noexcept;

// A message box with the class library's title for the type (SMsgDlgWarning,
// SMsgDlgError, SMsgDlgInformation, SMsgDlgConfirm; none for mtCustom) and a
// button for each of buttons, in the order Yes, No, OK, Cancel, captioned
// SMsgDlgYes, SMsgDlgNo, SMsgDlgOK, SMsgDlgCancel. No help is offered.
int MessageDlg(const AnsiString& message, TMsgDlgType type,
               std::initializer_list<TMsgDlgBtn> buttons, int helpContext);

// The open-file dialog with its default options: any name may be typed.
class TOpenDialog : public TComponent
{
public:
    explicit TOpenDialog(TComponent* owner) : TComponent(owner) {}
    AnsiString ClassName() const override { return "TOpenDialog"; }

    // Pairs of description and masks, joined by "|"; masks by ";".
    const AnsiString& Filter() const noexcept { return filter_; }
    void SetFilter(const AnsiString& filter) { filter_ = filter; }
    // The pair in use, from 1; the dialog leaves it where the user chose.
    int FilterIndex() const noexcept { return filterIndex_; }
    void SetFilterIndex(int index) { filterIndex_ = index; }
    // In the code page; the dialog opens at it and gives back the choice.
    const AnsiString& FileName() const noexcept { return fileName_; }
    void SetFileName(const AnsiString& fileName) { fileName_ = fileName; }

    // Modal. True with the chosen path in FileName; false when cancelled.
    bool Execute();

private:
    AnsiString filter_;
    int filterIndex_ = 1;
    AnsiString fileName_;
};

struct TFilterPair
{
    AnsiString Description;
    std::vector<AnsiString> Masks;
    friend bool operator==(const TFilterPair&, const TFilterPair&) = default;
};

// The filter's pairs; a last description without masks gets none.
std::vector<TFilterPair> SplitFilter(const AnsiString& filter);
