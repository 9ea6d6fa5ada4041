// The monthly Meteonorm export: header and data from any bytes; a file that
// reads converts into finite monthly values.
#include "MeteoData/Meteonorm/Meteonorm.h"
#include "MeteoData/Tessivar/World.h"
#include "ReaderInput.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TReaderInput input(data, size);
    if (!input.Valid)
        return 0;
    Meteo::Meteonorm::Meteo::THeader header;
    header.Parse(input.File);
    Meteo::Meteonorm::Meteo::TFormat format;
    if (format.Parse(input.File))
    {
        const auto record = format.Convert();
        const auto& world = dynamic_cast<const Meteo::Tessivar::TWorld&>(*record);
        for (const auto* series :
             {&world.GetTemperature(), &world.GetLtemp(), &world.GetHtemp(), &world.GetNissha()})
        {
            for (const double value : *series)
                RUNTIME_ASSERT(std::isfinite(value));
        }
        RUNTIME_ASSERT(world.GetSite() == header.GetName());
    }
    return 0;
}
