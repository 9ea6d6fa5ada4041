#include "MeteoData/Tessivar/Database.h"

#include "MeteoData/Tessivar/TessiFormat.h"
#include "platform/Files.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <limits>
#include <optional>
#include <set>
#include <unistd.h>

namespace Meteo::Tessivar
{

namespace
{

constexpr std::string_view JournalHeader = "Tessivar journal 2";
constexpr std::string_view JournalEnd = "end";

// The nine files that saves append to.
constexpr std::array<const char*, 9> AppendedFiles = []
{
    std::array<const char*, 9> names{};
    for (std::size_t i = 0; i < MonthlyFileNames.size(); ++i)
        names[i] = MonthlyFileNames[i];
    names.back() = HourlyIndexName;
    return names;
}();

// The longest line of a journal: the bytes of an append in hexadecimal (a
// line, its break and a break before it), a size, a keyword and a name.
constexpr std::size_t MaxJournalLine = 2 * (TTessiFormat::MaxLine + 4) + 256;
// A journal holds a line for each of the nine files, the data file, its
// temporary file and the folder, and its header and end.
constexpr std::size_t MaxJournal = std::size_t{2} << 20;
static_assert(MaxJournal >= 14 * MaxJournalLine);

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

// Takes prefix and suffix off name where it has both, side by side at the
// least; false, with name as it was, otherwise.
bool StripAround(std::string_view& name, std::string_view prefix, std::string_view suffix) noexcept
{
    if (name.size() < prefix.size() + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix))
        return false;
    name = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    return true;
}

// Takes "Hourly/" off name where it starts with it.
bool StripHourlyFolder(std::string_view& name) noexcept
{
    const std::string_view folder = HourlyFolderName;
    if (name.size() <= folder.size() || !name.starts_with(folder) || name[folder.size()] != '/')
        return false;
    name.remove_prefix(folder.size() + 1);
    return true;
}

bool IsHourlyTemporaryPath(std::string_view name) noexcept
{
    return StripHourlyFolder(name) && IsHourlyTemporary(name);
}

constexpr char HexDigits[] = "0123456789abcdef";

std::string Hex(std::string_view bytes)
{
    std::string text;
    text.reserve(2 * bytes.size());
    for (const char c : bytes)
    {
        const auto byte = static_cast<unsigned char>(c);
        text += HexDigits[byte >> 4];
        text += HexDigits[byte & 15];
    }
    return text;
}

int HexValue(char c) noexcept
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The bytes of lower-case hexadecimal text, at least one; false for any other
// text.
bool FromHex(std::string_view text, std::string& bytes)
{
    if (text.empty() || text.size() % 2 != 0)
        return false;
    bytes.resize(text.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        const int high = HexValue(text[2 * i]);
        const int low = HexValue(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes[i] = static_cast<char>(high << 4 | low);
    }
    return true;
}

// The fields of one line, split at every blank.
std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (;;)
    {
        const std::size_t blank = line.find(' ');
        fields.push_back(line.substr(0, blank));
        if (blank == std::string_view::npos)
            return fields;
        line.remove_prefix(blank + 1);
    }
}

// The size of a regular file, its links followed as a save follows them.
std::optional<std::uint64_t> RegularSize(int folder, const char* name)
{
    TFileStat stat;
    if (FileIo().StatAt(folder, FsPath(name), stat, true) != 0 || !stat.Regular)
        return std::nullopt;
    return stat.Size;
}

// out.size() bytes of the file from offset on.
int ReadRange(const TFileHandle& file, std::uint64_t offset, std::string& out)
{
    IFileIo& io = FileIo();
    std::size_t filled = 0;
    while (filled < out.size())
    {
        const long long n =
            io.ReadAt(file.Fd(), out.data() + filled, out.size() - filled, offset + filled);
        if (n < 0)
            return static_cast<int>(n);
        if (n == 0)
            return -EIO; // shorter than it was a moment ago
        filled += static_cast<std::size_t>(n);
    }
    return 0;
}

// The Meteo folders of this run whose Hourly folder was looked through.
std::set<std::string>& SweptHourlyFolders()
{
    static std::set<std::string> swept;
    return swept;
}

} // namespace

std::string HourlyDataName(int n)
{
    return std::to_string(n) + ".CSV";
}

std::string HourlyDataPath(int n)
{
    return std::string(HourlyFolderName) + "/" + HourlyDataName(n);
}

std::string HourlyTemporaryName(int n)
{
    static unsigned counter = 0;
    return "." + HourlyDataName(n) + "." + std::to_string(::getpid()) + "." +
           std::to_string(++counter) + ".tmp";
}

bool IsHourlyTemporary(std::string_view name) noexcept
{
    // "." n ".CSV." pid "." counter ".tmp"
    if (!StripAround(name, ".", ".tmp"))
        return false;
    constexpr std::string_view csv = ".CSV.";
    const std::size_t at = name.find(csv);
    if (at == std::string_view::npos || !IsNumber(name.substr(0, at)))
        return false;
    name.remove_prefix(at + csv.size());
    const std::size_t dot = name.find('.');
    return dot != std::string_view::npos && IsNumber(name.substr(0, dot)) &&
           IsNumber(name.substr(dot + 1));
}

bool IsDataFile(std::string_view name) noexcept
{
    return StripHourlyFolder(name) && StripAround(name, "", ".CSV") && IsNumber(name);
}

bool IsAppendedFile(std::string_view name) noexcept
{
    for (const std::string_view file : AppendedFiles)
    {
        if (name == file)
            return true;
    }
    return false;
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
    // Only a regular file of the Meteo folder itself: never through a link,
    // and a FIFO of that name does not hold the save up.
    TFileHandle file;
    const int rc = file.Open(Fd(), FsPath(JournalName), TOpenMode::ReadNoFollow);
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
    // changed anything. Or one of another version, whose entries cannot tell
    // its save's bytes from another's: cutting by its sizes could take away
    // a later save's lines, so it is stale.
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
        if (hourly.Open(Fd(), FsPath(HourlyFolderName)) == 0)
            removeFrom(hourly.Fd(), IsHourlyTemporary);
    }
}

TJournal::~TJournal()
{
    if (!committed_ && !undone_)
        Undo();
}

TJournal::TEntry& TJournal::Add(TKind kind, std::string name)
{
    TEntry& entry = entries_.emplace_back();
    entry.Kind = kind;
    entry.Name = std::move(name);
    return entry;
}

void TJournal::Append(std::string name, std::uint64_t before, std::string_view bytes)
{
    TEntry& entry = Add(TKind::Append, std::move(name));
    entry.Before = before;
    entry.Bytes = bytes;
}

void TJournal::Create(std::string name, std::string_view bytes)
{
    Add(TKind::Create, std::move(name)).Bytes = bytes;
}

void TJournal::Place(std::string name, std::string_view content)
{
    TEntry& entry = Add(TKind::Place, std::move(name));
    entry.Size = content.size();
    entry.Hash = Sha256(content);
}

void TJournal::MakeFolder(std::string name)
{
    Add(TKind::Folder, std::move(name));
}

void TJournal::Temporary(std::string name)
{
    Add(TKind::Temporary, std::move(name));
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
            text += "append " + std::to_string(entry.Before) + " " + Hex(entry.Bytes);
            break;
        case TKind::Create:
            text += "create " + Hex(entry.Bytes);
            break;
        case TKind::Place:
            text += "place " + std::to_string(entry.Size) + " " +
                    Hex(std::string_view(reinterpret_cast<const char*>(entry.Hash.data()),
                                         entry.Hash.size()));
            break;
        case TKind::Folder:
            text += "folder";
            break;
        case TKind::Temporary:
            text += "temporary";
            break;
        case TKind::Untouched:
            text += "untouched " + std::to_string(entry.Before);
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
    std::set<std::string, std::less<>> names;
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
        const std::string_view kind = fields.front();
        const std::string_view name = fields.back();
        const std::size_t count = fields.size();
        TEntry entry;
        entry.Name = name;
        std::string hash;
        if (kind == "append" && count == 4 && IsNumber(fields[1]) &&
            FromHex(fields[2], entry.Bytes) && IsAppendedFile(name))
        {
            entry.Before = NumberOf(fields[1]);
            if (entry.Before > std::numeric_limits<std::uint64_t>::max() - entry.Bytes.size())
                return false;
        }
        else if (kind == "create" && count == 3 && FromHex(fields[1], entry.Bytes) &&
                 IsAppendedFile(name))
            entry.Kind = TKind::Create;
        else if (kind == "place" && count == 4 && IsNumber(fields[1]) &&
                 fields[2].size() == 2 * entry.Hash.size() && FromHex(fields[2], hash) &&
                 IsDataFile(name))
        {
            entry.Kind = TKind::Place;
            entry.Size = NumberOf(fields[1]);
            std::copy(hash.begin(), hash.end(), entry.Hash.begin());
        }
        else if (kind == "untouched" && count == 3 && IsNumber(fields[1]) && IsAppendedFile(name))
        {
            entry.Kind = TKind::Untouched;
            entry.Before = NumberOf(fields[1]);
        }
        else if (kind == "folder" && count == 2 && name == HourlyFolderName)
            entry.Kind = TKind::Folder;
        else if (kind == "temporary" && count == 2 && IsHourlyTemporaryPath(name))
            entry.Kind = TKind::Temporary;
        else
            return false;
        // A save names each file once.
        if (!names.insert(entry.Name).second)
            return false;
        entries.push_back(std::move(entry));
    }
    return false;
}

bool TJournal::WriteFile()
{
    const std::string text = Text();
    // Never one that the next save could not read back.
    if (text.size() > MaxJournal)
        return false;
    TFileHandle file;
    if (file.Open(database_.Fd(), FsPath(JournalName), TOpenMode::CreateExclusive) != 0)
        return false;
    ownsFile_ = true;
    return file.WriteAll(text) == 0 && file.Sync() == 0 && file.Close() == 0;
}

bool TJournal::Begin()
{
    for (const char* name : AppendedFiles)
    {
        bool named = false;
        for (const TEntry& entry : entries_)
            named = named || entry.Name == name;
        if (named)
            continue;
        if (const std::optional<std::uint64_t> size = RegularSize(database_.Fd(), name))
            Add(TKind::Untouched, name).Before = *size;
    }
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

TJournal::THeld TJournal::Compare(std::string_view found, std::string_view ours) noexcept
{
    if (found.size() > ours.size())
        return THeld::Foreign;
    bool all = found.size() == ours.size();
    for (std::size_t i = 0; i < found.size(); ++i)
    {
        if (found[i] == ours[i])
            continue;
        // A byte that a power cut zeroed before it reached the disk; no
        // database line holds a NUL.
        if (found[i] != '\0')
            return THeld::Foreign;
        all = false;
    }
    return all ? THeld::All : THeld::Part;
}

bool TJournal::Check(const TEntry& entry, TChecked& checked)
{
    IFileIo& io = FileIo();
    const int folder = database_.Fd();
    const FsPath name(entry.Name);
    switch (entry.Kind)
    {
    case TKind::Append:
    {
        // Opened as the save opened it, links followed, for cutting it back.
        TFileStat stat;
        const int rc = checked.File.Open(folder, name, TOpenMode::Append, &stat);
        if (rc == -ENOENT)
            return true;
        if (rc != 0)
            return false;
        // One not longer than before holds none of the save's bytes.
        if (stat.Size <= entry.Before)
            return true;
        if (stat.Size - entry.Before > entry.Bytes.size())
        {
            checked.Held = THeld::Foreign;
            return true;
        }
        std::string found(static_cast<std::size_t>(stat.Size - entry.Before), '\0');
        if (ReadRange(checked.File, entry.Before, found) != 0)
            return false;
        checked.Held = Compare(found, entry.Bytes);
        return true;
    }
    case TKind::Create:
    case TKind::Place:
    {
        // The save makes a regular file of this name, never a link: anything
        // else of the name was there before it, and holds nothing of it.
        TFileStat stat;
        const int rc = io.StatAt(folder, name, stat, false);
        if (rc == -ENOENT || rc == -ENOTDIR || (rc == 0 && !stat.Regular))
            return true;
        if (rc != 0)
            return false;
        const std::uint64_t most = entry.Kind == TKind::Create ? entry.Bytes.size() : entry.Size;
        if (stat.Size > most || stat.Size > MaxFileRead ||
            (entry.Kind == TKind::Place && stat.Size != entry.Size))
        {
            checked.Held = THeld::Foreign;
            return true;
        }
        TFileHandle file;
        const int opened = file.Open(folder, name, TOpenMode::ReadNoFollow, &stat);
        if (opened == -ELOOP || opened == -EISDIR || opened == -EINVAL)
            return true; // no longer the regular file it was a moment ago
        if (opened != 0)
            return false;
        if (entry.Kind == TKind::Create)
        {
            std::string found;
            if (file.ReadAll(found, entry.Bytes.size(), &stat) != 0)
                return false;
            checked.Held = Compare(found, entry.Bytes);
            return true;
        }
        TSha256 hash;
        if (file.ReadChunks(static_cast<std::size_t>(entry.Size),
                            [&hash](std::string_view chunk) { hash.Add(chunk); }) != 0)
            return false;
        checked.Held = hash.Finish() == entry.Hash ? THeld::All : THeld::Foreign;
        return true;
    }
    case TKind::Folder:
    case TKind::Temporary:
    case TKind::Untouched:
        return true;
    }
    return false;
}

bool TJournal::Untouched() const
{
    for (const char* name : AppendedFiles)
    {
        std::optional<std::uint64_t> recorded;
        bool changed = false;
        for (const TEntry& entry : entries_)
        {
            if (entry.Name != name)
                continue;
            if (entry.Kind != TKind::Untouched)
                changed = true;
            else
                recorded = entry.Before;
        }
        if (!changed && RegularSize(database_.Fd(), name) != recorded)
            return false;
    }
    return true;
}

TJournal::TUndone TJournal::UndoEntry(const TEntry& entry, TChecked& checked, TRemoved& removed)
{
    IFileIo& io = FileIo();
    const int folder = database_.Fd();
    const FsPath name(entry.Name);
    const bool ours = checked.Held == THeld::Part || checked.Held == THeld::All;
    switch (entry.Kind)
    {
    case TKind::Append:
        if (!ours)
            return TUndone::Done;
        if (checked.File.Truncate(entry.Before) != 0)
            return TUndone::Failed;
        return checked.File.Sync() == 0 ? TUndone::Done : TUndone::KeepJournal;
    case TKind::Create:
    case TKind::Place:
    {
        if (!ours)
            return TUndone::Done;
        const int gone = io.Remove(folder, name);
        if (gone != 0 && gone != -ENOENT)
            return TUndone::Failed;
        (entry.Kind == TKind::Place ? removed.InHourly : removed.InMeteo) = true;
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
    case TKind::Untouched:
        return TUndone::Done;
    }
    return TUndone::Failed;
}

bool TJournal::Undo()
{
    undone_ = true;
    // Without a journal of its own on the disk the save changed nothing.
    if (!ownsFile_)
        return true;
    // Every entry checked before anything changes: all of the save or none.
    std::vector<TChecked> checked(entries_.size());
    bool foreign = false;
    bool whole = true;
    for (std::size_t i = 0; i < entries_.size(); ++i)
    {
        const TKind kind = entries_[i].Kind;
        if (kind != TKind::Append && kind != TKind::Create && kind != TKind::Place)
            continue;
        if (!Check(entries_[i], checked[i]))
            return false;
        foreign = foreign || checked[i].Held == THeld::Foreign;
        whole = whole && checked[i].Held == THeld::All;
    }
    // A save that got all its bytes to the disk, where the files it left
    // alone have changed since: later saves followed, so it committed and its
    // journal came back.
    if (foreign || (whole && !Untouched()))
        return Drop();
    // The journal goes only once everything it undid is on the disk (until
    // then a crash could bring back what was undone) and no temporary file
    // it names stays.
    bool finished = true;
    TRemoved removed;
    for (std::size_t i = entries_.size(); i-- > 0;)
    {
        // In the reverse order, and no further once a step fails: the index is
        // back as it was before the data file it names goes.
        const TUndone undone = UndoEntry(entries_[i], checked[i], removed);
        if (undone == TUndone::Failed)
            return false;
        finished = finished && undone == TUndone::Done;
    }
    if (removed.InHourly)
    {
        // A data file that comes back is one that no site names: harmless.
        TFolderHandle hourly;
        if (hourly.Open(database_.Fd(), FsPath(HourlyFolderName)) == 0)
            hourly.Sync();
    }
    if (removed.InMeteo && database_.SyncFolder() != 0)
        finished = false;
    return finished && RemoveJournal();
}

bool TJournal::Drop()
{
    bool kept = false;
    for (const TEntry& entry : entries_)
    {
        if (entry.Kind != TKind::Temporary)
            continue;
        const int gone = FileIo().Remove(database_.Fd(), FsPath(entry.Name));
        kept = kept || (gone != 0 && gone != -ENOENT);
    }
    return !kept && RemoveJournal();
}

bool TJournal::RemoveJournal()
{
    const int gone = FileIo().Remove(database_.Fd(), FsPath(JournalName));
    if (gone != 0 && gone != -ENOENT)
        return false;
    ownsFile_ = false;
    return database_.SyncFolder() == 0;
}

} // namespace Meteo::Tessivar
