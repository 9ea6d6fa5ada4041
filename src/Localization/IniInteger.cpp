// Integer entries of the catalogues, apart from the text entries so that a
// program whose catalogue has none does not carry them.
#include "Localization/IniInteger.h"

#include "platform/Profile.h"

#include <charconv>
#include <cstring>

namespace
{

AnsiString UpToNul(const AnsiString& text)
{
    return AnsiString(text.c_str());
}

} // namespace

bool IniReadWriteInteger(int mode, const AnsiString& file, AnsiString section, AnsiString key,
                         std::int32_t* value)
{
    if (mode != 0)
        IniReadInteger(UpToNul(file), UpToNul(section), UpToNul(key), value);
    else
        IniWriteInteger(UpToNul(file), UpToNul(section), UpToNul(key), *value);
    return true;
}

bool IniReadInteger(AnsiString file, AnsiString section, AnsiString key, std::int32_t* value)
{
    const UINT read = GetPrivateProfileIntA(section.c_str(), key.c_str(), *value, file.c_str());
    // Bit for bit: the platform answers an unsigned word.
    std::memcpy(value, &read, sizeof read);
    return true;
}

bool IniWriteInteger(AnsiString file, AnsiString section, AnsiString key, std::int32_t value)
{
    char buffer[16];
    IniFormatInteger(buffer, sizeof buffer, value);
    WritePrivateProfileStringA(section.c_str(), key.c_str(), buffer, file.c_str());
    return true;
}

int IniFormatInteger(char* buffer, std::size_t size, std::int32_t value)
{
    if (size == 0)
        return 0;
    const auto [end, ec] = std::to_chars(buffer, buffer + size - 1, value);
    if (ec != std::errc())
    {
        buffer[0] = '\0';
        return 0;
    }
    *end = '\0';
    return static_cast<int>(end - buffer);
}
