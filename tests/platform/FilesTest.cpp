/*
 * Tests the file layer on real temporary trees: existence checks by kind, whole-file reads with
 * size limits and identity, directory creation, the program and documents folders, and above all
 * ReplaceFile. ReplaceFile must either put the new content in place or leave the target, its mode,
 * its links and its folder as they were. Faults are caused through TFaultyFileIo installed with
 * TFileIoScope, through a file size limit in a forked child, and through running as an ordinary
 * user so that modes apply.
 */
#include "platform/Files.h"

#include "MeteoData/TestFiles.h"
#include "platform/Classes.h"
#include "platform/IniFiles.h"
#include "platform/Profile.h"
#include "platform/SysUtils.h"
#include "support/FaultyFileIo.h"
#include "support/OrdinaryUser.h"
#include "support/ScopedCodePage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <dirent.h>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using testing_support::Exists;
using testing_support::ReadFile;
using testing_support::ScopedEnv;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace
{

// Lists a folder's names without . and .., in readdir order, which is why the tests compare only
// single-name lists or counts; a folder that cannot be opened gives an empty list.
std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str()))
    {
        while (const dirent* entry = ::readdir(dir))
        {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(dir);
    }
    return names;
}

// A temporary file tree: a file "file", a folder "folder", a FIFO "fifo".
class FilesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        WriteFile(dir_ / "file", "content");
        testing_support::MakeDirs(dir_ / "folder");
        // ASSERT, because the FIFO cases below depend on it.
        ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    }
    FsPath At(const std::string& relative) const { return FsPath(dir_ / relative); }

    TempDir dir_;
};

} // namespace

// FileExists is true only for regular files, DirectoryExists only for folders, PathExists for
// anything, the FIFO included. Names are literal: "*" and "fil?" match nothing until a file really
// named "*" exists.
TEST_F(FilesTest, ExistenceTestsByKind)
{
    struct Case
    {
        std::string name;
        bool file, directory, any;
    };
    const std::vector<Case> cases = {
        {"file", true, false, true},
        {"folder", false, true, true},
        {"folder/", false, true, true},
        {"fifo", false, false, true},
        {"missing", false, false, false},
        {"file/below", false, false, false}, // a path through a regular file
        {"fil?", false, false, false},       // no wildcards
        {"*", false, false, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(FileExists(At(c.name)), c.file) << c.name;
        EXPECT_EQ(DirectoryExists(At(c.name)), c.directory) << c.name;
        EXPECT_EQ(PathExists(At(c.name)), c.any) << c.name;
    }
    // An empty path exists as nothing.
    EXPECT_FALSE(PathExists(FsPath()));
    WriteFile(dir_ / "*", "");
    EXPECT_TRUE(FileExists(At("*")));
}

// Each failure has its own status and empties the output; a path through a regular file counts as
// NotFound, like a missing one.
TEST_F(FilesTest, ReadWholeFileStatuses)
{
    struct Case
    {
        std::string name;
        TReadStatus status;
    };
    const std::vector<Case> cases = {
        {"file", TReadStatus::Ok},
        {"folder", TReadStatus::NotRegular},
        {"fifo", TReadStatus::NotRegular}, // must not wait for a writer
        {"missing", TReadStatus::NotFound},
        {"missing/below", TReadStatus::NotFound},
        {"file/below", TReadStatus::NotFound},
    };
    for (const Case& c : cases)
    {
        std::string out = "stale";
        EXPECT_EQ(ReadWholeFile(At(c.name), out), c.status) << c.name;
        EXPECT_EQ(out, c.status == TReadStatus::Ok ? "content" : "") << c.name;
    }
    std::string out;
    // A character device is NotRegular as well.
    EXPECT_EQ(ReadWholeFile(FsPath("/dev/null"), out), TReadStatus::NotRegular);
}

// The limit is inclusive: a 10-byte file is TooLarge with limit 9 and Ok with 10, and an empty
// file fits limit 0. The identity filled in by the read equals what StatFile gives afterwards, and
// StatFile on a missing file gives no value.
TEST_F(FilesTest, ReadWholeFileLimitAndIdentity)
{
    WriteFile(dir_ / "ten", "0123456789");
    std::string out = "stale";
    EXPECT_EQ(ReadWholeFile(At("ten"), out, nullptr, 9), TReadStatus::TooLarge);
    EXPECT_EQ(out, "");

    TFileIdentity identity;
    ASSERT_EQ(ReadWholeFile(At("ten"), out, &identity, 10), TReadStatus::Ok);
    EXPECT_EQ(out, "0123456789");
    EXPECT_EQ(identity.Size, 10u);
    const auto stat = StatFile(At("ten"));
    ASSERT_TRUE(stat.has_value());
    EXPECT_EQ(*stat, identity);
    EXPECT_FALSE(StatFile(At("missing")).has_value());

    WriteFile(dir_ / "empty", "");
    EXPECT_EQ(ReadWholeFile(At("empty"), out, nullptr, 0), TReadStatus::Ok);
    EXPECT_EQ(out, "");
}

TEST(ReadWholeFile, NeverReadsPastTheLimitOfAGrowingFile)
{
    // /proc files report size 0 but hold more: the stand-in for a file that
    // grows between fstat and read.
    std::string out;
    ASSERT_EQ(ReadWholeFile(FsPath("/proc/self/status"), out), TReadStatus::Ok);
    ASSERT_GT(out.size(), 20u);
    // Limit 16 gives TooLarge although the reported size is 0, so the limit holds against the
    // bytes actually read.
    EXPECT_EQ(ReadWholeFile(FsPath("/proc/self/status"), out, nullptr, 16), TReadStatus::TooLarge);
    EXPECT_EQ(out, "");
    std::string unlimited;
    // SIZE_MAX as the limit reads the whole file, which starts with Name:.
    ASSERT_EQ(ReadWholeFile(FsPath("/proc/self/status"), unlimited, nullptr, SIZE_MAX), TReadStatus::Ok);
    EXPECT_TRUE(unlimited.starts_with("Name:"));
}

// Every missing level is created, with doubled and trailing slashes accepted, and a folder already
// there is a success. A file in the way fails at any depth and is left untouched; an empty path
// fails.
TEST_F(FilesTest, ForceDirectoriesCreatesTheWholeChain)
{
    EXPECT_TRUE(ForceDirectories(At("a/b//c/")));
    EXPECT_TRUE(DirectoryExists(At("a/b/c")));
    EXPECT_TRUE(ForceDirectories(At("a/b/c"))); // already there
    EXPECT_TRUE(ForceDirectories(At("folder")));

    EXPECT_FALSE(ForceDirectories(At("file")));           // a file in the way
    EXPECT_FALSE(ForceDirectories(At("file/sub/deeper"))); // and below it
    EXPECT_FALSE(ForceDirectories(FsPath()));
    EXPECT_EQ(ReadFile(dir_ / "file"), "content");

    // A relative path is taken from the current folder, which ScopedCurrentDir moves into the
    // tree.
    testing_support::ScopedCurrentDir cd(dir_.Path());
    EXPECT_TRUE(ForceDirectories(FsPath("rel/x")));
    EXPECT_TRUE(DirectoryExists(At("rel/x")));
}

// The replaced file keeps its 0640 mode; a missing file in an existing folder is created, and
// nothing else is left beside it.
TEST_F(FilesTest, ReplaceFileWritesAndKeepsTheMode)
{
    ASSERT_EQ(::chmod((dir_ / "file").c_str(), 0640), 0);
    ASSERT_TRUE(ReplaceFile(At("file"), "new content"));
    EXPECT_EQ(ReadFile(dir_ / "file"), "new content");
    struct stat st;
    ASSERT_EQ(::stat((dir_ / "file").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    ASSERT_TRUE(ReplaceFile(At("folder/created"), ""));
    EXPECT_EQ(ReadFile(dir_ / "folder/created"), "");
    EXPECT_EQ(Entries(dir_ / "folder"), std::vector<std::string>{"created"});
}

TEST_F(FilesTest, ReplaceFileFailsCleanly)
{
    // Missing folder, a path through a file, a folder as target, no name.
    for (const std::string name : {"missing/x.csv", "file/x.csv", "folder", "folder/"})
        EXPECT_FALSE(ReplaceFile(At(name), "data")) << name;
    // Failure leaves no trace: no folder made, the file unchanged, the folder empty, and the top
    // still holding only file, folder and fifo.
    EXPECT_FALSE(Exists(dir_ / "missing"));
    EXPECT_EQ(ReadFile(dir_ / "file"), "content");
    EXPECT_EQ(Entries(dir_ / "folder"), std::vector<std::string>{});
    EXPECT_EQ(Entries(dir_.Path()).size(), 3u);
}

TEST(ReplaceFile, FullDiskLeavesTheTargetAndNoTemporaryFile)
{
    // A file size limit in a child process makes the second write fail.
    TempDir dir;
    const std::string target = dir / "data.csv";
    WriteFile(target, "old");
    // The limit is set in a child so it does not bind the test process; the child exits 0 when
    // ReplaceFile refuses.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        ::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write past 4 bytes fails with an error instead of ending the
        // child, so ReplaceFile sees the failure.
        struct ::rlimit limit = {4, 4};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const bool ok = ReplaceFile(FsPath(target), "far more than four bytes");
        ::_exit(ok ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "ReplaceFile answered yes";
    EXPECT_EQ(ReadFile(target), "old");
    // Only data.csv remains: the temporary file went too.
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"data.csv"});
}

// ReplaceFile follows links, through chains and into other folders, and writes the final target;
// every link stays a link with its text, and the target keeps its mode. A dangling link or one to
// a folder is refused.
TEST(ReplaceFile, ReplacesTheTargetOfALinkAndKeepsTheLink)
{
    struct Case
    {
        const char* What;
        std::vector<std::pair<std::string, std::string>> Links; // name, what it points at
        const char* Replaced;                                   // nullptr: refused
    };
    const Case cases[] = {
        {"link beside its file", {{"lang.ini", "real.ini"}}, "real.ini"},
        {"link into another folder", {{"lang.ini", "other/real.ini"}}, "other/real.ini"},
        {"chain of links",
         {{"lang.ini", "middle.ini"}, {"middle.ini", "other/real.ini"}},
         "other/real.ini"},
        // Nothing to honour: writing through it would create a file elsewhere.
        {"dangling link", {{"lang.ini", "missing.ini"}}, nullptr},
        {"link to a folder", {{"lang.ini", "other"}}, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.What);
        TempDir dir;
        testing_support::MakeDirs(dir / "other");
        WriteFile(dir / "real.ini", "old");
        WriteFile(dir / "other/real.ini", "old");
        for (const auto& [name, target] : c.Links)
            std::filesystem::create_symlink(target, dir / name);
        // The 0640 mode of other/real.ini is checked in every case, replaced or not.
        ASSERT_EQ(::chmod((dir / "other/real.ini").c_str(), 0640), 0);

        EXPECT_EQ(ReplaceFile(FsPath(dir / "lang.ini"), "new"), c.Replaced != nullptr);
        for (const auto& [name, target] : c.Links)
        {
            EXPECT_TRUE(std::filesystem::is_symlink(dir / name)) << name;
            EXPECT_EQ(std::filesystem::read_symlink(dir / name), target) << name;
        }
        for (const char* file : {"real.ini", "other/real.ini"})
        {
            // Only the file named in Replaced may hold new; the other must still say old.
            const bool replaced = c.Replaced != nullptr && std::string(c.Replaced) == file;
            EXPECT_EQ(ReadFile(dir / file), replaced ? "new" : "old") << file;
        }
        struct stat st;
        ASSERT_EQ(::stat((dir / "other/real.ini").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        // real.ini, other and the links, and nothing more: no temporary file is left.
        EXPECT_EQ(Entries(dir.Path()).size(), 2u + c.Links.size());
        EXPECT_EQ(Entries(dir / "other").size(), 1u);
    }
}

// A name that cannot be looked at may be a link: replacing it would put a
// file in the link's place and leave its target as it was.
TEST(ReplaceFile, ALinkThatCannotBeLookedAtIsRefused)
{
    // FailLinkStat is set to each link of the chain lang.ini, middle.ini, real.ini in turn; both
    // cases must be refused with all three names unchanged.
    for (const char* unreadable : {"lang.ini", "middle.ini"})
    {
        SCOPED_TRACE(unreadable);
        TempDir dir;
        WriteFile(dir / "real.ini", "old");
        std::filesystem::create_symlink("middle.ini", dir / "lang.ini");
        std::filesystem::create_symlink("real.ini", dir / "middle.ini");
        testing_support::TFaultyFileIo io;
        io.FailLinkStat = unreadable;
        {
            TFileIoScope scope(io);
            EXPECT_FALSE(ReplaceFile(FsPath(dir / "lang.ini"), "new"));
        }
        // With the error_code form read_symlink does not throw when a name is no longer a link;
        // the comparison then fails instead.
        std::error_code notALink;
        EXPECT_EQ(std::filesystem::read_symlink(dir / "lang.ini", notALink), "middle.ini");
        EXPECT_EQ(std::filesystem::read_symlink(dir / "middle.ini", notALink), "real.ini");
        EXPECT_EQ(ReadFile(dir / "real.ini"), "old");
        EXPECT_EQ(Entries(dir.Path()).size(), 3u);
    }
}

TEST(ReplaceFile, HonoursTheModesOfTheFileAndItsFolder)
{
    // Permission cases: run as an ordinary user, since root may write anything.
    struct Case
    {
        const char* What;
        int FileMode; // -1: no file
        int FolderMode;
        bool FullDisk;
        bool Answer;
    };
    // A read-only file is refused even in a writable folder. A writable file in a read-only folder
    // is still replaced, but when the disk fills during that write it keeps old.
    const Case cases[] = {
        {"writable file", 0604, 0755, false, true},
        {"read-only file", 0444, 0755, false, false},
        {"read-only file in a read-only folder", 0444, 0555, false, false},
        // The folder takes no temporary file: the file is written in place.
        {"writable file in a read-only folder", 0640, 0555, false, true},
        {"no file in a read-only folder", -1, 0555, false, false},
        {"writable file in a read-only folder, disk full", 0640, 0555, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.What);
        TempDir dir;
        const std::string folder = dir / "folder";
        const std::string file = folder + "/list.dat";
        testing_support::MakeDirs(folder);
        if (c.FileMode >= 0)
        {
            WriteFile(file, "old");
            ASSERT_EQ(::chmod(file.c_str(), static_cast<mode_t>(c.FileMode)), 0);
        }
        // Ownership goes to the ordinary user, so the mode bits, not root's rights, decide.
        testing_support::GiveToOrdinaryUser(dir.Path());
        ASSERT_EQ(::chmod(folder.c_str(), static_cast<mode_t>(c.FolderMode)), 0);

        // The lambda's result is the answer; the file size limit is set inside it so that it
        // applies to the replacement.
        const bool answer = testing_support::RunAsOrdinaryUser(
            [&]
            {
                if (c.FullDisk)
                {
                    ::signal(SIGXFSZ, SIG_IGN);
                    struct ::rlimit limit = {4, 4};
                    ::setrlimit(RLIMIT_FSIZE, &limit);
                }
                return ReplaceFile(FsPath(file), "the new content");
            });
        EXPECT_EQ(answer, c.Answer);
        if (c.FileMode < 0)
        {
            EXPECT_EQ(Entries(folder), std::vector<std::string>{});
            continue;
        }
        EXPECT_EQ(ReadFile(file), c.Answer ? "the new content" : "old");
        struct stat st;
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        // The mode is unchanged whether the replacement succeeded or not.
        EXPECT_EQ(st.st_mode & 07777, static_cast<mode_t>(c.FileMode));
        EXPECT_EQ(Entries(folder), std::vector<std::string>{"list.dat"});
    }
}

// Every call of a replacement goes through the I/O seam, so that each of its
// failures can be made to happen: each leaves the file as it was and no
// temporary file, whichever caller asked.
TEST(ReplaceFile, EveryFailureLeavesTheFileAsItWasThroughEachCaller)
{
    // Four routes to a replacement; the two that throw EFCreateError on failure are turned into
    // false so all compare alike.
    const struct
    {
        const char* Name;
        std::function<bool(const std::string& path)> Replace;
    } callers[] = {
        {"ReplaceFile",
         [](const std::string& path) { return ReplaceFile(FsPath(path), "[S]\nK=new\n"); }},
        {"SaveToFile",
         [](const std::string& path)
         {
             TStringList lines;
             lines.Add("[S]");
             lines.Add("K=new");
             try
             {
                 lines.SaveToFile(FsPath(path));
                 return true;
             }
             catch (const EFCreateError&)
             {
                 return false;
             }
         }},
        {"WritePrivateProfileStringA", [](const std::string& path)
         { return WritePrivateProfileStringA("S", "K", "new", path.c_str()); }},
        {"TMemIniFile::UpdateFile",
         [](const std::string& path)
         {
             TMemIniFile ini(path);
             ini.WriteString("S", "K", "new");
             try
             {
                 ini.UpdateFile();
                 return true;
             }
             catch (const EFCreateError&)
             {
                 return false;
             }
         }},
    };
    for (const auto& caller : callers)
    {
        TempDir dir;
        const std::string path = dir / "settings.ini";
        // ReplaceFaults gives one fault per step of a replacement of this name in this folder;
        // each is armed on a fresh TFaultyFileIo.
        for (const auto& fault : testing_support::ReplaceFaults(dir.Path() + "/", "settings.ini"))
        {
            SCOPED_TRACE(std::string(caller.Name) + ": " + fault.What);
            // Rewritten before each fault so that every case starts from old content with mode
            // 0640.
            WriteFile(path, "[S]\nK=old\n");
            ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
            const auto before = meteo_test::Snapshot(dir.Path());
            testing_support::TFaultyFileIo io;
            fault.Arm(io);
            {
                TFileIoScope scope(io);
                EXPECT_FALSE(caller.Replace(path));
            }
            // The snapshot covers the whole folder, so any change, a left temporary file included,
            // fails the case.
            EXPECT_EQ(meteo_test::Snapshot(dir.Path()), before);
            struct stat st;
            ASSERT_EQ(::stat(path.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0640u);
        }
        // With no fault armed the same caller must succeed, so the failures above came from the
        // faults.
        EXPECT_TRUE(caller.Replace(path));
        EXPECT_NE(ReadFile(path).find("K=new"), std::string::npos);
    }
}

// The new content is swapped in where the file system can swap, renamed over
// the file where it cannot; a folder that fails to sync takes the swap back,
// and a file that was not there goes again, but a rename over a file cannot
// be taken back.
TEST(ReplaceFile, IsSwappedOrRenamedInAndItsFolderSynced)
{
    // A rename over an existing file cannot be taken back, so a failed folder sync after it
    // answers false yet leaves new; after a swap the old content returns, and a new file is
    // removed.
    const struct
    {
        const char* What;
        bool Exists;
        bool CanSwap;
        bool FolderSyncs;
        bool Answer;
        const char* Left; // nullptr: no file
    } cases[] = {
        {"swapped", true, true, true, true, "new"},
        {"swapped, the folder fails to sync", true, true, false, false, "old"},
        {"renamed over", true, false, true, true, "new"},
        {"renamed over, the folder fails to sync", true, false, false, false, "new"},
        {"new file", false, true, true, true, "new"},
        {"new file, the folder fails to sync", false, true, false, false, nullptr},
        {"new file where nothing swaps, the folder fails to sync", false, false, false, false,
         nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.What);
        TempDir dir;
        const std::string path = dir / "list.dat";
        if (c.Exists)
            WriteFile(path, "old");
        testing_support::TFaultyFileIo io;
        // CannotExchange makes the swap unavailable, so ReplaceFile renames over the file;
        // FailSync names the folder, with a trailing slash, whose sync fails.
        io.CannotExchange = !c.CanSwap;
        if (!c.FolderSyncs)
            io.FailSync = dir.Path() + "/";
        {
            TFileIoScope scope(io);
            EXPECT_EQ(ReplaceFile(FsPath(path), "new"), c.Answer);
        }
        if (c.Left == nullptr)
        {
            EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{});
            continue;
        }
        EXPECT_EQ(ReadFile(path), c.Left);
        EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"list.dat"});
    }
}

// ProgramFolder ends with a slash, and joined with the executable's file name it gives the target
// of /proc/self/exe; a set folder overrides it, and setting an empty one returns to the real
// folder.
TEST(ProgramFolder, IsTheFolderOfTheRunningProgramUnlessSet)
{
    const AnsiString real = ProgramFolder();
    ASSERT_FALSE(real.empty());
    EXPECT_EQ(real.back(), '/');
    char exe[4096] = {};
    // The buffer is zeroed and one byte is kept free because readlink writes no terminating NUL.
    ASSERT_GT(::readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    EXPECT_EQ(real + ExtractFileName(exe), exe);

    SetProgramFolder("/somewhere/else/");
    EXPECT_EQ(ProgramFolder(), "/somewhere/else/");
    SetProgramFolder("");
    EXPECT_EQ(ProgramFolder(), real);
}

// HOME points into the temporary tree and both XDG variables are unset for each test, so the
// user's own settings cannot reach it.
class DocumentsFolderTest : public testing::Test
{
protected:
    void SetUp() override { testing_support::MakeDirs(dir_ / "home/.config"); }
    std::string Home() const { return dir_ / "home"; }

    TempDir dir_;
    // Members are initialised in declaration order, so dir_ exists before home_ takes its path.
    ScopedEnv home_{"HOME", dir_ / "home"};
    ScopedEnv config_{"XDG_CONFIG_HOME", nullptr};
    ScopedEnv documents_{"XDG_DOCUMENTS_DIR", nullptr};
};

// With no Documents folder the answer is HOME itself; once that folder exists it is used, and a
// user-dirs file without a documents line changes nothing.
TEST_F(DocumentsFolderTest, FallsBackToHome)
{
    EXPECT_EQ(DocumentsFolder(), Home());
    testing_support::MakeDirs(Home() + "/Documents");
    EXPECT_EQ(DocumentsFolder(), Home() + "/Documents");
    WriteFile(Home() + "/.config/user-dirs.dirs", "# no documents line\nXDG_MUSIC_DIR=\"$HOME/M\"\n");
    EXPECT_EQ(DocumentsFolder(), Home() + "/Documents");
}

TEST_F(DocumentsFolderTest, ReadsTheUserDirsFile)
{
    struct Case
    {
        std::string content;
        std::string expected; // relative to HOME unless absolute
    };
    // $HOME is expanded, escaped quotes unescaped and trailing slashes dropped, and the last line
    // for the key wins; a relative or unclosed value, or another key, falls back to HOME. E.g.
    // "$HOME/" gives HOME itself, so the expected suffix is empty.
    const std::vector<Case> cases = {
        {"XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", "/Dokumente"},
        {"# c\n  XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"/\"\r\n", "/My \"Docs\""},
        {"XDG_DOCUMENTS_DIR=\"$HOME/\"\n", ""},
        {"XDG_DOCUMENTS_DIR=\"$HOME/a\"\nXDG_DOCUMENTS_DIR=\"$HOME/b\"\n", "/b"},
        {"XDG_DOCUMENTS_DIR=\"/srv/docs\"", "/srv/docs"},
        {"XDG_DOCUMENTS_DIR=\"relative\"\n", ""},           // ignored: home
        {"XDG_DOCUMENTS_DIR=\"$HOME/unclosed\n", ""},        // ignored: home
        {"XDG_DOCUMENTS_DIRX=\"$HOME/other\"\n", ""},        // another key
    };
    for (const Case& c : cases)
    {
        WriteFile(Home() + "/.config/user-dirs.dirs", c.content);
        // Absolute expectations stand as they are; the rest are suffixes of HOME.
        const std::string expected = c.expected.starts_with("/srv") ? c.expected : Home() + c.expected;
        EXPECT_EQ(DocumentsFolder(), expected) << c.content;
    }
}

// XDG_DOCUMENTS_DIR from the environment beats every file and loses its trailing slash; an
// absolute XDG_CONFIG_HOME picks its user-dirs file over the one in HOME/.config, and a relative
// one is ignored.
TEST_F(DocumentsFolderTest, EnvironmentAndConfigHomeComeFirst)
{
    testing_support::MakeDirs(dir_ / "config");
    WriteFile(dir_ / "config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/FromConfigHome\"\n");
    WriteFile(Home() + "/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/FromDotConfig\"\n");
    {
        ScopedEnv config("XDG_CONFIG_HOME", dir_ / "config");
        EXPECT_EQ(DocumentsFolder(), Home() + "/FromConfigHome");
        ScopedEnv documents("XDG_DOCUMENTS_DIR", "/from/env/");
        EXPECT_EQ(DocumentsFolder(), "/from/env");
    }
    EXPECT_EQ(DocumentsFolder(), Home() + "/FromDotConfig");
    {
        ScopedEnv relative("XDG_CONFIG_HOME", "config"); // relative: ignored
        EXPECT_EQ(DocumentsFolder(), Home() + "/FromDotConfig");
    }
}

// Without HOME the answer is empty; a HOME whose name has no form in the active code page, here €
// under CP932, also gives empty, while after that scope ends the same folder is returned.
TEST_F(DocumentsFolderTest, EmptyWithoutHomeOrWhenItCannotBeNamed)
{
    {
        ScopedEnv noHome("HOME", nullptr);
        EXPECT_EQ(DocumentsFolder(), "");
    }
    const std::string euro = dir_ / "€";
    testing_support::MakeDirs(euro);
    ScopedEnv home("HOME", euro);
    {
        testing_support::ScopedCodePage cp932(TCodePage::Cp932);
        EXPECT_EQ(DocumentsFolder(), "");
    }
    EXPECT_EQ(DocumentsFolder(), euro);
}
