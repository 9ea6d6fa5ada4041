// The journal a save leaves, from any bytes: its reading, the checks of the
// names it holds and its undoing over a small real Meteo folder. Whatever it
// says, nothing outside the Meteo folder changes, no file of the folder
// gains a byte, only files of the database lose bytes, and only from their
// end; a journal that is not read as a whole one of this build changes
// nothing but its own removal, and one that is no regular file is not read
// at all; nothing hangs.
//
// Input: one byte choosing odd entries of the folder (bit 0: the snow file a
// FIFO; 1: the aneal file a folder; 2: data file 3 a link out of the folder;
// 3: a temporary name that is a link out of the folder; 4: the journal a
// link to the rest of the input outside; 5: the journal a FIFO; 6: the
// journal a folder), then the journal.
#include "MeteoData/Tessivar/Database.h"
#include "platform/Assert.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

using namespace Meteo::Tessivar;
namespace fs = std::filesystem;

namespace
{

// The folder's files; the seeds and the dictionary give the same bytes.
constexpr std::string_view IndexText = "1,5,Japan,Kobe,34.69,135.196,10\r\n"
                                       "2,5,Japan,Nara,34.685,135.805,60\r\n";
constexpr std::string_view MonthlyText = "Kobe,1.00\r\nNara,2.00\r\n";
constexpr std::string_view FirstData = "1,2,3,4,5,6\r\n";
constexpr std::string_view SecondData = "6,5,4,3,2,1\r\n";
constexpr const char* Temporary = "Hourly/.2.CSV.7.1.tmp";
constexpr const char* LinkedTemporary = "Hourly/.3.CSV.7.2.tmp";

// What an entry is: a file's bytes, or its kind.
using TTree = std::map<std::string, std::string>;

void Write(const fs::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    RUNTIME_ASSERT(out.good());
}

TTree Snapshot(const fs::path& root)
{
    TTree tree;
    for (const auto& entry : fs::recursive_directory_iterator(root))
    {
        // Lexically: a link is named where it is, not where it leads.
        const std::string name = entry.path().lexically_relative(root).string();
        const fs::file_status status = entry.symlink_status();
        if (fs::is_symlink(status))
            tree[name] = "<link " + fs::read_symlink(entry.path()).string() + ">";
        else if (fs::is_directory(status))
            tree[name] = "<folder>";
        else if (fs::is_regular_file(status))
        {
            std::ifstream in(entry.path(), std::ios::binary);
            tree[name] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        else
            tree[name] = "<other>";
    }
    return tree;
}

// A folder of this process's own, made once and removed at its end:
// "outside" beside "Meteo".
struct TScratch
{
    TScratch()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp                    ? tmp
                                          : fs::is_directory("/dev/shm") ? "/dev/shm"
                                                                         : "/tmp") +
                              "/journal-fuzz-XXXXXX";
        RUNTIME_ASSERT(::mkdtemp(pattern.data()) != nullptr);
        Path = pattern;
        fs::create_directory(Path / "outside");
        Write(Path / "outside/outside.txt", "not the database's");
        Write(Path / "outside/3.CSV", FirstData);
    }
    ~TScratch()
    {
        std::error_code error;
        fs::remove_all(Path, error);
    }
    fs::path Path;
};

const fs::path& Root()
{
    static const TScratch scratch;
    return scratch.Path;
}

void MakeMeteo(const fs::path& meteo, unsigned odd, std::string_view journal)
{
    fs::remove_all(meteo);
    fs::create_directories(meteo / HourlyFolderName);
    Write(meteo / HourlyIndexName, IndexText);
    Write(meteo / HourlyDataPath(1), FirstData);
    Write(meteo / HourlyDataPath(2), SecondData);
    Write(meteo / Temporary, "1,2");
    Write(meteo / "notes.txt", "mine");
    for (const char* name : MonthlyFileNames)
        Write(meteo / name, MonthlyText);
    if (odd & 1)
    {
        fs::remove(meteo / "Snow_USER.CSV");
        RUNTIME_ASSERT(::mkfifo((meteo / "Snow_USER.CSV").c_str(), 0600) == 0);
    }
    if (odd & 2)
    {
        fs::remove(meteo / "Aneal_USER.CSV");
        fs::create_directory(meteo / "Aneal_USER.CSV");
    }
    if (odd & 4)
        fs::create_symlink(Root() / "outside/3.CSV", meteo / HourlyDataPath(3));
    if (odd & 8)
        fs::create_symlink(Root() / "outside/outside.txt", meteo / LinkedTemporary);
    const fs::path journalPath = meteo / JournalName;
    if (odd & 16)
    {
        Write(Root() / "outside/journal", journal);
        fs::create_symlink(Root() / "outside/journal", journalPath);
    }
    else if (odd & 32)
        RUNTIME_ASSERT(::mkfifo(journalPath.c_str(), 0600) == 0);
    else if (odd & 64)
        fs::create_directory(journalPath);
    else
        Write(journalPath, journal);
}

// The forms of names, written plainly: decimal digits of a value that fits,
// and the parts around them.
bool PlainNumber(std::string_view text)
{
    if (text.empty())
        return false;
    std::uint64_t value = 0;
    for (const char c : text)
    {
        if (c < '0' || c > '9')
            return false;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (value > (UINT64_MAX - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    return true;
}

// "." n ".CSV." pid "." counter ".tmp": the last two split at their one dot.
bool PlainTemporary(std::string_view name)
{
    const std::string_view head = ".";
    const std::string_view csv = ".CSV.";
    const std::string_view tail = ".tmp";
    if (name.size() < head.size() + tail.size() || name.substr(0, 1) != head ||
        name.substr(name.size() - tail.size()) != tail)
        return false;
    const std::string_view middle = name.substr(1, name.size() - 1 - tail.size());
    for (std::size_t at = 0; at + csv.size() <= middle.size(); ++at)
    {
        if (middle.substr(at, csv.size()) != csv)
            continue;
        const std::string_view numbers = middle.substr(at + csv.size());
        const std::size_t dot = numbers.find('.');
        return PlainNumber(middle.substr(0, at)) && dot != std::string_view::npos &&
               PlainNumber(numbers.substr(0, dot)) && PlainNumber(numbers.substr(dot + 1));
    }
    return false;
}

bool PlainDataFile(std::string_view name)
{
    const std::string_view head = "Hourly/";
    const std::string_view tail = ".CSV";
    return name.size() >= head.size() + tail.size() && name.substr(0, head.size()) == head &&
           name.substr(name.size() - tail.size()) == tail &&
           PlainNumber(name.substr(head.size(), name.size() - head.size() - tail.size()));
}

void CheckNames(std::string_view name)
{
    RUNTIME_ASSERT(IsHourlyTemporary(name) == PlainTemporary(name));
    RUNTIME_ASSERT(IsDataFile(name) == PlainDataFile(name));
    bool appended = name == HourlyIndexName;
    for (const char* file : MonthlyFileNames)
        appended = appended || name == file;
    RUNTIME_ASSERT(IsAppendedFile(name) == appended);
}

bool IsTemporaryPath(const std::string& name)
{
    return name.starts_with("Hourly/") && PlainTemporary(std::string_view(name).substr(7));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const unsigned odd = data[0];
    const std::string_view journal(reinterpret_cast<const char*>(data) + 1, size - 1);

    // Every line, every field and every name the input holds through the
    // checks of names: exactly the bytes of each, so that a read past shows.
    for (std::size_t start = 0; start <= journal.size();)
    {
        std::size_t end = journal.find_first_of("\n ", start);
        if (end == std::string_view::npos)
            end = journal.size();
        const std::string field(journal.substr(start, end - start));
        CheckNames(field);
        if (field.starts_with("Hourly/"))
            CheckNames(std::string_view(field).substr(7));
        start = end + 1;
    }

    // The reading alone, and back: a journal that reads writes itself out as
    // a journal that reads the same.
    TDatabase closed;
    TJournal read(closed);
    const bool whole = read.Parse(journal);
    if (whole)
    {
        const std::string text = read.Text();
        TJournal again(closed);
        RUNTIME_ASSERT(again.Parse(text));
        RUNTIME_ASSERT(again.Text() == text);
    }

    const fs::path meteo = Root() / "Meteo";
    MakeMeteo(meteo, odd, journal);
    const TTree outside = Snapshot(Root() / "outside");
    const TTree before = Snapshot(meteo);
    const bool regular = (odd & (16 | 32 | 64)) == 0;
    bool opened = false;
    {
        TDatabase database;
        opened = database.Open(meteo.string() + "/");
    }
    const TTree after = Snapshot(meteo);
    RUNTIME_ASSERT(Snapshot(Root() / "outside") == outside);
    if (!regular)
    {
        // Never read through a link, nor as a FIFO or folder.
        RUNTIME_ASSERT(!opened);
        RUNTIME_ASSERT(after == before);
        return 0;
    }
    if (opened)
        RUNTIME_ASSERT(!after.contains(JournalName));
    for (const auto& [name, bytes] : after)
    {
        RUNTIME_ASSERT(before.contains(name));
        const std::string& was = before.at(name);
        if (name == JournalName || bytes == was)
            continue;
        // Cut back from its end, and never by a journal that did not read.
        RUNTIME_ASSERT(whole && IsAppendedFile(name));
        RUNTIME_ASSERT(was.starts_with(bytes));
    }
    for (const auto& [name, bytes] : before)
    {
        if (after.contains(name) || name == JournalName)
            continue;
        // The sweep takes temporary files of our forms whatever the journal;
        // a journal that reads takes the files that its save made, and the
        // Hourly folder that it made once empty.
        if (IsTemporaryPath(name))
            continue;
        RUNTIME_ASSERT(whole);
        RUNTIME_ASSERT(name == HourlyFolderName ||
                       ((IsAppendedFile(name) || IsDataFile(name)) && !bytes.starts_with("<")));
    }
    return 0;
}
