#include "platform/StdCtrls.h"

#include <algorithm>

namespace
{

char32_t UpperOf(char32_t c)
{
    if (c >= U'a' && c <= U'z')
        return c - 0x20;
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) ||
        (c >= 0x430 && c <= 0x44F) || (c >= 0xFF41 && c <= 0xFF5A))
        return c - 0x20;
    if (c == 0xFF)
        return 0x178;
    if (c == 0x3C2)
        return 0x3A3;
    if (c >= 0x450 && c <= 0x45F)
        return c - 0x50;
    // Latin Extended-A: capitals and small letters alternate, in two runs.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return (c & 1) != 0 ? c - 1 : c;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1) == 0 ? c - 1 : c;
    return c;
}

char32_t LowerOf(char32_t c)
{
    if (c >= U'A' && c <= U'Z')
        return c + 0x20;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F) || (c >= 0xFF21 && c <= 0xFF3A))
        return c + 0x20;
    if (c == 0x178)
        return 0xFF;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return (c & 1) == 0 ? c + 1 : c;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1) != 0 ? c + 1 : c;
    return c;
}

// One well-formed UTF-8 character to its code point; 0 when it is not one.
char32_t DecodeUtf8(const std::string& utf8)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    switch (utf8.size())
    {
    case 2:
        return ((bytes[0] & 0x1Fu) << 6) | (bytes[1] & 0x3Fu);
    case 3:
        return ((bytes[0] & 0x0Fu) << 12) | ((bytes[1] & 0x3Fu) << 6) | (bytes[2] & 0x3Fu);
    default:
        return 0;
    }
}

// Only code points below U+10000 are mapped.
std::string EncodeUtf8(char32_t c)
{
    std::string out;
    if (c < 0x800)
    {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// One character of the code page in the case, or unchanged.
std::string CharInCase(const std::string& character, TEditCharCase charCase)
{
    std::string utf8;
    if (!CodePageToUtf8(character, utf8))
        return character;
    const char32_t code = DecodeUtf8(utf8);
    if (code == 0)
        return character;
    const char32_t mapped = charCase == ecUpperCase ? UpperOf(code) : LowerOf(code);
    if (mapped == code)
        return character;
    std::string back;
    if (!Utf8ToCodePage(EncodeUtf8(mapped), back))
        return character;
    return back;
}

} // namespace

AnsiString ApplyCharCase(const AnsiString& text, TEditCharCase charCase)
{
    if (charCase == ecNormal)
        return text;
    AnsiString out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size())
    {
        const std::size_t length = CharLengthAt(text, pos);
        if (length == 1)
        {
            const char c = text[pos];
            if (charCase == ecUpperCase && c >= 'a' && c <= 'z')
                out += static_cast<char>(c - 0x20);
            else if (charCase == ecLowerCase && c >= 'A' && c <= 'Z')
                out += static_cast<char>(c + 0x20);
            else
                out += c;
        }
        else
        {
            out += CharInCase(text.substr(pos, length), charCase);
        }
        pos += length;
    }
    return out;
}

AnsiString WithoutLineBreaks(const AnsiString& text)
{
    AnsiString out = text;
    out.erase(std::remove_if(out.begin(), out.end(), [](char c) { return c == '\r' || c == '\n'; }),
              out.end());
    return out;
}

// ------------------------------------------------------------------ labels

void TCustomLabel::SetAutoSize(bool autoSize)
{
    if (autoSize == autoSize_)
        return;
    autoSize_ = autoSize;
    AdjustBounds();
}

void TCustomLabel::FontChanged()
{
    TGraphicControl::FontChanged();
    AdjustBounds();
}

void TCustomLabel::AdjustBounds()
{
    if (!autoSize_ || WordWrap())
        return;
    const std::optional<TSize> size = MeasureText();
    if (!size)
        return;
    // Anchored to the right only, it grows to the left as a right-justified
    // label does.
    const bool keepsRight = (Anchors() & (akLeft | akRight)) == akRight;
    const int left = keepsRight ? Left() + Width() - size->cx : Left();
    SetBounds(left, Top(), size->cx, size->cy);
}

TSize TCustomLabel::TextSize() const
{
    return MeasureText().value_or(TSize{Width(), Height()});
}

std::optional<TSize> TCustomLabel::MeasureText() const
{
    TCanvas canvas;
    if (!canvas.HandleAllocated())
        return std::nullopt;
    canvas.Font().Assign(Font());
    const AnsiString& text = Caption();
    TSize size;
    std::size_t start = 0;
    for (;;)
    {
        std::size_t end = text.find('\n', start);
        AnsiString line = text.substr(start, end == AnsiString::npos ? AnsiString::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const TSize extent = canvas.TextExtent(line.empty() && text.empty() ? " " : line);
        size.cx = std::max(size.cx, extent.cx);
        size.cy += extent.cy;
        if (end == AnsiString::npos)
            break;
        start = end + 1;
    }
    return size;
}

// ------------------------------------------------------------------- edits

void TCustomEdit::SetReadOnly(bool readOnly)
{
    if (readOnly == readOnly_)
        return;
    readOnly_ = readOnly;
    Changed(TControlChange::Input);
}

void TCustomEdit::SetCharCase(TEditCharCase charCase)
{
    if (charCase == charCase_)
        return;
    charCase_ = charCase;
    Changed(TControlChange::Input);
}

bool TCustomEdit::UserEdit(const AnsiString& text)
{
    if (readOnly_)
        return false;
    SetText(ApplyCharCase(text, charCase_));
    return true;
}

void TCustomMemo::SetScrollBars(TScrollStyle scrollBars)
{
    if (scrollBars == scrollBars_)
        return;
    scrollBars_ = scrollBars;
    Changed(TControlChange::Style);
}

// ------------------------------------------------------------- combo boxes

TCustomComboBox::TCustomComboBox(TComponent* owner) : TCustomCombo(owner)
{
    items_.OnChange = [this] { ItemsChanged(); };
}

void TCustomComboBox::SetStyle(TComboBoxStyle style)
{
    if (style == style_)
        return;
    style_ = style;
    Changed(TControlChange::Style);
    if (!Editable())
        ShowItem(items_.IndexOf(Text()));
}

void TCustomComboBox::SetCharCase(TEditCharCase charCase)
{
    if (charCase == charCase_)
        return;
    charCase_ = charCase;
    Changed(TControlChange::Input);
}

void TCustomComboBox::SetAutoDropDown(bool autoDropDown)
{
    if (autoDropDown == autoDropDown_)
        return;
    autoDropDown_ = autoDropDown;
    Changed(TControlChange::Input);
}

void TCustomComboBox::SetItemIndex(int index)
{
    if (index < -1 || index >= items_.Count())
        index = -1;
    ShowItem(index);
}

void TCustomComboBox::ShowItem(int index)
{
    const bool moved = index != itemIndex_;
    itemIndex_ = index;
    showingItem_ = true;
    struct TReset
    {
        bool& Flag;
        ~TReset() { Flag = false; }
    } reset{showingItem_};
    SetText(index >= 0 ? items_[index] : AnsiString());
    if (moved)
        Changed(TControlChange::Selection);
}

void TCustomComboBox::UserSelect(int index)
{
    if (index < 0 || index >= items_.Count())
        return;
    SetItemIndex(index);
    DispatchEvent(OnChange, this);
}

bool TCustomComboBox::UserEdit(const AnsiString& text)
{
    if (!Editable())
        return false;
    const AnsiString before = Text();
    SetText(ApplyCharCase(text, charCase_));
    if (Text() != before)
        DispatchEvent(OnChange, this);
    return true;
}

AnsiString TCustomComboBox::AdjustText(const AnsiString& text) const
{
    if (Editable())
        return WithoutLineBreaks(text);
    return items_.IndexOf(text) >= 0 ? text : AnsiString();
}

void TCustomComboBox::TextChanged()
{
    if (showingItem_)
        return;
    const int index = items_.IndexOf(Text());
    if (index != itemIndex_)
    {
        itemIndex_ = index;
        Changed(TControlChange::Selection);
    }
}

void TCustomComboBox::ItemsChanged()
{
    Changed(TControlChange::Content);
    if (Editable())
    {
        TextChanged();
        DispatchEvent(OnChange, this);
        return;
    }
    if (itemIndex_ >= items_.Count())
        ShowItem(-1);
    else if (itemIndex_ >= 0 && items_[itemIndex_] != Text())
        ShowItem(itemIndex_);
}
