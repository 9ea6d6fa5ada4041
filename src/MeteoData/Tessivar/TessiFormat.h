#pragma once
// A record of the user weather database: the site and what the kind adds.
#include "MeteoData/Location.h"
#include "platform/CodePage.h"
#include "platform/Files.h"

#include <cstddef>

namespace Meteo::Tessivar
{

class TDatabase;

class TTessiFormat
{
public:
    virtual ~TTessiFormat() = default;
    TTessiFormat(const TTessiFormat&) = delete;
    TTessiFormat& operator=(const TTessiFormat&) = delete;

    // Writes the record into the database in folder; false when it could not.
    virtual bool Save(const AnsiString& folder) = 0;
    // The same into a database already open (and so locked) for saving, so
    // that a caller can save more than the record under one wait.
    virtual bool SaveInto(TDatabase& database) = 0;

    void SetCode(int code) { Code = code; }
    void SetRegion(int region) { Region = region; }
    void SetCountry(const AnsiString& country) { Country = country; }
    void SetSite(const AnsiString& site) { Site = site; }
    void SetCoordinate(const Location::TCoordinate& coordinate) { Coordinate = coordinate; }

    int GetCode() const noexcept { return Code; }
    int GetRegion() const noexcept { return Region; }
    const AnsiString& GetCountry() const noexcept { return Country; }
    const AnsiString& GetSite() const noexcept { return Site; }
    const Location::TCoordinate& GetCoordinate() const noexcept { return Coordinate; }

    // The longest line of a database file: a longer one, like a file beyond
    // MaxFileRead, would make every later save into that file fail.
    static constexpr std::size_t MaxLine = std::size_t{64} << 10;

protected:
    TTessiFormat() = default;

    // Save as the kinds do it: the database in folder opened, then SaveInto.
    bool OpenAndSave(const AnsiString& folder);

    // A line break or a NUL in a name would split or cut a database line.
    bool NamesFitOneLine() const noexcept;
    // Every line that holds the names is longer than either: beyond MaxLine,
    // no line is built at all.
    bool NamesWithinLine() const noexcept;
    bool CoordinateFinite() const noexcept;

    int Code = 0;
    int Region = 1;
    AnsiString Country;
    AnsiString Site;
    Location::TCoordinate Coordinate;
};

} // namespace Meteo::Tessivar
