// The INI parser and the profile read over any bytes: no crash, a file is
// written back byte for byte, a read is at most 255 bytes and never ends
// inside a double-byte character, a written key reads back.
//
// Input: one byte choosing the code page (bit 0: CP932), then the file.
#include "platform/Assert.h"
#include "platform/CodePage.h"
#include "platform/IniDocument.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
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

void CheckRead(const TIniDocument& document, const std::string& section, const std::string& key)
{
    const std::optional<std::string> value = document.Value(section, key);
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
    for (const std::string& section : sections)
    {
        for (const std::string& key : keys)
        {
            CheckRead(document, section, key);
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
