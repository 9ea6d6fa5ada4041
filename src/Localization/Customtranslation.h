#pragma once
// The settings part of the translation object: where the language file is,
// read from "setting.ini" in the program's folder. The same in every program.
#include "platform/CodePage.h"

class TComponent;
class TForm;

namespace Translation
{

// The ten constant texts of the settings, in their order.
struct TTransConstants
{
    AnsiString SettingFile;    // "setting.ini"
    AnsiString DirSection;     // "Language"
    AnsiString FileSection;    // "Language"
    AnsiString DirKey;         // "Directory"
    AnsiString FileKey;        // "File"
    AnsiString DefaultDir;     // "Lang/"
    AnsiString DefaultFile;    // "default.ini"
    AnsiString LocaleSection;  // "Localization"
    AnsiString LocaleKey;      // "Locale"
    AnsiString DefaultLocale;  // "USA"
};

// Built on first use, so the global translation object may use them during
// static initialisation whatever the order of the files.
const TTransConstants& TransConstants();

class TCustomTransString
{
public:
    // Reads the settings (LoadSetting). Never throws: the program's object is
    // built during static initialisation.
    TCustomTransString();
    // Not virtual, as the class library's own is not; objects are held by
    // their own type.
    ~TCustomTransString() = default;
    TCustomTransString(const TCustomTransString&) = delete;
    TCustomTransString& operator=(const TCustomTransString&) = delete;

    // In slot order; they call each other through the virtual table.
    // Appends "\" unless the folder's last character (judged in the code page)
    // is "\" or "/"; an empty folder stays empty. Stores it in Directory.
    virtual void SetDirectory(const AnsiString& folder);
    // Directory + FileName, relative to the current directory.
    virtual AnsiString GetFileName();
    // True when the folder of GetDirectoryPath exists or could be created.
    virtual bool ForceDirectory();
    // Program folder + Directory.
    virtual AnsiString GetDirectoryPath();
    // GetDirectoryPath + FileName: the language file.
    virtual AnsiString GetFilePath();
    virtual void LoadSetting();
    virtual void SaveSetting();
    // The component texts of the language file (GetFilePath), section by
    // section: a component with all it owns, or a form's caption and hint.
    // Loading answers no when the file is missing; saving creates the file's
    // folder first.
    virtual bool LoadComponent(const AnsiString& section, TComponent* component);
    virtual bool SaveComponent(const AnsiString& section, TComponent* component);
    virtual bool LoadForm(const AnsiString& section, TForm* form);
    virtual bool SaveForm(const AnsiString& section, TForm* form);
    // The value of key in section of the file GetFileName, else defaultValue.
    virtual AnsiString ReadString(const AnsiString& section, const AnsiString& key,
                                  const AnsiString& defaultValue);

    AnsiString SettingFile;
    AnsiString DirSection;
    AnsiString FileSection;
    AnsiString DirKey;
    AnsiString FileKey;
    AnsiString Directory;
    AnsiString FileName;
    AnsiString LocaleSection;
    AnsiString LocaleKey;
    AnsiString Locale;
};

} // namespace Translation
