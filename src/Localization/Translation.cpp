// The entry reader/writer of the catalogues and the existence test of their
// files. The translation object itself is the template in Translation.h.
#include "Localization/CatalogueRows.h"
#include "Localization/IniString.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Profile.h"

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

} // namespace

bool IniReadWriteString(int mode, const AnsiString& file, AnsiString section, AnsiString key,
                        AnsiString* value)
{
    if (mode != 0)
        IniReadString(UpToNul(file), UpToNul(section), UpToNul(key), value);
    else
        IniWriteString(UpToNul(file), UpToNul(section), UpToNul(key), *value);
    return true;
}

bool IniReadString(AnsiString file, AnsiString section, AnsiString key, AnsiString* value)
{
    char buffer[EntryBufferSize];
    GetPrivateProfileStringA(section.c_str(), key.c_str(), MissingMark, buffer, EntryBufferSize,
                             file.c_str());
    // Kept texts stay whole: the UTF-8 form of a built-in may pass 255 bytes.
    if (AnsiString(buffer) != MissingMark)
        *value = buffer;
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
