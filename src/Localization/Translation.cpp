// The entry reader/writer of the catalogues and the existence test of their
// files. The translation object itself is the template in Translation.h.
#include "Localization/CatalogueRows.h"
#include "Localization/IniString.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Profile.h"

#include <cstring>
#include <utility>

namespace
{

constexpr DWORD EntryBufferSize = 256; // a value comes back as at most 255 bytes

// A value never holds a line break (lines end there), so a lone LF as the
// default tells a missing file, section or key from every value.
constexpr const char* MissingMark = "\n";

AnsiString UpToNul(const AnsiString& text)
{
    return AnsiString(text.c_str());
}

// The names go to the profile functions as C strings, which end at their
// first NUL, so a load of a thousand entries copies none of them.
void ReadEntry(const char* file, const char* section, const char* key, AnsiString* value)
{
    char buffer[EntryBufferSize];
    const DWORD length =
        GetPrivateProfileStringA(section, key, MissingMark, buffer, EntryBufferSize, file);
    // Kept texts stay whole: the UTF-8 form of a built-in may pass 255 bytes.
    if (std::strcmp(buffer, MissingMark) != 0)
        value->assign(buffer, length);
}

} // namespace

bool IniReadWriteString(int mode, const AnsiString& file, AnsiString section, AnsiString key,
                        AnsiString* value)
{
    if (mode != 0)
        ReadEntry(file.c_str(), section.c_str(), key.c_str(), value);
    else
        IniWriteString(file, std::move(section), std::move(key), *value);
    return true;
}

bool IniReadString(AnsiString file, AnsiString section, AnsiString key, AnsiString* value)
{
    ReadEntry(file.c_str(), section.c_str(), key.c_str(), value);
    return true;
}

bool IniWriteString(AnsiString file, AnsiString section, AnsiString key, AnsiString value)
{
    AnsiString buffer;
    IniFormatString(buffer, value);
    WritePrivateProfileStringA(section.c_str(), key.c_str(), buffer.c_str(), file.c_str());
    return true;
}

void IniFormatString(AnsiString& buffer, const AnsiString& value)
{
    buffer = UpToNul(value);
}

namespace CatalogueRows
{

bool CatalogueFileFound(const AnsiString& path)
{
    const auto native = NativePath(path);
    return native && PathExists(*native);
}

} // namespace CatalogueRows
