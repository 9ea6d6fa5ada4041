#include "MeteoData/HourlyReaders/HourlyLines.h"

#include "MeteoData/Tessivar/Hourly.h"
#include "MeteoData/TextFunctions.h"

#include <string_view>

namespace Meteo
{

namespace
{
constexpr std::size_t HoursOfYear = 8760;
} // namespace

bool ReadYearLines(TLineReader& lines, char delimiter, std::size_t fieldCount,
                   const TValueColumns& columns, std::vector<Tessivar::THourlyValue>& records)
{
    try
    {
        records.reserve(HoursOfYear);
        std::string_view line;
        std::vector<std::string_view> fields;
        fields.reserve(fieldCount);
        while (lines.Next(line))
        {
            // One line more than a year holds decides the answer already.
            if (records.size() == HoursOfYear)
                return false;
            if (!SplitInto(line, delimiter, fields, fieldCount) || fields.size() != fieldCount)
                return false;
            Tessivar::THourlyValue value;
            value.SetValue1(ParseKilo(fields[columns[0]]));
            value.SetValue2(ParseKilo(fields[columns[1]]));
            value.SetValue3(ParseKilo(fields[columns[2]]));
            value.SetValue4(ParseNumber(fields[columns[3]]));
            value.SetValue5(ParseNumber(fields[columns[4]]));
            value.SetValue6(ParseNumber(fields[columns[5]]));
            records.push_back(value);
        }
        return records.size() == HoursOfYear;
    }
    catch (...)
    {
        return false;
    }
}

std::unique_ptr<Tessivar::TTessiFormat> HourlyRecord(const Tessivar::THourlyValues& values)
{
    return std::make_unique<Tessivar::THourly>(values);
}

} // namespace Meteo
