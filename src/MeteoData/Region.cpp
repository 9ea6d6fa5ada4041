// The region names live apart from the coordinate code, so that a program
// using only coordinates and records needs no translation object.
#include "Localization/BrisvaneTranslation.h"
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
    const Ondrel_BrisvaneIni::_Region& names = Translation::Current().GetIni()->Region;
    switch (code)
    {
    case 1:
        return names.NorthAmerica;
    case 2:
        return names.SouthAmerica;
    case 3:
        return names.Europe;
    case 4:
        return names.Africa;
    case 5:
        return names.Asia;
    default:
        return names.Oceania;
    }
}

void FillRegionNames(TStrings& list)
{
    list.Clear();
    for (unsigned int code = 1; code <= 6; ++code)
        list.Add(RegionName(code));
}

} // namespace Meteo::Location
