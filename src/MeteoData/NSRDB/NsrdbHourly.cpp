#include "MeteoData/NSRDB/NsrdbHourly.h"

#include "MeteoData/HourlyReaders/HourlyLines.h"
#include "MeteoData/Tessivar/TessiFormat.h"
#include "MeteoData/WeatherFile.h"

namespace Meteo::Nsrdb
{

bool TNsrdbHourly::Read(const AnsiString& path)
{
    return ReadWeatherFile(path, [this](std::string_view text) { return ReadData(text); });
}

bool TNsrdbHourly::ReadData(std::string_view buffer)
{
    TLineReader lines(buffer);
    std::string_view header;
    lines.Next(header);
    // Field 11 gives Value5 and field 10 Value6.
    return ReadYearLines(lines, ',', 12, {4, 5, 6, 7, 11, 10}, Records.Change());
}

std::unique_ptr<Tessivar::TTessiFormat> TNsrdbHourly::Convert()
{
    return HourlyRecord(Records);
}

} // namespace Meteo::Nsrdb
