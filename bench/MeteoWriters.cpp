// The saves of the user weather database against floors that write the same
// bytes to the same files in the plainest code, and an import into a database
// of 10,000 hourly sites against one into an empty folder. Before timing,
// each floor's files are checked to hold the bytes of the save's.
//
// Hourly save, the state before each call: the folder "Hourly" exists and
// holds nothing, the index is missing; so the save numbers the site 1 and
// creates the index. Its floors count the index's lines, make the folder,
// write the data file under a temporary name and rename it, then append the
// index line. The synced floor also syncs as a durable save must: the data
// file before its rename, its folder after it, the index after its append,
// and the Meteo folder when a file was created in it.
//
// Monthly save: one line appended to each of the eight files, which exist
// after the first call. Its floors open each file for appending and write its
// line; the synced one then syncs each file, once all eight lines are
// written as the save does, and the Meteo folder when a file was created in it.
#include "Importer.h"
#include "fixtures/ReaderFixtures.h"
#include "MeteoData/Tessivar/Hourly.h"
#include "MeteoData/Tessivar/World.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Meteo::Tessivar;

namespace
{

class TFolder
{
public:
    TFolder()
    {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/bench-XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern + "/";
    }
    ~TFolder() { std::filesystem::remove_all(path_); }
    // With a final separator.
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Meteo::Location::TCoordinate Tokyo()
{
    Meteo::Location::TCoordinate c;
    c.Latitude = 35.6895;
    c.Longitude = 139.6917;
    c.Altitude = 40.0;
    return c;
}

double HourValue(int hour, int column)
{
    return 0.001 * ((hour * 37 + column * 101) % 1000) + column * 1.7;
}

void Fill(THourly& record)
{
    record.SetRegion(5);
    record.SetCountry("Japan");
    record.SetSite("Tokyo");
    record.SetCoordinate(Tokyo());
    for (int hour = 0; hour < 8760; ++hour)
    {
        THourlyValue value;
        value.SetValue1(HourValue(hour, 0));
        value.SetValue2(HourValue(hour, 1));
        value.SetValue3(HourValue(hour, 2));
        value.SetValue4(HourValue(hour, 3));
        value.SetValue5(HourValue(hour, 4));
        value.SetValue6(HourValue(hour, 5));
        record.Add(value);
    }
}

void Fill(TWorld& record)
{
    record.SetRegion(5);
    record.SetCountry("Japan");
    record.SetSite("Tokyo");
    record.SetCoordinate(Tokyo());
    for (int i = 0; i < 12; ++i)
    {
        record.SetTemperature(i, 5.2 + i);
        record.SetLtemp(i, 1.2 + i);
        record.SetHtemp(i, 9.2 + i);
        record.SetNissha(i, 0.5 + i);
    }
}

// ---------------------------------------------------------------- the floors

// The record as plain values, as a floor takes it.
struct TPlainRecord
{
    int Code = 0;
    int Region = 0;
    std::string Country;
    std::string Site;
    double Latitude = 0.0, Longitude = 0.0, Altitude = 0.0;
    std::vector<std::array<double, 6>> Hours;
    // Temperature, Ltemp, Htemp, Nissha, Tempkaiki, Snow, Aneal.
    std::array<std::vector<double>, 7> Series;
};

TPlainRecord Plain(const TTessiFormat& record)
{
    TPlainRecord plain;
    plain.Code = record.GetCode();
    plain.Region = record.GetRegion();
    plain.Country = record.GetCountry();
    plain.Site = record.GetSite();
    plain.Latitude = record.GetCoordinate().Latitude;
    plain.Longitude = record.GetCoordinate().Longitude;
    plain.Altitude = record.GetCoordinate().Altitude;
    if (const auto* hourly = dynamic_cast<const THourly*>(&record))
    {
        for (const THourlyValue& value : hourly->GetRecords())
            plain.Hours.push_back(reader_test::Six(value));
    }
    if (const auto* world = dynamic_cast<const TWorld*>(&record))
    {
        plain.Series = {world->GetTemperature(), world->GetLtemp(),     world->GetHtemp(),
                        world->GetNissha(),      world->GetTempkaiki(), world->GetSnow(),
                        world->GetAneal()};
    }
    return plain;
}

void Append(std::string& text, double value, std::chars_format format, int precision)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    text.append(buffer, result.ptr);
}

void Append(std::string& text, int value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.append(buffer, result.ptr);
}

// Hourly files: six significant digits.
void AppendShort(std::string& text, double value)
{
    Append(text, value, std::chars_format::general, 6);
}

// Quoted, inner quotes doubled, when it holds one of the bytes the rule names.
std::string Field(const std::string& text, bool (*quote)(unsigned char))
{
    bool quoted = false;
    for (const char c : text)
        quoted = quoted || quote(static_cast<unsigned char>(c));
    if (!quoted)
        return text;
    std::string field = "\"";
    for (const char c : text)
    {
        field += c;
        if (c == '"')
            field += '"';
    }
    return field + "\"";
}

// The hourly index's rule, and the monthly files' comma-text rule.
bool IndexQuote(unsigned char c)
{
    return c == ',' || c == '"';
}
bool CommaTextQuote(unsigned char c)
{
    return (c >= 1 && c <= 32) || c == ',' || c == '"';
}

void Sync(int fd)
{
    if (::fsync(fd) != 0)
        std::abort();
}

void SyncFolder(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        std::abort();
    Sync(fd);
    ::close(fd);
}

// Writes bytes into the file at path opened with flags and answers its
// descriptor, still open; created tells whether the file was new.
int WriteOpen(const std::string& path, const std::string& bytes, int flags, bool* created)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | flags);
    if (fd < 0 && errno == ENOENT)
    {
        fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_CREAT | O_EXCL | flags, 0666);
        if (created != nullptr)
            *created = true;
    }
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        std::abort();
    return fd;
}

// The same, synced when asked, and closed.
void Write(const std::string& path, const std::string& bytes, int flags, bool sync,
           bool* created = nullptr)
{
    const int fd = WriteOpen(path, bytes, flags, created);
    if (sync)
        Sync(fd);
    ::close(fd);
}

void HourlyFloor(const std::string& meteo, const TPlainRecord& record, bool sync)
{
    // The site's number: the index's lines, plus one.
    const std::string indexPath = meteo + "Vodiv_USER_Hourly.CSV";
    std::string index;
    const int indexFd = ::open(indexPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (indexFd >= 0)
    {
        struct stat st;
        if (::fstat(indexFd, &st) != 0)
            std::abort();
        index.resize(static_cast<std::size_t>(st.st_size));
        if (::read(indexFd, index.data(), index.size()) != static_cast<ssize_t>(index.size()))
            std::abort();
        ::close(indexFd);
    }
    int n = 1;
    for (const char c : index)
        n += c == '\n';
    if (!index.empty() && index.back() != '\n')
        ++n;

    const std::string folder = meteo + "Hourly";
    if (::mkdir(folder.c_str(), 0777) == 0 && sync)
        SyncFolder(meteo);

    std::string data;
    data.reserve(record.Hours.size() * 48);
    for (const auto& hour : record.Hours)
    {
        for (std::size_t i = 0; i < hour.size(); ++i)
        {
            if (i > 0)
                data += ',';
            AppendShort(data, hour[i]);
        }
        data += "\r\n";
    }
    const std::string number = std::to_string(n);
    const std::string temporary = folder + "/." + number + ".CSV.tmp";
    Write(temporary, data, O_CREAT | O_TRUNC, sync);
    if (::rename(temporary.c_str(), (folder + "/" + number + ".CSV").c_str()) != 0)
        std::abort();
    if (sync)
        SyncFolder(folder);

    std::string line = number;
    line += ',';
    Append(line, record.Region);
    line += ',' + Field(record.Country, IndexQuote) + ',' + Field(record.Site, IndexQuote) + ',';
    AppendShort(line, record.Latitude);
    line += ',';
    AppendShort(line, record.Longitude);
    line += ',';
    AppendShort(line, record.Altitude);
    line += "\r\n";
    bool created = false;
    Write(indexPath, line, O_APPEND, sync, &created);
    if (created && sync)
        SyncFolder(meteo);
}

void MonthlyFloor(const std::string& meteo, const TPlainRecord& record, bool sync)
{
    // Site, south and west flags, whole degrees and minutes, altitude.
    const auto degrees = [](double angle) { return static_cast<int>(std::fabs(angle)); };
    const auto minutes = [](double angle)
    {
        const double a = std::fabs(angle);
        return static_cast<int>((a - static_cast<int>(a)) * 60.0);
    };
    std::string position;
    position += record.Latitude <= 0.0 ? "1," : "0,";
    Append(position, degrees(record.Latitude));
    position += ',';
    Append(position, minutes(record.Latitude));
    position += record.Longitude <= 0.0 ? ",1," : ",0,";
    Append(position, degrees(record.Longitude));
    position += ',';
    Append(position, minutes(record.Longitude));
    position += ',';
    std::string altitude;
    Append(altitude, record.Altitude, std::chars_format::general, 15);
    position += Field(altitude, CommaTextQuote);
    const std::string site = Field(record.Site, CommaTextQuote);

    const char* const names[] = {"Temperature_USER.CSV", "Ltemp_USER.CSV",     "Htemp_USER.CSV",
                                 "Nissha_USER.CSV",      "Tempkaiki_USER.CSV", "Snow_USER.CSV",
                                 "Aneal_USER.CSV"};
    bool created = false;
    int fds[8];
    for (std::size_t k = 0; k < 7; ++k)
    {
        std::string line = site;
        if (k < 4)
            line += ',' + position;
        for (const double value : record.Series[k])
        {
            std::string text;
            Append(text, value, std::chars_format::fixed, 2);
            line += ',' + Field(text, CommaTextQuote);
        }
        fds[k] = WriteOpen(meteo + names[k], line + "\r\n", O_APPEND, &created);
    }
    std::string line;
    Append(line, record.Code);
    line += ',' + site + ',' + Field(record.Country, CommaTextQuote) + ',';
    Append(line, record.Region);
    line += ',' + position + "\r\n";
    fds[7] = WriteOpen(meteo + "Vodiv_USER.CSV", line, O_APPEND, &created);
    // As the save does: every line written first, then each file synced.
    for (const int fd : fds)
    {
        if (sync)
            Sync(fd);
        ::close(fd);
    }
    if (created && sync)
        SyncFolder(meteo);
}

// ------------------------------------------------------------- the benchmarks

void EmptyHourly(const std::string& meteo)
{
    ::unlink((meteo + "Hourly/1.CSV").c_str());
    ::unlink((meteo + "Vodiv_USER_Hourly.CSV").c_str());
}

bool SameFiles(const std::string& a, const std::string& b, const std::vector<std::string>& names)
{
    for (const std::string& name : names)
    {
        const std::string bytes = Contents(a + name);
        if (bytes.empty() || bytes != Contents(b + name))
            return false;
    }
    return true;
}

// A save against its floor, once both were seen to write the same bytes
// into files; reset, when given, runs untimed before each call of either.
template <class TRecord>
void CompareSave(benchmark::State& state, bench_support::TComparison comparison,
                 void (*floorSave)(const std::string&, const TPlainRecord&, bool), bool sync,
                 const std::vector<std::string>& files, void (*reset)(const std::string&))
{
    TFolder product;
    TFolder floor;
    TRecord record;
    Fill(record);
    const TPlainRecord plain = Plain(record);
    if (!record.Save(product.Path()))
        return bench_support::Skip(state, "save failed");
    floorSave(floor.Path(), plain, sync);
    if (!SameFiles(product.Path(), floor.Path(), files))
        return bench_support::Skip(state, "the floor's files differ from the save's");

    const auto prepare = [reset](const TFolder& folder) -> std::function<void()>
    {
        if (reset == nullptr)
            return {};
        return [reset, &folder] { reset(folder.Path()); };
    };
    bench_support::Compare(
        state, comparison,
        bench_support::Timed(
            [&]
            {
                if (!record.Save(product.Path()))
                    state.SkipWithError("save failed");
            },
            prepare(product)),
        bench_support::Timed([&] { floorSave(floor.Path(), plain, sync); }, prepare(floor)));
}

void CompareHourly(benchmark::State& state, bool sync)
{
    bench_support::TComparison comparison(
        "Hourly save", sync ? "a floor that syncs" : "a floor that does not sync", sync ? "1.5" : "");
    // The save syncs, so only the synced floor does its work; the other shows what syncing costs.
    comparison.Note = sync ? "the fair ratio: both sync the same files"
                           : "what syncing costs: not a goal, the save syncs";
    CompareSave<THourly>(state, comparison, HourlyFloor, sync,
                         {"Hourly/1.CSV", "Vodiv_USER_Hourly.CSV"}, EmptyHourly);
}

void CompareMonthly(benchmark::State& state, bool sync)
{
    bench_support::TComparison comparison(
        "Monthly save", sync ? "a floor that syncs each file" : "a floor that does not sync",
        sync ? "1.5" : "");
    comparison.Note = sync ? "the fair ratio: both write the eight lines, then sync each file"
                           : "what syncing costs: not a goal, the save syncs";
    CompareSave<TWorld>(state, comparison, MonthlyFloor, sync,
                        {"Temperature_USER.CSV", "Ltemp_USER.CSV", "Htemp_USER.CSV",
                         "Nissha_USER.CSV", "Tempkaiki_USER.CSV", "Snow_USER.CSV", "Aneal_USER.CSV",
                         "Vodiv_USER.CSV"},
                        nullptr);
}

// A documents folder whose suite Meteo folder the importer uses.
struct TDocuments
{
    TFolder Folder;
    std::string Meteo = Folder.Path() + "Tessivar ver. 4.3E/Meteo/";
};

void UseDocuments(const TDocuments& documents)
{
    if (::setenv("XDG_DOCUMENTS_DIR", documents.Folder.Path().c_str(), 1) != 0)
        std::abort();
}

// Imports of a year of NSRDB data through the import driver: into a Meteo
// folder whose hourly index lists 10,000 sites, each with its (empty) data
// file, against into an empty Meteo folder.
void CompareImportIntoFullIndex(benchmark::State& state)
{
    TFolder input;
    const std::string file = input.Path() + "nsrdb.csv";
    std::ofstream(file, std::ios::binary) << reader_test::NsrdbYear(8760);

    TDocuments full;
    TDocuments empty;
    constexpr int Sites = 10000;
    std::filesystem::create_directories(full.Meteo + "Hourly");
    std::filesystem::create_directories(empty.Meteo);
    {
        std::ofstream index(full.Meteo + "Vodiv_USER_Hourly.CSV", std::ios::binary);
        for (int n = 1; n <= Sites; ++n)
        {
            index << n << ",5,Japan,Site " << n << ",35.6895,139.692,40\r\n";
            std::ofstream(full.Meteo + "Hourly/" + std::to_string(n) + ".CSV");
        }
    }
    const auto indexSize = std::filesystem::file_size(full.Meteo + "Vodiv_USER_Hourly.CSV");

    Meteo::Import::TImporter importer;
    importer.Location.Region = 5;
    importer.Location.Country = "Japan";
    importer.Location.Site = "Tokyo";
    static_cast<Meteo::Location::TCoordinate&>(importer.Location) = Tokyo();
    constexpr Meteo::FormatType Nsrdb = 3;
    const auto import = [&]
    {
        if (!importer.Import(Nsrdb, file))
            state.SkipWithError("import failed");
    };

    bench_support::TComparison comparison("Import with 10,000 sites in the hourly index",
                                          "an import into an empty folder", "1.1");
    // The import into an empty folder also syncs the names it creates, which
    // the wall-clock ratio favours; the CPU ratio shows the work alone.
    comparison.ShowCpu = true;
    bench_support::Compare(
        state, comparison,
        bench_support::Timed(import,
                             [&]
                             {
                                 UseDocuments(full);
                                 std::filesystem::resize_file(full.Meteo + "Vodiv_USER_Hourly.CSV",
                                                              indexSize);
                                 ::unlink((full.Meteo + "Hourly/10001.CSV").c_str());
                             }),
        bench_support::Timed(import,
                             [&]
                             {
                                 UseDocuments(empty);
                                 EmptyHourly(empty.Meteo);
                                 ::rmdir((empty.Meteo + "Hourly").c_str());
                             }));
    ::unsetenv("XDG_DOCUMENTS_DIR");
}

} // namespace

int main(int argc, char** argv)
{
    bench_support::AddComparison("HourlySave",
                                 [](benchmark::State& s) { CompareHourly(s, false); });
    bench_support::AddComparison("HourlySaveSynced",
                                 [](benchmark::State& s) { CompareHourly(s, true); });
    bench_support::AddComparison("MonthlySave",
                                 [](benchmark::State& s) { CompareMonthly(s, false); });
    bench_support::AddComparison("MonthlySaveSynced",
                                 [](benchmark::State& s) { CompareMonthly(s, true); });
    bench_support::AddComparison("ImportIntoFullIndex", CompareImportIntoFullIndex);
    return bench_support::Main(argc, argv);
}
