#pragma once
// The data lines of the hourly formats that give a year of values in
// delimited columns: NSRDB, and SolarGIS TMY, which reads them alike.
#include "MeteoData/Tessivar/HourlyValue.h"
#include "MeteoData/WeatherFile.h"

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace Meteo::Tessivar
{
class TTessiFormat;
}

namespace Meteo
{

// The fields that give Value1 to Value6; the first three are taken x 0.001.
using TValueColumns = std::array<std::size_t, 6>;

// Room for a year, then one value appended to records for each line left in
// lines. False at once for a line of other than fieldCount fields and for a
// line beyond the 8760th; otherwise true exactly when records then holds
// 8760 values.
bool ReadYearLines(TLineReader& lines, char delimiter, std::size_t fieldCount,
                   const TValueColumns& columns, std::vector<Tessivar::THourlyValue>& records);

// A new hourly record over the values, in order, with the record's default
// site; it shares the values rather than copying them.
std::unique_ptr<Tessivar::TTessiFormat> HourlyRecord(const Tessivar::THourlyValues& values);

} // namespace Meteo
