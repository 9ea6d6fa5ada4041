// The region names live apart from the coordinate code, so that a program
// using only coordinates and records needs no names.
#include "MeteoData/CatalogueNames.h"
#include "MeteoData/Location.h"
#include "platform/Classes.h"

namespace Meteo::Location
{

AnsiString RegionName(unsigned int code)
{
    if (code == 0)
        return AnsiString();
    if (code > 6)
        return "Invalid Region";
    return CatalogueNames().RegionName(code);
}

void FillRegionNames(TStrings& list)
{
    list.Clear();
    for (unsigned int code = 1; code <= 6; ++code)
        list.Add(RegionName(code));
}

} // namespace Meteo::Location
