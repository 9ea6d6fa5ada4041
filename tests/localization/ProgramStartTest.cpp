// Brisvane's real global translation object, in a program started from a
// temporary folder: the files it read while the program was starting.
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

using testing_support::MakeDirs;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// Starts program in dir with a UTF-8 locale; its "name=value" lines.
std::map<std::string, std::string> RunProgram(const std::string& program, const std::string& dir,
                                       const std::string& output)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string programArg = program;
    char* argv[] = {programArg.data(), nullptr};
    std::string locale = "LC_ALL=C.UTF-8";
    char* envp[] = {locale.data(), nullptr};
    pid_t pid = 0;
    std::map<std::string, std::string> values;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
    {
        ADD_FAILURE() << "cannot start " << program;
        return values;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string text = ReadFile(output);
    std::size_t start = 0;
    while (start < text.size())
    {
        auto end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        if (auto eq = line.find('='); eq != std::string::npos)
            values[line.substr(0, eq)] = line.substr(eq + 1);
        start = end + 1;
    }
    return values;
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

    auto values = RunProgram(copy, start.Path(), start / "out.txt");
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
    values = RunProgram(bare / "brisvane", bare.Path(), bare / "out.txt");
    EXPECT_EQ(values["Directory"], "Lang/");
    EXPECT_EQ(values["Locale"], "USA");
    EXPECT_EQ(values["Region.Europe"], "ヨーロッパ");
    EXPECT_EQ(values["SMsgDlgOK"], "OK");
    EXPECT_EQ(values["SMsgDlgCancel"], "キャンセル");
}

} // namespace
