// Brisvane's real global translation object, in a program started from a
// temporary folder: the files it read while the program was starting.
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace
{

using testing_support::MakeDirs;
using testing_support::TempDir;
using testing_support::WriteFile;

// Starts program in dir with a UTF-8 locale; its "name=value" lines.
std::map<std::string, std::string> RunProgram(const std::string& program, const std::string& dir)
{
    const auto run = testing_support::RunProgram(program, dir);
    EXPECT_EQ(run.Status, 0);
    return testing_support::NameValueLines(run.Out);
}

TEST(ProgramStartTest, ReadsSettingsAndLanguageFileBesideItAndOverridesWhereStarted)
{
    TempDir program;
    TempDir start;
    const std::string copy = program / "brisvane";
    std::filesystem::copy_file(TRANSLATION_PROBE, copy);

    WriteFile(program / "setting.ini",
              "[Language]\r\nDirectory=Lang\r\nFile=de.ini\r\n[Localization]\r\nLocale=DEU\r\n");
    MakeDirs(program / "Lang");
    WriteFile(program / "Lang/de.ini",
              "[Region]\r\nEurope=Europa\r\n[Consts]\r\nSMsgDlgOK=Gut\r\n");
    WriteFile(start / "ondrel_Brisvane.ini", "[Region]\nEurope=Override\nAsia=Asien\n");
    WriteFile(start / "ondrel_resourcestring.ini", "[Consts]\nSMsgDlgCancel=Abbrechen\n");
    // Beside the program an override file does not count.
    WriteFile(program / "ondrel_Brisvane.ini", "[Region]\nAfrica=Wrong folder\n");

    auto values = RunProgram(copy, start.Path());
    const std::string folder = std::filesystem::canonical(program.Path()).string() + "/";
    EXPECT_EQ(values["SettingFile"], folder + "setting.ini");
    EXPECT_EQ(values["Directory"], "Lang\\");
    EXPECT_EQ(values["FileName"], "de.ini");
    EXPECT_EQ(values["Locale"], "DEU");
    EXPECT_EQ(values["FilePath"], folder + "Lang\\de.ini");
    EXPECT_EQ(values["Ini.LoadedFileName"], folder + "Lang\\de.ini");
    EXPECT_EQ(values["ResourceIni.LoadedFileName"], folder + "Lang\\de.ini");
    EXPECT_EQ(values["Region.Europe"], "Europa");
    EXPECT_EQ(values["Region.Asia"], "Asien");
    EXPECT_EQ(values["Region.Africa"], "アフリカ");
    EXPECT_EQ(values["Message.Success"], "インポートに成功しました。");
    EXPECT_EQ(values["SMsgDlgOK"], "Gut");
    EXPECT_EQ(values["SMsgDlgCancel"], "Abbrechen");

    // No file at all: every text built in.
    TempDir bare;
    std::filesystem::copy_file(TRANSLATION_PROBE, bare / "brisvane");
    values = RunProgram(bare / "brisvane", bare.Path());
    EXPECT_EQ(values["Directory"], "Lang/");
    EXPECT_EQ(values["Locale"], "USA");
    EXPECT_EQ(values["Region.Europe"], "ヨーロッパ");
    EXPECT_EQ(values["SMsgDlgOK"], "OK");
    EXPECT_EQ(values["SMsgDlgCancel"], "キャンセル");
}

// An editor that saves with a UTF-8 byte-order mark hides no section: not in
// the settings, not in the language file's catalogue sections, under either
// code page.
TEST(ProgramStartTest, AByteOrderMarkBeforeTheFirstSectionIsSkipped)
{
    for (const char* locale : {"C.UTF-8", "ja_JP.UTF-8"})
    {
        SCOPED_TRACE(locale);
        TempDir program;
        const std::string copy = program / "brisvane";
        std::filesystem::copy_file(TRANSLATION_PROBE, copy);
        const std::string bom = "\xEF\xBB\xBF";
        WriteFile(program / "setting.ini", bom + "[Language]\r\nFile=de.ini\r\n");
        MakeDirs(program / "Lang");
        WriteFile(program / "Lang/de.ini",
                  bom + "[Region]\r\nEurope=Europa\r\nAsia=Asien\r\n[Consts]\r\nSMsgDlgOK=Gut\r\n");

        const auto run = testing_support::RunProgram(copy, program.Path(), locale);
        ASSERT_EQ(run.Status, 0);
        auto values = testing_support::NameValueLines(run.Out);
        EXPECT_EQ(values["FileName"], "de.ini");
        EXPECT_EQ(values["Region.Europe"], "Europa");
        EXPECT_EQ(values["Region.Asia"], "Asien");
        EXPECT_EQ(values["SMsgDlgOK"], "Gut");
    }
}

} // namespace
