// The INI parser and the profile read over any bytes: no crash, a file is
// written back byte for byte, every read answers as the reading rules read
// plainly do, a profile read is at most 255 bytes and never ends inside a
// double-byte character, a written key reads back.
//
// Input: one byte choosing the code page (bit 0: CP932), then the file.
#include "platform/Assert.h"
#include "platform/CodePage.h"
#include "platform/IniDocument.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace
{

constexpr std::size_t MaxNames = 24;

// The names that the file's own lines suggest, so that reads find values.
void CollectNames(const std::string& content, std::vector<std::string>& sections,
                  std::vector<std::string>& keys)
{
    std::size_t pos = 0;
    while (pos < content.size() && sections.size() < MaxNames && keys.size() < MaxNames)
    {
        std::size_t end = content.find_first_of("\r\n", pos);
        if (end == std::string::npos)
        {
            end = content.size();
        }
        const std::string line = content.substr(pos, end - pos);
        const std::size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line[first] == '[')
        {
            sections.push_back(line.substr(first + 1, line.find(']', first) - first - 1));
        }
        else if (line.find('=') != std::string::npos)
        {
            keys.push_back(line.substr(0, line.find('=')));
        }
        pos = end + 1;
    }
    sections.emplace_back("S");
    keys.emplace_back("K                ");
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// A name or value as it is matched: up to a NUL, without blanks around it.
std::string Bare(std::string_view text)
{
    return std::string(Trimmed(text.substr(0, text.find('\0'))));
}

// The reading rules, plainly: the first section line of the name, the lines
// after it up to the next section line, the first key line of the name
// among them.
std::optional<std::string> RuleValue(std::string_view text, const std::string& section,
                                     const std::string& key)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    const std::string wantedSection = AsciiLowerCase(Bare(section));
    const std::string wantedKey = AsciiLowerCase(Bare(key));
    bool inSection = false;
    while (!text.empty())
    {
        std::size_t end = 0;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        const std::string_view line = Trimmed(text.substr(0, end));
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n')
            ++end;
        text.remove_prefix(end < text.size() ? end + 1 : end);
        if (!line.empty() && line.front() == '[')
        {
            if (inSection)
                return std::nullopt;
            const std::string header(line);
            std::size_t close = 1;
            while (close < header.size() && header[close] != ']')
                close += CharLengthAt(header, close);
            inSection = AsciiLowerCase(Bare(line.substr(1, close - 1))) == wantedSection;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inSection || line.empty() || line.front() == ';' || equals == std::string_view::npos)
            continue;
        if (AsciiLowerCase(Bare(line.substr(0, equals))) == wantedKey)
            return Bare(line.substr(equals + 1));
    }
    return std::nullopt;
}

bool EndsOnCharacter(const std::string& whole, std::size_t length)
{
    std::size_t pos = 0;
    while (pos < length)
    {
        pos += CharLengthAt(whole, pos);
    }
    return pos == length;
}

bool IsCleanPrefix(const std::string& whole, const std::string& part)
{
    return whole.compare(0, part.size(), part) == 0 && EndsOnCharacter(whole, part.size());
}

void CheckRead(const TIniDocument& document, const std::string& content,
               const std::string& section, const std::string& key)
{
    const std::optional<std::string> value = document.Value(section, key);
    RUNTIME_ASSERT(value == RuleValue(content, section, key));
    const std::string read = ProfileString(&document, section.c_str(), key.c_str(), "none", 256);
    RUNTIME_ASSERT(read.size() <= 255);
    if (!value)
    {
        RUNTIME_ASSERT(read == "none");
    }
    else
    {
        // Either the value itself or the value without its first quote.
        RUNTIME_ASSERT(IsCleanPrefix(*value, read) ||
                       (value->size() >= 2 && IsCleanPrefix(value->substr(1), read)));
    }
    static_cast<void>(ProfileInt(&document, section.c_str(), key.c_str(), 7));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
    {
        return 0;
    }
    SetSystemCodePage((data[0] & 1) != 0 ? TCodePage::Cp932 : TCodePage::Utf8);
    const std::string content(reinterpret_cast<const char*>(data) + 1, size - 1);

    TIniDocument document(content);
    RUNTIME_ASSERT(document.Serialize() == content);

    std::vector<std::string> sections;
    std::vector<std::string> keys;
    CollectNames(content, sections, keys);
    // Keys in the file's order, then last first.
    for (const std::string& section : sections)
    {
        for (const std::string& key : keys)
        {
            CheckRead(document, content, section, key);
        }
        for (auto key = keys.rbegin(); key != keys.rend(); ++key)
        {
            CheckRead(document, content, section, *key);
        }
    }

    const std::string& section = sections.front();
    const std::string& key = keys.front();
    if (document.Set(section, key, " x\r\ny "))
    {
        const TIniDocument reread(document.Serialize());
        RUNTIME_ASSERT(reread.Value(section, key) == std::optional<std::string>("x\\ny"));
    }
    return 0;
}
