// The interval names live apart from the format table, so that a program
// that only creates readers needs no translation object.
#include "Localization/BrisvaneTranslation.h"
#include "MeteoData/MeteoFormat.h"

namespace Meteo
{

AnsiString IntervalName(IntervalCode interval)
{
    const auto& names = Translation::Current().GetIni()->Interval;
    switch (interval)
    {
    case 0:
        return names.Monthly;
    case 1:
        return names.Daily;
    case 2:
        return names.Hourly;
    default:
        return "Invalid Interval";
    }
}

} // namespace Meteo
