#pragma once
// The monthly text export of Meteonorm (Meteo).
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

// Site name, position, time zone and column names of both Meteonorm headers.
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
    // Only the hourly header fills it; nothing reads it.
    std::vector<AnsiString> ColumnNames;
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

} // namespace Meteo::Meteonorm
