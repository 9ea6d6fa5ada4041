#include "Importer.h"

#include "MeteoData/Tessivar/Hourly.h"
#include "MeteoData/Tessivar/TessiFormat.h"
#include "platform/Classes.h"
#include "platform/Files.h"
#include "platform/FolderLock.h"
#include "platform/SysUtils.h"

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
    std::unique_ptr<IHeader> CreateHeader(FormatType type) override { return Meteo::CreateHeader(type); }
    std::unique_ptr<IFormat> CreateFormat(FormatType type) override { return Meteo::CreateFormat(type); }
};

// Null for the format table's readers.
constinit IReaderFactory* currentReaders = nullptr;

bool ComposedFileExists(const AnsiString& path)
{
    const std::optional<FsPath> fsPath = NativePath(path);
    return fsPath && FileExists(*fsPath);
}

// Quoted only where the strict reading rule would otherwise cut or unquote
// the name, so that every other name stays byte for byte as typed.
void AppendCountryField(AnsiString& text, std::string_view name)
{
    if (name.find(',') != std::string_view::npos || (!name.empty() && name.front() == '"'))
        text += Tessivar::Enclose(Tessivar::EscapeQuotes(AnsiString(name)));
    else
        text += name;
}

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
            keepMeteoCountryList_ = true;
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
    // The file is read in chunks and its lines and fields are views, so that
    // what the read holds is the map: a file of empty lines or of commas
    // costs no string per line or field.
    TCountryMap::TBuilder countries;
    TDelimitedFields fields(TDelimitedRule{',', '"', true});
    const auto addLine = [&](std::string_view line) {
        fields.Split(line, 2);
        if (fields.Count() == 0)
            return;
        // The split ends at a NUL, so one that leaves no second field was in
        // the name: that name is skipped, as AddCountry skips it.
        if (fields.Count() == 1 && line.find('\0') != std::string_view::npos)
            return;
        // The first line that holds a name decides its code, read as the
        // class library reads an integer.
        countries.Add(fields[0], fields.Count() > 1 ? StrToIntDef(AnsiString(fields[1]), 0) : 0);
    };
    TPieceLines lines;
    if (ReadFileInChunks(*fsPath, [&](std::string_view chunk) { lines.Feed(chunk, addLine); }) !=
        TReadStatus::Ok)
        return false;
    lines.Finish(addLine);
    Countries = std::move(countries).Finish();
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
    Countries.Add(name, 0);
}

void TImporter::SaveCountryList()
{
    if (keepMeteoCountryList_)
        return;
    const AnsiString meteoFolder = GetMeteoFolder();
    if (meteoFolder.empty())
        return;
    const AnsiString path = meteoFolder + CountryListName;
    const std::optional<FsPath> fsPath = NativePath(path);
    const std::optional<FsPath> folder = FolderOfFile(path);
    if (!fsPath || !folder)
        return;
    // Another window may have saved since this one read the list: its names
    // stay, with their codes, and this one's are added.
    TFolderLock lock;
    if (lock.Acquire(*folder) != 0)
        return;
    TCountryMap ours = Countries;
    if (PathExists(*fsPath) && !ReadCountryList(path))
        return; // never written over a list that cannot be read
    Countries.Merge(ours);
    WriteCountryList(path);
}

void TImporter::WriteCountryList(const AnsiString& path) const
{
    const std::optional<FsPath> fsPath = NativePath(path);
    if (!fsPath)
        return;
    AnsiString text;
    for (const auto& [name, code] : Countries)
    {
        AppendCountryField(text, name);
        text += ',';
        text += IntToStr(code);
        text += "\r\n";
    }
    ReplaceFile(*fsPath, text);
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

bool TImporter::Import(FormatType type, const AnsiString& path)
{
    // Declared in this order, the record goes before the reader on every path.
    const std::unique_ptr<IFormat> format = Readers().CreateFormat(type);
    if (!format || !format->Read(path))
        return false;
    const std::unique_ptr<Tessivar::TTessiFormat> record = format->Convert();
    if (!record)
        return false;
    record->SetRegion(Location.Region);
    record->SetCode(0);
    record->SetCountry(Location.Country);
    record->SetSite(Location.Site);
    record->SetCoordinate(Location);
    const AnsiString meteoFolder = GetMeteoFolder();
    if (meteoFolder.empty())
        return false;
    return record->Save(meteoFolder);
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
