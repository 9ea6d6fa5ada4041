// The saves of the user weather database against floors that do the same
// work with the same bytes in the plainest code, and an import into a
// database of 10,000 hourly sites against one into a database of one site.
// Before timing, each floor's files, and the journal it writes, are checked
// to hold the bytes of the save's.
//
// Both floors do what a save must: take the Meteo folder's lock (flock),
// see that no journal is left, look through the Meteo folder for leftovers,
// write and sync the journal and then the folder, make their changes, then
// remove the journal and sync the folder. The journal holds the appended
// bytes in hexadecimal, the data file's SHA-256 (libcrypto's) and the
// sizes of the database files that the save leaves alone.
//
// Hourly save, the state before each call: the folder "Hourly" exists and
// holds nothing, the index is missing; so the save numbers the site 1 and
// creates the index. Its floors count the index's lines, write the data file
// under a temporary name and rename it, then append the index line. The
// synced floor also syncs as a durable save must: the journal and the Meteo
// folder after it, the data file before its rename, its folder after it,
// the index after its append, the Meteo folder when a file was created in it
// and once the journal is gone.
//
// Monthly save: one line appended to each of the eight files, which exist
// after the first call. Its floors open each file for appending, take its
// size and last byte, write the journal, then each line; the synced one then
// syncs each file once all eight lines are written, as the save does.
#include "Brisvane/Importer.h"
#include "MeteoData/Tessivar/Database.h"
#include "MeteoData/Tessivar/Hourly.h"
#include "MeteoData/Tessivar/World.h"
#include "RatioReporter.h"
#include "fixtures/ReaderFixtures.h"
#include "platform/FileIo.h"

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <openssl/sha.h>
#include <string>
#include <string_view>
#include <sys/file.h>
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

std::string FloorHex(const std::string& bytes)
{
    std::string hex;
    char pair[3];
    for (const char c : bytes)
    {
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(c));
        hex += pair;
    }
    return hex;
}

// The data file's SHA-256 in hexadecimal, by libcrypto: the floor hashes as
// fast as a library can, never through the product's own code.
std::string FloorSha256Hex(const std::string& text)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    ::SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    return FloorHex(std::string(reinterpret_cast<const char*>(digest), SHA256_DIGEST_LENGTH));
}

// The journal's lines of the database files a save leaves alone: their sizes.
std::string UntouchedLines(int folder, const std::vector<const char*>& names)
{
    std::string text;
    for (const char* name : names)
    {
        struct stat st;
        if (::fstatat(folder, name, &st, 0) == 0 && S_ISREG(st.st_mode))
            text += "untouched " + std::to_string(st.st_size) + " " + name + "\n";
    }
    return text;
}

void Sync(int fd)
{
    if (::fsync(fd) != 0)
        std::abort();
}

// Writes bytes into the file name in folder opened with flags and answers
// its descriptor, still open; created tells whether the file was new.
int WriteOpen(int folder, const char* name, const std::string& bytes, int flags, bool* created)
{
    int fd = ::openat(folder, name, O_WRONLY | O_CLOEXEC | flags);
    if (fd < 0 && errno == ENOENT)
    {
        fd = ::openat(folder, name, O_WRONLY | O_CLOEXEC | O_CREAT | O_EXCL | flags, 0666);
        if (created != nullptr)
            *created = true;
    }
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        std::abort();
    return fd;
}

// What a save does before and after its changes. The journal's text is
// handed to journal when given, for the check against the save's.
class TFloorSave
{
public:
    TFloorSave(const std::string& meteo, bool sync) : sync_(sync)
    {
        folder_ = ::open(meteo.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder_ < 0 || ::flock(folder_, LOCK_EX) != 0)
            std::abort();
        if (::faccessat(folder_, ".journal", F_OK, 0) == 0)
            std::abort();
        const int listing = ::openat(folder_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
        if (dir == nullptr)
            std::abort();
        while (::readdir(dir) != nullptr)
        {
        }
        ::closedir(dir);
    }
    ~TFloorSave() { ::close(folder_); }

    int Folder() const { return folder_; }
    void SyncFolder() const
    {
        if (sync_)
            Sync(folder_);
    }

    void WriteJournal(const std::string& text, std::string* journal) const
    {
        if (journal != nullptr)
            *journal = text;
        const int fd = ::openat(folder_, ".journal", O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            std::abort();
        if (sync_)
            Sync(fd);
        ::close(fd);
        SyncFolder();
    }
    void RemoveJournal() const
    {
        if (::unlinkat(folder_, ".journal", 0) != 0)
            std::abort();
        SyncFolder();
    }

private:
    int folder_;
    bool sync_;
};

// The data file's temporary name: "." n ".CSV." pid "." a counter ".tmp".
std::string TemporaryName(int n)
{
    static unsigned counter = 0;
    return "." + std::to_string(n) + ".CSV." + std::to_string(::getpid()) + "." +
           std::to_string(++counter) + ".tmp";
}

void HourlyFloor(const std::string& meteo, const TPlainRecord& record, bool sync,
                 const std::string& temporaryName, std::string* journal)
{
    TFloorSave save(meteo, sync);
    // The site's number: the index's lines, plus one.
    std::string index;
    const int indexFd = ::openat(save.Folder(), HourlyIndexName, O_RDONLY | O_CLOEXEC);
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
    const std::string number = std::to_string(n);
    struct stat st;
    if (::fstatat(save.Folder(), HourlyDataPath(n).c_str(), &st, 0) == 0)
        std::abort(); // the bench never leaves one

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
    std::string line = index.empty() || index.back() == '\n' ? "" : "\r\n";
    line += number;
    line += ',';
    Append(line, record.Region);
    line += ',' + Field(record.Country, IndexQuote) + ',' + Field(record.Site, IndexQuote) + ',';
    AppendShort(line, record.Latitude);
    line += ',';
    AppendShort(line, record.Longitude);
    line += ',';
    AppendShort(line, record.Altitude);
    line += "\r\n";

    const bool makeFolder =
        ::fstatat(save.Folder(), HourlyFolderName, &st, AT_SYMLINK_NOFOLLOW) != 0;
    const std::string temporary = temporaryName.empty() ? TemporaryName(n) : temporaryName;
    std::string text = "Tessivar journal 2\n";
    if (makeFolder)
        text += std::string("folder ") + HourlyFolderName + "\n";
    text += std::string("temporary ") + HourlyFolderName + "/" + temporary + "\n";
    text += "place " + std::to_string(data.size()) + " " + FloorSha256Hex(data) + " " +
            HourlyDataPath(n) + "\n";
    text += indexFd >= 0 ? "append " + std::to_string(index.size()) + " " + FloorHex(line)
                         : "create " + FloorHex(line);
    text += std::string(" ") + HourlyIndexName + "\n";
    text += UntouchedLines(
        save.Folder(), std::vector<const char*>(MonthlyFileNames.begin(), MonthlyFileNames.end()));
    text += "end\n";
    save.WriteJournal(text, journal);

    if (makeFolder)
    {
        if (::mkdirat(save.Folder(), HourlyFolderName, 0777) != 0)
            std::abort();
        save.SyncFolder();
    }
    const int folder =
        ::openat(save.Folder(), HourlyFolderName, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        std::abort();
    const int fd = ::openat(folder, temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 || ::write(fd, data.data(), data.size()) != static_cast<ssize_t>(data.size()))
        std::abort();
    if (sync)
        Sync(fd);
    ::close(fd);
    if (::renameat(folder, temporary.c_str(), folder, HourlyDataName(n).c_str()) != 0)
        std::abort();
    if (sync)
        Sync(folder);
    ::close(folder);

    bool created = false;
    const int appended = WriteOpen(save.Folder(), HourlyIndexName, line, O_APPEND, &created);
    if (sync)
        Sync(appended);
    ::close(appended);
    if (created)
        save.SyncFolder();
    save.RemoveJournal();
}

void MonthlyFloor(const std::string& meteo, const TPlainRecord& record, bool sync,
                  const std::string&, std::string* journal)
{
    TFloorSave save(meteo, sync);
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

    const auto& names = MonthlyFileNames;
    std::string lines[8];
    for (std::size_t k = 0; k < 7; ++k)
    {
        lines[k] = site;
        if (k < 4)
            lines[k] += ',' + position;
        for (const double value : record.Series[k])
        {
            std::string text;
            Append(text, value, std::chars_format::fixed, 2);
            lines[k] += ',' + Field(text, CommaTextQuote);
        }
    }
    Append(lines[7], record.Code);
    lines[7] += ',' + site + ',' + Field(record.Country, CommaTextQuote) + ',';
    Append(lines[7], record.Region);
    lines[7] += ',' + position;

    // Each file opened, its size and last byte taken, before anything is written.
    int fds[8];
    bool created[8] = {};
    std::string text = "Tessivar journal 2\n";
    for (std::size_t k = 0; k < 8; ++k)
    {
        fds[k] = ::openat(save.Folder(), names[k], O_RDWR | O_APPEND | O_CLOEXEC);
        created[k] = fds[k] < 0;
        struct stat st = {};
        char last = '\n';
        if (!created[k] && (::fstat(fds[k], &st) != 0 ||
                            (st.st_size > 0 && ::pread(fds[k], &last, 1, st.st_size - 1) != 1)))
            std::abort();
        if (last != '\n')
            lines[k] = "\r\n" + lines[k];
        lines[k] += "\r\n";
        const auto size = static_cast<std::size_t>(st.st_size);
        text += created[k] ? "create " + FloorHex(lines[k])
                           : "append " + std::to_string(size) + " " + FloorHex(lines[k]);
        text += std::string(" ") + names[k] + "\n";
    }
    text += UntouchedLines(save.Folder(), {HourlyIndexName});
    text += "end\n";
    save.WriteJournal(text, journal);
    bool createdAny = false;
    for (std::size_t k = 0; k < 8; ++k)
    {
        if (created[k])
        {
            fds[k] = ::openat(save.Folder(), names[k],
                              O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            createdAny = true;
        }
        if (fds[k] < 0 || ::write(fds[k], lines[k].data(), lines[k].size()) !=
                              static_cast<ssize_t>(lines[k].size()))
            std::abort();
    }
    // As the save does: every line written first, then each file synced.
    for (const int fd : fds)
    {
        if (sync)
            Sync(fd);
        ::close(fd);
    }
    if (createdAny)
        save.SyncFolder();
    save.RemoveJournal();
}

// ------------------------------------------------------------- the benchmarks

void EmptyHourly(const std::string& meteo)
{
    ::unlink((meteo + HourlyDataPath(1)).c_str());
    ::unlink((meteo + HourlyIndexName).c_str());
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

// The journal a save writes, as it writes it.
class TJournalRecorder : public TPosixFileIo
{
public:
    int Open(int folder, const FsPath& name, TOpenMode mode) override
    {
        const int fd = TPosixFileIo::Open(folder, name, mode);
        if (fd >= 0 && name.Bytes() == ".journal")
            journal_ = fd;
        return fd;
    }
    long long Write(int fd, const void* data, std::size_t size) override
    {
        if (fd == journal_)
            Journal.append(static_cast<const char*>(data), size);
        return TPosixFileIo::Write(fd, data, size);
    }
    int Close(int fd) override
    {
        if (fd == journal_)
            journal_ = -1;
        return TPosixFileIo::Close(fd);
    }

    std::string Journal;

private:
    int journal_ = -1;
};

// The temporary data file a journal names, or nothing.
std::string TemporaryIn(const std::string& journal)
{
    const std::string key = "temporary Hourly/";
    const std::size_t at = journal.find(key);
    if (at == std::string::npos)
        return std::string();
    const std::size_t start = at + key.size();
    return journal.substr(start, journal.find('\n', start) - start);
}

using TFloor = void (*)(const std::string&, const TPlainRecord&, bool, const std::string&,
                        std::string*);

// A save against its floor, once both were seen to write the same bytes
// into files and the same journal; reset, when given, runs untimed before
// each call of either.
template <class TRecord>
void CompareSave(benchmark::State& state, bench_support::TComparison comparison, TFloor floorSave,
                 bool sync, const std::vector<std::string>& files,
                 void (*reset)(const std::string&))
{
    TFolder product;
    TFolder floor;
    TRecord record;
    Fill(record);
    const TPlainRecord plain = Plain(record);
    TJournalRecorder recorder;
    {
        TFileIoScope scope(recorder);
        if (!record.Save(product.Path()))
            return bench_support::Skip(state, "save failed");
    }
    std::string journal;
    floorSave(floor.Path(), plain, sync, TemporaryIn(recorder.Journal), &journal);
    if (journal.empty() || journal != recorder.Journal)
        return bench_support::Skip(state, "the floor's journal differs from the save's");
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
        bench_support::Timed([&] { floorSave(floor.Path(), plain, sync, std::string(), nullptr); },
                             prepare(floor)));
}

void CompareHourly(benchmark::State& state, bool sync)
{
    bench_support::TComparison comparison(
        "Hourly save", sync ? "a floor that syncs" : "a floor that does not sync",
        sync ? "1.5" : "");
    // The save syncs, so only the synced floor does its work; the other shows what syncing costs.
    comparison.Note = sync ? "the fair ratio: both write and sync the same files and journal"
                           : "what syncing costs: not a goal, the save syncs";
    CompareSave<THourly>(state, comparison, HourlyFloor, sync, {HourlyDataPath(1), HourlyIndexName},
                         EmptyHourly);
}

void CompareMonthly(benchmark::State& state, bool sync)
{
    bench_support::TComparison comparison(
        "Monthly save", sync ? "a floor that syncs each file" : "a floor that does not sync",
        sync ? "1.5" : "");
    comparison.Note = sync ? "the fair ratio: both write the journal and the eight lines, then "
                             "sync each file"
                           : "what syncing costs: not a goal, the save syncs";
    CompareSave<TWorld>(state, comparison, MonthlyFloor, sync,
                        std::vector<std::string>(MonthlyFileNames.begin(), MonthlyFileNames.end()),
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

// A Meteo folder whose hourly index lists sites sites, each with its (empty)
// data file; answers the index's size.
std::uintmax_t ListSites(const std::string& meteo, int sites)
{
    std::filesystem::create_directories(meteo + HourlyFolderName);
    std::ofstream index(meteo + HourlyIndexName, std::ios::binary);
    for (int n = 1; n <= sites; ++n)
    {
        index << n << ",5,Japan,Site " << n << ",35.6895,139.692,40\r\n";
        std::ofstream(meteo + HourlyDataPath(n));
    }
    index.close();
    return std::filesystem::file_size(meteo + HourlyIndexName);
}

// Imports of a year of NSRDB data through the import driver: into a Meteo
// folder whose hourly index lists 10,000 sites, against into one that lists
// one site, so that both do the same work but for the size of the index and
// of the Hourly folder.
void CompareImportIntoFullIndex(benchmark::State& state)
{
    TFolder input;
    const std::string file = input.Path() + "nsrdb.csv";
    std::ofstream(file, std::ios::binary) << reader_test::NsrdbYear(8760);

    TDocuments full;
    TDocuments one;
    constexpr int Sites = 10000;
    const std::uintmax_t fullSize = ListSites(full.Meteo, Sites);
    const std::uintmax_t oneSize = ListSites(one.Meteo, 1);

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
    // The site the last import added goes again.
    const auto reset = [](const TDocuments& documents, std::uintmax_t size, int sites)
    {
        return [&documents, size, sites]
        {
            UseDocuments(documents);
            std::filesystem::resize_file(documents.Meteo + HourlyIndexName, size);
            ::unlink((documents.Meteo + HourlyDataPath(sites + 1)).c_str());
        };
    };

    bench_support::TComparison comparison("Import with 10,000 sites in the hourly index",
                                          "an import into a database of one site", "1.1");
    comparison.ShowCpu = true;
    bench_support::Compare(state, comparison,
                           bench_support::Timed(import, reset(full, fullSize, Sites)),
                           bench_support::Timed(import, reset(one, oneSize, 1)));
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
