#pragma once
// The import driver behind Brisvane's main window: the site being imported,
// the list of known countries, and the road from a weather file into the
// user weather database. It shows nothing; every operation answers yes or no.
#include "Brisvane/CountryMap.h"
#include "MeteoData/Format.h"
#include "MeteoData/FormatTable/MeteoFormat.h"
#include "MeteoData/Header.h"
#include "MeteoData/Location.h"
#include "platform/CodePage.h"

#include <memory>

class TStrings;

namespace Meteo::Tessivar
{
class TDatabase;
class TTessiFormat;
} // namespace Meteo::Tessivar

namespace Meteo::Import
{

// Where the importer gets its readers from.
class IReaderFactory
{
public:
    virtual ~IReaderFactory() = default;
    // Null for a type that has no header reader.
    virtual std::unique_ptr<IHeader> CreateHeader(FormatType type) = 0;
    virtual std::unique_ptr<IFormat> CreateFormat(FormatType type) = 0;
};

// The format table's readers, unless a scope below replaced them.
IReaderFactory& Readers() noexcept;

// Tests only: replaces the readers for the scope.
class TReaderFactoryScope
{
public:
    explicit TReaderFactoryScope(IReaderFactory& factory) noexcept;
    ~TReaderFactoryScope();
    TReaderFactoryScope(const TReaderFactoryScope&) = delete;
    TReaderFactoryScope& operator=(const TReaderFactoryScope&) = delete;

private:
    IReaderFactory* previous_;
};

class TImporter
{
public:
    // Written by a header read and by the window before each import; read by
    // the import.
    Location::TLocation Location;
    // Byte order of the names; the code is only carried from the file back
    // into the file.
    TCountryMap Countries;

    // From the Meteo folder's "CountryList.dat" when that exists, else from
    // the program folder's. A Meteo-folder copy that exists but cannot be
    // read is left alone by SaveCountryList for the rest of the importer's
    // life.
    bool LoadCountryList();
    // Replaces the map by the file's lines (name, code; the code read by
    // StrToInt without the blanks around it, 0 when it does not convert; a
    // name holding NUL is skipped);
    // false, with the map unchanged, when the file cannot be read. path is
    // composed.
    bool ReadCountryList(const AnsiString& path);
    // Clears list and fills it with the names in map order.
    void GetCountryNames(TStrings& list) const;
    // A name already present keeps its code. A name holding a line break or a
    // NUL is ignored: it could not be read back as one line. So is one whose
    // line would be longer than 64 KiB.
    void AddCountry(const AnsiString& name);
    // Writes the map into the Meteo folder's "CountryList.dat", merged under
    // the Meteo folder's lock with what the file holds by then: its names keep
    // their codes, the map's other names are added, and the map becomes the
    // merged list. Nothing is written when the lock cannot be had, the file
    // exists but cannot be read, or the list would pass the read limit.
    void SaveCountryList();
    // Replaces the file at path (composed) through a temporary file; a
    // failure is swallowed. A name holding "," or beginning with a double
    // quote is written quoted, every other name as it is.
    void WriteCountryList(const AnsiString& path) const;

    // position is the window's format list position; path goes to the reader
    // as it is.
    bool ReadHeaderFile(int position, const AnsiString& path);
    // Copies the header's coordinate, site name and time zone into Location;
    // Location is untouched when the header cannot be read.
    bool ReadHeader(FormatType type, const AnsiString& path);
    bool ImportFile(int position, const AnsiString& path);
    // Reads and converts the whole file and saves the record, with the site
    // of Location, into the Meteo folder. An exception of a reader, the
    // conversion or the save passes after the reader and the record are gone.
    bool Import(FormatType type, const AnsiString& path);
    // What one Import click saves, with one wait for the lock: the file read
    // and converted first, then, under one lock of the Meteo folder, the
    // country list saved as SaveCountryList saves it and the record as
    // ImportFile saves it. The country list is saved also when the reader
    // refuses the file or an exception passes; when the lock cannot be had,
    // neither is written, and when the list is not written (it cannot be
    // read or replaced), neither is the record: the answer is no.
    bool ImportFileWithCountryList(int position, const AnsiString& path);

private:
    // The file's record with the user's site; null when the reader refuses
    // the file. format holds the reader.
    std::unique_ptr<Tessivar::TTessiFormat> ReadRecord(FormatType type, const AnsiString& path,
                                                       std::unique_ptr<IFormat>& format);
    // Whether the list was written.
    bool SaveCountryListInto(Tessivar::TDatabase& database);
    AnsiString CountryListText() const;

    bool neverWriteCountryList_ = false;
};

// The suite's folder in the user's documents, without a final separator;
// empty when there is no documents folder.
AnsiString GetSuiteFolder();
// The suite folder + "\Meteo\", created as far as it can be; empty when there
// is no documents folder, and then nothing is created.
AnsiString GetMeteoFolder();

} // namespace Meteo::Import
