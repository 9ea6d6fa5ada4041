#include "MeteoData/SolarGis/HeaderData.h"

#include "MeteoData/SolarGis/TmyHourly.h"
#include "MeteoData/WeatherFile.h"

#include <exception>

namespace Meteo::SolarGis
{

bool THeaderData::Read(const AnsiString& path)
{
    return ReadWeatherFile(path, [this](std::string_view text) { return Parse(text); });
}

bool THeaderData::Parse(std::string_view buffer)
{
    try
    {
        TLineReader lines(buffer);
        std::string_view line;
        // A line the file no longer has is empty and holds no key.
        for (int i = 0; i < 5; ++i)
            lines.Next(line);
        Name = ValueAfter(line, "Site name: ");
        lines.Next(line);
        Coordinate.Latitude = NumberAfter(line, "Latitude: ");
        lines.Next(line);
        Coordinate.Longitude = NumberAfter(line, "Longitude: ");
        lines.Next(line);
        Coordinate.Altitude = NumberAfter(line, "Elevation: ");
        return true;
    }
    catch (...)
    {
        return false;
    }
}

} // namespace Meteo::SolarGis
