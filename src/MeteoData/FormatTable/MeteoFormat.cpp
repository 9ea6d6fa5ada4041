#include "MeteoData/FormatTable/MeteoFormat.h"

#include "MeteoData/Meteonorm/Meteonorm.h"
#include "MeteoData/NSRDB/NsrdbHeader.h"
#include "MeteoData/NSRDB/NsrdbHourly.h"
#include "MeteoData/SolarGis/HeaderData.h"
#include "MeteoData/SolarGis/TmyHourly.h"
#include "platform/Assert.h"
#include "platform/Classes.h"

namespace Meteo
{

namespace
{
constexpr const char* DatFilter = "dat|*.dat;*.txt|*|*";
constexpr const char* CsvFilter = "csv|*.csv|*|*";
} // namespace

AnsiString FormatName(FormatType type)
{
    switch (type)
    {
    case 0:
        return "Meteonorm Tessivar Format";
    case 1:
        return "Meteonorm Meteo Monthly";
    case 2:
        return "SolarGIS TMY Hourly";
    case 3:
        return "NSRDB Hourly";
    default:
        return "Invalid Format";
    }
}

AnsiString FileFilter(unsigned int type)
{
    switch (type)
    {
    case 0:
    case 1:
        return DatFilter;
    case 2:
    case 3:
        return CsvFilter;
    default:
        RUNTIME_ASSERT(!"Invalid Format");
        return AnsiString();
    }
}

FormatType TypeFromIndex(int index) noexcept
{
    return index >= 0 && index <= 2 ? index + 1 : 4;
}

void FillFormatNames(TStrings& list)
{
    list.Clear();
    for (FormatType type = 1; type <= 3; ++type)
        list.Add(FormatName(type));
}

IntervalCode IntervalOfType(FormatType type) noexcept
{
    switch (type)
    {
    case 1:
        return 0;
    case 0:
    case 2:
    case 3:
        return 2;
    default:
        return 3;
    }
}

std::unique_ptr<IHeader> CreateHeader(FormatType type)
{
    switch (type)
    {
    case 0:
        return std::make_unique<Meteonorm::THourlyHeader>();
    case 1:
        return std::make_unique<Meteonorm::Meteo::THeader>();
    case 2:
        return std::make_unique<SolarGis::THeaderData>();
    case 3:
        return std::make_unique<Nsrdb::THeaderData>();
    default:
        return nullptr;
    }
}

std::unique_ptr<IFormat> CreateFormat(FormatType type)
{
    switch (type)
    {
    case 0:
        return std::make_unique<Meteonorm::Metpv3Format::TFormat>();
    case 1:
        return std::make_unique<Meteonorm::Meteo::TFormat>();
    case 2:
        return std::make_unique<SolarGis::TTmyHourly>();
    case 3:
        return std::make_unique<Nsrdb::TNsrdbHourly>();
    default:
        RUNTIME_ASSERT(false);
        return nullptr;
    }
}

} // namespace Meteo
