#include "MeteoData/Tessivar/Hourly.h"

#include "MeteoData/Tessivar/Database.h"
#include "MeteoData/Tessivar/DelimitedText.h"
#include "platform/FileIo.h"
#include "platform/Paths.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace Meteo::Tessivar
{

namespace
{

// The line count of text fed in chunks: every line feed, and a last line
// without one.
class TLineCount
{
public:
    void Add(std::string_view chunk) noexcept
    {
        if (chunk.empty())
            return;
        // memchr finds a line feed several times faster than a byte loop.
        const char* const end = chunk.data() + chunk.size();
        for (const char* p = chunk.data();
             (p = static_cast<const char*>(std::memchr(p, '\n', end - p))) != nullptr; ++p)
            ++breaks_;
        size_ += chunk.size();
        last_ = chunk.back();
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

// Whether some line of text fed in chunks begins with the number n (at least
// 1): its first field, trimmed of every byte of value 32 or less as the class
// library trims, is n in decimal digits, leading zeros allowed. A byte at a
// time, so that a line of any length needs no memory.
class TListedNumber
{
public:
    explicit TListedNumber(int n) noexcept : n_(n) {}

    void Add(std::string_view chunk) noexcept
    {
        for (const char ch : chunk)
            Take(static_cast<unsigned char>(ch));
    }
    // Once the last chunk was added.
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

// The search resumes behind each replacement, so that a replacement that
// holds the search text ends.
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

// Quoted, with inner quotes doubled, only when the text holds a comma or a
// double quote; neither is ever a CP932 trail byte, so bytes can be tested.
AnsiString CsvQuote(const AnsiString& text)
{
    if (text.find_first_of(",\"") == AnsiString::npos)
        return text;
    return Enclose(EscapeQuotes(text));
}

// One save of a record, in the steps below, each answering whether it went
// well. The journal undoes whatever the steps before a failure did, and a
// kill at any point is undone by the next save.
class THourlySave
{
public:
    THourlySave(TDatabase& database, const THourly& record)
        : database_(database), record_(record), journal_(database)
    {
    }

    bool Run()
    {
        return BuildData() && CountIndex() && ChooseNumber() && OpenIndex() && WriteJournal() &&
               MakeDataFolder() && WriteDataFile() && AppendIndexLine() && journal_.Commit();
    }

private:
    // The data lines, within what every later read takes.
    bool BuildData()
    {
        data_.reserve(record_.GetRecords().size() * 48);
        for (const THourlyValue& value : record_.GetRecords())
        {
            data_ += value.ToString();
            data_ += "\r\n";
        }
        return data_.size() <= MaxFileRead;
    }

    // The index is a readable regular file or absent: one that cannot be read
    // would number this site 1 and overwrite the data of a listed site. Read
    // in chunks, as it grows with every site.
    bool CountIndex()
    {
        TFileHandle file;
        const int rc = file.Open(database_.Fd(), FsPath(HourlyIndexName), TOpenMode::Read);
        indexExists_ = rc == 0;
        if (rc == -ENOENT)
        {
            // A dangling link is a moved database, not an empty one.
            TFileStat name;
            return FileIo().StatAt(database_.Fd(), FsPath(HourlyIndexName), name, false) == -ENOENT;
        }
        return rc == 0 && file.ReadChunks(MaxFileRead, [this](std::string_view chunk)
                                          { indexCount_.Add(chunk); }) == 0;
    }

    // Site number n is the index's line count plus one. A data file of that
    // number that the index already names belongs to a listed site: the index
    // lost lines. One that no line names is an orphan of a save that failed.
    bool ChooseNumber()
    {
        n_ = indexCount_.Lines() + 1;
        const AnsiString indexLine = record_.IndexLine(n_);
        line_ = indexCount_.LastLineOpen() ? AnsiString("\r\n") : AnsiString();
        line_ += indexLine;
        line_ += "\r\n";
        // Within the bounds that every later save reads the index with.
        if (indexLine.size() > THourly::MaxLine || line_.size() > MaxFileRead - indexCount_.Size())
            return false;
        dataName_ = HourlyDataPath(n_);
        TFileStat stat;
        const int rc = FileIo().StatAt(database_.Fd(), FsPath(dataName_), stat, true);
        if (rc == -ENOENT || rc == -ENOTDIR || !indexExists_)
            return true;
        // Read again only then; under the lock the index is the one counted.
        TListedNumber listed(n_);
        TFileHandle file;
        return file.Open(database_.Fd(), FsPath(HourlyIndexName), TOpenMode::Read) == 0 &&
               file.ReadChunks(MaxFileRead,
                               [&listed](std::string_view chunk) { listed.Add(chunk); }) == 0 &&
               !listed.Found();
    }

    // Opened before anything is written, so that an index that takes no line
    // refuses the save while nothing has changed. Under the lock it is the
    // one counted; another size is another program's doing.
    bool OpenIndex()
    {
        if (!indexExists_)
            return true;
        TFileStat stat;
        return indexFile_.Open(database_.Fd(), FsPath(HourlyIndexName), TOpenMode::Append, &stat) ==
                   0 &&
               stat.Size == indexCount_.Size();
    }

    bool WriteJournal()
    {
        TFileStat stat;
        makeFolder_ =
            FileIo().StatAt(database_.Fd(), FsPath(HourlyFolderName), stat, false) == -ENOENT;
        temporaryName_ = HourlyTemporaryName(n_);
        if (makeFolder_)
            journal_.MakeFolder(HourlyFolderName);
        journal_.Temporary(std::string(HourlyFolderName) + "/" + temporaryName_);
        journal_.Place(dataName_, data_);
        if (indexExists_)
            journal_.Append(HourlyIndexName, indexCount_.Size(), line_);
        else
            journal_.Create(HourlyIndexName, line_);
        return journal_.Begin();
    }

    // A new folder's name is on the disk before anything in it.
    bool MakeDataFolder()
    {
        if (makeFolder_ && (FileIo().MakeDirectory(database_.Fd(), FsPath(HourlyFolderName)) != 0 ||
                            database_.SyncFolder() != 0))
            return false;
        return dataFolder_.Open(database_.Fd(), FsPath(HourlyFolderName)) == 0;
    }

    // Written and synced whole under a temporary name, then renamed, so that
    // the index never names an incomplete file.
    bool WriteDataFile()
    {
        TFileHandle file;
        const FsPath temporary(temporaryName_);
        int rc = file.Open(dataFolder_.Fd(), temporary, TOpenMode::CreateExclusive);
        if (rc == -EEXIST && FileIo().Remove(dataFolder_.Fd(), temporary) == 0)
            rc = file.Open(dataFolder_.Fd(), temporary, TOpenMode::CreateExclusive); // a leftover
        return rc == 0 && file.WriteAll(data_) == 0 && file.Sync() == 0 && file.Close() == 0 &&
               FileIo().Rename(dataFolder_.Fd(), temporary, dataFolder_.Fd(),
                               FsPath(HourlyDataName(n_))) == 0 &&
               dataFolder_.Sync() == 0;
    }

    // The index line comes last; a new index's name is on the disk before the
    // journal goes.
    bool AppendIndexLine()
    {
        if (!indexExists_ && indexFile_.Open(database_.Fd(), FsPath(HourlyIndexName),
                                             TOpenMode::CreateExclusive) != 0)
            return false;
        return indexFile_.WriteAll(line_) == 0 && indexFile_.Sync() == 0 &&
               indexFile_.Close() == 0 && (indexExists_ || database_.SyncFolder() == 0);
    }

    TDatabase& database_;
    const THourly& record_;
    // Declared before the files, so that they are closed before it undoes.
    TJournal journal_;
    AnsiString data_;
    TLineCount indexCount_;
    bool indexExists_ = false;
    int n_ = 0;
    AnsiString line_;
    std::string dataName_;
    bool makeFolder_ = false;
    std::string temporaryName_;
    TFolderHandle dataFolder_;
    TFileHandle indexFile_;
};

} // namespace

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

bool THourly::Writable() const noexcept
{
    if (!NamesFitOneLine() || !NamesWithinLine() || !CoordinateFinite())
        return false;
    for (const THourlyValue& value : GetRecords())
    {
        if (!value.Finite())
            return false;
    }
    return true;
}

bool THourly::Save(const AnsiString& folder)
{
    return Writable() && OpenAndSave(folder);
}

bool THourly::SaveInto(TDatabase& database)
{
    return Writable() && THourlySave(database, *this).Run();
}

} // namespace Meteo::Tessivar
