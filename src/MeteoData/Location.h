#pragma once
// The site being imported: its position, its region and its names.
#include "platform/CodePage.h"

class TStrings;

namespace Meteo::Location
{

// Degrees (north and east positive) and metres. No range is checked: any
// double is held and passed on.
class TCoordinate
{
public:
    double Latitude = 0.0;
    double Longitude = 0.0;
    double Altitude = 0.0;

    // Whole degrees and minutes of the absolute value; the sign is carried by
    // IsSouth and IsWest.
    int LatitudeDegree() const noexcept;
    int LatitudeMinute() const noexcept;
    int LongitudeDegree() const noexcept;
    int LongitudeMinute() const noexcept;
    // The equator counts as south and the prime meridian as west.
    bool IsSouth() const noexcept { return !(Latitude > 0.0); }
    bool IsWest() const noexcept { return !(Longitude > 0.0); }
};

class TLocation : public TCoordinate
{
public:
    int Region = 0;
    AnsiString Country;
    AnsiString Site;
    double TimeZone = 0.0;
};

// Magnitudes of 2^31 and more, and values that are not finite, give 0 and 0;
// DegreesMinutesRepresentable tells them apart.
void SplitDegreesMinutes(double value, unsigned int& degree, int& minute) noexcept;
bool DegreesMinutesRepresentable(double value) noexcept;

// Region codes: 0 none, 1 North America ... 6 Oceania. The names of 1 to 6
// come from the program catalogue (CatalogueNames), asked at every call; 0 is
// the empty text and any other code "Invalid Region" (a negative code arrives
// as a large one).
AnsiString RegionName(unsigned int code);
// Clears list, then adds the names of codes 1 to 6 in code order.
void FillRegionNames(TStrings& list);

// The list position plus one, without any check (-1, no selection, gives 0).
inline int RegionCodeFromIndex(int index) noexcept
{
    return index + 1;
}

} // namespace Meteo::Location
