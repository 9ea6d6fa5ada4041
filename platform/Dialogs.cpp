/*
 * Shows message boxes and the open-file dialog through the dialogs interface the window backend
 * installs, counting every one in a file-level counter. MessageDlg turns a type and a set of
 * buttons into a TMessageBoxRequest with a localized title and captions and passes it to
 * ShowMessageBox, which falls back to standard error when nothing is installed. SplitFilter breaks
 * a "|"-joined filter into description and mask pairs for a dialog to use.
 */
#include "platform/Dialogs.h"

#include "platform/ResString.h"
#include "platform/WindowSystem.h"

#include <cstdio>

namespace
{
// Raised before anything is shown, so it rises even when no dialogs are installed or showing
// fails.
unsigned long shownDialogs = 0;
} // namespace

unsigned long ShownDialogCount() noexcept
{
    return shownDialogs;
}

int ShowMessageBox(const TMessageBoxRequest& request)
{
    ++shownDialogs;
    if (IDialogs* dialogs = InstalledDialogs())
        return dialogs->ShowMessageBox(request);
    std::fprintf(stderr, "%s: %s\n", request.Title.c_str(), request.Text.c_str());
    // Without installed dialogs the first button's result is the answer, or mrNone when there are
    // no buttons.
    return request.Buttons.empty() ? mrNone : request.Buttons.front().Result;
}

int MessageDlg(const AnsiString& message, TMsgDlgType type,
               std::initializer_list<TMsgDlgBtn> buttons, int /*helpContext*/)
{
    TMessageBoxRequest request;
    request.Text = message;
    request.Type = type;
    switch (type)
    {
    case mtWarning:
        request.Title = LoadResString(&Consts::SMsgDlgWarning);
        break;
    case mtError:
        request.Title = LoadResString(&Consts::SMsgDlgError);
        break;
    case mtInformation:
        request.Title = LoadResString(&Consts::SMsgDlgInformation);
        break;
    case mtConfirmation:
        request.Title = LoadResString(&Consts::SMsgDlgConfirm);
        break;
    // mtCustom leaves the title empty.
    case mtCustom:
        break;
    }
    struct TButtonKind
    {
        TMsgDlgBtn Button;
        const TResStringRec* Caption;
        int Result;
    };
    static const TButtonKind kinds[] = {
        {mbYes, &Consts::SMsgDlgYes, mrYes},
        {mbNo, &Consts::SMsgDlgNo, mrNo},
        {mbOK, &Consts::SMsgDlgOK, mrOk},
        {mbCancel, &Consts::SMsgDlgCancel, mrCancel},
    };
    // The outer loop over kinds fixes the order Yes, No, OK, Cancel whatever order the caller
    // gives; break makes a repeated button appear once, e.g. {mbCancel, mbOK, mbOK} gives OK,
    // Cancel.
    for (const TButtonKind& kind : kinds)
    {
        for (TMsgDlgBtn button : buttons)
        {
            if (button == kind.Button)
            {
                request.Buttons.push_back({LoadResString(kind.Caption), kind.Result});
                break;
            }
        }
    }
    return ShowMessageBox(request);
}

bool TOpenDialog::Execute()
{
    // Counted like a message box; with no dialogs installed it answers false and FileName is left
    // as it was.
    ++shownDialogs;
    IDialogs* dialogs = InstalledDialogs();
    return dialogs != nullptr && dialogs->ExecuteOpenDialog(*this);
}

std::vector<TFilterPair> SplitFilter(const AnsiString& filter)
{
    // "|" can be the second byte of a CP932 character: walk characters.
    std::vector<AnsiString> parts(1);
    std::size_t pos = 0;
    while (pos < filter.size())
    {
        const std::size_t length = CharLengthAt(filter, pos);
        // Only a one-byte '|' splits; a '|' inside a longer character is copied with it.
        if (length == 1 && filter[pos] == '|')
            parts.emplace_back();
        else
            parts.back().append(filter, pos, length);
        pos += length;
    }
    std::vector<TFilterPair> pairs;
    // The loop above always leaves one part, so an empty filter needs this check to give no pairs.
    if (filter.empty())
        return pairs;
    // Parts at even positions are descriptions, the next one its masks: "Text|*.txt;*.csv|All|*.*"
    // gives two pairs.
    for (std::size_t i = 0; i < parts.size(); i += 2)
    {
        TFilterPair pair;
        pair.Description = parts[i];
        if (i + 1 < parts.size())
        {
            const AnsiString& masks = parts[i + 1];
            std::size_t start = 0;
            // Running up to size reads the segment after the last ';'; empty segments from ";;" or
            // a trailing ';' are skipped.
            while (start <= masks.size())
            {
                std::size_t end = masks.find(';', start);
                if (end == AnsiString::npos)
                    end = masks.size();
                if (end > start)
                    pair.Masks.push_back(masks.substr(start, end - start));
                start = end + 1;
            }
        }
        pairs.push_back(std::move(pair));
    }
    return pairs;
}
