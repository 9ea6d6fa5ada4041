#include "MeteoData/Tessivar/Database.h"

#include "platform/FileIo.h"
#include "platform/Files.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <optional>
#include <set>
#include <unistd.h>

namespace Meteo::Tessivar
{

namespace
{

constexpr std::string_view JournalHeader = "Tessivar journal 1";
constexpr std::string_view JournalEnd = "end";
constexpr std::string_view HourlyFolder = "Hourly";
// Far beyond any journal a save writes.
constexpr std::size_t MaxJournal = std::size_t{64} << 10;

// Decimal digits only, and a value that fits.
bool IsNumber(std::string_view text) noexcept
{
    std::uint64_t value = 0;
    const char* const end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && last == end;
}

std::uint64_t NumberOf(std::string_view text) noexcept
{
    std::uint64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// A data file of the hourly part: "Hourly/" n ".CSV".
bool IsDataFile(std::string_view name) noexcept
{
    if (!name.starts_with("Hourly/") || !name.ends_with(".CSV"))
        return false;
    name.remove_prefix(7);
    name.remove_suffix(4);
    return IsNumber(name);
}

// What a journal may name: only files and the folder of the database, so
// that no journal, whoever wrote it, makes a save touch anything else.
bool IsDatabaseFile(std::string_view name) noexcept
{
    static constexpr std::array<std::string_view, 9> files = {
        "Temperature_USER.CSV", "Ltemp_USER.CSV",     "Htemp_USER.CSV",
        "Nissha_USER.CSV",      "Tempkaiki_USER.CSV", "Snow_USER.CSV",
        "Aneal_USER.CSV",       "Vodiv_USER.CSV",     "Vodiv_USER_Hourly.CSV",
    };
    for (const std::string_view file : files)
    {
        if (name == file)
            return true;
    }
    return IsDataFile(name);
}

// The fields of one line, split at blanks.
std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    while (!line.empty())
    {
        const std::size_t blank = line.find(' ');
        fields.push_back(line.substr(0, blank));
        if (blank == std::string_view::npos)
            break;
        line.remove_prefix(blank + 1);
    }
    return fields;
}

// The Meteo folders of this run whose Hourly folder was looked through.
std::set<std::string>& SweptHourlyFolders()
{
    static std::set<std::string> swept;
    return swept;
}

} // namespace

std::string HourlyTemporaryName(int n)
{
    static unsigned counter = 0;
    return "." + std::to_string(n) + ".CSV." + std::to_string(::getpid()) + "." +
           std::to_string(++counter) + ".tmp";
}

bool IsHourlyTemporary(std::string_view name) noexcept
{
    // "." n ".CSV." pid "." counter ".tmp"
    if (!name.starts_with(".") || !name.ends_with(".tmp"))
        return false;
    name.remove_prefix(1);
    name.remove_suffix(4);
    const std::size_t csv = name.find(".CSV.");
    if (csv == std::string_view::npos || !IsNumber(name.substr(0, csv)))
        return false;
    name.remove_prefix(csv + 5);
    const std::size_t dot = name.find('.');
    return dot != std::string_view::npos && IsNumber(name.substr(0, dot)) &&
           IsNumber(name.substr(dot + 1));
}

bool TDatabase::Open(const AnsiString& folder)
{
    std::optional<FsPath> path = NativePath(folder);
    if (!path || path->Empty())
        return false;
    std::string bytes = path->Bytes();
    while (bytes.size() > 1 && bytes.back() == '/')
        bytes.pop_back();
    if (lock_.Acquire(FsPath(bytes)) != 0)
        return false;
    folder_ = folder;
    if (!UndoLeftJournal())
    {
        lock_.Release();
        return false;
    }
    RemoveLeftovers();
    return true;
}

bool TDatabase::UndoLeftJournal()
{
    TFileHandle file;
    const int rc = file.Open(Fd(), FsPath(JournalName), TOpenMode::Read);
    if (rc == -ENOENT)
        return true;
    std::string text;
    // One that cannot be read is never guessed at.
    if (rc != 0 || file.ReadAll(text, MaxJournal) != 0)
        return false;
    file.Close();
    TJournal journal(*this);
    if (journal.Parse(text))
        return journal.Undo();
    // Not a whole journal: its save was killed while writing it, before it
    // changed anything.
    IFileIo& io = FileIo();
    const int removed = io.Remove(Fd(), FsPath(JournalName));
    return (removed == 0 || removed == -ENOENT) && SyncFolder() == 0;
}

void TDatabase::RemoveLeftovers()
{
    // Best effort: a leftover that stays does the database no harm.
    IFileIo& io = FileIo();
    const auto removeFrom = [&io](int folder, bool (*leftover)(std::string_view) noexcept)
    {
        std::vector<std::string> names;
        io.ListFolder(folder,
                      [&](std::string_view name)
                      {
                          if (leftover(name))
                              names.emplace_back(name);
                      });
        for (const std::string& name : names)
            io.Remove(folder, FsPath(name));
    };
    removeFrom(Fd(), IsReplaceFileTemporary);
    // Every temporary data file of a save is named in its journal; only
    // saves from before there was a journal left them unnamed. Looking
    // through a folder of 10,000 sites costs a quarter of an import, so that
    // is done once a run.
    const std::optional<FsPath> path = NativePath(folder_);
    if (path && SweptHourlyFolders().insert(path->Bytes()).second)
    {
        TFolderHandle hourly;
        if (hourly.Open(Fd(), FsPath(std::string(HourlyFolder))) == 0)
            removeFrom(hourly.Fd(), IsHourlyTemporary);
    }
}

TJournal::~TJournal()
{
    if (!committed_ && !undone_)
        Undo();
}

void TJournal::Append(std::string name, std::uint64_t before, std::uint64_t after)
{
    entries_.push_back({TKind::Append, std::move(name), before, after});
}

void TJournal::Create(std::string name, std::uint64_t size)
{
    entries_.push_back({TKind::Create, std::move(name), 0, size});
}

void TJournal::MakeFolder(std::string name)
{
    entries_.push_back({TKind::Folder, std::move(name), 0, 0});
}

void TJournal::Temporary(std::string name)
{
    entries_.push_back({TKind::Temporary, std::move(name), 0, 0});
}

std::string TJournal::Text() const
{
    std::string text(JournalHeader);
    text += '\n';
    for (const TEntry& entry : entries_)
    {
        switch (entry.Kind)
        {
        case TKind::Append:
            text += "append " + std::to_string(entry.Before) + " " + std::to_string(entry.After);
            break;
        case TKind::Create:
            text += "create " + std::to_string(entry.After);
            break;
        case TKind::Folder:
            text += "folder";
            break;
        case TKind::Temporary:
            text += "temporary";
            break;
        }
        text += " " + entry.Name + "\n";
    }
    text += JournalEnd;
    text += '\n';
    return text;
}

bool TJournal::Parse(std::string_view text)
{
    std::vector<TEntry> entries;
    bool header = false;
    while (!text.empty())
    {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos)
            return false; // cut short
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (!header)
        {
            if (line != JournalHeader)
                return false;
            header = true;
            continue;
        }
        if (line == JournalEnd)
        {
            if (!text.empty())
                return false;
            entries_ = std::move(entries);
            ownsFile_ = true;
            return true;
        }
        const std::vector<std::string_view> fields = Fields(line);
        if (fields.size() < 2)
            return false;
        TEntry entry{TKind::Append, std::string(fields.back()), 0, 0};
        if (fields[0] == "append" && fields.size() == 4 && IsNumber(fields[1]) &&
            IsNumber(fields[2]) && IsDatabaseFile(entry.Name))
        {
            entry.Before = NumberOf(fields[1]);
            entry.After = NumberOf(fields[2]);
        }
        else if (fields[0] == "create" && fields.size() == 3 && IsNumber(fields[1]) &&
                 IsDatabaseFile(entry.Name))
        {
            entry.Kind = TKind::Create;
            entry.After = NumberOf(fields[1]);
        }
        else if (fields[0] == "folder" && fields.size() == 2 && entry.Name == HourlyFolder)
            entry.Kind = TKind::Folder;
        else if (fields[0] == "temporary" && fields.size() == 2 &&
                 entry.Name.starts_with("Hourly/") && IsHourlyTemporary(entry.Name.substr(7)))
            entry.Kind = TKind::Temporary;
        else
            return false;
        entries.push_back(std::move(entry));
    }
    return false;
}

bool TJournal::WriteFile()
{
    TFileHandle file;
    if (file.Open(database_.Fd(), FsPath(JournalName), TOpenMode::CreateExclusive) != 0)
        return false;
    ownsFile_ = true;
    return file.WriteAll(Text()) == 0 && file.Sync() == 0 && file.Close() == 0;
}

bool TJournal::Begin()
{
    return WriteFile() && database_.SyncFolder() == 0;
}

bool TJournal::Commit()
{
    // Once the journal's going is on the disk, the save stays after any crash.
    if (FileIo().Remove(database_.Fd(), FsPath(JournalName)) != 0)
        return false;
    ownsFile_ = false;
    if (database_.SyncFolder() == 0)
    {
        committed_ = true;
        return true;
    }
    // The save is undone, but a roll-back that stopped halfway without its
    // journal would leave the files torn with nothing to finish it: the
    // journal comes back first, and where it cannot, the save stays whole.
    if (!WriteFile())
        committed_ = true;
    return false;
}

TJournal::TUndone TJournal::UndoEntry(const TEntry& entry, TRemoved& removed)
{
    IFileIo& io = FileIo();
    const int folder = database_.Fd();
    const FsPath name(entry.Name);
    switch (entry.Kind)
    {
    case TKind::Append:
    {
        TFileHandle file;
        TFileStat stat;
        const int rc = file.Open(folder, name, TOpenMode::Append, &stat);
        if (rc == -ENOENT)
            return TUndone::Done;
        if (rc != 0)
            return TUndone::Failed;
        // Only this save's bytes go: a file that is not longer than before
        // holds none of them, and one longer than the save made it holds
        // lines of another.
        if (stat.Size <= entry.Before || stat.Size > entry.After)
            return TUndone::Done;
        if (file.Truncate(entry.Before) != 0)
            return TUndone::Failed;
        return file.Sync() == 0 ? TUndone::Done : TUndone::KeepJournal;
    }
    case TKind::Create:
    {
        TFileStat stat;
        const int rc = io.StatAt(folder, name, stat, false);
        if (rc == -ENOENT || rc == -ENOTDIR)
            return TUndone::Done;
        if (rc != 0)
            return TUndone::Failed;
        if (!stat.Regular || stat.Size > entry.After)
            return TUndone::Done;
        const int gone = io.Remove(folder, name);
        if (gone != 0 && gone != -ENOENT)
            return TUndone::Failed;
        (entry.Name.starts_with("Hourly/") ? removed.InHourly : removed.InMeteo) = true;
        return TUndone::Done;
    }
    case TKind::Folder:
        // Left when it holds anything.
        if (io.RemoveDirectory(folder, name) == 0)
            removed.InMeteo = true;
        return TUndone::Done;
    case TKind::Temporary:
    {
        // One that stays keeps the journal, so that the next save removes it.
        const int gone = io.Remove(folder, name);
        return gone == 0 || gone == -ENOENT ? TUndone::Done : TUndone::KeepJournal;
    }
    }
    return TUndone::Failed;
}

bool TJournal::Undo()
{
    undone_ = true;
    // Without a journal of its own on the disk the save changed nothing.
    if (!ownsFile_)
        return true;
    // The journal goes only once everything it undid is on the disk (until
    // then a crash could bring back what was undone) and no temporary file
    // it names stays.
    bool finished = true;
    TRemoved removed;
    for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry)
    {
        // In the reverse order, and no further once a step fails: the index is
        // back as it was before the data file it names goes.
        const TUndone undone = UndoEntry(*entry, removed);
        if (undone == TUndone::Failed)
            return false;
        finished = finished && undone == TUndone::Done;
    }
    if (removed.InHourly)
    {
        // A data file that comes back is one that no site names: harmless.
        TFolderHandle hourly;
        if (hourly.Open(database_.Fd(), FsPath(std::string(HourlyFolder))) == 0)
            hourly.Sync();
    }
    if (removed.InMeteo && database_.SyncFolder() != 0)
        finished = false;
    if (!finished)
        return false;
    const int gone = FileIo().Remove(database_.Fd(), FsPath(JournalName));
    if (gone != 0 && gone != -ENOENT)
        return false;
    ownsFile_ = false;
    return database_.SyncFolder() == 0;
}

} // namespace Meteo::Tessivar
