#include "MeteoData/SolarGis/TmyHourly.h"

#include "MeteoData/NSRDB/HourlyLines.h"
#include "MeteoData/NSRDB/TextFunctions.h"
#include "MeteoData/Tessivar/TessiFormat.h"
#include "MeteoData/WeatherFile.h"

#include <stdexcept>
#include <string>

namespace Meteo::SolarGis
{

using Nsrdb::ParseNumber;

std::size_t FindValuePos(std::string_view line, std::string_view key)
{
    const std::size_t at = line.find(key);
    if (at == std::string_view::npos)
        throw std::runtime_error("Not found");
    return at + key.size();
}

AnsiString ValueAfter(std::string_view line, std::string_view key)
{
    return AnsiString(line.substr(FindValuePos(line, key)));
}

double NumberAfter(std::string_view line, std::string_view key)
{
    return ParseNumber(line.substr(FindValuePos(line, key)));
}

bool TTmyHourly::Read(const AnsiString& path)
{
    std::string buffer;
    return LoadWeatherFile(path, buffer) && ReadData(buffer);
}

bool TTmyHourly::ReadData(std::string_view buffer)
{
    TLineReader lines(buffer);
    std::string_view line;
    // Comment lines, then the column titles, whatever they hold.
    while (lines.Next(line) && !line.empty() && line.front() == '#')
    {
    }
    return Nsrdb::ReadYearLines(lines, ';', 10, {2, 3, 4, 7, 8, 9}, Records);
}

std::unique_ptr<Tessivar::TTessiFormat> TTmyHourly::Convert()
{
    return Nsrdb::HourlyRecord(Records);
}

} // namespace Meteo::SolarGis
