#include "MeteoData/Tessivar/Hourly.h"

#include "MeteoData/Tessivar/Database.h"

#include "TestFiles.h"
#include "platform/FolderLock.h"
#include "platform/SysUtils.h"
#include "support/HeldFolderLock.h"
#include "support/OrdinaryUser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <sys/stat.h>

using namespace Meteo::Tessivar;
using namespace std::string_literals;
using meteo_test::Snapshot;
using meteo_test::TFaultyFileIo;
using testing_support::Exists;
using testing_support::MakeDirs;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace
{

THourlyValue Value(double v1, double v2, double v3, double v4, double v5, double v6)
{
    THourlyValue value;
    value.SetValue1(v1);
    value.SetValue2(v2);
    value.SetValue3(v3);
    value.SetValue4(v4);
    value.SetValue5(v5);
    value.SetValue6(v6);
    return value;
}

// Tokyo as the importer leaves it before saving.
void SetTokyo(THourly& record)
{
    record.SetRegion(5);
    record.SetCode(0);
    record.SetCountry("Japan");
    record.SetSite("Tokyo");
    Meteo::Location::TCoordinate coordinate;
    coordinate.Latitude = 35.6895;
    coordinate.Longitude = 139.6917;
    coordinate.Altitude = 40.0;
    record.SetCoordinate(coordinate);
}

const char* const TokyoTail = ",5,Japan,Tokyo,35.6895,139.692,40\r\n";

class HourlySave : public ::testing::Test
{
protected:
    // The Meteo folder as the importer passes it, with its final separator.
    AnsiString Folder() const { return dir.Path() + "/"; }
    std::string Index() const { return dir / "Vodiv_USER_Hourly.CSV"; }
    std::string Data(int n) const { return dir / ("Hourly/" + std::to_string(n) + ".CSV"); }

    TempDir dir;
    THourly record;
};

TEST(TessiFormat, NewRecordHoldsTheDefaults)
{
    THourly record;
    EXPECT_EQ(record.GetCode(), 0);
    EXPECT_EQ(record.GetRegion(), 1);
    EXPECT_TRUE(record.GetCountry().empty());
    EXPECT_TRUE(record.GetSite().empty());
    EXPECT_EQ(record.GetCoordinate().Latitude, 0.0);
    EXPECT_EQ(record.GetCoordinate().Longitude, 0.0);
    EXPECT_EQ(record.GetCoordinate().Altitude, 0.0);
    EXPECT_TRUE(record.GetRecords().empty());
}

TEST_F(HourlySave, FirstSiteOfAnEmptyFolderIsNumberOne)
{
    SetTokyo(record);
    for (int hour = 0; hour < 8760; ++hour)
        record.Add(Value(0.512, 0.3, 0.125, 12.3, 2.1, hour));
    ASSERT_TRUE(record.Save(Folder()));

    const std::string data = ReadFile(Data(1));
    EXPECT_EQ(std::count(data.begin(), data.end(), '\n'), 8760);
    const std::string head = "0.512,0.3,0.125,12.3,2.1,0\r\n0.512,0.3,0.125,12.3,2.1,1\r\n";
    const std::string tail = "\r\n0.512,0.3,0.125,12.3,2.1,8759\r\n";
    EXPECT_TRUE(data.starts_with(head));
    EXPECT_TRUE(data.ends_with(tail));
    EXPECT_EQ(ReadFile(Index()), std::string("1") + TokyoTail);
    EXPECT_EQ(Snapshot(dir.Path()).size(), 3u); // the index, Hourly and 1.CSV
}

TEST_F(HourlySave, WritesNumbersWithAPointWhateverTheUserSeparator)
{
    testing_support::ScopedGlobalLocale german("de_DE.UTF-8");
    ASSERT_TRUE(german.Ok());
    TDecimalSeparatorScope comma(',');
    record.SetRegion(3);
    record.SetCountry("New York");      // a blank alone is not quoted here
    record.SetSite("Osaka, \"Kita\""); // a comma and quotes are
    Meteo::Location::TCoordinate coordinate;
    coordinate.Latitude = -33.8688;
    coordinate.Longitude = -0.00001;
    coordinate.Altitude = 1234567.0;
    record.SetCoordinate(coordinate);
    record.Add(Value(0.0, -3.5, 1234567.0, 0.0001, 35.681236, -0.0));
    ASSERT_TRUE(record.Save(Folder()));
    EXPECT_EQ(ReadFile(Data(1)), "0,-3.5,1.23457e+06,0.0001,35.6812,-0\r\n");
    EXPECT_EQ(ReadFile(Index()),
              "1,3,New York,\"Osaka, \"\"Kita\"\"\",-33.8688,-1e-05,1.23457e+06\r\n");
}

TEST(HourlyIndexLine, QuotesCountryAndSiteOnlyForACommaOrAQuote)
{
    const struct
    {
        const char* Text;
        const char* Quoted;
    } cases[] = {
        {"", ""},
        {"\"", "\"\"\"\""},
        {"a,b", "\"a,b\""},
        {"   ", "   "},
        {"New York", "New York"},
        {" \t\r\n", " \t\r\n"},
        {"Osaka, Kita", "\"Osaka, Kita\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"a\"b\"", "\"a\"\"b\"\"\""},
        // Each quote doubled once: what a doubling inserts is not looked at again.
        {"\"\"", "\"\"\"\"\"\""},
        // Shift-JIS for Tokyo: no trail byte is a comma or a quote.
        {"\x93\x8c\x8b\x9e", "\x93\x8c\x8b\x9e"},
    };
    for (const auto& c : cases)
    {
        THourly record;
        SetTokyo(record);
        record.SetCountry(c.Text);
        record.SetSite(c.Text);
        const std::string quoted = c.Quoted;
        EXPECT_EQ(record.IndexLine(3), "3,5," + quoted + "," + quoted + ",35.6895,139.692,40")
            << c.Text;
    }
}

TEST_F(HourlySave, EmptyRecordStillGetsItsIndexLine)
{
    SetTokyo(record);
    ASSERT_TRUE(record.Save(Folder()));
    EXPECT_EQ(ReadFile(Data(1)), "");
    EXPECT_EQ(ReadFile(Index()), std::string("1") + TokyoTail);
}

TEST_F(HourlySave, NumberIsTheIndexLineCountPlusOne)
{
    const struct
    {
        const char* Index; // null: no index yet
        int Number;
        const char* Break; // what goes between the old index and the new line
    } cases[] = {
        {nullptr, 1, ""},
        {"", 1, ""},
        {"\r\n", 2, ""},
        {"1,a\r\n2,b\r\n3,c\r\n4,d\r\n", 5, ""},
        {"1,a\r\n2,b\r\n3,c\r\n4,d", 5, "\r\n"},
        {"1,a\n2,b\n", 3, ""},
        {"1,a\n2,b", 3, "\r\n"},
        // An empty line is a line: the number follows the line count.
        {"1,a\r\n\r\n", 3, ""},
        {"1,a\r", 2, "\r\n"},
    };
    for (const auto& c : cases)
    {
        const std::string before = c.Index != nullptr ? c.Index : "";
        TempDir folder;
        if (c.Index != nullptr)
            WriteFile(folder / "Vodiv_USER_Hourly.CSV", c.Index);
        THourly site;
        SetTokyo(site);
        site.Add(Value(1, 2, 3, 4, 5, 6));
        ASSERT_TRUE(site.Save(folder.Path() + "/")) << before;
        EXPECT_EQ(ReadFile(folder / "Vodiv_USER_Hourly.CSV"),
                  before + c.Break + std::to_string(c.Number) + TokyoTail)
            << before;
        EXPECT_EQ(ReadFile(folder / ("Hourly/" + std::to_string(c.Number) + ".CSV")),
                  "1,2,3,4,5,6\r\n");
    }
}

TEST_F(HourlySave, SecondSaveOfTheSameSiteGetsTheNextNumber)
{
    SetTokyo(record);
    ASSERT_TRUE(record.Save(Folder()));
    ASSERT_TRUE(record.Save(Folder()));
    EXPECT_EQ(ReadFile(Index()), std::string("1") + TokyoTail + "2" + TokyoTail);
    EXPECT_TRUE(Exists(Data(2)));
}

TEST_F(HourlySave, OrphanDataFileIsReplaced)
{
    // No line's first field is the number 3. The index is read in chunks of
    // 64 KiB: in the last one, 13 spans two.
    const std::string indexes[] = {"1,a\r\n2,b\r\n",
                                   "1,a\r\n30,b\r\n",
                                   "1,a\r\n3 0,b\r\n",
                                   "1,a\r\n-3,b\r\n",
                                   "1,a\r\n2,3\r\n",
                                   "1," + std::string(65531, 'x') + "\r\n13,b\r\n"};
    for (const std::string& index : indexes)
    {
        std::filesystem::remove_all(dir.Path());
        MakeDirs(dir / "Hourly");
        WriteFile(Index(), index);
        WriteFile(Data(3), "left by a save that failed at the index\r\n");
        THourly site;
        SetTokyo(site);
        site.Add(Value(1, 2, 3, 4, 5, 6));
        ASSERT_TRUE(site.Save(Folder())) << index.substr(0, 20);
        EXPECT_EQ(ReadFile(Data(3)), "1,2,3,4,5,6\r\n") << index.substr(0, 20);
        EXPECT_EQ(ReadFile(Index()), index + "3" + TokyoTail) << index.substr(0, 20);
    }
}

TEST_F(HourlySave, RefusesWithoutWritingAnything)
{
    const auto makeListed = [&]
    {
        // The index lost line 2, so its count names the listed site 3.
        WriteFile(Index(), "1,a\r\n3,c\r\n");
        MakeDirs(dir / "Hourly");
        WriteFile(Data(3), "site three\r\n");
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        const char* What;
        std::function<void()> Prepare;
        std::function<void(THourly&)> Change;
    } cases[] = {
        {"listed data file", makeListed, [](THourly&) {}},
        {"listed data file, blanks in the index",
         [&]
         {
             WriteFile(Index(), "1,a\r\n 3 ,c\r\n");
             MakeDirs(dir / "Hourly");
             WriteFile(Data(3), "site three\r\n");
         },
         [](THourly&) {}},
        {"listed data file, index padded with a vertical tab",
         [&]
         {
             WriteFile(Index(), "1,a\r\n\x0b" "3,c\r\n");
             MakeDirs(dir / "Hourly");
             WriteFile(Data(3), "site three\r\n");
         },
         [](THourly&) {}},
        {"listed data file, on a last line of its number alone, without a line break",
         [&]
         {
             WriteFile(Index(), "1,a\r\n3");
             MakeDirs(dir / "Hourly");
             WriteFile(Data(3), "site three\r\n");
         },
         [](THourly&) {}},
        // A database moved to a disk that is not mounted: not an empty index.
        {"index is a dangling link",
         [&]
         {
             MakeDirs(dir / "Hourly");
             WriteFile(Data(1), "site one\r\n");
             std::filesystem::create_symlink(dir / "unmounted/Vodiv_USER_Hourly.CSV", Index());
         },
         [](THourly&) {}},
        // Site 1 is there: a save that went on as into an empty database
        // would write over it.
        {"index is a folder",
         [&]
         {
             MakeDirs(Index());
             MakeDirs(dir / "Hourly");
             WriteFile(Data(1), "site one\r\n");
         },
         [](THourly&) {}},
        {"index is a FIFO",
         [&]
         {
             ASSERT_EQ(::mkfifo(Index().c_str(), 0600), 0);
             MakeDirs(dir / "Hourly");
             WriteFile(Data(1), "site one\r\n");
         },
         [](THourly&) {}},
        {"index line longer than 64 KiB", [] {},
         [](THourly& r) { r.SetSite(AnsiString(64 * 1024, 'x')); }},
        {"line feed in the site", [] {}, [](THourly& r) { r.SetSite("Tok\nyo"); }},
        {"carriage return in the country", [] {}, [](THourly& r) { r.SetCountry("Ja\rpan"); }},
        {"NUL in the site", [] {}, [](THourly& r) { r.SetSite(std::string("To\0kyo", 6)); }},
        {"value not finite", [] {}, [=](THourly& r) { r.Add(Value(1, 2, 3, nan, 5, 6)); }},
        {"altitude not finite", [] {},
         [](THourly& r)
         {
             Meteo::Location::TCoordinate c;
             c.Altitude = std::numeric_limits<double>::infinity();
             r.SetCoordinate(c);
         }},
    };
    for (const auto& c : cases)
    {
        std::filesystem::remove_all(dir.Path());
        MakeDirs(dir.Path());
        c.Prepare();
        THourly site;
        SetTokyo(site);
        site.Add(Value(1, 2, 3, 4, 5, 6));
        c.Change(site);
        const auto before = Snapshot(dir.Path());
        EXPECT_FALSE(site.Save(Folder())) << c.What;
        EXPECT_EQ(Snapshot(dir.Path()), before) << c.What;
    }
}

TEST_F(HourlySave, FailuresLeaveEveryFileAsItWas)
{
    const std::string meteo = dir.Path();
    const struct
    {
        const char* What;
        std::function<void(TFaultyFileIo&)> Arm;
        bool WithIndex;
        bool WithHourly = true;
        // The roll-back cannot finish either: the journal stays, and the next
        // save undoes it.
        bool JournalStays = false;
    } cases[] = {
        {"index unreadable", [](TFaultyFileIo& io) { io.FailRead = "Vodiv_USER_Hourly.CSV"; },
         true},
        {"data file cannot be created", [](TFaultyFileIo& io) { io.FailOpen = ".tmp"; }, true},
        {"data file write fails", [](TFaultyFileIo& io) { io.ShortWrite = ".tmp"; }, true},
        {"data file close fails", [](TFaultyFileIo& io) { io.FailClose = ".tmp"; }, true},
        {"rename fails", [](TFaultyFileIo& io) { io.FailRename = true; }, true},
        {"index write fails", [](TFaultyFileIo& io) { io.ShortWrite = "Vodiv_USER_Hourly.CSV"; },
         true},
        {"new index write fails",
         [](TFaultyFileIo& io) { io.ShortWrite = "Vodiv_USER_Hourly.CSV"; }, false},
        {"index close fails", [](TFaultyFileIo& io) { io.FailClose = "Vodiv_USER_Hourly.CSV"; },
         true},
        // Nothing may answer yes before it is on the disk.
        {"data file sync fails", [](TFaultyFileIo& io) { io.FailSync = ".tmp"; }, true},
        {"Hourly folder sync fails", [](TFaultyFileIo& io) { io.FailSync = "/Hourly"; }, true},
        {"index sync fails", [](TFaultyFileIo& io) { io.FailSync = "Vodiv_USER_Hourly.CSV"; }, true,
         true, true},
        {"Meteo folder sync fails after the index was created",
         [&](TFaultyFileIo& io) { io.FailSync = meteo; }, false},
        {"Meteo folder sync fails after the Hourly folder was created",
         [&](TFaultyFileIo& io) { io.FailSync = meteo; }, true, false},
        {"journal cannot be made", [](TFaultyFileIo& io) { io.FailOpen = "/.journal"; }, true},
        {"journal write fails", [](TFaultyFileIo& io) { io.ShortWrite = "/.journal"; }, true},
        {"journal sync fails", [](TFaultyFileIo& io) { io.FailSync = "/.journal"; }, true},
        {"journal cannot be removed", [](TFaultyFileIo& io) { io.FailRemove = "/.journal"; }, true,
         true, true},
    };
    for (const auto& c : cases)
    {
        std::filesystem::remove_all(dir.Path());
        MakeDirs(dir.Path());
        if (c.WithHourly)
            MakeDirs(dir / "Hourly");
        if (c.WithIndex)
            WriteFile(Index(), "1,Japan,Kobe\r\n2,Japan,Nara");
        THourly site;
        SetTokyo(site);
        site.Add(Value(1, 2, 3, 4, 5, 6));
        const auto before = Snapshot(dir.Path());
        TFaultyFileIo io;
        c.Arm(io);
        TFileIoScope scope(io);
        EXPECT_FALSE(site.Save(Folder())) << c.What;
        auto after = Snapshot(dir.Path());
        EXPECT_EQ(after.erase(JournalName) == 1, c.JournalStays) << c.What;
        EXPECT_EQ(after, before) << c.What;
    }
}

// The index is opened before anything is written: an index that takes no
// line leaves no data file behind.
TEST_F(HourlySave, IndexThatCannotBeAppendedToRefusesBeforeAnythingIsWritten)
{
    WriteFile(Index(), "1,a\r\n");
    SetTokyo(record);
    record.Add(Value(1, 2, 3, 4, 5, 6));
    auto before = Snapshot(dir.Path());
    TFaultyFileIo io;
    io.FailOpenForWrite = "Vodiv_USER_Hourly.CSV";
    {
        TFileIoScope scope(io);
        EXPECT_FALSE(record.Save(Folder()));
    }
    EXPECT_EQ(Snapshot(dir.Path()), before);

    // A read-only index, for a user whom the mode stops.
    ASSERT_EQ(::chmod(Index().c_str(), 0444), 0);
    testing_support::GiveToOrdinaryUser(dir.Path());
    before = Snapshot(dir.Path());
    EXPECT_FALSE(testing_support::RunAsOrdinaryUser([&] { return record.Save(Folder()); }));
    EXPECT_EQ(Snapshot(dir.Path()), before);
}

// The name of a new Hourly folder is on the disk before anything is written
// into it: otherwise a power cut could keep the index line and lose the
// folder that holds its data file.
TEST_F(HourlySave, ANewHourlyFolderIsSyncedBeforeAnythingGoesIntoIt)
{
    class TOrder : public TFaultyFileIo
    {
    public:
        explicit TOrder(std::string meteo) : meteo_(std::move(meteo)) {}
        int MakeDirectory(int folder, const FsPath& name) override
        {
            Steps.push_back("make " + name.Bytes());
            return TFaultyFileIo::MakeDirectory(folder, name);
        }
        int Sync(int fd) override
        {
            if (paths_[fd] == meteo_)
                Steps.push_back("sync Meteo");
            return TFaultyFileIo::Sync(fd);
        }
        int Open(int folder, const FsPath& name, TOpenMode mode) override
        {
            if (PathOf(folder, name).find("/Hourly/") != std::string::npos)
                Steps.push_back("open in Hourly");
            return TFaultyFileIo::Open(folder, name, mode);
        }
        std::vector<std::string> Steps;

    private:
        std::string meteo_;
    } io(dir.Path());
    SetTokyo(record);
    {
        TFileIoScope scope(io);
        ASSERT_TRUE(record.Save(Folder()));
    }
    const auto made = std::find(io.Steps.begin(), io.Steps.end(), "make Hourly");
    ASSERT_NE(made, io.Steps.end());
    ASSERT_LT(made + 1, io.Steps.end());
    EXPECT_EQ(*(made + 1), "sync Meteo") << testing::PrintToString(io.Steps);
}

TEST_F(HourlySave, IndexThatIsALinkToAFileIsFollowed)
{
    MakeDirs(dir / "elsewhere");
    WriteFile(dir / "elsewhere/index.csv", "1,a\r\n");
    std::filesystem::create_symlink(dir / "elsewhere/index.csv", Index());
    SetTokyo(record);
    ASSERT_TRUE(record.Save(Folder()));
    EXPECT_TRUE(std::filesystem::is_symlink(Index()));
    EXPECT_EQ(ReadFile(dir / "elsewhere/index.csv"), std::string("1,a\r\n2") + TokyoTail);
    EXPECT_TRUE(Exists(Data(2)));
}

// An index line of 64 KiB is saved and one a byte longer refused; so is
// the line that would take the index a byte past the read limit.
TEST_F(HourlySave, BoundsHoldToTheByte)
{
    const std::size_t tail = ("1,5,Japan,,35.6895,139.692,40"s).size();
    for (const std::size_t over : {0, 1})
    {
        SCOPED_TRACE(over);
        std::filesystem::remove_all(dir.Path());
        MakeDirs(dir.Path());
        THourly site;
        SetTokyo(site);
        site.SetSite(AnsiString(64 * 1024 - tail + over, 'x'));
        ASSERT_EQ(site.IndexLine(1).size(), 64 * 1024 + over);
        EXPECT_EQ(site.Save(Folder()), over == 0);
        EXPECT_EQ(Exists(Index()), over == 0);
    }
    for (const std::size_t over : {0, 1})
    {
        SCOPED_TRACE(over);
        std::filesystem::remove_all(dir.Path());
        MakeDirs(dir.Path());
        THourly site;
        SetTokyo(site);
        // Sparse, one line without its break: the new line is 2, after a break.
        const std::size_t line = site.IndexLine(2).size() + 4;
        WriteFile(Index(), "");
        std::filesystem::resize_file(Index(), MaxFileRead - line + over);
        EXPECT_EQ(site.Save(Folder()), over == 0);
        EXPECT_EQ(std::filesystem::file_size(Index()),
                  over == 0 ? MaxFileRead : MaxFileRead + 1 - line);
        EXPECT_EQ(Exists(dir / "Hourly"), over == 0);
    }
}

// Under the lock the index is the one counted: one that grew meanwhile was
// written by a program that does not take the lock.
TEST_F(HourlySave, AnIndexThatGrowsBetweenTheCountAndTheAppendAnswersNo)
{
    class TGrowingIndex : public TFaultyFileIo
    {
    public:
        int Open(int folder, const FsPath& name, TOpenMode mode) override
        {
            const int fd = TFaultyFileIo::Open(folder, name, mode);
            if (fd >= 0 && mode == TOpenMode::Append && name.Bytes() == "Vodiv_USER_Hourly.CSV")
                TPosixFileIo::Write(fd, "2,b\r\n", 5);
            return fd;
        }
    } io;
    WriteFile(Index(), "1,a\r\n");
    SetTokyo(record);
    {
        TFileIoScope scope(io);
        EXPECT_FALSE(record.Save(Folder()));
    }
    EXPECT_EQ(ReadFile(Index()), "1,a\r\n2,b\r\n");
    EXPECT_FALSE(Exists(dir / "Hourly"));
}

// The roll-back removes the data file only once the index no longer names
// it: an index that cannot be cut back keeps its data file, and the journal
// stays for the next save, which finishes the roll-back.
TEST_F(HourlySave, ADataFileStaysWhileTheIndexNamesIt)
{
    WriteFile(Index(), "1,a\r\n");
    MakeDirs(dir / "Hourly");
    WriteFile(Data(1), "site one\r\n");
    const auto before = Snapshot(dir.Path());
    SetTokyo(record);
    record.Add(Value(1, 2, 3, 4, 5, 6));
    TFaultyFileIo io;
    io.FailSync = "Vodiv_USER_Hourly.CSV";
    io.FailTruncate = "Vodiv_USER_Hourly.CSV";
    {
        TFileIoScope scope(io);
        EXPECT_FALSE(record.Save(Folder()));
    }
    EXPECT_EQ(ReadFile(Index()), std::string("1,a\r\n2") + TokyoTail);
    EXPECT_EQ(ReadFile(Data(2)), "1,2,3,4,5,6\r\n");
    EXPECT_TRUE(Exists(dir / JournalName));

    THourly nara;
    SetTokyo(nara);
    nara.SetSite("Nara");
    ASSERT_TRUE(nara.Save(Folder()));
    EXPECT_EQ(ReadFile(Index()), "1,a\r\n2,5,Japan,Nara,35.6895,139.692,40\r\n");
    EXPECT_EQ(ReadFile(Data(2)), "");
    EXPECT_EQ(Snapshot(dir.Path()).size(), before.size() + 1);
}

// A temporary data file that the roll-back cannot remove keeps the journal,
// so that the next save removes it, also one of the same run.
TEST_F(HourlySave, ATemporaryFileTheRollBackCannotRemoveGoesWithTheNextSave)
{
    WriteFile(Index(), "1,a\r\n");
    MakeDirs(dir / "Hourly");
    WriteFile(Data(1), "site one\r\n");
    SetTokyo(record);
    record.Add(Value(1, 2, 3, 4, 5, 6));
    TFaultyFileIo io;
    io.FailRename = true;
    io.FailRemove = ".tmp";
    {
        TFileIoScope scope(io);
        EXPECT_FALSE(record.Save(Folder()));
    }
    EXPECT_TRUE(Exists(dir / JournalName));

    ASSERT_TRUE(record.Save(Folder()));
    EXPECT_EQ(ReadFile(Index()), std::string("1,a\r\n2") + TokyoTail);
    std::vector<std::string> names;
    for (const auto& [name, bytes] : Snapshot(dir.Path()))
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"Hourly", "Hourly/1.CSV", "Hourly/2.CSV",
                                               "Vodiv_USER_Hourly.CSV"}));
}

TEST_F(HourlySave, WhileAnotherSaveHoldsTheFolderTheSaveAnswersNo)
{
    TFolderLockWaitScope noWait(std::chrono::milliseconds(0));
    WriteFile(Index(), "1,a\r\n");
    SetTokyo(record);
    testing_support::THeldFolderLock other(dir.Path());
    const auto before = Snapshot(dir.Path());
    EXPECT_FALSE(record.Save(Folder()));
    EXPECT_EQ(Snapshot(dir.Path()), before);
    other.Release();
    EXPECT_TRUE(record.Save(Folder()));
}

TEST_F(HourlySave, MissingMeteoFolderAnswersNo)
{
    SetTokyo(record);
    EXPECT_FALSE(record.Save(dir / "missing/"));
    WriteFile(dir / "file", "x");
    EXPECT_FALSE(record.Save(dir / "file/")); // a path through a regular file
    EXPECT_EQ(Snapshot(dir.Path()).size(), 1u);
}

} // namespace
