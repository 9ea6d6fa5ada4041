#include "Brisvane/Importer.h"

#include "ImporterTestSupport.h"
#include "MeteoData/Tessivar/Hourly.h"
#include "MeteoData/Tessivar/World.h"
#include "MeteoData/TestFiles.h"
#include "platform/FolderLock.h"
#include "support/FaultyFileIo.h"
#include "support/HeldFolderLock.h"
#include "support/StoppingFileIo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <utility>

using importer_test::TFakeReaders;
using importer_test::TThrowAt;
using importer_test::TUserFolders;
using Meteo::Import::TImporter;
using testing_support::Exists;
using testing_support::ReadFile;

namespace
{

Meteo::Location::TCoordinate Coordinate(double latitude, double longitude, double altitude)
{
    Meteo::Location::TCoordinate coordinate;
    coordinate.Latitude = latitude;
    coordinate.Longitude = longitude;
    coordinate.Altitude = altitude;
    return coordinate;
}

// What the window leaves in the location before an import.
void SetTokyo(Meteo::Location::TLocation& location)
{
    location.Region = 5;
    location.Country = "JAPAN";
    location.Site = "Tokyo";
    static_cast<Meteo::Location::TCoordinate&>(location) = Coordinate(35.6895, 139.6917, 40.0);
    location.TimeZone = 9.0;
}

void ExpectSameLocation(const Meteo::Location::TLocation& a, const Meteo::Location::TLocation& b)
{
    EXPECT_EQ(a.Latitude, b.Latitude);
    EXPECT_EQ(a.Longitude, b.Longitude);
    EXPECT_EQ(a.Altitude, b.Altitude);
    EXPECT_EQ(a.Region, b.Region);
    EXPECT_EQ(a.Country, b.Country);
    EXPECT_EQ(a.Site, b.Site);
    EXPECT_EQ(a.TimeZone, b.TimeZone);
}

class ImporterRoads : public ::testing::Test
{
protected:
    TUserFolders folders;
    TFakeReaders readers;
    TImporter importer;
};

TEST_F(ImporterRoads, AHeaderReadTakesCoordinateSiteAndTimeZoneButNeverRegionOrCountry)
{
    importer.Location.Region = 3;
    importer.Location.Country = "FRANCE";
    importer.Location.Site = "Typed";
    readers.Script.Coordinate = Coordinate(-33.8688, 151.2093, 58.0);
    readers.Script.Name = "Sydney";
    readers.Script.TimeZone = 10.0;

    ASSERT_TRUE(importer.ReadHeader(3, "C:\\weather\\sydney.csv "));
    EXPECT_EQ(importer.Location.Latitude, -33.8688);
    EXPECT_EQ(importer.Location.Longitude, 151.2093);
    EXPECT_EQ(importer.Location.Altitude, 58.0);
    EXPECT_EQ(importer.Location.Site, "Sydney");
    EXPECT_EQ(importer.Location.TimeZone, 10.0);
    EXPECT_EQ(importer.Location.Region, 3);
    EXPECT_EQ(importer.Location.Country, "FRANCE");

    EXPECT_EQ(readers.Log.Types, std::vector<int>{3});
    EXPECT_EQ(readers.Log.Paths, std::vector<AnsiString>{"C:\\weather\\sydney.csv "});
    EXPECT_EQ(readers.Log.Calls, (std::vector<std::string>{"Read", "GetCoordinate", "GetName",
                                                           "GetTimeZone", "~header"}));
}

TEST_F(ImporterRoads, AHeaderThatIsNotReadLeavesTheLocationExactlyAsItWas)
{
    struct Case
    {
        const char* Name;
        bool ReadAnswer;
        bool NoHeader;
        TThrowAt ThrowAt;
    };
    const Case cases[] = {
        {"reader answers no", false, false, TThrowAt::Nowhere},
        {"no reader for the type", true, true, TThrowAt::Nowhere},
        {"read throws", true, false, TThrowAt::Read},
        {"getter throws", true, false, TThrowAt::Getter},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        SetTokyo(importer.Location);
        const Meteo::Location::TLocation before = importer.Location;
        readers.Script.ReadAnswer = c.ReadAnswer;
        readers.Script.NoHeader = c.NoHeader;
        readers.Script.ThrowAt = c.ThrowAt;
        readers.Script.Coordinate = Coordinate(1.0, 2.0, 3.0);
        readers.Script.Name = "Header";
        if (c.ThrowAt == TThrowAt::Nowhere)
            EXPECT_FALSE(importer.ReadHeader(7, "file.dat"));
        else
            EXPECT_THROW(importer.ReadHeader(1, "file.dat"), std::runtime_error);
        ExpectSameLocation(importer.Location, before);
        EXPECT_EQ(readers.Log.Alive, 0);
    }
}

TEST_F(ImporterRoads, WindowPositionsMapToFormatTypes)
{
    const std::pair<int, int> positions[] = {{0, 1}, {1, 2}, {2, 3}, {-1, 4}, {3, 4}};
    for (const auto& [position, type] : positions)
    {
        SCOPED_TRACE(position);
        readers.Log.Types.clear();
        importer.ReadHeaderFile(position, "a.dat");
        importer.ImportFile(position, "a.dat");
        EXPECT_EQ(readers.Log.Types, (std::vector<int>{type, type}));
    }
}

TEST_F(ImporterRoads, AnImportSavesTheRecordWithTheUsersSiteIntoTheMeteoFolder)
{
    for (const bool saved : {true, false})
    {
        SCOPED_TRACE(saved);
        readers.Log = {};
        readers.Script.SaveAnswer = saved;
        SetTokyo(importer.Location);

        EXPECT_EQ(importer.Import(2, "D:/tmy file.csv"), saved);
        EXPECT_EQ(readers.Log.Paths, std::vector<AnsiString>{"D:/tmy file.csv"});
        EXPECT_EQ(readers.Log.Code, 0);
        EXPECT_EQ(readers.Log.Region, 5);
        EXPECT_EQ(readers.Log.Country, "JAPAN");
        EXPECT_EQ(readers.Log.Site, "Tokyo");
        EXPECT_EQ(readers.Log.Coordinate.Latitude, 35.6895);
        EXPECT_EQ(readers.Log.Coordinate.Longitude, 139.6917);
        EXPECT_EQ(readers.Log.Coordinate.Altitude, 40.0);
        EXPECT_EQ(readers.Log.Folder, folders.Documents() + "\\Tessivar ver. 4.3E\\Meteo\\");
        EXPECT_EQ(readers.Log.Calls,
                  (std::vector<std::string>{"Read", "Convert", "Save", "~record", "~format"}));
        EXPECT_EQ(readers.Log.Alive, 0);
    }
}

TEST_F(ImporterRoads, AFileTheReaderRejectsWritesNothing)
{
    readers.Script.ReadAnswer = false;
    EXPECT_FALSE(importer.Import(1, "wrong.dat"));
    EXPECT_EQ(readers.Log.Calls, (std::vector<std::string>{"Read", "~format"}));
    EXPECT_FALSE(Exists(folders.Suite()));
}

TEST_F(ImporterRoads, AnExceptionPassesAfterTheRecordAndTheReaderAreGone)
{
    struct Case
    {
        TThrowAt ThrowAt;
        std::vector<std::string> Calls;
    };
    const Case cases[] = {
        {TThrowAt::Read, {"Read", "~format"}},
        {TThrowAt::Convert, {"Read", "Convert", "~format"}},
        {TThrowAt::Save, {"Read", "Convert", "Save", "~record", "~format"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Calls.size());
        readers.Log = {};
        readers.Script.ThrowAt = c.ThrowAt;
        SetTokyo(importer.Location);
        const Meteo::Location::TLocation before = importer.Location;
        EXPECT_THROW(importer.Import(1, "file.dat"), std::runtime_error);
        EXPECT_EQ(readers.Log.Calls, c.Calls);
        EXPECT_EQ(readers.Log.Alive, 0);
        ExpectSameLocation(importer.Location, before);
    }
}

// Counts the waits for the database's lock: each one opens the folder by
// its name.
class TLockCount : public testing_support::TFaultyFileIo
{
public:
    int OpenFolder(int folder, const FsPath& name) override
    {
        Acquisitions += folder == CurrentFolder;
        return TFaultyFileIo::OpenFolder(folder, name);
    }
    int Acquisitions = 0;
};

// One Import click: the country list is saved on every road the click can
// take, the record only once the reader took the file, both under one wait
// for the lock; when the lock cannot be had neither is written.
TEST_F(ImporterRoads, AClickSavesTheCountryListAndTheRecordUnderOneWait)
{
    const struct
    {
        const char* What;
        bool ReadAnswer;
        TThrowAt ThrowAt;
        bool SaveAnswer;
        bool Held; // by another program
        bool Answer;
        bool ListSaved;
        std::vector<std::string> Calls;
    } cases[] = {
        {"both saved",
         true,
         TThrowAt::Nowhere,
         true,
         false,
         true,
         true,
         {"Read", "Convert", "Save", "~record", "~format"}},
        {"the record's save answers no",
         true,
         TThrowAt::Nowhere,
         false,
         false,
         false,
         true,
         {"Read", "Convert", "Save", "~record", "~format"}},
        {"the reader refuses the file",
         false,
         TThrowAt::Nowhere,
         true,
         false,
         false,
         true,
         {"Read", "~format"}},
        {"the reader raises", true, TThrowAt::Read, true, false, false, true, {"Read", "~format"}},
        {"the conversion raises",
         true,
         TThrowAt::Convert,
         true,
         false,
         false,
         true,
         {"Read", "Convert", "~format"}},
        {"the record's save raises",
         true,
         TThrowAt::Save,
         true,
         false,
         false,
         true,
         {"Read", "Convert", "Save", "~record", "~format"}},
        {"another program holds the database",
         true,
         TThrowAt::Nowhere,
         true,
         true,
         false,
         false,
         {"Read", "Convert", "~record", "~format"}},
    };
    TFolderLockWaitScope shortWait(std::chrono::milliseconds(50));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.What);
        std::filesystem::remove_all(folders.Suite());
        testing_support::MakeDirs(folders.Meteo());
        readers.Log = {};
        readers.Script.ReadAnswer = c.ReadAnswer;
        readers.Script.ThrowAt = c.ThrowAt;
        readers.Script.SaveAnswer = c.SaveAnswer;
        importer.Countries.Clear();
        importer.AddCountry("JAPAN");
        SetTokyo(importer.Location);
        std::optional<testing_support::THeldFolderLock> other;
        if (c.Held)
            other.emplace(folders.Meteo());
        TLockCount io;
        {
            TFileIoScope scope(io);
            if (c.ThrowAt == TThrowAt::Nowhere)
                EXPECT_EQ(importer.ImportFileWithCountryList(1, "tmy.csv"), c.Answer);
            else
                EXPECT_THROW(importer.ImportFileWithCountryList(1, "tmy.csv"), std::runtime_error);
        }
        EXPECT_EQ(io.Acquisitions, 1);
        EXPECT_EQ(readers.Log.Calls, c.Calls);
        EXPECT_EQ(Exists(folders.Meteo() + "/CountryList.dat"), c.ListSaved);
        if (c.ListSaved)
        {
            EXPECT_EQ(ReadFile(folders.Meteo() + "/CountryList.dat"), "JAPAN,0\r\n");
        }
    }
}

// A real record through the real writer, hourly or monthly: the Meteo
// folder the importer names is where the database grows.
class RecordReaders : public Meteo::Import::IReaderFactory
{
public:
    explicit RecordReaders(bool hourly = true) : hourly_(hourly) {}

    class TFormat : public Meteo::IFormat
    {
    public:
        explicit TFormat(bool hourly) : hourly_(hourly) {}
        bool Read(const AnsiString&) override { return true; }
        std::unique_ptr<Meteo::Tessivar::TTessiFormat> Convert() override
        {
            if (!hourly_)
            {
                auto record = std::make_unique<Meteo::Tessivar::TWorld>();
                for (int month = 0; month < 12; ++month)
                    record->SetTemperature(month, 10.5 + month);
                return record;
            }
            auto record = std::make_unique<Meteo::Tessivar::THourly>();
            Meteo::Tessivar::THourlyValue value;
            value.SetValue1(0.5);
            value.SetValue2(0.25);
            value.SetValue3(0.125);
            value.SetValue4(12.5);
            value.SetValue5(2.0);
            value.SetValue6(65.0);
            record->Add(value);
            return record;
        }

    private:
        bool hourly_;
    };

    std::unique_ptr<Meteo::IHeader> CreateHeader(int) override { return nullptr; }
    std::unique_ptr<Meteo::IFormat> CreateFormat(int) override
    {
        return std::make_unique<TFormat>(hourly_);
    }

private:
    bool hourly_;
    Meteo::Import::TReaderFactoryScope scope_{*this};
};

TEST(ImporterDatabase, TwoImportsOfOneSiteGiveTwoNumberedSites)
{
    TUserFolders folders;
    RecordReaders readers;
    TImporter importer;
    SetTokyo(importer.Location);
    ASSERT_TRUE(importer.Import(3, "tokyo.csv"));
    ASSERT_TRUE(importer.Import(3, "tokyo.csv"));
    EXPECT_EQ(ReadFile(folders.Meteo() + "/Vodiv_USER_Hourly.CSV"),
              "1,5,JAPAN,Tokyo,35.6895,139.692,40\r\n2,5,JAPAN,Tokyo,35.6895,139.692,40\r\n");
    for (const char* data : {"/Hourly/1.CSV", "/Hourly/2.CSV"})
        EXPECT_EQ(ReadFile(folders.Meteo() + data), "0.5,0.25,0.125,12.5,2,65\r\n");
}

// Another program trying to take the database's lock finds it taken at every
// write of the country list and of the record, and free after the click;
// when the click lets it go, the database already holds both.
TEST(ImporterDatabase, TheClickHoldsTheLockUntilBothAreWritten)
{
    TUserFolders folders;
    RecordReaders readers;
    TImporter importer;
    SetTokyo(importer.Location);
    importer.AddCountry("JAPAN");
    testing_support::MakeDirs(folders.Meteo());
    std::string countries;
    std::string index;
    testing_support::TLockWatch io(folders.Meteo(),
                                   [&]
                                   {
                                       countries = ReadFile(folders.Meteo() + "/CountryList.dat");
                                       index = ReadFile(folders.Meteo() + "/Vodiv_USER_Hourly.CSV");
                                   });
    {
        TFileIoScope scope(io);
        ASSERT_TRUE(importer.ImportFileWithCountryList(2, "tokyo.csv"));
    }
    EXPECT_FALSE(io.Held());
    std::set<std::string> changed;
    for (const auto& change : io.Changes())
    {
        EXPECT_TRUE(change.Held) << change.Call << " " << change.Path;
        changed.insert(change.Path.substr(change.Path.rfind('/') + 1));
    }
    for (const char* name : {"CountryList.dat", ".journal", "1.CSV", "Vodiv_USER_Hourly.CSV"})
        EXPECT_TRUE(changed.contains(name)) << name;
    EXPECT_EQ(countries, "JAPAN,0\r\n");
    EXPECT_EQ(index, "1,5,JAPAN,Tokyo,35.6895,139.692,40\r\n");
}

const char* const ListBefore = "JAPAN,81\r\n";
const char* const ListAfter = "FRANCE,0\r\nJAPAN,81\r\n";

// A Meteo folder whose country list names Japan alone, and an importer at
// the click for a site in France.
TImporter FrenchClick(const TUserFolders& folders)
{
    std::filesystem::remove_all(folders.Suite());
    testing_support::MakeDirs(folders.Meteo());
    testing_support::WriteFile(folders.Meteo() + "/CountryList.dat", ListBefore);
    TImporter importer;
    SetTokyo(importer.Location);
    importer.Location.Country = "FRANCE";
    importer.Location.Site = "Lyon";
    importer.AddCountry("FRANCE");
    return importer;
}

// A click whose country list cannot be read or replaced answers no and saves
// no record, so that the database never names a country the list lacks.
TEST(ImporterDatabase, AClickWhoseCountryListCannotBeWrittenSavesNoRecord)
{
    struct TCase
    {
        std::string What;
        std::function<void(testing_support::TFaultyFileIo&)> Arm;
        bool AtStart = false; // the fault is met by the start's read instead
    };
    std::vector<TCase> cases;
    TUserFolders folders;
    for (const auto& fault : testing_support::ReplaceFaults(folders.Meteo(), "CountryList.dat"))
        cases.push_back({fault.What, fault.Arm});
    const auto unreadable = [](testing_support::TFaultyFileIo& io)
    { io.FailRead = "CountryList.dat"; };
    cases.push_back({"the list cannot be read", unreadable});
    // Left alone for the window's life.
    cases.push_back({"the list could not be read at the start", unreadable, true});
    for (const bool hourly : {true, false})
    {
        RecordReaders readers(hourly);
        for (const auto& c : cases)
        {
            SCOPED_TRACE((hourly ? "hourly: " : "monthly: ") + c.What);
            TImporter importer = FrenchClick(folders);
            const auto before = meteo_test::Snapshot(folders.Meteo());
            testing_support::TFaultyFileIo io;
            c.Arm(io);
            testing_support::TFaultyFileIo noFault;
            {
                TFileIoScope scope(io);
                if (c.AtStart)
                {
                    EXPECT_FALSE(importer.LoadCountryList());
                }
            }
            {
                TFileIoScope scope(c.AtStart ? noFault : io);
                EXPECT_FALSE(importer.ImportFileWithCountryList(0, "lyon.dat"));
            }
            EXPECT_EQ(meteo_test::Snapshot(folders.Meteo()), before);
        }
    }
}

// One call of a click fails, for every call in turn, those of the country
// list's replacement among them. As the next save finds the database: a yes
// has saved both the list and the record, a no has saved no record, and the
// list is as it was or as the click wrote it.
TEST(ImporterDatabase, NoFailingCallOfAClickLeavesASiteWhoseCountryTheListLacks)
{
    using testing_support::TStop;
    using testing_support::TStoppingFileIo;
    TUserFolders folders;
    for (const bool hourly : {true, false})
    {
        SCOPED_TRACE(hourly ? "hourly" : "monthly");
        RecordReaders readers(hourly);
        TImporter clean = FrenchClick(folders);
        ASSERT_TRUE(clean.ImportFileWithCountryList(0, "lyon.dat"));
        auto saved = meteo_test::Snapshot(folders.Meteo());
        ASSERT_EQ(saved["CountryList.dat"], ListAfter);
        saved.erase("CountryList.dat");

        // (list written, answer) of every call that failed
        std::set<std::pair<bool, bool>> outcomes;
        for (int call = 1;; ++call)
        {
            SCOPED_TRACE(call);
            ASSERT_LT(call, 1000);
            TImporter importer = FrenchClick(folders);
            TStoppingFileIo io(call, TStop::FailOnce);
            bool answer = false;
            {
                TFileIoScope scope(io);
                answer = importer.ImportFileWithCountryList(0, "lyon.dat");
            }
            if (!io.Reached())
                break;
            {
                Meteo::Tessivar::TDatabase next;
                ASSERT_TRUE(next.Open(Meteo::Import::GetMeteoFolder()));
            }
            auto tree = meteo_test::Snapshot(folders.Meteo());
            const std::string list = tree["CountryList.dat"];
            tree.erase("CountryList.dat");
            EXPECT_TRUE(list == ListBefore || list == ListAfter) << list;
            if (answer)
            {
                EXPECT_EQ(list, ListAfter);
                EXPECT_EQ(tree, saved);
            }
            else
                EXPECT_EQ(tree, decltype(tree){});
            outcomes.emplace(list == ListAfter, answer);
        }
        EXPECT_EQ(outcomes,
                  (std::set<std::pair<bool, bool>>{{false, false}, {true, false}, {true, true}}));
    }
}

// The format table gives no header reader outside its types; that is a file
// that cannot be read, not the end of the program.
TEST(ImporterFormatTable, TypesWithoutAHeaderReaderReadNoHeader)
{
    TUserFolders folders;
    const std::string path = folders.Root() + "/weather.csv";
    testing_support::WriteFile(path, "0,39.5,-105.25,1500,-7\n");
    TImporter importer;
    SetTokyo(importer.Location);
    const Meteo::Location::TLocation before = importer.Location;
    EXPECT_FALSE(importer.ReadHeaderFile(-1, path));
    EXPECT_FALSE(importer.ReadHeaderFile(3, path));
    EXPECT_FALSE(importer.ReadHeader(7, path));
    EXPECT_FALSE(importer.ReadHeader(-2, path));
    ExpectSameLocation(importer.Location, before);
    EXPECT_TRUE(importer.ReadHeaderFile(2, path));
}

} // namespace
