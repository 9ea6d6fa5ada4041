#include "MeteoData/SolarGis/TmyHourly.h"

#include "MeteoData/HourlyReaders/HourlyLines.h"
#include "MeteoData/Tessivar/TessiFormat.h"
#include "MeteoData/TextFunctions.h"
#include "MeteoData/WeatherFile.h"

#include <stdexcept>
#include <string>

namespace Meteo::SolarGis
{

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
    return ReadWeatherFile(path, [this](std::string_view text) { return ReadData(text); });
}

bool TTmyHourly::ReadData(std::string_view buffer)
{
    TLineReader lines(buffer);
    std::string_view line;
    // Comment lines, then the column titles, whatever they hold.
    while (lines.Next(line) && !line.empty() && line.front() == '#')
    {
    }
    return ReadYearLines(lines, ';', 10, {2, 3, 4, 7, 8, 9}, Records.Change());
}

std::unique_ptr<Tessivar::TTessiFormat> TTmyHourly::Convert()
{
    return HourlyRecord(Records);
}

} // namespace Meteo::SolarGis
