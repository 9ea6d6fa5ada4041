#include "platform/Classes.h"

#include "platform/FileErrors.h"
#include "platform/Files.h"
#include "platform/SysUtils.h"

#include <cstddef>
#include <string>
#include <vector>

namespace
{

struct TSplitRule
{
    char Delimiter;
    char Quote;
    bool Strict;
};

bool IsBlankByte(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 1 && byte <= 32;
}

// The field from the opening quote at pos to its closing quote (or the end);
// pos is left behind the closing quote.
AnsiString ExtractQuoted(const std::string& text, std::size_t& pos, char quote)
{
    AnsiString field;
    ++pos;
    while (pos < text.size())
    {
        if (text[pos] == quote)
        {
            if (pos + 1 < text.size() && text[pos + 1] == quote)
            {
                field += quote;
                pos += 2;
                continue;
            }
            ++pos;
            break;
        }
        const std::size_t length = CharLengthAt(text, pos);
        field.append(text, pos, length);
        pos += length;
    }
    return field;
}

std::vector<AnsiString> SplitDelimited(const AnsiString& whole, const TSplitRule& rule)
{
    const std::string text = whole.substr(0, whole.find('\0'));
    std::vector<AnsiString> fields;
    std::size_t pos = 0;
    auto skipBlanks = [&] {
        if (!rule.Strict)
        {
            while (pos < text.size() && IsBlankByte(text[pos]))
            {
                ++pos;
            }
        }
    };

    skipBlanks();
    while (pos < text.size())
    {
        if (text[pos] == rule.Quote)
        {
            // Whatever follows the closing quote directly starts the next field.
            fields.push_back(ExtractQuoted(text, pos, rule.Quote));
        }
        else
        {
            const std::size_t start = pos;
            while (pos < text.size() && text[pos] != rule.Delimiter &&
                   (rule.Strict || !IsBlankByte(text[pos])))
            {
                pos += CharLengthAt(text, pos);
            }
            fields.push_back(text.substr(start, pos - start));
        }
        skipBlanks();
        if (pos < text.size() && text[pos] == rule.Delimiter)
        {
            ++pos;
            if (pos == text.size())
            {
                fields.emplace_back();
            }
            skipBlanks();
        }
    }
    return fields;
}

bool NeedsQuotes(const AnsiString& field, const TSplitRule& rule)
{
    for (std::size_t pos = 0; pos < field.size(); pos += CharLengthAt(field, pos))
    {
        const char c = field[pos];
        if (c == '\0')
        {
            return false;
        }
        if (c == rule.Quote || c == rule.Delimiter || (!rule.Strict && IsBlankByte(c)))
        {
            return true;
        }
    }
    return false;
}

AnsiString Quoted(const AnsiString& field, char quote)
{
    AnsiString out(1, quote);
    for (std::size_t pos = 0; pos < field.size();)
    {
        const std::size_t length = CharLengthAt(field, pos);
        if (length == 1 && field[pos] == quote)
        {
            out += quote;
        }
        out.append(field, pos, length);
        pos += length;
    }
    out += quote;
    return out;
}

AnsiString JoinDelimited(const std::vector<AnsiString>& fields, const TSplitRule& rule)
{
    if (fields.size() == 1 && fields[0].empty())
    {
        return AnsiString(2, rule.Quote);
    }
    AnsiString out;
    for (std::size_t i = 0; i < fields.size(); ++i)
    {
        if (i > 0)
        {
            out += rule.Delimiter;
        }
        out += NeedsQuotes(fields[i], rule) ? Quoted(fields[i], rule.Quote) : fields[i];
    }
    return out;
}

constexpr TSplitRule CommaRule{',', '"', false};

AnsiString PathForMessage(const FsPath& path)
{
    return FromFsPath(path.Bytes()).value_or(AnsiString());
}

[[noreturn]] void RaiseIndexError(int index)
{
    throw EStringListError(BuiltInText("リストのインデックスが範囲外です (") +
                           std::to_string(index) + ")");
}

} // namespace

TStrings& TStrings::operator=(const TStrings& other)
{
    if (this != &other)
    {
        items_ = other.items_;
        Changed();
    }
    return *this;
}

const AnsiString& TStrings::operator[](int index) const
{
    if (index < 0 || index >= Count())
    {
        RaiseIndexError(index);
    }
    return items_[static_cast<std::size_t>(index)];
}

void TStrings::Put(int index, const AnsiString& text)
{
    if (index < 0 || index >= Count())
    {
        RaiseIndexError(index);
    }
    items_[static_cast<std::size_t>(index)] = text;
    Changed();
}

int TStrings::Add(const AnsiString& text)
{
    items_.push_back(text);
    Changed();
    return Count() - 1;
}

void TStrings::Insert(int index, const AnsiString& text)
{
    if (index < 0 || index > Count())
    {
        RaiseIndexError(index);
    }
    items_.insert(items_.begin() + index, text);
    Changed();
}

void TStrings::Delete(int index)
{
    if (index < 0 || index >= Count())
    {
        RaiseIndexError(index);
    }
    items_.erase(items_.begin() + index);
    Changed();
}

void TStrings::Clear()
{
    items_.clear();
    Changed();
}

int TStrings::IndexOf(const AnsiString& text) const noexcept
{
    for (std::size_t i = 0; i < items_.size(); ++i)
    {
        if (items_[i] == text)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void TStrings::Assign(const TStrings& other)
{
    *this = other;
}

AnsiString TStrings::DelimitedText() const
{
    return JoinDelimited(items_, TSplitRule{Delimiter, QuoteChar, StrictDelimiter});
}

void TStrings::SetDelimitedText(const AnsiString& text)
{
    items_ = SplitDelimited(text, TSplitRule{Delimiter, QuoteChar, StrictDelimiter});
    Changed();
}

AnsiString TStrings::CommaText() const
{
    return JoinDelimited(items_, CommaRule);
}

void TStrings::SetCommaText(const AnsiString& text)
{
    items_ = SplitDelimited(text, CommaRule);
    Changed();
}

AnsiString TStrings::Text() const
{
    AnsiString out;
    for (const AnsiString& line : items_)
    {
        out += line;
        out += "\r\n";
    }
    return out;
}

void TStrings::SetText(const AnsiString& text)
{
    std::vector<AnsiString> lines;
    std::size_t start = 0;
    while (start < text.size())
    {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
        {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
        {
            ++start;
        }
    }
    items_ = std::move(lines);
    Changed();
}

void TStrings::LoadFromFile(const FsPath& path)
{
    std::string bytes;
    if (ReadWholeFile(path, bytes) != TReadStatus::Ok)
    {
        RaiseFileOpenError(PathForMessage(path));
    }
    SetText(bytes);
}

void TStrings::SaveToFile(const FsPath& path) const
{
    if (!ReplaceFile(path, Text()))
    {
        RaiseFileCreateError(PathForMessage(path));
    }
}

void TStrings::Changed()
{
    if (OnChange)
    {
        OnChange();
    }
}
