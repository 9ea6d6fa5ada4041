#include "MeteoData/Tessivar/World.h"

#include "MeteoData/Tessivar/Database.h"
#include "MeteoData/Tessivar/Hourly.h"

#include "TestFiles.h"
#include "platform/FolderLock.h"
#include "platform/SysUtils.h"
#include "support/AddressSpace.h"
#include "support/HeldFolderLock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <limits>
#include <stdexcept>
#include <vector>

#include <sys/stat.h>

using namespace Meteo::Tessivar;
using meteo_test::Snapshot;
using meteo_test::TFaultyFileIo;
using testing_support::MakeDirs;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace
{

void SetSite(TWorld& record, const AnsiString& site, double latitude, double longitude,
             double altitude)
{
    record.SetRegion(5);
    record.SetCode(0);
    record.SetCountry("Japan");
    record.SetSite(site);
    Meteo::Location::TCoordinate coordinate;
    coordinate.Latitude = latitude;
    coordinate.Longitude = longitude;
    coordinate.Altitude = altitude;
    record.SetCoordinate(coordinate);
}

void SetTokyo(TWorld& record)
{
    SetSite(record, "Tokyo", 35.6895, 139.6917, 40.0);
    const double temperature[12] = {5.2, 5.7, 8.7, 13.9, 18.2, 21.4,
                                    25.0, 26.4, 22.8, 17.5, 12.1, 7.6};
    for (int i = 0; i < 12; ++i)
    {
        record.SetTemperature(i, temperature[i]);
        record.SetLtemp(i, temperature[i] - 4.0);
        record.SetHtemp(i, temperature[i] + 4.0);
        record.SetNissha(i, i + 0.5);
    }
}

std::string Twelve(const std::string& value)
{
    std::string text;
    for (int i = 0; i < 12; ++i)
        text += "," + value;
    return text;
}

class WorldSave : public ::testing::Test
{
protected:
    AnsiString Folder() const { return dir.Path() + "/"; }
    std::string File(const char* name) const { return dir / name; }
    // A database that holds Kobe.
    void SaveKobe()
    {
        TWorld kobe;
        SetSite(kobe, "Kobe", 34.69, 135.19, 10.0);
        ASSERT_TRUE(kobe.Save(Folder()));
    }

    TempDir dir;
    TWorld record;
};

TEST(World, NewRecordHoldsTheFixedSeries)
{
    TWorld record;
    EXPECT_EQ(record.GetRegion(), 1);
    EXPECT_EQ(record.GetCode(), 0);
    EXPECT_EQ(record.GetTemperature(), std::vector<double>(12, 0.0));
    EXPECT_EQ(record.GetNissha(), std::vector<double>(12, 0.0));
    EXPECT_EQ(record.GetTempkaiki(), (std::vector<double>{1.0, 45.0, 0.0}));
    EXPECT_EQ(record.GetSnow(), std::vector<double>(12, 1.0));
    EXPECT_EQ(record.GetAneal(), std::vector<double>(12, 1.0));
}

TEST(World, SetterOutsideTheSeriesRaisesAndChangesNothing)
{
    TWorld record;
    EXPECT_THROW(record.SetTemperature(12, 9.0), std::out_of_range);
    EXPECT_THROW(record.SetLtemp(-1, 9.0), std::out_of_range);
    EXPECT_THROW(record.SetTempkaiki(3, 9.0), std::out_of_range);
    EXPECT_EQ(record.GetTemperature(), std::vector<double>(12, 0.0));
    EXPECT_EQ(record.GetLtemp(), std::vector<double>(12, 0.0));
    EXPECT_EQ(record.GetTempkaiki(), (std::vector<double>{1.0, 45.0, 0.0}));
    record.SetHtemp(11, 9.0);
    EXPECT_EQ(record.GetHtemp()[11], 9.0);
}

TEST_F(WorldSave, FirstSaveCreatesTheEightFiles)
{
    SetTokyo(record);
    ASSERT_TRUE(record.Save(Folder()));
    const std::string position = "Tokyo,0,35,41,0,139,41,40";
    EXPECT_EQ(ReadFile(File("Temperature_USER.CSV")),
              position + ",5.20,5.70,8.70,13.90,18.20,21.40,25.00,26.40,22.80,17.50,12.10,7.60\r\n");
    EXPECT_EQ(ReadFile(File("Ltemp_USER.CSV")),
              position + ",1.20,1.70,4.70,9.90,14.20,17.40,21.00,22.40,18.80,13.50,8.10,3.60\r\n");
    EXPECT_EQ(ReadFile(File("Htemp_USER.CSV")),
              position +
                  ",9.20,9.70,12.70,17.90,22.20,25.40,29.00,30.40,26.80,21.50,16.10,11.60\r\n");
    EXPECT_EQ(ReadFile(File("Nissha_USER.CSV")),
              position + ",0.50,1.50,2.50,3.50,4.50,5.50,6.50,7.50,8.50,9.50,10.50,11.50\r\n");
    EXPECT_EQ(ReadFile(File("Tempkaiki_USER.CSV")), "Tokyo,1.00,45.00,0.00\r\n");
    EXPECT_EQ(ReadFile(File("Snow_USER.CSV")), "Tokyo" + Twelve("1.00") + "\r\n");
    EXPECT_EQ(ReadFile(File("Aneal_USER.CSV")), "Tokyo" + Twelve("1.00") + "\r\n");
    EXPECT_EQ(ReadFile(File("Vodiv_USER.CSV")), "0,Tokyo,Japan,5,0,35,41,0,139,41,40\r\n");
    // Exactly the eight files: the spectrum series is never written.
    EXPECT_EQ(Snapshot(dir.Path()).size(), 8u);
}

TEST_F(WorldSave, EachSaveAppendsOneLinePerFile)
{
    SetTokyo(record);
    ASSERT_TRUE(record.Save(Folder()));
    ASSERT_TRUE(record.Save(Folder()));
    for (const char* name : meteo_test::MonthlyFiles)
    {
        const std::string text = ReadFile(File(name));
        const std::string first = text.substr(0, text.find("\r\n") + 2);
        EXPECT_EQ(text, first + first) << name;
    }
}

TEST_F(WorldSave, LastLineWithoutBreakGetsOneBeforeTheNewLine)
{
    WriteFile(File("Snow_USER.CSV"), "Kobe,1.00");
    WriteFile(File("Aneal_USER.CSV"), "Kobe,1.00\r\n");
    SetTokyo(record);
    ASSERT_TRUE(record.Save(Folder()));
    EXPECT_EQ(ReadFile(File("Snow_USER.CSV")), "Kobe,1.00\r\nTokyo" + Twelve("1.00") + "\r\n");
    EXPECT_EQ(ReadFile(File("Aneal_USER.CSV")), "Kobe,1.00\r\nTokyo" + Twelve("1.00") + "\r\n");
}

TEST(World, PositionFieldsCarrySignsAsFlags)
{
    const struct
    {
        double Latitude, Longitude;
        const char* Fields;
    } cases[] = {
        {-33.8688, 151.2093, "1,33,52,0,151,12"},
        {0.0, 0.0, "1,0,0,1,0,0"},
        {35.999, -0.3, "0,35,59,1,0,17"},
        {123.0, -0.95, "0,123,0,1,0,56"},
    };
    for (const auto& c : cases)
    {
        TWorld record;
        SetSite(record, "S", c.Latitude, c.Longitude, -3.0);
        EXPECT_EQ(record.RecordLine(0, nullptr, nullptr), "S," + std::string(c.Fields) + ",-3");
        EXPECT_EQ(record.RecordLine(8, nullptr, nullptr),
                  "0,S,Japan,5," + std::string(c.Fields) + ",-3");
    }
}

TEST(World, ValuesAreRoundedToTwoDecimals)
{
    TWorld record;
    SetSite(record, "S", 1.0, 1.0, 1234.5);
    const double values[] = {0.0, -0.004, -0.005, 45.0, 0.125, -12.345, 2.675};
    EXPECT_EQ(record.RecordLine(4, values, values + 7),
              "S,0.00,0.00,-0.01,45.00,0.13,-12.35,2.67");
    EXPECT_EQ(record.RecordLine(0, values, values + 1), "S,0,1,0,0,1,0,1234.5,0.00");
}

TEST(World, CommaTextQuotingFollowsTheUserSeparator)
{
    TWorld record;
    SetSite(record, "New York", 40.7128, -74.006, 40.0);
    record.SetCountry("United States");
    const double values[] = {5.2, -0.5};
    {
        TDecimalSeparatorScope point('.');
        EXPECT_EQ(record.RecordLine(1, values, values + 2),
                  "\"New York\",0,40,42,1,74,0,40,5.20,-0.50");
        EXPECT_EQ(record.RecordLine(8, nullptr, nullptr),
                  "0,\"New York\",\"United States\",5,0,40,42,1,74,0,40");
    }
    {
        TDecimalSeparatorScope comma(',');
        EXPECT_EQ(record.RecordLine(1, values, values + 2),
                  "\"New York\",0,40,42,1,74,0,40,\"5,20\",\"-0,50\"");
        Meteo::Location::TCoordinate coordinate = record.GetCoordinate();
        coordinate.Altitude = 12.5;
        record.SetCoordinate(coordinate);
        EXPECT_EQ(record.RecordLine(5, values, values + 1), "\"New York\",\"5,20\"");
        EXPECT_EQ(record.RecordLine(8, nullptr, nullptr),
                  "0,\"New York\",\"United States\",5,0,40,42,1,74,0,\"12,5\"");
    }
    // Shift-JIS for Tokyo: its bytes never cause quoting.
    record.SetSite("\x93\x8c\x8b\x9e");
    EXPECT_EQ(record.RecordLine(4, nullptr, nullptr), "\x93\x8c\x8b\x9e");
}

TEST_F(WorldSave, RefusesWithoutWritingAnything)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        const char* What;
        std::function<void(TWorld&)> Change;
    } cases[] = {
        {"line feed in the site", [](TWorld& r) { r.SetSite("Tok\nyo"); }},
        {"carriage return in the country", [](TWorld& r) { r.SetCountry("Ja\rpan"); }},
        {"NUL in the site", [](TWorld& r) { r.SetSite(std::string("To\0kyo", 6)); }},
        {"value not finite", [=](TWorld& r) { r.SetNissha(11, nan); }},
        {"altitude not finite", [=](TWorld& r) { SetSite(r, "Tokyo", 35.0, 139.0, inf); }},
        {"latitude of 2^31 degrees", [](TWorld& r) { SetSite(r, "Tokyo", 2147483648.0, 1, 1); }},
        {"longitude beyond 2^31 degrees", [](TWorld& r) { SetSite(r, "Tokyo", 1, -1e10, 1); }},
        {"line longer than 64 KiB", [](TWorld& r) { r.SetSite(AnsiString(64 * 1024, 'x')); }},
    };
    WriteFile(File("Vodiv_USER.CSV"), "0,Kobe,Japan,5,0,34,41,0,135,11,10\r\n");
    const auto before = Snapshot(dir.Path());
    for (const auto& c : cases)
    {
        TWorld site;
        SetTokyo(site);
        c.Change(site);
        EXPECT_FALSE(site.Save(Folder())) << c.What;
        EXPECT_EQ(Snapshot(dir.Path()), before) << c.What;
    }
}

TEST_F(WorldSave, AFileThatIsNotAReadableRegularFileChangesNoFile)
{
    // Where the third file belongs; the first two get created first.
    const struct
    {
        const char* What;
        std::function<void(const std::string&)> Make;
    } cases[] = {
        {"folder", [](const std::string& path) { MakeDirs(path); }},
        {"FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"dangling link",
         [&](const std::string& path)
         { std::filesystem::create_symlink(dir / "unmounted/Htemp_USER.CSV", path); }},
    };
    // Also over a database whose first two files hold a site: a line
    // appended to them before the refusal would show.
    for (const bool withDatabase : {false, true})
    {
        for (const auto& c : cases)
        {
            std::filesystem::remove_all(dir.Path());
            MakeDirs(dir.Path());
            if (withDatabase)
            {
                SaveKobe();
                std::filesystem::remove(File("Htemp_USER.CSV"));
            }
            c.Make(File("Htemp_USER.CSV"));
            const auto before = Snapshot(dir.Path());
            SetTokyo(record);
            EXPECT_FALSE(record.Save(Folder())) << c.What << " " << withDatabase;
            EXPECT_EQ(Snapshot(dir.Path()), before) << c.What << " " << withDatabase;
        }
    }
    EXPECT_FALSE(record.Save(dir / "missing/"));
}

TEST_F(WorldSave, AFileThatIsALinkToAFileIsFollowed)
{
    MakeDirs(dir / "elsewhere");
    WriteFile(dir / "elsewhere/sites.csv", "0,Kobe\r\n");
    std::filesystem::create_symlink(dir / "elsewhere/sites.csv", File("Vodiv_USER.CSV"));
    SetTokyo(record);
    ASSERT_TRUE(record.Save(Folder()));
    EXPECT_TRUE(std::filesystem::is_symlink(File("Vodiv_USER.CSV")));
    EXPECT_EQ(ReadFile(dir / "elsewhere/sites.csv"),
              "0,Kobe\r\n0,Tokyo,Japan,5,0,35,41,0,139,41,40\r\n");
}

// The longest of the eight lines at 64 KiB is saved and a byte longer
// refused; so is the line that would take a file a byte past the read limit.
TEST_F(WorldSave, BoundsHoldToTheByte)
{
    const auto longest = [](const TWorld& site)
    {
        std::size_t length = site.RecordLine(8, nullptr, nullptr).size();
        unsigned kind = 0;
        for (const std::vector<double>* values :
             {&site.GetTemperature(), &site.GetLtemp(), &site.GetHtemp(), &site.GetNissha()})
            length = std::max(length,
                              site.RecordLine(kind++, values->data(), values->data() + 12).size());
        return length;
    };
    for (const std::size_t over : {0, 1})
    {
        SCOPED_TRACE(over);
        std::filesystem::remove_all(dir.Path());
        MakeDirs(dir.Path());
        TWorld site;
        SetTokyo(site);
        site.SetSite("x");
        site.SetSite(AnsiString(64 * 1024 - (longest(site) - 1) + over, 'x'));
        ASSERT_EQ(longest(site), 64 * 1024 + over);
        EXPECT_EQ(site.Save(Folder()), over == 0);
        EXPECT_EQ(Snapshot(dir.Path()).size(), over == 0 ? 8u : 0u);
    }
    for (const std::size_t over : {0, 1})
    {
        SCOPED_TRACE(over);
        std::filesystem::remove_all(dir.Path());
        MakeDirs(dir.Path());
        SetTokyo(record);
        // Sparse, its last line without a break.
        const std::vector<double>& aneal = record.GetAneal();
        const std::size_t line = record.RecordLine(6, aneal.data(), aneal.data() + 12).size() + 4;
        WriteFile(File("Aneal_USER.CSV"), "");
        std::filesystem::resize_file(File("Aneal_USER.CSV"), MaxFileRead - line + over);
        EXPECT_EQ(record.Save(Folder()), over == 0);
        EXPECT_EQ(std::filesystem::file_size(File("Aneal_USER.CSV")),
                  over == 0 ? MaxFileRead : MaxFileRead + 1 - line);
        EXPECT_EQ(Snapshot(dir.Path()).size(), over == 0 ? 8u : 1u);
    }
}

// A name that fills a file is refused before any line holding it is built:
// refusing it needs no memory that grows with the name.
TEST(SaveMemory, ANameFillingAFileIsRefusedWithoutCopyingIt)
{
    if (!testing_support::AddressSpaceLimitWorks())
        GTEST_SKIP() << "no address-space limit under AddressSanitizer";
    TempDir dir;
    const AnsiString huge(std::size_t{32} << 20, 'x');
    THourly hourly;
    TWorld monthly;
    for (TTessiFormat* record :
         {static_cast<TTessiFormat*>(&hourly), static_cast<TTessiFormat*>(&monthly)})
    {
        for (const bool inSite : {true, false})
        {
            SCOPED_TRACE(inSite ? "site" : "country");
            (record->*(inSite ? &TTessiFormat::SetSite : &TTessiFormat::SetCountry))(huge);
            EXPECT_EQ(testing_support::AnswerWithin(std::size_t{16} << 20,
                                                    [&] { return record->Save(dir.Path() + "/"); }),
                      false);
            record->SetSite("Tokyo");
            record->SetCountry("Japan");
        }
    }
    EXPECT_TRUE(Snapshot(dir.Path()).empty());
}

TEST_F(WorldSave, WhileAnotherSaveHoldsTheFolderTheSaveAnswersNo)
{
    TFolderLockWaitScope noWait(std::chrono::milliseconds(0));
    SetTokyo(record);
    testing_support::THeldFolderLock other(dir.Path());
    EXPECT_FALSE(record.Save(Folder()));
    EXPECT_TRUE(Snapshot(dir.Path()).empty());
    other.Release();
    EXPECT_TRUE(record.Save(Folder()));
}

TEST_F(WorldSave, FailuresLeaveEveryFileAsItWas)
{
    const std::string meteo = dir.Path();
    // Where the roll-back cannot finish either, the journal stays, and the
    // next save undoes it: a sync that fails for the roll-back's cut too, of
    // a file that held lines before.
    enum class TJournalStays
    {
        No,
        WithDatabase,
        Always,
    };
    const struct
    {
        const char* What;
        std::function<void(TFaultyFileIo&)> Arm;
        bool NeedsDatabase = false; // fails on a file that already holds lines
        TJournalStays JournalStays = TJournalStays::No;
    } cases[] = {
        {"open of the third file fails", [](TFaultyFileIo& io) { io.FailOpen = "Htemp_USER.CSV"; }},
        {"open of the site list fails",
         [](TFaultyFileIo& io) { io.FailOpenForWrite = "Vodiv_USER.CSV"; }},
        {"write of the seventh file fails",
         [](TFaultyFileIo& io) { io.ShortWrite = "Aneal_USER.CSV"; }},
        {"write of the site list fails",
         [](TFaultyFileIo& io) { io.ShortWrite = "Vodiv_USER.CSV"; }},
        {"close of the first file fails",
         [](TFaultyFileIo& io) { io.FailClose = "Temperature_USER.CSV"; }},
        {"close of the site list fails",
         [](TFaultyFileIo& io) { io.FailClose = "Vodiv_USER.CSV"; }},
        {"read of the sixth file's last byte fails",
         [](TFaultyFileIo& io) { io.FailReadAt = "Snow_USER.CSV"; }, true},
        // Nothing may answer yes before it is on the disk.
        {"sync of the first file fails",
         [](TFaultyFileIo& io) { io.FailSync = "Temperature_USER.CSV"; }, false,
         TJournalStays::WithDatabase},
        {"sync of the site list fails", [](TFaultyFileIo& io) { io.FailSync = "Vodiv_USER.CSV"; },
         false, TJournalStays::WithDatabase},
        {"sync of the Meteo folder fails", [&](TFaultyFileIo& io) { io.FailSync = meteo; }},
        {"journal cannot be made", [](TFaultyFileIo& io) { io.FailOpen = "/.journal"; }},
        {"journal write fails", [](TFaultyFileIo& io) { io.ShortWrite = "/.journal"; }},
        {"journal sync fails", [](TFaultyFileIo& io) { io.FailSync = "/.journal"; }},
        {"journal cannot be removed", [](TFaultyFileIo& io) { io.FailRemove = "/.journal"; }, false,
         TJournalStays::Always},
    };
    for (const bool withDatabase : {false, true})
    {
        for (const auto& c : cases)
        {
            if (c.NeedsDatabase && !withDatabase)
                continue;
            std::filesystem::remove_all(dir.Path());
            MakeDirs(dir.Path());
            if (withDatabase)
            {
                // Some files hold earlier sites, one without its final break.
                SaveKobe();
                WriteFile(File("Snow_USER.CSV"), "Kobe,1.00");
                std::filesystem::remove(File("Nissha_USER.CSV"));
            }
            const auto before = Snapshot(dir.Path());
            SetTokyo(record);
            TFaultyFileIo io;
            c.Arm(io);
            {
                TFileIoScope scope(io);
                EXPECT_FALSE(record.Save(Folder())) << c.What << " " << withDatabase;
            }
            auto after = Snapshot(dir.Path());
            const bool journalStays =
                c.JournalStays == TJournalStays::Always ||
                (c.JournalStays == TJournalStays::WithDatabase && withDatabase);
            EXPECT_EQ(after.erase(JournalName) == 1, journalStays) << c.What << " " << withDatabase;
            EXPECT_EQ(after, before) << c.What << " " << withDatabase;
        }
    }
}

} // namespace
