#include "platform/IniDocument.h"

#include <cstdint>
#include <utility>

namespace
{

bool IsSpaceOrTab(char c)
{
    return c == ' ' || c == '\t';
}

// Neither byte is ever the second byte of a double-byte character, so the
// ends can be trimmed byte by byte.
std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsSpaceOrTab(text.front()))
    {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpaceOrTab(text.back()))
    {
        text.remove_suffix(1);
    }
    return text;
}

std::string_view UpToNul(std::string_view text)
{
    return text.substr(0, text.find('\0'));
}

// A section or key name as it is matched.
std::string_view BareName(std::string_view name)
{
    return TrimBlanks(UpToNul(name));
}

std::string Folded(std::string_view name)
{
    return AsciiLowerCase(std::string(name));
}

// The name between "[" and the first "]" (or the line end); "]" is searched by
// characters, since it can be the second byte of a CP932 character.
std::string_view SectionHeaderName(std::string_view trimmedLine)
{
    const std::string line(trimmedLine);
    std::size_t pos = 1;
    while (pos < line.size() && line[pos] != ']')
    {
        pos += CharLengthAt(line, pos);
    }
    return BareName(trimmedLine.substr(1, pos - 1));
}

bool HoldsLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// The value of a key line: behind the first "=", up to a NUL, trimmed.
std::string_view EntryValue(std::string_view line)
{
    return TrimBlanks(UpToNul(line.substr(line.find('=') + 1)));
}

std::string OneLineValue(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    for (const char c : value)
    {
        if (c == '\r')
        {
            continue;
        }
        if (c == '\n')
        {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out;
}

std::optional<std::string> UnquotedValue(const TIniDocument* document, const char* section,
                                         const char* key)
{
    if (document == nullptr || section == nullptr || key == nullptr)
    {
        return std::nullopt;
    }
    std::optional<std::string> value = document->Value(section, key);
    if (value && value->size() >= 2 && (value->front() == '"' || value->front() == '\'') &&
        value->back() == value->front())
    {
        *value = value->substr(1, value->size() - 2);
    }
    return value;
}

} // namespace

TIniDocument::TIniDocument(std::string content) : text_(std::move(content))
{
    sections_.emplace_back();
    const std::size_t size = text_.size();
    bool lineEndSeen = false;
    std::size_t pos = 0;
    while (pos < size)
    {
        std::size_t end = pos;
        while (end < size && text_[end] != '\r' && text_[end] != '\n')
        {
            ++end;
        }
        std::size_t endLength = 0;
        if (end < size)
        {
            endLength = (text_[end] == '\r' && end + 1 < size && text_[end + 1] == '\n') ? 2 : 1;
            if (!lineEndSeen)
            {
                lineEnd_ = text_.substr(end, endLength);
                lineEndSeen = true;
            }
        }
        ParseLine(pos, end - pos, endLength);
        pos = end + endLength;
    }
}

void TIniDocument::ParseLine(std::size_t begin, std::size_t length, std::size_t endLength)
{
    const TLine line{begin, length, endLength};
    const std::string_view trimmed = TrimBlanks(LineText(line));
    if (!trimmed.empty() && trimmed.front() == '[')
    {
        sectionIndex_.emplace(Folded(SectionHeaderName(trimmed)), sections_.size());
        sections_.emplace_back().Lines.push_back(line);
        return;
    }
    TSection& section = sections_.back();
    const std::size_t equals = trimmed.find('=');
    if (!trimmed.empty() && trimmed.front() != ';' && equals != std::string_view::npos)
    {
        section.Keys.emplace(Folded(BareName(trimmed.substr(0, equals))), section.Lines.size());
    }
    section.Lines.push_back(line);
}

std::string_view TIniDocument::LineText(const TLine& line) const
{
    return std::string_view(text_).substr(line.Begin, line.Length);
}

TIniDocument::TLine TIniDocument::AppendLine(std::string_view text, std::string_view end)
{
    const std::size_t begin = text_.size();
    text_.append(text);
    text_.append(end);
    return TLine{begin, text.size(), end.size()};
}

const TIniDocument::TSection* TIniDocument::FindSection(std::string_view section) const
{
    const auto found = sectionIndex_.find(Folded(BareName(section)));
    return found == sectionIndex_.end() ? nullptr : &sections_[found->second];
}

std::optional<std::string> TIniDocument::Value(std::string_view section,
                                               std::string_view key) const
{
    const TSection* found = FindSection(section);
    if (found == nullptr)
    {
        return std::nullopt;
    }
    const auto entry = found->Keys.find(Folded(BareName(key)));
    if (entry == found->Keys.end())
    {
        return std::nullopt;
    }
    return std::string(EntryValue(LineText(found->Lines[entry->second])));
}

bool TIniDocument::HasSection(std::string_view section) const
{
    return FindSection(section) != nullptr;
}

void TIniDocument::EndLastLine()
{
    for (auto section = sections_.rbegin(); section != sections_.rend(); ++section)
    {
        if (!section->Lines.empty())
        {
            TLine& last = section->Lines.back();
            if (last.EndLength == 0)
            {
                const std::string text(LineText(last));
                last = AppendLine(text, lineEnd_);
            }
            return;
        }
    }
}

bool TIniDocument::Set(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string_view sectionName = BareName(section);
    const std::string_view keyName = BareName(key);
    const std::string header = "[" + std::string(sectionName) + "]";
    if (HoldsLineBreak(sectionName) || HoldsLineBreak(keyName) ||
        SectionHeaderName(header) != sectionName || keyName.find('=') != std::string_view::npos ||
        (!keyName.empty() && (keyName.front() == '[' || keyName.front() == ';')))
    {
        return false;
    }
    const std::string lineText = std::string(keyName) + "=" + OneLineValue(UpToNul(value));
    const std::string foldedKey = Folded(keyName);

    const auto found = sectionIndex_.find(Folded(sectionName));
    if (found == sectionIndex_.end())
    {
        EndLastLine();
        sectionIndex_.emplace(Folded(sectionName), sections_.size());
        TSection& added = sections_.emplace_back();
        added.Lines.push_back(AppendLine(header, lineEnd_));
        added.Keys.emplace(foldedKey, added.Lines.size());
        added.Lines.push_back(AppendLine(lineText, lineEnd_));
        return true;
    }

    TSection& target = sections_[found->second];
    const auto entry = target.Keys.find(foldedKey);
    if (entry != target.Keys.end())
    {
        TLine& line = target.Lines[entry->second];
        const std::string end = text_.substr(line.Begin + line.Length, line.EndLength);
        line = AppendLine(lineText, end);
        return true;
    }

    // After the section's last line that is not blank; only blank lines, which
    // hold no key, move down.
    std::size_t at = target.Lines.size();
    while (at > 1 && TrimBlanks(LineText(target.Lines[at - 1])).empty())
    {
        --at;
    }
    TLine& previous = target.Lines[at - 1];
    if (previous.EndLength == 0)
    {
        const std::string text(LineText(previous));
        previous = AppendLine(text, lineEnd_);
    }
    target.Lines.insert(target.Lines.begin() + static_cast<std::ptrdiff_t>(at),
                        AppendLine(lineText, lineEnd_));
    target.Keys.emplace(foldedKey, at);
    return true;
}

std::string TIniDocument::Serialize() const
{
    std::string out;
    out.reserve(text_.size());
    for (const TSection& section : sections_)
    {
        for (const TLine& line : section.Lines)
        {
            out.append(text_, line.Begin, line.Length + line.EndLength);
        }
    }
    return out;
}

std::string ProfileString(const TIniDocument* document, const char* section, const char* key,
                          const char* defaultValue, std::size_t size)
{
    if (size == 0)
    {
        return std::string();
    }
    const std::optional<std::string> value = UnquotedValue(document, section, key);
    return CutToBytes(value ? *value : std::string(defaultValue ? defaultValue : ""), size - 1);
}

UINT ProfileInt(const TIniDocument* document, const char* section, const char* key,
                int defaultValue)
{
    const std::optional<std::string> value = UnquotedValue(document, section, key);
    if (!value || value->empty())
    {
        return static_cast<UINT>(defaultValue);
    }
    std::size_t pos = 0;
    const bool negative = (*value)[0] == '-';
    if (negative || (*value)[0] == '+')
    {
        pos = 1;
    }
    std::uint32_t number = 0;
    for (; pos < value->size() && (*value)[pos] >= '0' && (*value)[pos] <= '9'; ++pos)
    {
        number = number * 10u + static_cast<std::uint32_t>((*value)[pos] - '0');
    }
    return negative ? 0u - number : number;
}
