#include "Localization/Componentstring.h"

#include "platform/Files.h"
#include "platform/SysUtils.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace
{

// "\n" to CR LF, by whole characters: the second byte of a double-byte
// character may be a backslash.
AnsiString Unescape(const AnsiString& text)
{
    AnsiString out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size())
    {
        const std::size_t length = CharLengthAt(text, pos);
        if (length == 1 && text[pos] == '\\' && pos + 1 < text.size() && text[pos + 1] == 'n')
        {
            out += "\r\n";
            pos += 2;
            continue;
        }
        out.append(text, pos, length);
        pos += length;
    }
    return out;
}

// CR and LF are never the second byte of a double-byte character.
AnsiString Escape(const AnsiString& text)
{
    AnsiString out;
    out.reserve(text.size());
    for (char c : text)
    {
        if (c == '\r')
            continue;
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

template <class T> bool IsA(TComponent* component)
{
    return dynamic_cast<T*>(component) != nullptr;
}

using TClassSteps = void (*)(TCustomIniFile*, const AnsiString&, TComponent*, TransFlag&);

struct TClassRow
{
    bool (*Is)(TComponent*);
    TClassSteps Steps;
};

void NoSteps(TCustomIniFile*, const AnsiString&, TComponent*, TransFlag&) {}

void TextStep(TCustomIniFile* ini, const AnsiString& section, TComponent* component,
              TransFlag& flags)
{
    TransText(ini, section, static_cast<TControl*>(component), flags);
}

void TextAndFitSteps(TCustomIniFile* ini, const AnsiString& section, TComponent* component,
                     TransFlag& flags)
{
    auto* control = static_cast<TControl*>(component);
    TransText(ini, section, control, flags);
    FitText(ini, section, control, flags);
}

void TextWrapAndFitSteps(TCustomIniFile* ini, const AnsiString& section, TComponent* component,
                         TransFlag& flags)
{
    auto* control = static_cast<TControl*>(component);
    TransText(ini, section, control, flags);
    flags = ApplyWordWrap(control, flags);
    FitText(ini, section, control, flags);
}

// First match wins, so a class stands before the classes it derives from.
const TClassRow classTable[] = {
    {IsA<TLabeledEdit>,
     [](TCustomIniFile* ini, const AnsiString& section, TComponent* component, TransFlag& flags)
     {
         auto* edit = static_cast<TLabeledEdit*>(component);
         TransText(ini, section, edit, flags);
         FitText(ini, section, edit, flags);
         TransEditLabel(ini, section, edit, flags);
     }},
    {IsA<TLabel>, TextWrapAndFitSteps},
    // Its text goes with its labeled edit.
    {IsA<TBoundLabel>,
     [](TCustomIniFile*, const AnsiString&, TComponent* component, TransFlag& flags)
     {
         auto* label = static_cast<TBoundLabel*>(component);
         flags = ApplyWordWrap(label, flags);
         FitText(nullptr, AnsiString(), label, flags);
     }},
    {IsA<TCustomLabel>, TextStep},
    {IsA<TButton>, TextWrapAndFitSteps},
    {IsA<TCheckBox>, TextWrapAndFitSteps},
    {IsA<TComboBox>, TextStep},
    // The contents of other combo boxes, edits, list boxes and memos are data.
    {IsA<TCustomCombo>, NoSteps},
    {IsA<TCustomEdit>, NoSteps},
    {IsA<TCustomListBox>, NoSteps},
    {IsA<TCustomMemo>, NoSteps},
    {IsA<TGroupBox>, TextAndFitSteps},
    {IsA<TPanel>, TextAndFitSteps},
    {IsA<TRadioGroup>,
     [](TCustomIniFile* ini, const AnsiString& section, TComponent* component, TransFlag& flags)
     {
         auto* group = static_cast<TRadioGroup*>(component);
         TransText(ini, section, group, flags);
         TransRadioItems(ini, section, group, flags);
     }},
    {IsA<TRadioButton>, TextWrapAndFitSteps},
    {IsA<TCustomAction>,
     [](TCustomIniFile* ini, const AnsiString& section, TComponent* component, TransFlag& flags)
     {
         auto* action = static_cast<TCustomAction*>(component);
         TransActionCaption(ini, section, action, flags);
         TransActionHint(ini, section, action, flags);
     }},
    {IsA<TMenuItem>,
     [](TCustomIniFile* ini, const AnsiString& section, TComponent* component, TransFlag& flags)
     {
         auto* item = static_cast<TMenuItem*>(component);
         TransMenuCaption(ini, section, item, flags);
         TransMenuHint(ini, section, item, flags);
     }},
    {IsA<TTabSheet>, TextStep},
    {IsA<TStatusBar>,
     [](TCustomIniFile* ini, const AnsiString& section, TComponent* component, TransFlag& flags)
     {
         auto* bar = static_cast<TStatusBar*>(component);
         TransStatusText(ini, section, bar, flags);
         TransStatusPanels(ini, section, bar, flags);
     }},
    {IsA<TStaticText>, TextStep},
    {IsA<TCustomForm>, TextStep},
    {IsA<TStringGrid>,
     [](TCustomIniFile* ini, const AnsiString& section, TComponent* component, TransFlag& flags)
     { TransGridFixedCells(ini, section, static_cast<TStringGrid*>(component), flags); }},
    {IsA<TSpeedButton>, TextAndFitSteps},
};

// The text under the name, escaped: Caption is Text on controls.
template <class T>
void TransCaptionOf(TCustomIniFile* ini, const AnsiString& section, T* item, TransFlag flags)
{
    AnsiString caption = item->Caption();
    ReadWriteText(ini, section, item->Name(), caption, flags);
    item->SetCaption(caption);
}

template <class T>
void TransHintOf(TCustomIniFile* ini, const AnsiString& section, T* item, TransFlag flags)
{
    AnsiString hint = item->Hint();
    ReadWriteRawText(ini, section, item->Name() + "_Hint", hint, flags);
    item->SetHint(hint);
}

int ClampToInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

// Lowers the font a point at a time until fits says so; never below 1 point,
// and never on a font that does not get smaller.
template <class TFits> void ShrinkFont(TControl* control, const AnsiString& text, TFits fits)
{
    TFont& font = control->Font();
    while (font.Size() > 1)
    {
        if (fits(TextExtent(text, control)))
            return;
        const int before = font.Size();
        font.SetSize(before - 1);
        if (font.Size() >= before)
            return;
    }
}

bool FileNamedExists(const AnsiString& fileName)
{
    const auto path = NativePath(fileName);
    return path && FileExists(*path);
}

bool ForceFileFolder(const AnsiString& fileName)
{
    const auto folder = NativePath(ExtractFilePath(ExpandFileName(fileName)));
    return folder && ForceDirectories(*folder);
}

// The file handling around one pass over the texts of the open file.
template <class TPass> bool WithIniFile(const AnsiString& fileName, TransFlag flags, TPass pass)
{
    if (flags == tfRead && !FileNamedExists(fileName))
        return false;
    TMemIniFile ini(fileName);
    // Writing back what could not be read would lose the rest of the file.
    if ((flags & tfWrite) != 0 && ini.ReadFailed())
        return false;
    pass(ini);
    if ((flags & tfWrite) != 0)
    {
        try
        {
            ini.UpdateFile();
        }
        catch (const EFCreateError&)
        {
            return false;
        }
    }
    return true;
}

} // namespace

void ReadWriteText(TCustomIniFile* ini, const AnsiString& section, const AnsiString& key,
                   AnsiString& text, TransFlag flags)
{
    if (ini == nullptr)
        return;
    if ((flags & tfRead) != 0)
        text = Unescape(ini->ReadString(section, key, text));
    if ((flags & tfWrite) != 0)
        ini->WriteString(section, key, Escape(text));
}

void ReadWriteRawText(TCustomIniFile* ini, const AnsiString& section, const AnsiString& key,
                      AnsiString& text, TransFlag flags)
{
    if (ini == nullptr)
        return;
    if ((flags & tfRead) != 0)
        text = ini->ReadString(section, key, text);
    if ((flags & tfWrite) != 0)
        ini->WriteString(section, key, text);
}

void TransText(TCustomIniFile* ini, const AnsiString& section, TControl* control, TransFlag flags)
{
    TransCaptionOf(ini, section, control, flags);
}

void TransEditLabel(TCustomIniFile* ini, const AnsiString& section, TLabeledEdit* edit,
                    TransFlag flags)
{
    TBoundLabel* label = edit->EditLabel();
    const int width = label->Width();
    AnsiString caption = label->Caption();
    ReadWriteText(ini, section, edit->Name() + "_Label", caption, flags);
    label->SetCaption(caption);
    if (label->WordWrap())
        label->SetWidth(width);
}

void TransRadioItems(TCustomIniFile* ini, const AnsiString& section, TRadioGroup* group,
                     TransFlag flags)
{
    TStrings& items = group->Items();
    for (int i = 0; i < items.Count(); ++i)
    {
        AnsiString item = items[i];
        ReadWriteText(ini, section, group->Name() + "_" + IntToStr(i), item, flags);
        items.Put(i, item);
    }
}

void TransActionCaption(TCustomIniFile* ini, const AnsiString& section, TCustomAction* action,
                        TransFlag flags)
{
    TransCaptionOf(ini, section, action, flags);
}

void TransActionHint(TCustomIniFile* ini, const AnsiString& section, TCustomAction* action,
                     TransFlag flags)
{
    TransHintOf(ini, section, action, flags);
}

void TransMenuCaption(TCustomIniFile* ini, const AnsiString& section, TMenuItem* item,
                      TransFlag flags)
{
    TransCaptionOf(ini, section, item, flags);
}

void TransMenuHint(TCustomIniFile* ini, const AnsiString& section, TMenuItem* item, TransFlag flags)
{
    TransHintOf(ini, section, item, flags);
}

void TransStatusText(TCustomIniFile* ini, const AnsiString& section, TStatusBar* bar,
                     TransFlag flags)
{
    AnsiString text = bar->SimpleText();
    ReadWriteText(ini, section, bar->Name(), text, flags);
    bar->SetSimpleText(text);
}

void TransStatusPanels(TCustomIniFile* ini, const AnsiString& section, TStatusBar* bar,
                       TransFlag flags)
{
    TStatusPanels& panels = bar->Panels();
    for (int i = 0; i < panels.Count(); ++i)
    {
        AnsiString text = panels[i].Text();
        ReadWriteRawText(ini, section, bar->Name() + "_" + IntToStr(i), text, flags);
        panels[i].SetText(text);
    }
}

void TransGridFixedCells(TCustomIniFile* ini, const AnsiString& section, TStringGrid* grid,
                         TransFlag flags)
{
    const bool wasVisible = grid->Visible();
    grid->SetVisible(false);
    try
    {
        for (int col = 0; col < grid->ColCount(); ++col)
        {
            const bool fixedCol = col < grid->FixedCols();
            for (int row = 0; row < (fixedCol ? grid->RowCount() : grid->FixedRows()); ++row)
            {
                AnsiString cell = grid->Cells(col, row);
                ReadWriteRawText(ini, section,
                                 grid->Name() + "_" + IntToStr(col) + "_" + IntToStr(row), cell,
                                 flags);
                grid->SetCells(col, row, cell);
            }
        }
    }
    catch (...)
    {
        grid->SetVisible(wasVisible);
        throw;
    }
    grid->SetVisible(wasVisible);
}

void TransHint(TCustomIniFile* ini, const AnsiString& section, TControl* control, TransFlag flags)
{
    TransHintOf(ini, section, control, flags);
}

void SetMultiLineStyle(TWinControl* control)
{
    if (dynamic_cast<TPageControl*>(control) != nullptr)
        return;
    control->SetWindowStyle(control->WindowStyle() | BS_MULTILINE);
}

TransFlag ApplyWordWrap(TControl* control, TransFlag flags)
{
    auto apply = [flags](auto* wrapping)
    {
        const bool wrap = (flags & tfWordWrap) != 0;
        const bool noWrap = (flags & tfNoWordWrap) != 0;
        if (wrap != noWrap)
            wrapping->SetWordWrap(wrap);
        return wrapping->WordWrap() ? flags & ~(tfShrinkWidth | tfShrinkHeight) : flags;
    };
    if (auto* label = dynamic_cast<TCustomLabel*>(control))
        return apply(label);
    if (auto* button = dynamic_cast<TButtonControl*>(control))
        return apply(button);
    return flags;
}

void FitText(TCustomIniFile* ini, const AnsiString& section, TControl* control, TransFlag flags)
{
    const AnsiString text = control->Text();
    control->SetText(FitTextImpl(ini, section, control, flags, text));
}

AnsiString FitTextImpl(TCustomIniFile* /*ini*/, const AnsiString& /*section*/, TControl* control,
                       TransFlag flags, const AnsiString& text)
{
    if ((flags & tfOwnFont) != 0)
        control->SetParentFont(false);
    else if ((flags & tfParentFont) != 0)
        control->SetParentFont(true);

    auto* windowed = dynamic_cast<TWinControl*>(control);
    const std::int64_t margin = windowed != nullptr ? control->Font().Size() : 0;

    if ((flags & (tfGrowWidth | tfGrowHeight)) != 0)
    {
        const TSize extent = TextExtent(text, control);
        if ((flags & tfGrowWidth) != 0 && extent.cx + margin > control->ClientWidth())
            control->SetClientWidth(ClampToInt(extent.cx + margin));
        if ((flags & tfGrowHeight) != 0 && control->ClientHeight() < extent.cy)
            control->SetClientHeight(extent.cy);
    }

    if ((flags & (tfShrinkWidth | tfShrinkHeight)) != 0)
    {
        // The children keep their fonts while this one shrinks.
        if (windowed != nullptr)
        {
            for (int i = 0; i < windowed->ControlCount(); ++i)
                TransComponent(nullptr, AnsiString(), windowed->Controls(i), tfOwnFont);
        }
        const std::int64_t width = control->ClientWidth();
        const std::int64_t height = control->ClientHeight();
        if ((flags & tfShrinkWidth) != 0)
            ShrinkFont(control, text, [&](TSize extent) { return extent.cx + margin <= width; });
        if ((flags & tfShrinkHeight) != 0)
            ShrinkFont(control, text, [&](TSize extent) { return extent.cy <= height; });
    }
    return text;
}

TSize TextExtent(const AnsiString& text, TControl* control)
{
    if (control->Font().Size() == 0 || text.empty())
        return {};
    TCanvas canvas;
    canvas.Font().Assign(control->Font());

    AnsiString lines;
    lines.reserve(text.size());
    const bool oneLine = dynamic_cast<TPanel*>(control) != nullptr;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        if (text[i] == '\n' && oneLine)
            continue;
        lines += text[i];
    }

    TSize result;
    auto measure = [&](const AnsiString& line)
    {
        const TSize extent = canvas.TextExtent(line);
        result.cx = std::max(result.cx, extent.cx);
        result.cy = ClampToInt(std::int64_t{result.cy} + extent.cy);
    };
    // A NUL ends the splitting: its line and all after it are measured as one.
    const std::size_t nul = lines.find('\0');
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t lineFeed = lines.find('\n', start);
        if (lineFeed == AnsiString::npos || (nul != AnsiString::npos && nul < lineFeed))
        {
            measure(lines.substr(start));
            break;
        }
        measure(lines.substr(start, lineFeed - start));
        start = lineFeed + 1;
    }
    return result;
}

void TransComponent(TCustomIniFile* ini, const AnsiString& section, TComponent* component,
                    TransFlag flags)
{
    if (component == nullptr)
        return;
    if (component->Name().empty())
        flags &= ~(tfRead | tfWrite);
    for (const TClassRow& row : classTable)
    {
        if (row.Is(component))
        {
            row.Steps(ini, section, component, flags);
            break;
        }
    }
    if (auto* control = dynamic_cast<TControl*>(component))
        TransHint(ini, section, control, flags);
    if (auto* windowed = dynamic_cast<TWinControl*>(component); windowed && (flags & tfMultiLine))
        SetMultiLineStyle(windowed);
}

void TransComponentTree(TCustomIniFile* ini, const AnsiString& section, TComponent* component,
                        TransFlag flags)
{
    if (component == nullptr)
        return;
    TransComponent(ini, section, component, flags);
    for (int i = 0; i < component->ComponentCount(); ++i)
        TransComponentTree(ini, section, component->Components(i), flags);
}

bool TransComponentFile(const AnsiString& fileName, const AnsiString& section,
                        TComponent* component, TransFlag flags)
{
    return WithIniFile(fileName, flags,
                       [&](TMemIniFile& ini)
                       { TransComponentTree(&ini, section, component, flags); });
}

bool TransFormFile(const AnsiString& fileName, const AnsiString& section, TForm* form,
                   TransFlag flags)
{
    if (form == nullptr)
        return false;
    return WithIniFile(fileName, flags,
                       [&](TMemIniFile& ini)
                       {
                           const AnsiString className = form->ClassName();
                           const AnsiString key =
                               className.empty() ? className : className.substr(1);
                           AnsiString caption = form->Caption();
                           ReadWriteText(&ini, section, key, caption, flags);
                           form->SetCaption(caption);
                           AnsiString hint = form->Hint();
                           ReadWriteRawText(&ini, section, key + "_Hint", hint, flags);
                           form->SetHint(hint);
                       });
}

bool LoadComponentFile(const AnsiString& fileName, const AnsiString& section, TComponent* component)
{
    return TransComponentFile(fileName, section, component, tfRead);
}

bool SaveComponentFile(const AnsiString& fileName, const AnsiString& section, TComponent* component)
{
    if (!ForceFileFolder(fileName))
        return false;
    return TransComponentFile(fileName, section, component, tfWrite);
}

bool LoadFormFile(const AnsiString& fileName, const AnsiString& section, TForm* form)
{
    return TransFormFile(fileName, section, form, tfRead);
}

bool SaveFormFile(const AnsiString& fileName, const AnsiString& section, TForm* form)
{
    if (!ForceFileFolder(fileName))
        return false;
    return TransFormFile(fileName, section, form, tfWrite);
}
