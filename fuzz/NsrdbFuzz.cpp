// The NSRDB hourly file: header and data from any bytes; a file that reads
// converts into exactly a year of hours.
#include "MeteoData/NSRDB/NsrdbHeader.h"
#include "MeteoData/NSRDB/NsrdbHourly.h"
#include "MeteoData/Tessivar/Hourly.h"
#include "ReaderInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TReaderInput input(data, size);
    if (!input.Valid)
        return 0;
    Meteo::Nsrdb::THeaderData header;
    header.Parse(input.File);
    RUNTIME_ASSERT(header.GetName().empty());
    Meteo::Nsrdb::TNsrdbHourly format;
    if (format.ReadData(input.File))
    {
        const auto record = format.Convert();
        RUNTIME_ASSERT(dynamic_cast<const Meteo::Tessivar::THourly&>(*record).GetRecords().size() ==
                       8760);
    }
    return 0;
}
