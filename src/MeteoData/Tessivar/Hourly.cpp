#include "MeteoData/Tessivar/Hourly.h"

#include "MeteoData/Tessivar/DelimitedText.h"
#include "platform/FileIo.h"
#include "platform/FolderLock.h"
#include "platform/Paths.h"

#include <cerrno>
#include <charconv>
#include <optional>
#include <string>
#include <unistd.h>

namespace Meteo::Tessivar
{

namespace
{

// An index of this size would describe millions of sites.
constexpr std::size_t IndexLimit = MaxFileRead;

// Whether some line of the index begins with the number n.
bool IndexNames(std::string_view index, int n) noexcept
{
    while (!index.empty())
    {
        const std::size_t end = index.find('\n');
        std::string_view line = index.substr(0, end);
        index = end == std::string_view::npos ? std::string_view() : index.substr(end + 1);
        line = line.substr(0, line.find(','));
        // The class library's trim: every byte of value 32 or less.
        while (!line.empty() && static_cast<unsigned char>(line.front()) <= 32)
            line.remove_prefix(1);
        while (!line.empty() && static_cast<unsigned char>(line.back()) <= 32)
            line.remove_suffix(1);
        int value = 0;
        const auto result = std::from_chars(line.data(), line.data() + line.size(), value);
        if (result.ec == std::errc() && result.ptr == line.data() + line.size() && value == n)
            return true;
    }
    return false;
}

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
    int lines = 0;
    for (const char c : text)
        lines += c == '\n';
    if (!text.empty() && text.back() != '\n')
        ++lines;
    return lines;
}

int CountLines(const AnsiString& path)
{
    const std::optional<FsPath> fsPath = NativePath(path);
    if (!fsPath)
        return 0;
    TFileHandle file;
    std::string text;
    if (file.Open(*fsPath, TOpenMode::Read) != 0 || file.ReadAll(text, IndexLimit) != 0)
        return 0;
    return CountLinesIn(text);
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
    for (const THourlyValue& value : Records)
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
    data.reserve(Records.size() * 48);
    for (const THourlyValue& value : Records)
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
    // would number this site 1 and overwrite the data of a listed site.
    std::string index;
    {
        TFileHandle file;
        const int rc = file.Open(*indexPath, TOpenMode::Read);
        TFileStat name;
        // A dangling link is a moved database, not an empty one.
        if (rc == -ENOENT && io.StatName(*indexPath, name) != -ENOENT)
            return false;
        if (rc != 0 && rc != -ENOENT)
            return false;
        if (rc == 0 && file.ReadAll(index, MaxFile) != 0)
            return false;
    }
    const int n = CountLinesIn(index) + 1;

    const bool breakFirst = !index.empty() && index.back() != '\n';
    AnsiString line = breakFirst ? AnsiString("\r\n") : AnsiString();
    const AnsiString indexLine = IndexLine(n);
    line += indexLine;
    line += "\r\n";
    // Within the bounds that every later save reads the index with.
    if (indexLine.size() > MaxLine || line.size() > MaxFile - index.size())
        return false;

    const std::optional<FsPath> dataPath =
        NativePath(dataFolder + "\\" + std::to_string(n) + ".CSV");
    if (!dataPath)
        return false;
    TFileStat dataStat;
    const int statRc = io.StatPath(*dataPath, dataStat);
    const bool dataExisted = statRc != -ENOENT && statRc != -ENOTDIR;
    // An index that lost lines: that file belongs to a listed site.
    if (dataExisted && IndexNames(index, n))
        return false;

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
        former == index.size() && file.WriteAll(line) == 0 && file.Sync() == 0 && file.Close() == 0;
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
