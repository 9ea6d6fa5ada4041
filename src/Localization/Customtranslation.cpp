#include "Localization/Customtranslation.h"

#include "Localization/Componentstring.h"

#include "platform/Files.h"
#include "platform/IniFiles.h"
#include "platform/Paths.h"
#include "platform/SysUtils.h"

namespace Translation
{

namespace
{

TTransConstants InitTransConstants()
{
    return TTransConstants{"setting.ini", "Language", "Language", "Directory", "File",
                           "Lang/",       "default.ini", "Localization", "Locale", "USA"};
}

bool IsSeparatorChar(const AnsiString& text, std::size_t start)
{
    // A double-byte character whose second byte is "\" is no separator.
    return CharLengthAt(text, start) == 1 && (text[start] == '\\' || text[start] == '/');
}

} // namespace

const TTransConstants& TransConstants()
{
    static const TTransConstants constants = InitTransConstants();
    return constants;
}

TCustomTransString::TCustomTransString()
{
    try
    {
        const TTransConstants& c = TransConstants();
        SettingFile = ProgramFolder() + c.SettingFile;
        DirSection = c.DirSection;
        FileSection = c.FileSection;
        DirKey = c.DirKey;
        FileKey = c.FileKey;
        LocaleSection = c.LocaleSection;
        LocaleKey = c.LocaleKey;
        LoadSetting();
    }
    catch (...)
    {
        // Start with what was read; the catalogues still bring their defaults.
    }
}

void TCustomTransString::SetDirectory(const AnsiString& folder)
{
    if (folder.empty() || IsSeparatorChar(folder, LastCharStart(folder)))
        Directory = folder;
    else
        Directory = folder + "\\";
}

AnsiString TCustomTransString::GetFileName()
{
    return Directory + FileName;
}

bool TCustomTransString::ForceDirectory()
{
    const auto path = NativePath(GetDirectoryPath());
    if (!path)
        return false;
    return DirectoryExists(*path) || ForceDirectories(*path);
}

AnsiString TCustomTransString::GetDirectoryPath()
{
    return ProgramFolder() + Directory;
}

AnsiString TCustomTransString::GetFilePath()
{
    return GetDirectoryPath() + FileName;
}

void TCustomTransString::LoadSetting()
{
    const TTransConstants& c = TransConstants();
    TMemIniFile ini(SettingFile);
    SetDirectory(ini.ReadString(DirSection, DirKey, c.DefaultDir));
    FileName = ini.ReadString(FileSection, FileKey, c.DefaultFile);
    Locale = ini.ReadString(LocaleSection, LocaleKey, c.DefaultLocale);
}

void TCustomTransString::SaveSetting()
{
    try
    {
        TMemIniFile ini(SettingFile);
        ini.WriteString(DirSection, DirKey, Directory);
        ini.WriteString(FileSection, FileKey, FileName);
        ini.WriteString(LocaleSection, LocaleKey, Locale);
        ini.UpdateFile();
    }
    catch (const Exception&)
    {
        // The library reports nothing; the settings file stays as it was.
    }
}

bool TCustomTransString::LoadComponent(const AnsiString& section, TComponent* component)
{
    return LoadComponentFile(GetFilePath(), section, component);
}

bool TCustomTransString::SaveComponent(const AnsiString& section, TComponent* component)
{
    return SaveComponentFile(GetFilePath(), section, component);
}

bool TCustomTransString::LoadForm(const AnsiString& section, TForm* form)
{
    return LoadFormFile(GetFilePath(), section, form);
}

bool TCustomTransString::SaveForm(const AnsiString& section, TForm* form)
{
    return SaveFormFile(GetFilePath(), section, form);
}

AnsiString TCustomTransString::ReadString(const AnsiString& section, const AnsiString& key,
                                          const AnsiString& defaultValue)
{
    TMemIniFile ini(GetFileName());
    return ini.ReadString(section, key, defaultValue);
}

} // namespace Translation
