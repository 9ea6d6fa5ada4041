// The database opened for saving: the journal a save left, the leftovers of
// killed saves, the lock where the folder cannot be locked, a folder that is
// replaced, and the lock held until everything is written.
#include "MeteoData/Tessivar/Database.h"
#include "MeteoData/Tessivar/Hourly.h"
#include "MeteoData/Tessivar/World.h"

#include "TestFiles.h"
#include "platform/Files.h"
#include "platform/FolderLock.h"
#include "platform/Sha256.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <sys/stat.h>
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

std::string Hex(std::string_view bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (const char c : bytes)
    {
        text += digits[static_cast<unsigned char>(c) >> 4];
        text += digits[static_cast<unsigned char>(c) & 15];
    }
    return text;
}

// Journal lines as a save writes them.
std::string AppendLine(std::uint64_t before, std::string_view bytes, const char* name)
{
    return "append " + std::to_string(before) + " " + Hex(bytes) + " " + name + "\n";
}
std::string CreateLine(std::string_view bytes, const char* name)
{
    return "create " + Hex(bytes) + " " + name + "\n";
}
std::string PlaceLine(std::string_view content, const char* name)
{
    const TSha256Digest hash = Sha256(content);
    return "place " + std::to_string(content.size()) + " " +
           Hex(std::string_view(reinterpret_cast<const char*>(hash.data()), hash.size())) + " " +
           name + "\n";
}

// A journal left by a save is undone by the next save before anything else,
// and only where every byte it would take away is the save's own: a file
// grown past what the save made, or holding other bytes, or a created file
// that is not the save's, tells that another saved since, and then nothing
// is undone. A save that got all its bytes to the disk is kept where a file
// it left alone changed since: its journal came back after it committed. A
// journal cut short, of another version or naming anything but the
// database's files belongs to no save whose bytes can be told.
TEST(LeftJournal, IsUndoneOnlyWhereEveryByteIsTheSaves)
{
    const std::string head = "Tessivar journal 2\n";
    const std::string index = "1,a\r\n";
    const std::string tokyoIndex = "2,5,Japan,Tokyo,0,0,0\r\n";
    const std::string tokyoRow = "Tokyo,1,0,0,1,0,0,0,0.00\r\n";
    const std::string tokyoSite = "0,Tokyo,Japan,5\r\n";
    const std::string tokyoData = "1,2,3,4,5,6\r\n";
    const std::string temporary = "Hourly/.2.CSV.99.1.tmp";
    const std::string killed = head + "folder Hourly\ntemporary " + temporary + "\n" +
                               PlaceLine(tokyoData, "Hourly/2.CSV") +
                               AppendLine(5, tokyoIndex, "Vodiv_USER_Hourly.CSV") +
                               AppendLine(6, tokyoRow, "Temperature_USER.CSV") +
                               CreateLine(tokyoSite, "Nissha_USER.CSV") + "end\n";
    const std::string hourly = head + PlaceLine(tokyoData, "Hourly/2.CSV") +
                               AppendLine(5, tokyoIndex, "Vodiv_USER_Hourly.CSV");
    const std::string halfway = index + "2,5,Jap";
    const std::string ownTemperature = "Kobe\r\nTokyo,1";
    const TTree killedHalfway = {{"Vodiv_USER_Hourly.CSV", halfway},
                                 {"Hourly/2.CSV", tokyoData},
                                 {temporary, "1,2"},
                                 {"Temperature_USER.CSV", ownTemperature},
                                 {"Nissha_USER.CSV", "0,Tok"}};
    const auto with = [](TTree tree, const std::string& name, const std::string& bytes)
    {
        tree[name] = bytes;
        return tree;
    };
    // A stale journal goes with its temporary file alone.
    const auto kept = [&](const TTree& files)
    {
        TTree tree = files;
        tree.erase(temporary);
        return tree;
    };
    const TTree hourlyWhole = {{"Vodiv_USER_Hourly.CSV", index + tokyoIndex},
                               {"Hourly/2.CSV", tokyoData}};
    const TTree temperatureKept = {{"Temperature_USER.CSV", "Kobe\r\nTokyo"}};
    const struct
    {
        const char* What;
        std::string Journal;
        TTree Files;    // besides the index "1,a" and Hourly/1.CSV
        TTree Expected; // the same after the next save opened the database
    } cases[] = {
        {"a save of both kinds killed halfway",
         killed,
         killedHalfway,
         {{"Temperature_USER.CSV", "Kobe\r\n"}}},
        {"the bytes that a power cut zeroed",
         killed,
         {{"Vodiv_USER_Hourly.CSV", index + std::string("2,5\0\0\0", 6)},
          {"Temperature_USER.CSV", "Kobe\r\n" + std::string(9, '\0')},
          {"Nissha_USER.CSV", std::string(2, '\0')}},
         {{"Temperature_USER.CSV", "Kobe\r\n"}}},
        {"files that hold none of the save",
         killed,
         {{"Temperature_USER.CSV", "Ko"}},
         {{"Temperature_USER.CSV", "Ko"}}},
        {"a save whole on the disk, every file it left alone as it saw it",
         hourly + "untouched 6 Temperature_USER.CSV\nend\n",
         with(hourlyWhole, "Temperature_USER.CSV", "Kobe\r\n"),
         {{"Temperature_USER.CSV", "Kobe\r\n"}}},
        {"a save whole on the disk, a file it left alone grown since",
         hourly + "untouched 6 Temperature_USER.CSV\nend\n",
         with(hourlyWhole, "Temperature_USER.CSV", "Kobe\r\nNara\r\n"),
         with(hourlyWhole, "Temperature_USER.CSV", "Kobe\r\nNara\r\n")},
        {"a save whole on the disk, a file it did not see made since", hourly + "end\n",
         with(hourlyWhole, "Snow_USER.CSV", "Nara\r\n"),
         with(hourlyWhole, "Snow_USER.CSV", "Nara\r\n")},
        {"a save halfway, a file it left alone grown since",
         hourly + "untouched 6 Temperature_USER.CSV\nend\n",
         {{"Vodiv_USER_Hourly.CSV", halfway},
          {"Hourly/2.CSV", tokyoData},
          {"Temperature_USER.CSV", "Kobe\r\nNara\r\n"}},
         {{"Temperature_USER.CSV", "Kobe\r\nNara\r\n"}}},
        {"a file grown past the save", killed,
         with(killedHalfway, "Vodiv_USER_Hourly.CSV", index + tokyoIndex + "3,b\r\n"),
         kept(with(killedHalfway, "Vodiv_USER_Hourly.CSV", index + tokyoIndex + "3,b\r\n"))},
        {"another's bytes within the save's size", killed,
         with(killedHalfway, "Vodiv_USER_Hourly.CSV", index + "2,5,Japan,Oita\r\n"),
         kept(with(killedHalfway, "Vodiv_USER_Hourly.CSV", index + "2,5,Japan,Oita\r\n"))},
        {"a created file of another", killed, with(killedHalfway, "Nissha_USER.CSV", "0,Nara\r\n"),
         kept(with(killedHalfway, "Nissha_USER.CSV", "0,Nara\r\n"))},
        {"a data file of another in the save's place", killed,
         with(killedHalfway, "Hourly/2.CSV", "9,9,9,9,9,9\r\n"),
         kept(with(killedHalfway, "Hourly/2.CSV", "9,9,9,9,9,9\r\n"))},
        {"cut short", head + AppendLine(6, tokyoRow, "Temperature_USER.CSV"), temperatureKept,
         temperatureKept},
        {"cut within its end", head + AppendLine(6, tokyoRow, "Temperature_USER.CSV") + "en",
         temperatureKept, temperatureKept},
        {"naming a file outside the database",
         head + AppendLine(6, tokyoRow, "Temperature_USER.CSV") +
             CreateLine("x", "../outside.txt") + "end\n",
         temperatureKept, temperatureKept},
        {"naming another file of the folder",
         head + CreateLine("x", "notes.txt") + "end\n",
         {{"notes.txt", "x"}},
         {{"notes.txt", "x"}}},
        {"of the version before, whose sizes alone would cut the file",
         "Tessivar journal 1\nappend 6 20 Temperature_USER.CSV\nend\n", temperatureKept,
         temperatureKept},
        {"of a later version",
         "Tessivar journal 3\n" + AppendLine(6, tokyoRow, "Temperature_USER.CSV") + "end\n",
         temperatureKept, temperatureKept},
        {"a size that is no number",
         head + "append 6x " + Hex("Tokyo") + " Temperature_USER.CSV\nend\n", temperatureKept,
         temperatureKept},
        {"a size beyond any number",
         head + "append 99999999999999999999 " + Hex("Tokyo") + " Temperature_USER.CSV\nend\n",
         temperatureKept, temperatureKept},
        {"bytes that would end past any size",
         head + "append 18446744073709551615 " + Hex("Tokyo") + " Temperature_USER.CSV\nend\n",
         temperatureKept, temperatureKept},
        {"bytes that are no hexadecimal", head + "append 6 546G6b796f Temperature_USER.CSV\nend\n",
         temperatureKept, temperatureKept},
        {"upper-case hexadecimal", head + "append 6 546F6B796F Temperature_USER.CSV\nend\n",
         temperatureKept, temperatureKept},
        {"an odd count of hexadecimal digits",
         head + "append 6 546f6b796 Temperature_USER.CSV\nend\n", temperatureKept, temperatureKept},
        {"no bytes", head + "append 6  Temperature_USER.CSV\nend\n", temperatureKept,
         temperatureKept},
        {"a blank after the name",
         head + "append 6 " + Hex("Tokyo") + " Temperature_USER.CSV \nend\n", temperatureKept,
         temperatureKept},
        {"a hash one digit short",
         head + "place 13 " + std::string(63, 'a') + " Hourly/2.CSV\nend\n",
         {{"Hourly/2.CSV", tokyoData}},
         {{"Hourly/2.CSV", tokyoData}}},
        {"a data file of no form of ours",
         head + PlaceLine(tokyoData, "Hourly/x.CSV") + "end\n",
         {{"Hourly/x.CSV", tokyoData}},
         {{"Hourly/x.CSV", tokyoData}}},
        {"naming one file twice",
         head + AppendLine(6, tokyoRow, "Temperature_USER.CSV") +
             AppendLine(6, tokyoRow, "Temperature_USER.CSV") + "end\n",
         temperatureKept, temperatureKept},
        {"a temporary name of no form of ours",
         head + "temporary Hourly/.tmp\nend\n",
         {{"Hourly/.tmp", "kept"}},
         {{"Hourly/.tmp", "kept"}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.What);
        TempDir dir;
        MakeDirs(dir / "Hourly");
        WriteFile(dir / "Vodiv_USER_Hourly.CSV", index);
        WriteFile(dir / "Hourly/1.CSV", "site one\r\n");
        // This run has saved here before, so its one sweep of the Hourly
        // folder is done: the journal alone must take its temporary files.
        {
            TDatabase earlier;
            ASSERT_TRUE(earlier.Open(dir.Path() + "/"));
        }
        for (const auto& [name, bytes] : c.Files)
            WriteFile(dir / name, bytes);
        WriteFile(dir / JournalName, c.Journal);
        TTree expected = Snapshot(dir.Path());
        expected.erase(JournalName);
        for (const auto& [name, bytes] : c.Files)
            expected.erase(name);
        if (!c.Expected.contains("Vodiv_USER_Hourly.CSV"))
            expected["Vodiv_USER_Hourly.CSV"] = index;
        for (const auto& [name, bytes] : c.Expected)
            expected[name] = bytes;

        TDatabase database;
        EXPECT_TRUE(database.Open(dir.Path() + "/"));
        EXPECT_EQ(Snapshot(dir.Path()), expected);
    }
}

// A journal is read only as a regular file of the Meteo folder itself: one
// that cannot be read so is never guessed at, nothing outside the folder is
// read or changed, no FIFO holds the save up, and every save answers no
// until it is gone.
TEST(LeftJournal, ThatCannotBeReadKeepsEverySaveOut)
{
    const std::string undoable =
        "Tessivar journal 2\n" + AppendLine(6, "Tokyo,1\r\n", "Temperature_USER.CSV") + "end\n";
    const struct
    {
        const char* What;
        std::function<void(const TempDir& root, const std::string& journal)> Make;
    } cases[] = {
        {"a folder", [](const TempDir&, const std::string& journal) { MakeDirs(journal); }},
        {"a FIFO", [](const TempDir&, const std::string& journal)
         { ASSERT_EQ(::mkfifo(journal.c_str(), 0600), 0); }},
        {"a link to a journal outside the folder",
         [&](const TempDir& root, const std::string& journal)
         {
             WriteFile(root / "outside.journal", undoable);
             std::filesystem::create_symlink(root / "outside.journal", journal);
         }},
        {"a link to a journal beside it",
         [&](const TempDir& root, const std::string& journal)
         {
             WriteFile(root / "Meteo/journal.copy", undoable);
             std::filesystem::create_symlink("journal.copy", journal);
         }},
        {"a dangling link", [](const TempDir& root, const std::string& journal)
         { std::filesystem::create_symlink(root / "missing", journal); }},
        // Beyond what any save writes.
        {"a file over 2 MiB", [&](const TempDir&, const std::string& journal)
         { WriteFile(journal, undoable + std::string((std::size_t{2} << 20) + 1, '\n')); }},
    };
    TFolderLockWaitScope noWait(std::chrono::milliseconds(0));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.What);
        TempDir root;
        const std::string meteo = root / "Meteo";
        WriteDatabase(meteo);
        WriteFile(meteo + "/Temperature_USER.CSV", "Kobe\r\nTokyo,1");
        c.Make(root, meteo + "/" + JournalName);
        const TTree before = Snapshot(root.Path());
        TDatabase database;
        EXPECT_FALSE(database.Open(meteo + "/"));
        EXPECT_FALSE(Tokyo(true)->Save(meteo + "/"));
        EXPECT_FALSE(Tokyo(false)->Save(meteo + "/"));
        EXPECT_EQ(Snapshot(root.Path()), before);
        // The refusal let the lock go.
        std::filesystem::remove(meteo + "/" + JournalName);
        EXPECT_TRUE(Tokyo(true)->Save(meteo + "/"));
        EXPECT_EQ(ReadFile(meteo + "/Temperature_USER.CSV"), "Kobe\r\nTokyo,1");
    }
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

// Names of every length from nothing to 24 bytes around each form the checks
// know, each through every check of names and as the name of each kind of
// journal line: each check answers as its form, written as a pattern, does,
// and reads no byte outside the name (the sanitizers watch that).
TEST(NameChecks, AnswerForNamesOfEveryLength)
{
    const std::string forms[] = {
        ".tmp",           ".1.CSV..tmp",    "Hourly/",      ".~",
        ".CSV",           ".1.CSV.2.3.tmp", "Hourly/1.CSV", ".~0123456789abcdef.tmp",
        "Vodiv_USER.CSV", "Hourly",
    };
    std::set<std::string> names;
    for (const std::string& form : forms)
    {
        for (std::size_t length = 0; length <= 24; ++length)
        {
            if (length <= form.size())
            {
                names.insert(form.substr(0, length));
                names.insert(form.substr(form.size() - length));
                continue;
            }
            const std::size_t pad = length - form.size();
            for (const char filler : {'.', '1', 'x', '/', '~'})
            {
                for (std::size_t before = 0; before <= pad; ++before)
                    names.insert(std::string(before, filler) + form +
                                 std::string(pad - before, filler));
                names.insert((form + form + form).substr(0, length));
            }
        }
    }
    const std::regex temporary(R"(\.[0-9]+\.CSV\.[0-9]+\.[0-9]+\.tmp)");
    const std::regex dataFile(R"(Hourly/[0-9]+\.CSV)");
    const std::regex replaceTemporary(R"(\.~[0-9a-f]{16}\.tmp)");
    const std::set<std::string> appended = {
        "Temperature_USER.CSV", "Ltemp_USER.CSV",     "Htemp_USER.CSV",
        "Nissha_USER.CSV",      "Tempkaiki_USER.CSV", "Snow_USER.CSV",
        "Aneal_USER.CSV",       "Vodiv_USER.CSV",     "Vodiv_USER_Hourly.CSV",
    };
    const std::string hash(64, 'a');
    // How many names each check takes, so that none is met only by names it refuses.
    std::map<std::string, int> taken;
    for (const std::string& name : names)
    {
        SCOPED_TRACE("\"" + name + "\"");
        // Views onto exactly the name's bytes, so that a read past them shows.
        const std::unique_ptr<char[]> bytes(new char[name.size() + 1]);
        std::copy(name.begin(), name.end(), bytes.get());
        const std::string_view view(bytes.get(), name.size());
        const bool isTemporary = std::regex_match(name, temporary);
        const bool isDataFile = std::regex_match(name, dataFile);
        const bool isAppended = appended.contains(name);
        EXPECT_EQ(IsHourlyTemporary(view), isTemporary);
        EXPECT_EQ(IsDataFile(view), isDataFile);
        EXPECT_EQ(IsAppendedFile(view), isAppended);
        EXPECT_EQ(IsReplaceFileTemporary(view), std::regex_match(name, replaceTemporary));
        taken["temporary"] += isTemporary;
        taken["data file"] += isDataFile;
        taken["appended"] += isAppended;
        taken["replacement"] += IsReplaceFileTemporary(view);
        const struct
        {
            std::string Line;
            bool Whole;
        } lines[] = {
            {"temporary Hourly/" + name, isTemporary},
            {"temporary " + name,
             name.starts_with("Hourly/") && std::regex_match(name.substr(7), temporary)},
            {"append 0 00 " + name, isAppended},
            {"create 00 " + name, isAppended},
            {"untouched 0 " + name, isAppended},
            {"place 0 " + hash + " " + name, isDataFile},
            {"folder " + name, name == "Hourly"},
        };
        for (const auto& line : lines)
        {
            const std::string text = "Tessivar journal 2\n" + line.Line + "\nend\n";
            TDatabase database;
            TJournal journal(database);
            EXPECT_EQ(journal.Parse(text), line.Whole) << line.Line;
            taken["journal line"] += line.Whole;
            // Cut anywhere, it is no whole journal.
            for (std::size_t cut = 0; cut < text.size(); ++cut)
            {
                TJournal part(database);
                const std::unique_ptr<char[]> head(new char[cut + 1]);
                std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(cut),
                          head.get());
                EXPECT_FALSE(part.Parse(std::string_view(head.get(), cut))) << cut;
            }
        }
    }
    for (const auto& [check, count] : taken)
        EXPECT_GT(count, 0) << check;
    EXPECT_EQ(taken.size(), 5u);
}

// A file of the Hourly folder and a journal line that name ".tmp", which
// another program may leave, are no temporary files of a save: the sweep
// and the journal's reading meet them, leave the file, and the saves go on.
TEST(NameChecks, AFileAndAJournalLineNamedTmpStopNoSave)
{
    for (const bool hourly : {true, false})
    {
        SCOPED_TRACE(hourly ? "hourly" : "monthly");
        TempDir dir;
        WriteDatabase(dir.Path());
        WriteFile(dir / "Hourly/.tmp", "another's");
        WriteFile(dir / JournalName, "Tessivar journal 2\ntemporary Hourly/.tmp\nend\n");
        ASSERT_TRUE(Tokyo(hourly)->Save(dir.Path() + "/"));
        const TTree tree = Snapshot(dir.Path());
        ExpectTokyoSaved(tree, hourly);
        EXPECT_EQ(tree.at("Hourly/.tmp"), "another's");
        EXPECT_FALSE(tree.contains(JournalName));
    }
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
