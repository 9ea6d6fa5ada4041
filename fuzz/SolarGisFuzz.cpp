// The SolarGIS TMY hourly file: header and data from any bytes; a file that
// reads converts into exactly a year of hours.
#include "MeteoData/SolarGis/HeaderData.h"
#include "MeteoData/SolarGis/TmyHourly.h"
#include "MeteoData/Tessivar/Hourly.h"
#include "ReaderInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TReaderInput input(data, size);
    if (!input.Valid)
        return 0;
    Meteo::SolarGis::THeaderData header;
    header.Parse(input.File);
    RUNTIME_ASSERT(header.GetTimeZone() == 0.0);
    Meteo::SolarGis::TTmyHourly format;
    if (format.ReadData(input.File))
    {
        const auto record = format.Convert();
        RUNTIME_ASSERT(dynamic_cast<const Meteo::Tessivar::THourly&>(*record).GetRecords().size() ==
                       8760);
    }
    return 0;
}
