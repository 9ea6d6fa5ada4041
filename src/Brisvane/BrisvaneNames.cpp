#include "Brisvane/BrisvaneNames.h"

#include "Brisvane/BrisvaneTranslation.h"
#include "MeteoData/CatalogueNames.h"

namespace
{

class TBrisvaneNames final : public Meteo::ICatalogueNames
{
public:
    AnsiString RegionName(unsigned int code) const override
    {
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

    AnsiString IntervalName(int interval) const override
    {
        const Ondrel_BrisvaneIni::_Interval& names = Translation::Current().GetIni()->Interval;
        switch (interval)
        {
        case 0:
            return names.Monthly;
        case 1:
            return names.Daily;
        default:
            return names.Hourly;
        }
    }
};

constinit const TBrisvaneNames brisvaneNames{};

} // namespace

void UseBrisvaneNames() noexcept
{
    Meteo::SetCatalogueNames(&brisvaneNames);
}
