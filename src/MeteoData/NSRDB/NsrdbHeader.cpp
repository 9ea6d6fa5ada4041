#include "MeteoData/NSRDB/NsrdbHeader.h"

#include "MeteoData/TextFunctions.h"
#include "MeteoData/WeatherFile.h"

#include <vector>

namespace Meteo::Nsrdb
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
        lines.Next(line);
        std::vector<std::string_view> fields;
        // Fields after the fifth are not read.
        SplitInto(line, ',', fields, 5);
        Name.clear();
        if (fields.size() < 5)
            return false;
        Coordinate.Latitude = ParseNumber(fields[1]);
        Coordinate.Longitude = ParseNumber(fields[2]);
        Coordinate.Altitude = ParseNumber(fields[3]);
        TimeZone = ParseNumber(fields[4]);
        return true;
    }
    catch (...)
    {
        return false;
    }
}

} // namespace Meteo::Nsrdb
