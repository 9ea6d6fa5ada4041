#pragma once
// The comment lines 5 to 8 of a SolarGIS TMY file: site name, latitude,
// longitude and elevation, each behind its key. The file gives no time zone.
#include "MeteoData/Header.h"

#include <string_view>

namespace Meteo::SolarGis
{

class THeaderData : public IHeader
{
public:
    bool Read(const AnsiString& path) override;
    // False when a line lacks its key; what was stored before stays.
    bool Parse(std::string_view buffer);

    AnsiString GetName() const override { return Name; }
    Location::TCoordinate GetCoordinate() const override { return Coordinate; }
    double GetTimeZone() const override { return 0.0; }

private:
    AnsiString Name;
    Location::TCoordinate Coordinate;
};

} // namespace Meteo::SolarGis
