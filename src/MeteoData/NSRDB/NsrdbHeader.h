#pragma once
// The header line of an NSRDB hourly file: position and time zone in fields
// 1 to 4; the file names no site.
#include "MeteoData/Header.h"

#include <string_view>

namespace Meteo::Nsrdb
{

class THeaderData : public IHeader
{
public:
    bool Read(const AnsiString& path) override;
    // False for a first line of fewer than 5 fields; the position and the
    // time zone then keep what they held.
    bool Parse(std::string_view buffer);

    AnsiString GetName() const override { return Name; }
    Location::TCoordinate GetCoordinate() const override { return Coordinate; }
    double GetTimeZone() const override { return TimeZone; }

private:
    AnsiString Name;
    Location::TCoordinate Coordinate;
    double TimeZone = 0.0;
};

} // namespace Meteo::Nsrdb
