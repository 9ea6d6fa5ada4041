// A save stopped at each of its calls to the disk in turn: killed there (a
// crash, a logout, kill -9), killed halfway through a write, or failing
// there with every later change failing too, its roll-back included. Then
// one more save, in this process: the database must hold the stopped save
// wholly or not at all, row k of the eight monthly files must belong to one
// site, the index must name only complete data files, and nothing else may
// be left in the folders. Also a killed save followed by another program's
// save, and a journal that comes back after its save committed.
#include "MeteoData/Tessivar/Database.h"
#include "MeteoData/Tessivar/Hourly.h"
#include "MeteoData/Tessivar/World.h"

#include "TestFiles.h"
#include "support/StoppingFileIo.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace Meteo::Tessivar;
using meteo_test::MonthlyFiles;
using testing_support::ReadFile;
using testing_support::RunStopped;
using testing_support::TempDir;
using testing_support::TStop;
using testing_support::TStoppingFileIo;
using testing_support::WriteFile;

namespace
{

const char* const Index = "Vodiv_USER_Hourly.CSV";

// Sites and what tells their data apart.
struct TSite
{
    const char* Name;
    double Value;
};
const TSite Kobe{"Kobe", 1};   // saved before
const TSite Tokyo{"Tokyo", 2}; // the save that is stopped
const TSite Nara{"Nara", 3};   // the save after it
// Saved by another program in between: a shorter line than Tokyo's, and a
// longer one.
const TSite Oita{"Oita", 4};
const TSite Kagoshima{"Kagoshima", 5};
// Saved one after the other before Nara.
const TSite Kyoto{"Kyoto", 6};
const TSite Osaka{"Osaka", 7};
const TSite* const Sites[] = {&Kobe, &Tokyo, &Nara, &Oita, &Kagoshima, &Kyoto, &Osaka};

void SetSite(TTessiFormat& record, const TSite& site)
{
    record.SetRegion(5);
    record.SetCountry("Japan");
    record.SetSite(site.Name);
    Meteo::Location::TCoordinate coordinate;
    coordinate.Latitude = 35.5;
    coordinate.Longitude = 139.5;
    coordinate.Altitude = 40.0;
    record.SetCoordinate(coordinate);
}

std::unique_ptr<TTessiFormat> Record(bool hourly, const TSite& site)
{
    if (hourly)
    {
        auto record = std::make_unique<THourly>();
        SetSite(*record, site);
        for (int hour = 0; hour < 3; ++hour)
        {
            THourlyValue value;
            value.SetValue1(site.Value);
            value.SetValue2(site.Value);
            value.SetValue3(site.Value);
            value.SetValue4(site.Value);
            value.SetValue5(site.Value);
            value.SetValue6(hour);
            record->Add(value);
        }
        return record;
    }
    auto record = std::make_unique<TWorld>();
    SetSite(*record, site);
    for (int month = 0; month < 12; ++month)
        record->SetTemperature(month, site.Value);
    return record;
}

std::string HourlyData(const TSite& site)
{
    const std::string v = std::to_string(static_cast<int>(site.Value));
    std::string data;
    for (int hour = 0; hour < 3; ++hour)
        data += v + "," + v + "," + v + "," + v + "," + v + "," + std::to_string(hour) + "\r\n";
    return data;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::set<std::string> Entries(const std::string& folder)
{
    std::set<std::string> names;
    if (std::filesystem::is_directory(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.insert(entry.path().filename().string());
    return names;
}

// Kobe of both kinds, the index's and one monthly file's last line without
// its break, as a hand or another program may leave them.
void SaveEarlierSite(const std::string& folder)
{
    for (const bool hourly : {true, false})
        ASSERT_TRUE(Record(hourly, Kobe)->Save(folder + "/"));
    for (const char* name : {Index, "Snow_USER.CSV"})
    {
        std::string text = ReadFile(folder + "/" + name);
        text.resize(text.size() - 2);
        WriteFile(folder + "/" + name, text);
    }
}

const TSite* Named(const std::string& name)
{
    for (const TSite* site : Sites)
    {
        if (name == site->Name)
            return site;
    }
    return nullptr;
}

// The row each monthly file gets for the site: what a save of it alone into
// an empty folder writes.
const std::vector<std::string>& MonthlyRows(const TSite& site)
{
    static std::map<std::string, std::vector<std::string>> rows;
    std::vector<std::string>& row = rows[site.Name];
    if (row.empty())
    {
        TempDir alone;
        EXPECT_TRUE(Record(false, site)->Save(alone.Path() + "/"));
        for (const char* name : MonthlyFiles)
            row.push_back(Lines(ReadFile(alone / name)).at(0));
    }
    return row;
}

// The sites of a part of the database, in their order, and whatever keeps
// the part from being whole.
struct TPart
{
    std::vector<std::string> Sites;
    std::vector<std::string> Faults;
};

// Every row of the eight files whole and in its place.
TPart MonthlyPart(const std::string& folder)
{
    TPart part;
    std::vector<std::vector<std::string>> rows;
    for (const char* name : MonthlyFiles)
        rows.push_back(Lines(ReadFile(folder + "/" + name)));
    for (std::size_t file = 0; file < rows.size(); ++file)
    {
        if (rows[file].size() != rows[7].size())
            part.Faults.push_back(std::string(MonthlyFiles[file]) + " holds " +
                                  std::to_string(rows[file].size()) + " rows");
    }
    for (std::size_t row = 0; row < rows[7].size(); ++row)
    {
        const std::string listed = rows[7][row];
        part.Sites.push_back(listed.size() < 2 ? listed
                                               : listed.substr(2, listed.find(',', 2) - 2));
        const TSite* site = Named(part.Sites.back());
        if (!site)
            part.Faults.push_back("no site is named " + part.Sites.back());
        for (std::size_t file = 0; site && file < 8 && row < rows[file].size(); ++file)
        {
            if (rows[file][row] != MonthlyRows(*site)[file])
                part.Faults.push_back(std::string(MonthlyFiles[file]) + " row " +
                                      std::to_string(row) + ": " + rows[file][row]);
        }
    }
    return part;
}

// Every index line whole, naming a complete data file, and no other file in
// the Hourly folder.
TPart HourlyPart(const std::string& folder)
{
    TPart part;
    const std::vector<std::string> index = Lines(ReadFile(folder + "/" + Index));
    std::set<std::string> dataFiles;
    for (std::size_t n = 1; n <= index.size(); ++n)
    {
        const std::string& line = index[n - 1];
        const std::size_t country = line.find("Japan,");
        const std::string site =
            country == std::string::npos
                ? line
                : line.substr(country + 6, line.find(',', country + 6) - country - 6);
        part.Sites.push_back(site);
        if (line != std::to_string(n) + ",5,Japan," + site + ",35.5,139.5,40")
            part.Faults.push_back("index line " + std::to_string(n) + ": " + line);
        const TSite* data = Named(site);
        const std::string dataFile = folder + "/Hourly/" + std::to_string(n) + ".CSV";
        if (!data)
            part.Faults.push_back("no site is named " + site);
        else if (!testing_support::Exists(dataFile) || ReadFile(dataFile) != HourlyData(*data))
            part.Faults.push_back("data file " + std::to_string(n));
        dataFiles.insert(std::to_string(n) + ".CSV");
    }
    if (Entries(folder + "/Hourly") != dataFiles)
        part.Faults.push_back("the Hourly folder holds " +
                              testing::PrintToString(Entries(folder + "/Hourly")));
    return part;
}

TPart PartOf(const std::string& folder, bool hourly)
{
    return hourly ? HourlyPart(folder) : MonthlyPart(folder);
}

std::vector<std::string> MonthlySites(const std::string& folder)
{
    const TPart part = MonthlyPart(folder);
    EXPECT_TRUE(part.Faults.empty()) << testing::PrintToString(part.Faults);
    return part.Sites;
}

std::vector<std::string> HourlySites(const std::string& folder)
{
    const TPart part = HourlyPart(folder);
    EXPECT_TRUE(part.Faults.empty()) << testing::PrintToString(part.Faults);
    return part.Sites;
}

// The database after the stopped save and the one after it; whether it holds
// the stopped save.
bool ExpectWhole(const std::string& folder, bool hourly, bool earlier)
{
    std::set<std::string> files;
    if (earlier || !hourly)
        files.insert(std::begin(MonthlyFiles), std::end(MonthlyFiles));
    if (earlier || hourly)
        files.insert({Index, "Hourly"});
    EXPECT_EQ(Entries(folder), files);

    std::vector<std::string> before;
    if (earlier)
        before.push_back("Kobe");
    const std::vector<std::string> sites = hourly ? HourlySites(folder) : MonthlySites(folder);
    std::vector<std::string> absent = before;
    absent.push_back("Nara");
    std::vector<std::string> present = before;
    present.insert(present.end(), {"Tokyo", "Nara"});
    EXPECT_TRUE(sites == absent || sites == present) << testing::PrintToString(sites);
    if (earlier)
    {
        EXPECT_EQ((hourly ? MonthlySites(folder) : HourlySites(folder)), before);
    }
    return sites == present;
}

// The calls of a save of Tokyo, counted where nothing stops it.
TStoppingFileIo CountedSave(bool hourly, bool earlier)
{
    TStoppingFileIo counter;
    TempDir dry;
    if (earlier)
        SaveEarlierSite(dry.Path());
    const auto tokyo = Record(hourly, Tokyo);
    TFileIoScope scope(counter);
    EXPECT_TRUE(tokyo->Save(dry.Path() + "/"));
    return counter;
}

// Every stop of the save of Tokyo in turn, each followed by a save of Nara.
void StopAtEveryCall(bool hourly, bool earlier)
{
    struct TStopKind
    {
        const char* What;
        TStop How;
    };
    const TStopKind stops[] = {
        {"killed", TStop::Kill},
        {"killed halfway through a write", TStop::KillMidWrite},
        {"failing, with its roll-back", TStop::Fail},
    };
    const TStoppingFileIo counter = CountedSave(hourly, earlier);
    int present = 0;
    for (const TStopKind& stop : stops)
    {
        for (int k = 1; k <= counter.Calls(); ++k)
        {
            const std::vector<int>& writes = counter.Writes();
            if (stop.How == TStop::KillMidWrite &&
                std::find(writes.begin(), writes.end(), k) == writes.end())
                continue;
            SCOPED_TRACE(std::string(stop.What) + " at call " + std::to_string(k) + " of " +
                         std::to_string(counter.Calls()));
            TempDir dir;
            if (earlier)
                SaveEarlierSite(dir.Path());
            const std::string folder = dir.Path() + "/";
            const auto tokyo = Record(hourly, Tokyo);
            const testing_support::TStoppedRun run =
                RunStopped(k, stop.How, [&] { return tokyo->Save(folder); });
            EXPECT_EQ(run.Killed, stop.How != TStop::Fail);

            ASSERT_TRUE(Record(hourly, Nara)->Save(folder));
            const bool whole = ExpectWhole(dir.Path(), hourly, earlier);
            if (!run.Killed && run.Answer)
            {
                EXPECT_TRUE(whole) << "answered yes";
            }
            present += whole;
        }
    }
    // Stops late enough leave the save in.
    EXPECT_GT(present, 0);
}

TEST(InterruptedSave, HourlyIntoAnEmptyFolder)
{
    StopAtEveryCall(true, false);
}

TEST(InterruptedSave, HourlyAfterAnEarlierSite)
{
    StopAtEveryCall(true, true);
}

TEST(InterruptedSave, MonthlyIntoAnEmptyFolder)
{
    StopAtEveryCall(false, false);
}

TEST(InterruptedSave, MonthlyAfterAnEarlierSite)
{
    StopAtEveryCall(false, true);
}

} // namespace

namespace
{

// The numbers of the calls to the disk that are writes, in a save of Tokyo
// that nothing stops: the journal's first, then the save's own.
std::vector<int> WritesOfTheSave(bool hourly, bool earlier)
{
    return CountedSave(hourly, earlier).Writes();
}

void AppendTo(const std::string& path, const std::string& line)
{
    std::string text = testing_support::Exists(path) ? ReadFile(path) : std::string();
    if (!text.empty() && text.back() != '\n')
        text += "\r\n";
    WriteFile(path, text + line + "\r\n");
}

// A save of site by a program that takes the same lock but knows no journal:
// the data file of the number that the index's lines give and then the
// index line, or a row appended to each monthly file, a line break first
// where a last line has none. withIndex false: it failed at the index. The
// names it wrote.
std::vector<std::string> ForeignSave(const std::string& folder, bool hourly, const TSite& site,
                                     bool withIndex = true)
{
    if (!hourly)
    {
        for (std::size_t k = 0; k < 8; ++k)
            AppendTo(folder + "/" + MonthlyFiles[k], MonthlyRows(site)[k]);
        return {std::begin(MonthlyFiles), std::end(MonthlyFiles)};
    }
    const std::string index = folder + "/" + Index;
    const std::string text = testing_support::Exists(index) ? ReadFile(index) : std::string();
    const std::size_t n = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) +
                          (!text.empty() && text.back() != '\n') + 1;
    const std::string data = "Hourly/" + std::to_string(n) + ".CSV";
    testing_support::MakeDirs(folder + "/Hourly");
    WriteFile(folder + "/" + data, HourlyData(site));
    if (!withIndex)
        return {data};
    AppendTo(index, std::to_string(n) + ",5,Japan," + site.Name + ",35.5,139.5,40");
    return {data, Index};
}

// A save killed, then a program that knows no journal saves another site,
// then a save of this build: the journal that the killed save left must take
// away nothing of the other program's, whatever kind of entry its bytes went
// into, and where that program left the database whole it stays whole.
TEST(InterruptedSave, AnotherProgramsSaveAfterTheKillKeepsEveryByte)
{
    struct TCase
    {
        std::string What;
        bool Hourly;
        bool Earlier;
        // Where the save of Tokyo is killed: Offset calls from its write
        // number Write (1 the journal's).
        std::size_t Write;
        int Offset;
        bool MidWrite;
        const TSite* Foreign;
        bool ForeignIndex;
        // Whether the other program leaves the database whole.
        bool LeftWhole;
    };
    std::vector<TCase> cases = {
        {"an index line within the size of the save's", true, true, 3, 0, false, &Oita, true, true},
        {"an index line past the size of the save's", true, true, 3, 0, false, &Kagoshima, true,
         true},
        {"an index line after half of the save's", true, true, 3, 0, true, &Oita, true, false},
        {"a data file in the place of the save's, the index line failing", true, true, 3, 0, false,
         &Oita, false, false},
        {"an index line into the index the save made", true, false, 3, 0, false, &Oita, true, true},
        {"an index line past the size of the save's into the index the save made", true, false, 3,
         0, false, &Kagoshima, true, true},
        // The index's open and the look at what it opened come before its write.
        {"a first index line where the save would make the index", true, false, 3, -2, false, &Oita,
         true, true},
        {"monthly rows into the files the save made", false, false, 2, 0, false, &Oita, true, true},
        {"monthly rows past the size of the save's into the files the save made", false, false, 2,
         0, false, &Kagoshima, true, true},
    };
    for (std::size_t appended = 0; appended <= 8; ++appended)
        cases.push_back({"monthly rows after " + std::to_string(appended) + " of the save's", false,
                         true, appended == 0 ? 2 : 1 + appended, appended == 0 ? 0 : 1, false,
                         &Oita, true, appended == 0 || appended == 8});
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.What);
        const std::vector<int> writes = WritesOfTheSave(c.Hourly, c.Earlier);
        ASSERT_LT(c.Write - 1, writes.size());
        const int stopAt = writes[c.Write - 1] + c.Offset;
        TempDir dir;
        if (c.Earlier)
            SaveEarlierSite(dir.Path());
        const std::string folder = dir.Path() + "/";
        const auto tokyo = Record(c.Hourly, Tokyo);
        EXPECT_TRUE(RunStopped(stopAt, c.MidWrite ? TStop::KillMidWrite : TStop::Kill,
                               [&] { return tokyo->Save(folder); })
                        .Killed);
        ASSERT_TRUE(testing_support::Exists(folder + JournalName));

        const std::vector<std::string> written =
            ForeignSave(dir.Path(), c.Hourly, *c.Foreign, c.ForeignIndex);
        std::map<std::string, std::string> foreign;
        for (const std::string& name : written)
            foreign[name] = ReadFile(folder + name);
        const TPart left = PartOf(dir.Path(), c.Hourly);
        EXPECT_EQ(left.Faults.empty(), c.LeftWhole) << testing::PrintToString(left.Faults);
        {
            TDatabase database;
            ASSERT_TRUE(database.Open(folder));
        }
        for (const auto& [name, bytes] : foreign)
            EXPECT_EQ(ReadFile(folder + name), bytes) << name;
        EXPECT_FALSE(testing_support::Exists(folder + JournalName));

        ASSERT_TRUE(Record(c.Hourly, Nara)->Save(folder));
        for (const auto& [name, bytes] : foreign)
        {
            // A data file that no line names is Nara's to take.
            if (!name.starts_with("Hourly/"))
            {
                EXPECT_TRUE(ReadFile(folder + name).starts_with(bytes)) << name;
            }
            else if (c.ForeignIndex)
            {
                EXPECT_EQ(ReadFile(folder + name), bytes) << name;
            }
        }
        if (left.Faults.empty())
        {
            const TPart part = PartOf(dir.Path(), c.Hourly);
            EXPECT_TRUE(part.Faults.empty()) << testing::PrintToString(part.Faults);
            std::vector<std::string> sites = left.Sites;
            sites.push_back("Nara");
            EXPECT_EQ(part.Sites, sites);
        }
    }
}

// The calls of a save up to those of its own journal: those that undo the
// journal another left.
class TUndoCounter : public TStoppingFileIo
{
public:
    int Open(int folder, const FsPath& name, TOpenMode mode) override
    {
        if (UndoCalls == 0 && name.Bytes() == JournalName && mode == TOpenMode::CreateExclusive)
            UndoCalls = Calls();
        return TStoppingFileIo::Open(folder, name, mode);
    }
    int UndoCalls = 0;
};

// A save killed partway, then the next save killed at each call of its
// undoing of the first in turn: a third save must find the undo, however far
// it went, still the first save's own and finish it, so that the database
// holds each of the three wholly or not at all.
void KillTheUndoAtEveryCall(bool hourly)
{
    const std::vector<int> writes = WritesOfTheSave(hourly, true);
    // Halfway through its first, middle and last write but the journal's, and
    // after its last.
    std::vector<std::pair<int, TStop>> firstStops;
    for (const std::size_t w : {std::size_t{1}, writes.size() / 2 + 1, writes.size() - 1})
        firstStops.emplace_back(writes[w], TStop::KillMidWrite);
    firstStops.emplace_back(writes.back() + 1, TStop::Kill);
    for (const auto& [firstAt, firstHow] : firstStops)
    {
        const auto killFirst = [&, firstAt = firstAt, firstHow = firstHow](const TempDir& dir)
        {
            SaveEarlierSite(dir.Path());
            const auto tokyo = Record(hourly, Tokyo);
            EXPECT_TRUE(RunStopped(firstAt, firstHow, [&] { return tokyo->Save(dir.Path() + "/"); })
                            .Killed);
            EXPECT_TRUE(testing_support::Exists(dir / JournalName));
        };
        TUndoCounter counter;
        {
            TempDir dry;
            killFirst(dry);
            const auto nara = Record(hourly, Nara);
            TFileIoScope scope(counter);
            ASSERT_TRUE(nara->Save(dry.Path() + "/"));
        }
        ASSERT_GT(counter.UndoCalls, 0);
        for (int k = 1; k <= counter.UndoCalls; ++k)
        {
            SCOPED_TRACE("first killed at call " + std::to_string(firstAt) + ", the next at call " +
                         std::to_string(k));
            TempDir dir;
            killFirst(dir);
            const auto nara = Record(hourly, Nara);
            EXPECT_TRUE(
                RunStopped(k, TStop::Kill, [&] { return nara->Save(dir.Path() + "/"); }).Killed);
            ASSERT_TRUE(Record(hourly, Oita)->Save(dir.Path() + "/"));
            EXPECT_FALSE(testing_support::Exists(dir / JournalName));
            const TPart part = PartOf(dir.Path(), hourly);
            EXPECT_TRUE(part.Faults.empty()) << testing::PrintToString(part.Faults);
            // Kobe first and Oita last, Tokyo and Nara in their order or not at all.
            ASSERT_GE(part.Sites.size(), 2u);
            EXPECT_EQ(part.Sites.front(), "Kobe");
            EXPECT_EQ(part.Sites.back(), "Oita");
            const std::vector<std::string> between(part.Sites.begin() + 1, part.Sites.end() - 1);
            const std::vector<std::vector<std::string>> orders = {
                {}, {"Tokyo"}, {"Nara"}, {"Tokyo", "Nara"}};
            EXPECT_NE(std::find(orders.begin(), orders.end(), between), orders.end())
                << testing::PrintToString(part.Sites);
        }
    }
}

TEST(InterruptedSave, HourlyUndoKilledAtAnyOfItsCallsIsFinishedByTheNextSave)
{
    KillTheUndoAtEveryCall(true);
}

TEST(InterruptedSave, MonthlyUndoKilledAtAnyOfItsCallsIsFinishedByTheNextSave)
{
    KillTheUndoAtEveryCall(false);
}

// The journal of a save that committed, brought back (a folder restored from
// a backup taken during the save, a sync tool that delivers it late): once
// later saves followed, of either kind, it undoes nothing of them nor of its
// own save.
TEST(InterruptedSave, AJournalBroughtBackAfterLaterSavesUndoesNothing)
{
    // The journal a save writes, as it writes it.
    class TJournalCopy : public TPosixFileIo
    {
    public:
        int Open(int folder, const FsPath& name, TOpenMode mode) override
        {
            const int fd = TPosixFileIo::Open(folder, name, mode);
            if (fd >= 0 && name.Bytes() == JournalName && mode == TOpenMode::CreateExclusive)
            {
                journal_ = fd;
                Journal.clear();
            }
            return fd;
        }
        long long Write(int fd, const void* data, std::size_t size) override
        {
            if (fd == journal_)
                Journal.append(static_cast<const char*>(data), size);
            return TPosixFileIo::Write(fd, data, size);
        }
        std::string Journal;

    private:
        int journal_ = -1;
    };
    for (const bool kyotoHourly : {true, false})
    {
        for (const bool osakaHourly : {true, false})
        {
            SCOPED_TRACE(std::string("Kyoto ") + (kyotoHourly ? "hourly" : "monthly") + ", Osaka " +
                         (osakaHourly ? "hourly" : "monthly"));
            TempDir dir;
            SaveEarlierSite(dir.Path());
            const std::string folder = dir.Path() + "/";
            TJournalCopy copy;
            {
                TFileIoScope scope(copy);
                ASSERT_TRUE(Record(kyotoHourly, Kyoto)->Save(folder));
            }
            ASSERT_TRUE(Record(osakaHourly, Osaka)->Save(folder));
            WriteFile(folder + JournalName, copy.Journal);
            ASSERT_TRUE(Record(kyotoHourly, Nara)->Save(folder));
            EXPECT_FALSE(testing_support::Exists(folder + JournalName));
            for (const bool hourly : {true, false})
            {
                std::vector<std::string> sites = {"Kobe"};
                if (hourly == kyotoHourly)
                    sites.push_back("Kyoto");
                if (hourly == osakaHourly)
                    sites.push_back("Osaka");
                if (hourly == kyotoHourly)
                    sites.push_back("Nara");
                EXPECT_EQ((hourly ? HourlySites(dir.Path()) : MonthlySites(dir.Path())), sites);
            }
        }
    }
}

} // namespace
