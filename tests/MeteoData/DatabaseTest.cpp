// The database opened for saving: the journal a save left, the leftovers of
// killed saves, the lock where the folder cannot be locked, a folder that is
// replaced, and the lock held until everything is written.
#include "MeteoData/Tessivar/Database.h"
#include "MeteoData/Tessivar/Hourly.h"
#include "MeteoData/Tessivar/World.h"

#include "TestFiles.h"
#include "platform/FolderLock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

using namespace Meteo::Tessivar;
using meteo_test::Snapshot;
using meteo_test::TFaultyFileIo;
using testing_support::MakeDirs;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace
{

using TTree = std::map<std::string, std::string>;

std::unique_ptr<TTessiFormat> Tokyo(bool hourly)
{
    std::unique_ptr<TTessiFormat> record;
    if (hourly)
    {
        auto site = std::make_unique<THourly>();
        THourlyValue value;
        value.SetValue1(1);
        value.SetValue2(2);
        value.SetValue3(3);
        value.SetValue4(4);
        value.SetValue5(5);
        value.SetValue6(6);
        site->Add(value);
        record = std::move(site);
    }
    else
        record = std::make_unique<TWorld>();
    record->SetRegion(5);
    record->SetCountry("Japan");
    record->SetSite("Tokyo");
    return record;
}

// What a save of Tokyo adds to a database that holds site 1 of each kind.
void ExpectTokyoSaved(const TTree& tree, bool hourly)
{
    if (hourly)
    {
        ASSERT_TRUE(tree.contains("Hourly/2.CSV"));
        EXPECT_EQ(tree.at("Vodiv_USER_Hourly.CSV"), "1,a\r\n2,5,Japan,Tokyo,0,0,0\r\n");
    }
    else
    {
        ASSERT_TRUE(tree.contains("Vodiv_USER.CSV"));
        EXPECT_EQ(tree.at("Vodiv_USER.CSV"), "0,Kobe\r\n0,Tokyo,Japan,5,1,0,0,1,0,0,0\r\n");
    }
}

void WriteDatabase(const std::string& folder)
{
    MakeDirs(folder + "/Hourly");
    WriteFile(folder + "/Vodiv_USER_Hourly.CSV", "1,a\r\n");
    WriteFile(folder + "/Hourly/1.CSV", "site one\r\n");
    for (const char* name : meteo_test::MonthlyFiles)
        WriteFile(folder + "/" + name,
                  std::string(name) == "Vodiv_USER.CSV" ? "0,Kobe\r\n" : "Kobe\r\n");
}

// A journal left by a save is undone by the next save before anything else,
// and only as far as it is the save's own: a file grown past what the save
// made holds another's lines, one not longer than before holds none of the
// save's, and a journal cut short or naming anything but the database's
// files belongs to no save that changed anything.
TEST(LeftJournal, IsUndoneAsFarAsTheSaveWent)
{
    const std::string head = "Tessivar journal 1\n";
    const struct
    {
        const char* What;
        std::string Journal;
        TTree Files;    // besides the index "1,a" and Hourly/1.CSV
        TTree Expected; // the same after the undo
    } cases[] = {
        {"a save of both kinds killed halfway",
         head + "folder Hourly\ntemporary Hourly/.2.CSV.99.1.tmp\ncreate 13 Hourly/2.CSV\n"
                "append 5 40 Vodiv_USER_Hourly.CSV\nappend 6 20 Temperature_USER.CSV\n"
                "create 30 Nissha_USER.CSV\nend\n",
         {{"Vodiv_USER_Hourly.CSV", "1,a\r\n2,5,Jap"},
          {"Hourly/2.CSV", "1,2,3,4,5,6\r\n"},
          {"Hourly/.2.CSV.99.1.tmp", "1,2"},
          {"Temperature_USER.CSV", "Kobe\r\nTokyo,1"},
          {"Nissha_USER.CSV", "Tokyo"}},
         {{"Temperature_USER.CSV", "Kobe\r\n"}}},
        {"files grown past the save and files that never grew",
         head + "append 5 8 Vodiv_USER_Hourly.CSV\nappend 6 20 Temperature_USER.CSV\n"
                "create 3 Nissha_USER.CSV\nend\n",
         {{"Vodiv_USER_Hourly.CSV", "1,a\r\n2,b\r\n"},
          {"Temperature_USER.CSV", "Ko"},
          {"Nissha_USER.CSV", "Tokyo"}},
         {{"Vodiv_USER_Hourly.CSV", "1,a\r\n2,b\r\n"},
          {"Temperature_USER.CSV", "Ko"},
          {"Nissha_USER.CSV", "Tokyo"}}},
        {"cut short",
         head + "append 6 20 Temperature_USER.CSV\n",
         {{"Temperature_USER.CSV", "Kobe\r\nTokyo"}},
         {{"Temperature_USER.CSV", "Kobe\r\nTokyo"}}},
        {"cut within its end",
         head + "append 6 20 Temperature_USER.CSV\nen",
         {{"Temperature_USER.CSV", "Kobe\r\nTokyo"}},
         {{"Temperature_USER.CSV", "Kobe\r\nTokyo"}}},
        {"naming a file outside the database",
         head + "append 6 20 Temperature_USER.CSV\ncreate 10 ../outside.txt\nend\n",
         {{"Temperature_USER.CSV", "Kobe\r\nTokyo"}},
         {{"Temperature_USER.CSV", "Kobe\r\nTokyo"}}},
        {"naming another file of the folder",
         head + "create 10 notes.txt\nend\n",
         {{"notes.txt", "mine"}},
         {{"notes.txt", "mine"}}},
        {"another header",
         "Tessivar journal 2\nappend 6 20 Temperature_USER.CSV\nend\n",
         {{"Temperature_USER.CSV", "Kobe\r\nTokyo"}},
         {{"Temperature_USER.CSV", "Kobe\r\nTokyo"}}},
        {"a size that is no number",
         head + "append 6 2x Temperature_USER.CSV\nend\n",
         {{"Temperature_USER.CSV", "Kobe\r\nTokyo"}},
         {{"Temperature_USER.CSV", "Kobe\r\nTokyo"}}},
        {"a size beyond any number",
         head + "append 99999999999999999999 20 Temperature_USER.CSV\nend\n",
         {{"Temperature_USER.CSV", "Kobe\r\nTokyo"}},
         {{"Temperature_USER.CSV", "Kobe\r\nTokyo"}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.What);
        TempDir dir;
        MakeDirs(dir / "Hourly");
        WriteFile(dir / "Vodiv_USER_Hourly.CSV", "1,a\r\n");
        WriteFile(dir / "Hourly/1.CSV", "site one\r\n");
        for (const auto& [name, bytes] : c.Files)
            WriteFile(dir / name, bytes);
        WriteFile(dir / JournalName, c.Journal);
        TTree expected = Snapshot(dir.Path());
        expected.erase(JournalName);
        for (const auto& [name, bytes] : c.Files)
            expected.erase(name);
        if (!c.Expected.contains("Vodiv_USER_Hourly.CSV"))
            expected["Vodiv_USER_Hourly.CSV"] = "1,a\r\n";
        for (const auto& [name, bytes] : c.Expected)
            expected[name] = bytes;

        TDatabase database;
        EXPECT_TRUE(database.Open(dir.Path() + "/"));
        EXPECT_EQ(Snapshot(dir.Path()), expected);
    }
}

TEST(LeftJournal, ThatCannotBeReadKeepsEverySaveOut)
{
    TempDir dir;
    WriteFile(dir / "Vodiv_USER_Hourly.CSV", "1,a\r\n");
    MakeDirs(dir / JournalName);
    const TTree before = Snapshot(dir.Path());
    TFolderLockWaitScope noWait(std::chrono::milliseconds(0));
    TDatabase database;
    EXPECT_FALSE(database.Open(dir.Path() + "/"));
    EXPECT_FALSE(Tokyo(true)->Save(dir.Path() + "/"));
    EXPECT_EQ(Snapshot(dir.Path()), before);
    // The refusal let the lock go.
    std::filesystem::remove(dir / JournalName);
    EXPECT_TRUE(Tokyo(true)->Save(dir.Path() + "/"));
}

// The Meteo folder's sync fails once the committing save removed its journal.
class TJournalGoingNotSynced : public TFaultyFileIo
{
public:
    explicit TJournalGoingNotSynced(std::string meteo) : meteo_(std::move(meteo)) {}

    int Remove(int folder, const FsPath& name) override
    {
        const int rc = TFaultyFileIo::Remove(folder, name);
        journalGone_ = journalGone_ || (rc == 0 && name.Bytes() == JournalName);
        return rc;
    }
    int Sync(int fd) override
    {
        if (journalGone_ && !failed_ && paths_[fd] == meteo_)
        {
            failed_ = true;
            return -EIO;
        }
        return TFaultyFileIo::Sync(fd);
    }

private:
    std::string meteo_;
    bool journalGone_ = false;
    bool failed_ = false;
};

// A save whose journal's going did not reach the disk is undone; a roll-back
// that then stops halfway must leave a journal for the next save to finish
// it, or some files would keep the site and others not.
TEST(LeftJournal, IsPutBackForTheRollBackOfACommitThatWasNotSynced)
{
    for (const bool hourly : {true, false})
    {
        SCOPED_TRACE(hourly ? "hourly" : "monthly");
        TempDir dir;
        WriteDatabase(dir.Path());
        const TTree before = Snapshot(dir.Path());
        TJournalGoingNotSynced io(dir.Path());
        // The roll-back's last step fails too.
        if (hourly)
            io.FailRemove = "Hourly/2.CSV";
        else
            io.FailTruncate = "Temperature_USER.CSV";
        {
            TFileIoScope scope(io);
            EXPECT_FALSE(Tokyo(hourly)->Save(dir.Path() + "/"));
        }
        TDatabase next;
        ASSERT_TRUE(next.Open(dir.Path() + "/"));
        EXPECT_EQ(Snapshot(dir.Path()), before);
    }
}

// Only names of the forms our saves give their temporary files go.
TEST(Leftovers, OfKilledSavesAreRemovedAndNothingElse)
{
    TempDir dir;
    WriteDatabase(dir.Path());
    const char* const ours[] = {".~0123456789abcdef.tmp", "Hourly/.2.CSV.4711.3.tmp"};
    const char* const others[] = {
        ".~0123456789ABCDEF.tmp",
        ".~0123456789abcde.tmp",
        ".~0123456789abcdefa.tmp",
        "x.tmp",
        ".lock",
        "Hourly/.2.CSV.tmp",
        "Hourly/.2.csv.4711.3.tmp",
        "Hourly/2.CSV.4711.3.tmp",
        "Hourly/.2.CSV.47x1.3.tmp",
        "Hourly/.~0123456789abcdef.tmp",
    };
    const TTree before = Snapshot(dir.Path());
    for (const char* name : ours)
        WriteFile(dir / name, "left");
    for (const char* name : others)
        WriteFile(dir / name, "kept");
    TDatabase database;
    ASSERT_TRUE(database.Open(dir.Path() + "/"));
    TTree expected = before;
    for (const char* name : others)
        expected[name] = "kept";
    EXPECT_EQ(Snapshot(dir.Path()), expected);
}

// The folder's own lock, or where the file system refuses it, the lock file.
// Refusal 0 is a network folder: its own lock is taken, but holds on this
// machine alone.
class TFolderLockRefused : public TFaultyFileIo
{
public:
    explicit TFolderLockRefused(int refusal) : refusal_(refusal) {}
    int TryLock(int fd) override { return refusal_ != 0 ? refusal_ : TFaultyFileIo::TryLock(fd); }
    bool IsNetworkFolder(int) override { return refusal_ == 0; }

private:
    int refusal_;
};

TEST(DatabaseLock, WhereTheFoldersLockIsRefusedOrHoldsOnOneMachineALockFileIsLocked)
{
    TFolderLockWaitScope noWait(std::chrono::milliseconds(0));
    for (const int refusal : {-EBADF, -ENOLCK, -EOPNOTSUPP, 0})
    {
        SCOPED_TRACE(refusal);
        TempDir dir;
        WriteDatabase(dir.Path());
        TFolderLockRefused io(refusal);
        TFileIoScope scope(io);
        ASSERT_TRUE(Tokyo(true)->Save(dir.Path() + "/"));
        EXPECT_EQ(ReadFile(dir / FolderLockFileName), "");

        // Another program holds it: opened for writing, as a network file
        // system needs it for a write lock.
        const int other = ::open((dir / FolderLockFileName).c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(other, 0);
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        ASSERT_EQ(::fcntl(other, F_OFD_SETLK, &lock), 0);
        const TTree held = Snapshot(dir.Path());
        EXPECT_FALSE(Tokyo(false)->Save(dir.Path() + "/"));
        EXPECT_EQ(Snapshot(dir.Path()), held);
        ::close(other);
        ASSERT_TRUE(Tokyo(false)->Save(dir.Path() + "/"));
        ExpectTokyoSaved(Snapshot(dir.Path()), false);
    }
    // Any other refusal is a folder that cannot be locked at all.
    TempDir dir;
    WriteDatabase(dir.Path());
    const TTree before = Snapshot(dir.Path());
    TFolderLockRefused io(-EIO);
    TFileIoScope scope(io);
    EXPECT_FALSE(Tokyo(true)->Save(dir.Path() + "/"));
    EXPECT_EQ(Snapshot(dir.Path()), before);
}

// Another folder takes the Meteo folder's name once the save holds its lock.
class TFolderReplaced : public TFaultyFileIo
{
public:
    TFolderReplaced(std::string folder, bool whileWaiting)
        : folder_(std::move(folder)), whileWaiting_(whileWaiting)
    {
    }

    int TryLock(int fd) override
    {
        if (whileWaiting_ && !replaced_)
        {
            Replace();
            return -EWOULDBLOCK;
        }
        return TFaultyFileIo::TryLock(fd);
    }
    // The first thing a save does in the folder it holds.
    int Open(int folder, const FsPath& name, TOpenMode mode) override
    {
        if (!whileWaiting_ && !replaced_ && name.Bytes() == JournalName)
            Replace();
        return TFaultyFileIo::Open(folder, name, mode);
    }

private:
    void Replace()
    {
        replaced_ = true;
        std::filesystem::rename(folder_, folder_ + ".moved");
        std::filesystem::copy(folder_ + ".moved", folder_,
                              std::filesystem::copy_options::recursive);
    }

    std::string folder_;
    bool whileWaiting_;
    bool replaced_ = false;
};

// A save goes on in the folder it locked, never in one that took its name
// meanwhile; a folder replaced while the save waited is let go for the one
// now at the name.
TEST(DatabaseLock, AFolderThatTakesTheNameMeanwhileGetsNothingFromTheSave)
{
    for (const bool hourly : {true, false})
    {
        for (const bool whileWaiting : {false, true})
        {
            SCOPED_TRACE(std::string(hourly ? "hourly" : "monthly") +
                         (whileWaiting ? ", replaced while waiting" : ", replaced under the lock"));
            TempDir root;
            const std::string meteo = root / "Meteo";
            WriteDatabase(meteo);
            const TTree before = Snapshot(meteo);
            TFolderReplaced io(meteo, whileWaiting);
            {
                TFileIoScope scope(io);
                ASSERT_TRUE(Tokyo(hourly)->Save(meteo + "/"));
            }
            ExpectTokyoSaved(Snapshot(whileWaiting ? meteo : meteo + ".moved"), hourly);
            EXPECT_EQ(Snapshot(whileWaiting ? meteo + ".moved" : meteo), before);
        }
    }
}

TEST(DatabaseLock, IsHeldUntilTheSaveIsWritten)
{
    for (const bool hourly : {true, false})
    {
        SCOPED_TRACE(hourly ? "hourly" : "monthly");
        TempDir dir;
        WriteDatabase(dir.Path());
        TTree atRelease;
        testing_support::TLockWatch io(dir.Path(), [&] { atRelease = Snapshot(dir.Path()); });
        {
            TFileIoScope scope(io);
            ASSERT_TRUE(Tokyo(hourly)->Save(dir.Path() + "/"));
        }
        ExpectTokyoSaved(atRelease, hourly);
        EXPECT_FALSE(atRelease.contains(JournalName));
    }
}

} // namespace
