// The interval names live apart from the format table, so that a program
// that only creates readers needs no names.
#include "MeteoData/CatalogueNames.h"
#include "MeteoData/FormatTable/MeteoFormat.h"

namespace Meteo
{

AnsiString IntervalName(IntervalCode interval)
{
    if (interval < 0 || interval > 2)
        return "Invalid Interval";
    return CatalogueNames().IntervalName(interval);
}

} // namespace Meteo
