// The translation object: its settings, where it looks for its files and
// which text wins.
#include "localization/ProgramLayout.h"

#include "Brisvane/BrisvaneTranslation.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using testing_support::MakeDirs;
using testing_support::TProgramLayout;
using testing_support::WriteFile;

TEST(SettingsTest, NoSettingsFileGivesTheDefaults)
{
    TProgramLayout layout;
    Translation::TTransString t;
    const std::string folder = layout.Program.Path() + "/";
    EXPECT_EQ(t.SettingFile, folder + "setting.ini");
    EXPECT_EQ(t.DirSection, "Language");
    EXPECT_EQ(t.FileSection, "Language");
    EXPECT_EQ(t.DirKey, "Directory");
    EXPECT_EQ(t.FileKey, "File");
    EXPECT_EQ(t.LocaleSection, "Localization");
    EXPECT_EQ(t.LocaleKey, "Locale");
    EXPECT_EQ(t.Directory, "Lang/");
    EXPECT_EQ(t.FileName, "default.ini");
    EXPECT_EQ(t.Locale, "USA");
    EXPECT_EQ(t.GetFileName(), "Lang/default.ini");
    EXPECT_EQ(t.GetDirectoryPath(), folder + "Lang/");
    EXPECT_EQ(t.GetFilePath(), folder + "Lang/default.ini");
}

TEST(SettingsTest, ValuesOfTheSettingsFile)
{
    struct TCase
    {
        const char* Settings;
        const char* Directory;
        const char* FileName;
        const char* Locale;
    };
    const TCase cases[] = {
        {"[Language]\r\nDirectory=Lang\r\nFile=ja.ini\r\n[Localization]\r\nLocale=JPN\r\n",
         "Lang\\", "ja.ini", "JPN"},
        {"[Language]\nDirectory=Lang\\\n", "Lang\\", "default.ini", "USA"},
        {"[Language]\nDirectory=Lang/\n", "Lang/", "default.ini", "USA"},
        {"[Language]\nDirectory=Lang/ja\n", "Lang/ja\\", "default.ini", "USA"},
        // Present but empty: empty, not the default; the start goes on.
        {"[Language]\nDirectory=\nFile=\n[Localization]\nLocale=\n", "", "", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Settings);
        TProgramLayout layout;
        WriteFile(layout.ProgramFile("setting.ini"), c.Settings);
        Translation::TTransString t;
        EXPECT_EQ(t.Directory, c.Directory);
        EXPECT_EQ(t.FileName, c.FileName);
        EXPECT_EQ(t.Locale, c.Locale);
        EXPECT_EQ(t.GetFilePath(), layout.Program.Path() + "/" + c.Directory + c.FileName);
        EXPECT_EQ(t.GetIni()->Region.Europe, "ヨーロッパ");
    }
}

TEST(SettingsTest, FolderEndingInATrailByteBackslashGetsASeparator)
{
    TProgramLayout layout(TCodePage::Cp932);
    Translation::TTransString t;
    t.SetDirectory("\x95\x5C"); // 表: its second byte is "\"
    EXPECT_EQ(t.Directory, "\x95\x5C\\");
    t.SetDirectory("\x95\x5C\\");
    EXPECT_EQ(t.Directory, "\x95\x5C\\");
    t.SetDirectory("a\\");
    EXPECT_EQ(t.Directory, "a\\");
}

TEST(SettingsTest, LanguageFileInAFolderOfTheSettings)
{
    TProgramLayout layout;
    WriteFile(layout.ProgramFile("setting.ini"), "[Language]\nDirectory=Lang\nFile=de.ini\n");
    MakeDirs(layout.ProgramFile("Lang"));
    WriteFile(layout.ProgramFile("Lang/de.ini"), "[Region]\nEurope=Europa\n");
    Translation::TTransString t;
    EXPECT_EQ(t.GetIni()->Region.Europe, "Europa");
    EXPECT_EQ(t.GetIni()->LoadedFileName, layout.Program.Path() + "/Lang\\de.ini");
}

// A derived object whose language folder lies elsewhere: the other operations
// reach it through the virtual table.
class TElsewhere : public Translation::TTransString
{
public:
    AnsiString GetDirectoryPath() override { return "/elsewhere/"; }
};

TEST(SettingsTest, OperationsCallEachOtherThroughTheVirtualTable)
{
    TProgramLayout layout;
    TElsewhere t;
    EXPECT_EQ(t.GetFilePath(), "/elsewhere/default.ini");
}

TEST(SettingsTest, ReadStringAndForceDirectory)
{
    TProgramLayout layout;
    Translation::TTransString t;
    // ReadString looks relative to the current directory.
    MakeDirs(layout.StartFile("Lang"));
    WriteFile(layout.StartFile("Lang/default.ini"), "[TFormMain]\nCaption=Import\n");
    EXPECT_EQ(t.ReadString("TFormMain", "Caption", "none"), "Import");
    EXPECT_EQ(t.ReadString("TFormMain", "Other", "none"), "none");

    EXPECT_FALSE(testing_support::Exists(layout.ProgramFile("Lang")));
    EXPECT_TRUE(t.ForceDirectory());
    EXPECT_TRUE(testing_support::Exists(layout.ProgramFile("Lang")));
    EXPECT_TRUE(t.ForceDirectory());
}

TEST(TranslationTest, LanguageFileBeatsOverrideFileBeatsBuiltIn)
{
    TProgramLayout layout;
    // Override files count in the start-up directory only.
    WriteFile(layout.StartFile("ondrel_Brisvane.ini"), "[Region]\nEurope=Override\nAsia=Asien\n");
    WriteFile(layout.ProgramFile("ondrel_Brisvane.ini"), "[Region]\nAfrica=Wrong folder\n");
    WriteFile(layout.StartFile("ondrel_resourcestring.ini"), "[Consts]\nSMsgDlgOK=Okay\n");
    layout.WriteLanguageFile("[Region]\nEurope=Europa\n");

    Translation::TTransString t;
    EXPECT_EQ(t.GetIni()->Region.Europe, "Europa");
    EXPECT_EQ(t.GetIni()->Region.Asia, "Asien");
    EXPECT_EQ(t.GetIni()->Region.Africa, "アフリカ");
    EXPECT_EQ(t.ResourceIni.Consts.SMsgDlgOK, "Okay");
    EXPECT_EQ(t.GetIni()->LoadedFileName, layout.LanguageFile());
    EXPECT_EQ(t.ResourceIni.LoadedFileName, layout.LanguageFile());
}

TEST(TranslationTest, LanguageFileWithOnlyMessages)
{
    TProgramLayout layout;
    WriteFile(layout.StartFile("ondrel_Brisvane.ini"), "[Interval]\nMonthly=monatlich\n");
    layout.WriteLanguageFile("[Message]\nSuccess=Imported.\n");
    Translation::TTransString t;
    EXPECT_EQ(t.GetIni()->Message.Success, "Imported.");
    EXPECT_EQ(t.GetIni()->Message.Failure,
              "インポートに失敗しました。フォーマット、気象ファイルを確認してください。");
    EXPECT_EQ(t.GetIni()->Interval.Monthly, "monatlich");
    EXPECT_EQ(t.GetIni()->Region.NorthAmerica, "北アメリカ");
}

TEST(TranslationTest, MissingLanguageFile)
{
    TProgramLayout layout;
    WriteFile(layout.StartFile("ondrel_Brisvane.ini"), "[Region]\nAsia=Asien\n");
    Translation::TTransString t;
    EXPECT_EQ(t.GetIni()->Region.Asia, "Asien");
    EXPECT_EQ(t.GetIni()->Region.Europe, "ヨーロッパ");
    EXPECT_EQ(t.GetIni()->LoadedFileName, layout.LanguageFile());
    EXPECT_EQ(t.ResourceIni.LoadedFileName, layout.LanguageFile());
}

TEST(TranslationTest, CurrentAnswersTheInstalledObject)
{
    TProgramLayout layout;
    layout.WriteLanguageFile("[Region]\nAsia=Asien\n");
    Translation::TTransString t;
    testing_support::ScopedCurrentTranslation current(t);
    EXPECT_EQ(&Translation::Current(), &t);
    EXPECT_EQ(Translation::Current().GetIni()->Region.Asia, "Asien");
}

} // namespace
