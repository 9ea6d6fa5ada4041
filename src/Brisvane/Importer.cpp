#include "Brisvane/Importer.h"

#include "MeteoData/Tessivar/Database.h"
#include "MeteoData/Tessivar/TessiFormat.h"
#include "platform/Classes.h"
#include "platform/FileIo.h"
#include "platform/Files.h"
#include "platform/SysUtils.h"

#include <cerrno>
#include <optional>
#include <string_view>

namespace Meteo::Import
{

namespace
{

const char* const CountryListName = "CountryList.dat";

class TFormatTableReaders : public IReaderFactory
{
public:
    std::unique_ptr<IHeader> CreateHeader(FormatType type) override
    {
        return Meteo::CreateHeader(type);
    }
    std::unique_ptr<IFormat> CreateFormat(FormatType type) override
    {
        return Meteo::CreateFormat(type);
    }
};

// Null for the format table's readers.
constinit IReaderFactory* currentReaders = nullptr;

bool ComposedFileExists(const AnsiString& path)
{
    const std::optional<FsPath> fsPath = NativePath(path);
    return fsPath && FileExists(*fsPath);
}

// A line of the list without its line end. The name is quoted only where
// the strict reading rule would otherwise cut or unquote it, so that every
// other name stays byte for byte as typed.
void AppendCountryLine(AnsiString& text, std::string_view name, int code)
{
    if (name.find(',') != std::string_view::npos || (!name.empty() && name.front() == '"'))
        text += AnsiQuotedStr(AnsiString(name), '"');
    else
        text += name;
    text += ',';
    text += IntToStr(code);
}

// The lines of a list file, fed in chunks as it is read.
class TCountryListReader
{
public:
    void Feed(std::string_view chunk)
    {
        lines_.Feed(chunk, [this](std::string_view line) { AddLine(line); });
    }
    TCountryMap Finish() &&
    {
        lines_.Finish([this](std::string_view line) { AddLine(line); });
        return std::move(countries_).Finish();
    }

private:
    // Lines and fields are views, so that what the read holds is the map: a
    // file of empty lines or of commas costs no string per line or field.
    void AddLine(std::string_view line)
    {
        fields_.Split(line, 2);
        if (fields_.Count() == 0)
            return;
        // The split ends at a NUL, so one that leaves no second field was in
        // the name: that name is skipped, as AddCountry skips it.
        if (fields_.Count() == 1 && line.find('\0') != std::string_view::npos)
            return;
        // The first line that holds a name decides its code, read as the
        // class library reads an integer, blanks around it left out.
        countries_.Add(fields_[0],
                       fields_.Count() > 1 ? StrToIntDef(Trim(AnsiString(fields_[1])), 0) : 0);
    }

    TCountryMap::TBuilder countries_;
    TDelimitedFields fields_{TDelimitedRule{',', '"', true}};
    TChunkLines lines_;
};

} // namespace

IReaderFactory& Readers() noexcept
{
    if (currentReaders != nullptr)
        return *currentReaders;
    static TFormatTableReaders formatTableReaders;
    return formatTableReaders;
}

TReaderFactoryScope::TReaderFactoryScope(IReaderFactory& factory) noexcept
    : previous_(currentReaders)
{
    currentReaders = &factory;
}

TReaderFactoryScope::~TReaderFactoryScope()
{
    currentReaders = previous_;
}

bool TImporter::LoadCountryList()
{
    const AnsiString meteoFolder = GetMeteoFolder();
    if (!meteoFolder.empty() && ComposedFileExists(meteoFolder + CountryListName))
    {
        // No fall-back to the program folder's copy: that would be written
        // over the user's list at the next import.
        const bool read = ReadCountryList(meteoFolder + CountryListName);
        if (!read)
            neverWriteCountryList_ = true;
        return read;
    }
    const AnsiString programFolder = ProgramFolder();
    if (programFolder.empty())
        return false;
    return ReadCountryList(programFolder + CountryListName);
}

bool TImporter::ReadCountryList(const AnsiString& path)
{
    const std::optional<FsPath> fsPath = NativePath(path);
    if (!fsPath)
        return false;
    TCountryListReader reader;
    if (ReadFileInChunks(*fsPath, [&](std::string_view chunk) { reader.Feed(chunk); }) !=
        TReadStatus::Ok)
        return false;
    Countries = std::move(reader).Finish();
    return true;
}

void TImporter::GetCountryNames(TStrings& list) const
{
    TStringList names;
    std::size_t bytes = 0;
    for (const auto& [name, code] : Countries)
        bytes += name.size();
    names.Reserve(Countries.Count(), bytes);
    for (const auto& [name, code] : Countries)
        names.Add(name);
    // Moved, so that a long list is not held twice.
    list = std::move(names);
}

void TImporter::AddCountry(const AnsiString& name)
{
    if (name.find_first_of(AnsiString("\r\n\0", 3)) != AnsiString::npos)
        return;
    // A line longer than any database line is not the name of a country.
    AnsiString line;
    AppendCountryLine(line, name, 0);
    if (line.size() > Tessivar::TTessiFormat::MaxLine)
        return;
    Countries.Add(name, 0);
}

void TImporter::SaveCountryList()
{
    if (neverWriteCountryList_)
        return;
    const AnsiString meteoFolder = GetMeteoFolder();
    Tessivar::TDatabase database;
    if (!meteoFolder.empty() && database.Open(meteoFolder))
        SaveCountryListInto(database);
}

bool TImporter::SaveCountryListInto(Tessivar::TDatabase& database)
{
    if (neverWriteCountryList_)
        return false;
    // Another window may have saved since this one read the list: its names
    // stay, with their codes, and this one's are added. A list that cannot be
    // read is never written over.
    const FsPath name(CountryListName);
    TFileHandle file;
    const int rc = file.Open(database.Fd(), name, TOpenMode::Read);
    if (rc != 0 && rc != -ENOENT)
        return false;
    if (rc == 0)
    {
        TCountryListReader reader;
        if (file.ReadChunks(MaxFileRead, [&](std::string_view chunk) { reader.Feed(chunk); }) != 0)
            return false;
        TCountryMap ours = std::move(Countries);
        Countries = std::move(reader).Finish();
        Countries.Merge(ours);
    }
    // Never past what the next start reads.
    const AnsiString text = CountryListText();
    return text.size() <= MaxFileRead && ReplaceFileAt(database.Fd(), name, text);
}

void TImporter::WriteCountryList(const AnsiString& path) const
{
    if (const std::optional<FsPath> fsPath = NativePath(path))
        ReplaceFile(*fsPath, CountryListText());
}

AnsiString TImporter::CountryListText() const
{
    AnsiString text;
    for (const auto& [name, code] : Countries)
    {
        AppendCountryLine(text, name, code);
        text += "\r\n";
    }
    return text;
}

bool TImporter::ReadHeaderFile(int position, const AnsiString& path)
{
    return ReadHeader(TypeFromIndex(position), path);
}

bool TImporter::ReadHeader(FormatType type, const AnsiString& path)
{
    const std::unique_ptr<IHeader> header = Readers().CreateHeader(type);
    if (!header || !header->Read(path))
        return false;
    // All three are asked before anything is stored, so that a getter that
    // throws leaves the location as it was.
    const Location::TCoordinate coordinate = header->GetCoordinate();
    AnsiString site = header->GetName();
    const double timeZone = header->GetTimeZone();
    static_cast<Location::TCoordinate&>(Location) = coordinate;
    Location.Site = std::move(site);
    Location.TimeZone = timeZone;
    return true;
}

bool TImporter::ImportFile(int position, const AnsiString& path)
{
    return Import(TypeFromIndex(position), path);
}

std::unique_ptr<Tessivar::TTessiFormat>
TImporter::ReadRecord(FormatType type, const AnsiString& path, std::unique_ptr<IFormat>& format)
{
    format = Readers().CreateFormat(type);
    if (!format || !format->Read(path))
        return nullptr;
    std::unique_ptr<Tessivar::TTessiFormat> record = format->Convert();
    if (!record)
        return nullptr;
    record->SetRegion(Location.Region);
    record->SetCode(0);
    record->SetCountry(Location.Country);
    record->SetSite(Location.Site);
    record->SetCoordinate(Location);
    return record;
}

bool TImporter::Import(FormatType type, const AnsiString& path)
{
    // Declared in this order, the record goes before the reader on every path.
    std::unique_ptr<IFormat> format;
    const std::unique_ptr<Tessivar::TTessiFormat> record = ReadRecord(type, path, format);
    if (!record)
        return false;
    const AnsiString meteoFolder = GetMeteoFolder();
    if (meteoFolder.empty())
        return false;
    return record->Save(meteoFolder);
}

bool TImporter::ImportFileWithCountryList(int position, const AnsiString& path)
{
    std::unique_ptr<IFormat> format;
    std::unique_ptr<Tessivar::TTessiFormat> record;
    try
    {
        record = ReadRecord(TypeFromIndex(position), path, format);
    }
    catch (...)
    {
        SaveCountryList();
        throw;
    }
    // The file is read before the lock is taken, so that no other program
    // waits while a large file is read.
    const AnsiString meteoFolder = GetMeteoFolder();
    Tessivar::TDatabase database;
    if (meteoFolder.empty() || !database.Open(meteoFolder))
        return false;
    // A record saved without its country in the list would name a country
    // the list lacks.
    return SaveCountryListInto(database) && record && record->SaveInto(database);
}

AnsiString GetSuiteFolder()
{
    const AnsiString documents = DocumentsFolder();
    if (documents.empty())
        return AnsiString();
    const AnsiString programFolder = ProgramFolder();
    const bool japanese =
        !programFolder.empty() && ComposedFileExists(programFolder + "Lang/japanese.ini");
    return Format(japanese ? "%s\\Tessivar 4.3" : "%s\\Tessivar ver. 4.3E", {documents});
}

AnsiString GetMeteoFolder()
{
    const AnsiString suiteFolder = GetSuiteFolder();
    if (suiteFolder.empty())
        return AnsiString();
    const AnsiString meteoFolder = suiteFolder + "\\Meteo" + "\\";
    // Not tested: a folder that cannot be made shows up as a failing read or write.
    if (const std::optional<FsPath> fsPath = NativePath(meteoFolder))
        ForceDirectories(*fsPath);
    return meteoFolder;
}

} // namespace Meteo::Import
