// The hourly Meteonorm export in the suite's layout: header and data from
// any bytes; a file that reads holds hours of 1970 only and converts.
#include "MeteoData/Meteonorm/Meteonorm.h"
#include "MeteoData/Tessivar/TessiFormat.h"
#include "ReaderInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TReaderInput input(data, size);
    if (!input.Valid)
        return 0;
    Meteo::Meteonorm::THourlyHeader header;
    std::size_t dataStart = 0;
    RUNTIME_ASSERT(header.Parse(input.File, &dataStart));
    RUNTIME_ASSERT(dataStart == std::string::npos || dataStart <= input.File.size());
    Meteo::Meteonorm::Metpv3Format::TFormat format;
    if (format.Parse(input.File))
    {
        RUNTIME_ASSERT(format.RecordCount() > 0);
        RUNTIME_ASSERT(format.RecordCount() <= Meteo::Meteonorm::Metpv3Format::HoursOfYear);
        format.Convert();
    }
    return 0;
}
