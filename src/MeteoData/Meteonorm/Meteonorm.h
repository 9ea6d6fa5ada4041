#pragma once
// The two Meteonorm exports: the monthly text export (Meteo) and the hourly
// export in the suite's own layout (Metpv3Format).
#include "MeteoData/Format.h"
#include "MeteoData/Header.h"
#include "MeteoData/Location.h"
#include "platform/CodePage.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace Meteo::Meteonorm
{

// Site name, position and time zone of both Meteonorm headers. The column
// names of the hourly header are not kept: nothing reads them.
class THeaderBase : public ::Meteo::IHeader
{
public:
    AnsiString GetName() const override { return Name; }
    ::Meteo::Location::TCoordinate GetCoordinate() const override { return Coordinate; }
    double GetTimeZone() const override { return TimeZone; }

protected:
    AnsiString Name;
    ::Meteo::Location::TCoordinate Coordinate;
    // Only the hourly header sets it.
    double TimeZone = 0.0;
};

// The header of the hourly export: the site name on line 1, then latitude,
// longitude, altitude and time zone separated by white space, then two lines
// that are dropped and the column names as comma text.
class THourlyHeader : public THeaderBase
{
public:
    bool Read(const AnsiString& path) override;
    // Always true. dataStart, when given, receives the offset of the first
    // data line, or npos when one of the four numbers could not be read:
    // that number and the ones after it keep their values, and nothing more
    // is read.
    bool Parse(std::string_view buffer, std::size_t* dataStart = nullptr);
};

namespace Meteo
{

// Line 4 holds the site name behind "=", line 5 the three position labels,
// each followed by its number.
class THeader : public THeaderBase
{
public:
    bool Read(const AnsiString& path) override;
    // False when line 5 lacks one of the labels; what was stored before stays.
    bool Parse(std::string_view buffer);
};

// One month. 1 to 6: block 1, columns 1 to 6; 7: block 2, column 1 per day of
// the month; 8 to 13: block 2, columns 2 to 7; 0 and 14 stay 0.0.
struct TData
{
    std::array<double, 15> Values{};
};

class TFormat : public ::Meteo::IFormat
{
public:
    TFormat();

    bool Read(const AnsiString& path) override;
    // The header, then both blocks of month lines from the first line whose
    // first field is "Jan". Values stored before a failure stay.
    bool Parse(std::string_view buffer);
    std::unique_ptr<::Meteo::Tessivar::TTessiFormat> Convert() override;

    const std::vector<TData>& GetMonths() const noexcept { return Months; }

private:
    THeader Header;
    // Always 12, January first.
    std::vector<TData> Months;
};

} // namespace Meteo

namespace Metpv3Format
{

// The hours of the year 1970.
inline constexpr int HoursOfYear = 8760;

// One hour of the file; Hour counts 1 to 24.
struct TData
{
    int Month = 0;
    int Day = 0;
    int Hour = 0;
    std::array<double, 6> Values{};
};

class TFormat : public ::Meteo::IFormat
{
public:
    bool Read(const AnsiString& path) override;
    // The header, then every data line. False when the header's numbers could
    // not all be read, for a bad data line, and when there was no data line.
    bool Parse(std::string_view buffer);
    // The data lines alone. Records filed before a bad line stay.
    bool ReadData(std::string_view lines);
    std::unique_ptr<::Meteo::Tessivar::TTessiFormat> Convert() override;

    // The line filed under an hour of the year 1970 from 0, the file's hour h
    // at time h - 1; nullptr when the file had none for it.
    const TData* FindRecord(int hourOfYear) const noexcept;
    // How many hours had a line.
    int RecordCount() const noexcept;

private:
    THourlyHeader Header;
    // A slot per hour of the year, made at the first data line: the first
    // line for the hour, or Month 0 while none came.
    std::vector<TData> Records;
};

} // namespace Metpv3Format

} // namespace Meteo::Meteonorm
