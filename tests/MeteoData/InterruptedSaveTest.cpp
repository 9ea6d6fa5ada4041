// A save stopped at each of its calls to the disk in turn: killed there (a
// crash, a logout, kill -9), killed halfway through a write, or failing
// there with every later change failing too, its roll-back included. Then
// one more save, in this process: the database must hold the stopped save
// wholly or not at all, row k of the eight monthly files must belong to one
// site, the index must name only complete data files, and nothing else may
// be left in the folders.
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
    for (const TSite* site : {&Kobe, &Tokyo, &Nara})
    {
        if (name == site->Name)
            return site;
    }
    ADD_FAILURE() << "no site is named " << name;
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

// The sites of the database part, in their order, once every row was seen
// whole and in its place.
std::vector<std::string> MonthlySites(const std::string& folder)
{
    std::vector<std::vector<std::string>> rows;
    for (const char* name : MonthlyFiles)
        rows.push_back(Lines(ReadFile(folder + "/" + name)));
    std::vector<std::string> sites;
    for (std::size_t file = 0; file < rows.size(); ++file)
        EXPECT_EQ(rows[file].size(), rows[7].size()) << MonthlyFiles[file];
    for (std::size_t row = 0; row < rows[7].size(); ++row)
    {
        const std::string listed = rows[7][row];
        sites.push_back(listed.substr(2, listed.find(',', 2) - 2));
        const TSite* site = Named(sites.back());
        for (std::size_t file = 0; site && file < 8 && row < rows[file].size(); ++file)
            EXPECT_EQ(rows[file][row], MonthlyRows(*site)[file])
                << MonthlyFiles[file] << " " << row;
    }
    return sites;
}

std::vector<std::string> HourlySites(const std::string& folder)
{
    const std::vector<std::string> index = Lines(ReadFile(folder + "/" + Index));
    std::vector<std::string> sites;
    std::set<std::string> dataFiles;
    for (std::size_t n = 1; n <= index.size(); ++n)
    {
        const std::string& line = index[n - 1];
        const std::size_t country = line.find("Japan,");
        const std::string site =
            country == std::string::npos
                ? line
                : line.substr(country + 6, line.find(',', country + 6) - country - 6);
        sites.push_back(site);
        EXPECT_EQ(line, std::to_string(n) + ",5,Japan," + site + ",35.5,139.5,40");
        if (const TSite* data = Named(site))
        {
            EXPECT_EQ(ReadFile(folder + "/Hourly/" + std::to_string(n) + ".CSV"), HourlyData(*data))
                << n;
        }
        dataFiles.insert(std::to_string(n) + ".CSV");
    }
    EXPECT_EQ(Entries(folder + "/Hourly"), dataFiles);
    return sites;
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
    // The save's calls, counted where nothing stops it.
    TStoppingFileIo counter;
    {
        TempDir dry;
        if (earlier)
            SaveEarlierSite(dry.Path());
        const auto tokyo = Record(hourly, Tokyo);
        TFileIoScope scope(counter);
        ASSERT_TRUE(tokyo->Save(dry.Path() + "/"));
    }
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
