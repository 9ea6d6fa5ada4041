#include "MeteoData/Tessivar/Hourly.h"

#include "MeteoData/Tessivar/DelimitedText.h"
#include "platform/FileIo.h"
#include "platform/FolderLock.h"
#include "platform/Paths.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <unistd.h>

namespace Meteo::Tessivar
{

namespace
{

// The line count of text fed in pieces: every line feed, and a last line
// without one.
class TLineCount
{
public:
    void Add(std::string_view piece) noexcept
    {
        if (piece.empty())
            return;
        // memchr finds a line feed several times faster than a byte loop.
        const char* const end = piece.data() + piece.size();
        for (const char* p = piece.data();
             (p = static_cast<const char*>(std::memchr(p, '\n', end - p))) != nullptr; ++p)
            ++breaks_;
        size_ += piece.size();
        last_ = piece.back();
    }
    // Whether a line appended now needs a line break in front of it.
    bool LastLineOpen() const noexcept { return size_ > 0 && last_ != '\n'; }
    int Lines() const noexcept { return breaks_ + (LastLineOpen() ? 1 : 0); }
    std::uint64_t Size() const noexcept { return size_; }

private:
    int breaks_ = 0;
    std::uint64_t size_ = 0;
    char last_ = '\n';
};

// Whether some line of text fed in pieces begins with the number n (at least
// 1): its first field, trimmed of every byte of value 32 or less as the class
// library trims, is n in decimal digits, leading zeros allowed. A byte at a
// time, so that a line of any length needs no memory.
class TListedNumber
{
public:
    explicit TListedNumber(int n) noexcept : n_(n) {}

    void Add(std::string_view piece) noexcept
    {
        for (const char ch : piece)
            Take(static_cast<unsigned char>(ch));
    }
    // Once the last piece was added.
    bool Found() noexcept
    {
        EndField();
        return found_;
    }

private:
    enum class TState
    {
        Blanks,   // before the field's first byte above 32
        Digits,   // in its number
        Trailing, // in the blanks after its number
        Skip,     // the field does not name n; the rest of the line
    };

    void Take(unsigned char c) noexcept
    {
        if (c == '\n')
        {
            EndField();
            state_ = TState::Blanks;
            return;
        }
        if (state_ == TState::Skip)
            return;
        if (c == ',')
        {
            EndField();
            return;
        }
        const bool digit = c >= '0' && c <= '9';
        if (c <= 32)
        {
            if (state_ == TState::Digits)
                state_ = TState::Trailing;
        }
        else if (!digit || state_ == TState::Trailing)
        {
            // A sign, too: the number it gives is never n.
            state_ = TState::Skip;
        }
        else
        {
            value_ = (state_ == TState::Digits ? value_ * 10 : 0) + (c - '0');
            state_ = value_ > n_ ? TState::Skip : TState::Digits;
        }
    }

    void EndField() noexcept
    {
        if ((state_ == TState::Digits || state_ == TState::Trailing) && value_ == n_)
            found_ = true;
        state_ = TState::Skip;
    }

    int n_;
    long long value_ = 0;
    TState state_ = TState::Blanks;
    bool found_ = false;
};

// A fresh file in the data folder; never one that exists already.
bool CreateTemporary(const AnsiString& dataFolder, int n, TFileHandle& file, FsPath& path)
{
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const AnsiString name = dataFolder + "\\." + std::to_string(n) + ".CSV." +
                                std::to_string(::getpid()) + "." + std::to_string(++counter) +
                                ".tmp";
        const std::optional<FsPath> candidate = NativePath(name);
        if (!candidate)
            return false;
        const int rc = file.Open(*candidate, TOpenMode::CreateExclusive);
        if (rc == 0)
        {
            path = *candidate;
            return true;
        }
        if (rc != -EEXIST)
            return false;
    }
    return false;
}

int SyncFolder(IFileIo& io, const FsPath& path)
{
    const int fd = io.OpenFolder(path);
    if (fd < 0)
        return fd;
    const int rc = io.Sync(fd);
    io.Close(fd);
    return rc;
}

// Puts the index back as it was: cut to its former size, or gone when this
// save created it.
void RestoreIndex(TFileHandle& index, const FsPath& path, bool created, std::uint64_t former)
{
    if (created)
    {
        index.Close();
        FileIo().Remove(path);
        return;
    }
    if (!index.IsOpen() && index.Open(path, TOpenMode::Append) != 0)
        return;
    index.Truncate(former);
    index.Close();
}

} // namespace

int CountLinesIn(std::string_view text) noexcept
{
    TLineCount count;
    count.Add(text);
    return count.Lines();
}

int CountLines(const AnsiString& path)
{
    const std::optional<FsPath> fsPath = NativePath(path);
    if (!fsPath)
        return 0;
    TFileHandle file;
    TLineCount count;
    if (file.Open(*fsPath, TOpenMode::Read) != 0 ||
        file.ReadChunks(MaxFileRead, [&count](std::string_view chunk) { count.Add(chunk); }) != 0)
        return 0;
    return count.Lines();
}

AnsiString ReplaceAll(const AnsiString& text, const AnsiString& search,
                      const AnsiString& replacement)
{
    AnsiString result = text;
    if (search.empty())
        return result;
    std::size_t position = 0;
    while ((position = result.find(search, position)) != AnsiString::npos)
    {
        result.replace(position, search.size(), replacement);
        position += replacement.size();
    }
    return result;
}

AnsiString EscapeQuotes(const AnsiString& text)
{
    return ReplaceAll(text, "\"", "\"\"");
}

AnsiString Enclose(const AnsiString& text)
{
    return "\"" + text + "\"";
}

AnsiString CsvQuote(const AnsiString& text)
{
    if (text.find_first_of(",\"") == AnsiString::npos)
        return text;
    return Enclose(EscapeQuotes(text));
}

AnsiString THourly::IndexLine(int n) const
{
    Utils::TDelimitedText line(',');
    line.Add(n);
    line.Add(Region);
    line.Add(CsvQuote(Country));
    line.Add(CsvQuote(Site));
    line.Add(Coordinate.Latitude);
    line.Add(Coordinate.Longitude);
    line.Add(Coordinate.Altitude);
    return line.Str();
}

bool THourly::Save(const AnsiString& folder)
{
    if (!NamesFitOneLine() || !CoordinateFinite())
        return false;
    for (const THourlyValue& value : GetRecords())
    {
        if (!value.Finite())
            return false;
    }

    const AnsiString indexName = folder + "\\Vodiv_USER_Hourly.CSV";
    const AnsiString dataFolder = folder + "\\Hourly";
    const std::optional<FsPath> indexPath = NativePath(indexName);
    const std::optional<FsPath> dataFolderPath = NativePath(dataFolder);
    const std::optional<FsPath> meteoPath = FolderOfFile(indexName);
    if (!indexPath || !dataFolderPath || !meteoPath)
        return false;
    IFileIo& io = FileIo();

    AnsiString data;
    data.reserve(GetRecords().size() * 48);
    for (const THourlyValue& value : GetRecords())
    {
        data += value.ToString();
        data += "\r\n";
    }
    if (data.size() > MaxFile)
        return false;

    // Counting the index, writing N.CSV and appending line N are one step for
    // every other save of this database.
    TFolderLock lock;
    if (lock.Acquire(*meteoPath) != 0)
        return false;

    // The index is a readable regular file or absent: one that cannot be read
    // would number this site 1 and overwrite the data of a listed site. Read
    // in chunks, as it grows with every site.
    TLineCount index;
    bool indexExists = false;
    {
        TFileHandle file;
        const int rc = file.Open(*indexPath, TOpenMode::Read);
        indexExists = rc == 0;
        TFileStat name;
        // A dangling link is a moved database, not an empty one.
        if (rc == -ENOENT && io.StatName(*indexPath, name) != -ENOENT)
            return false;
        if (rc != 0 && rc != -ENOENT)
            return false;
        if (rc == 0 &&
            file.ReadChunks(MaxFile, [&index](std::string_view chunk) { index.Add(chunk); }) != 0)
            return false;
    }
    const int n = index.Lines() + 1;

    AnsiString line = index.LastLineOpen() ? AnsiString("\r\n") : AnsiString();
    const AnsiString indexLine = IndexLine(n);
    line += indexLine;
    line += "\r\n";
    // Within the bounds that every later save reads the index with.
    if (indexLine.size() > MaxLine || line.size() > MaxFile - index.Size())
        return false;

    const std::optional<FsPath> dataPath =
        NativePath(dataFolder + "\\" + std::to_string(n) + ".CSV");
    if (!dataPath)
        return false;
    TFileStat dataStat;
    const int statRc = io.StatPath(*dataPath, dataStat);
    const bool dataExisted = statRc != -ENOENT && statRc != -ENOTDIR;
    // An index that lost lines: that file belongs to a listed site. Read
    // again only then; under the lock the index is the one counted above.
    if (dataExisted && indexExists)
    {
        TListedNumber listed(n);
        TFileHandle file;
        if (file.Open(*indexPath, TOpenMode::Read) != 0 ||
            file.ReadChunks(MaxFile, [&listed](std::string_view chunk) { listed.Add(chunk); }) !=
                0 ||
            listed.Found())
            return false;
    }

    // Fails harmlessly when the folder exists; a real failure shows below.
    const bool madeFolder = io.MakeDirectory(*dataFolderPath) == 0;
    const auto undoFolder = [&]
    {
        if (madeFolder)
            io.RemoveDirectory(*dataFolderPath);
    };

    {
        TFileHandle file;
        FsPath temporary;
        if (!CreateTemporary(dataFolder, n, file, temporary))
        {
            undoFolder();
            return false;
        }
        if (file.WriteAll(data) != 0 || file.Sync() != 0 || file.Close() != 0 ||
            io.Rename(temporary, *dataPath) != 0)
        {
            file.Close();
            io.Remove(temporary);
            undoFolder();
            return false;
        }
    }
    const auto undoData = [&]
    {
        if (!dataExisted)
            io.Remove(*dataPath);
        undoFolder();
    };
    if (SyncFolder(io, *dataFolderPath) != 0)
    {
        undoData();
        return false;
    }

    // The index line comes last, so the index never names an incomplete file.
    // A data file left without its line is replaced by the next save of n.
    TFileHandle file;
    TFileStat stat;
    bool created = false;
    int rc = file.Open(*indexPath, TOpenMode::Append, &stat);
    if (rc == -ENOENT)
    {
        rc = file.Open(*indexPath, TOpenMode::CreateExclusive, &stat);
        created = true;
    }
    if (rc != 0)
        return false;
    // Under the lock the index is the one read above; anything else is
    // another program's doing.
    const std::uint64_t former = stat.Size;
    bool appended =
        former == index.Size() && file.WriteAll(line) == 0 && file.Sync() == 0 && file.Close() == 0;
    if (appended && (created || madeFolder))
        appended = lock.Sync() == 0;
    if (!appended)
    {
        RestoreIndex(file, *indexPath, created, former);
        undoData();
    }
    return appended;
}

} // namespace Meteo::Tessivar
