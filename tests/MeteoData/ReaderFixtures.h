#pragma once
// Weather files of the reader tests, written here: full years of each hourly
// format with a distinct value in every column, and small text helpers.
#include "MeteoData/Format.h"
#include "MeteoData/Tessivar/Hourly.h"
#include "platform/DateUtils.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace reader_test
{

// Every LF becomes CR LF.
inline std::string WithCrLf(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (const char c : text)
    {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Line `index` (from 0) of text replaced by line, which has no line end.
inline std::string ReplaceLine(const std::string& text, int index, const std::string& line)
{
    std::size_t start = 0;
    for (int i = 0; i < index; ++i)
        start = text.find('\n', start) + 1;
    const std::size_t end = text.find('\n', start);
    return text.substr(0, start) + line + (end == std::string::npos ? "" : text.substr(end));
}

// The first count lines of text, each with its line end.
inline std::string FirstLines(const std::string& text, int count)
{
    std::size_t end = 0;
    for (int i = 0; i < count; ++i)
        end = text.find('\n', end) + 1;
    return text.substr(0, end);
}

// The shortest text that reads back as value.
inline std::string Number(double value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Field `field` of data line `hour` (from 0) of a generated year: exact in
// binary, different in every column and changing from hour to hour.
inline double FieldValue(int hour, int field)
{
    return field * 1000.0 + hour % 97 + 0.25 * (hour % 4);
}

// NSRDB: a header line, then `lines` data lines of 12 fields.
inline std::string NsrdbYear(int lines)
{
    std::string text = "0,39.5,-105.25,1500,-7,extra\n";
    text.reserve(lines * 96);
    for (int hour = 0; hour < lines; ++hour)
    {
        for (int field = 0; field < 12; ++field)
        {
            if (field > 0)
                text += ',';
            text += Number(FieldValue(hour, field));
        }
        text += '\n';
    }
    return text;
}

// SolarGIS TMY: eight comment lines, the column titles, then `lines` data
// lines of 10 fields.
inline std::string SolarGisYear(int lines)
{
    std::string text = "#Typical meteorological year\n"
                       "#Made for the reader tests\n"
                       "#\n"
                       "#Site information\n"
                       "#Site name: Hill Station\n"
                       "#Latitude: 48.1486\n"
                       "#Longitude: 17.1077\n"
                       "#Elevation: 140\n"
                       "Day;Time;GHI;DNI;DIF;A;B;TEMP;WS;RH\n";
    text.reserve(text.size() + lines * 80);
    for (int hour = 0; hour < lines; ++hour)
    {
        for (int field = 0; field < 10; ++field)
        {
            if (field > 0)
                text += ';';
            text += Number(FieldValue(hour, field));
        }
        text += '\n';
    }
    return text;
}

// The hourly Meteonorm export of 1970, in file hours 1 to 24. Value column i
// of month m, hour h is i * 1000 + m * 10 + h: irradiation (column 0) sums to
// 240 m + 300 a day and temperature (column 3) runs from 3001 + 10 m to
// 3024 + 10 m. Reversed writes the hours from the last to the first.
inline std::string MeteonormHourlyYear(bool reversed = false)
{
    std::string text = "Kyoto hourly\n"
                       "35.01 135.77 50 9\n"
                       "dropped line\n"
                       "m,dm,h,G_Gh,G_Dh,G_Bn,Ta,FF,RH\n";
    std::vector<std::string> lines;
    lines.reserve(8760);
    for (int m = 1; m <= 12; ++m)
    {
        for (int d = 1; d <= DaysInAMonth(1970, m); ++d)
        {
            for (int h = 1; h <= 24; ++h)
            {
                std::string line =
                    std::to_string(m) + "," + std::to_string(d) + "," + std::to_string(h);
                for (int i = 0; i < 6; ++i)
                    line += "," + std::to_string(i * 1000 + m * 10 + h);
                lines.push_back(line + "\n");
            }
        }
    }
    if (reversed)
        std::reverse(lines.begin(), lines.end());
    for (const std::string& line : lines)
        text += line;
    return text;
}

inline std::array<double, 6> Six(const Meteo::Tessivar::THourlyValue& value)
{
    return {value.GetValue1(), value.GetValue2(), value.GetValue3(),
            value.GetValue4(), value.GetValue5(), value.GetValue6()};
}

// The values of the hourly record that reader converts to; none when the
// record is of another kind.
inline std::vector<std::array<double, 6>> HourlyValues(Meteo::IFormat& reader)
{
    const std::unique_ptr<Meteo::Tessivar::TTessiFormat> record = reader.Convert();
    const auto* hourly = dynamic_cast<const Meteo::Tessivar::THourly*>(record.get());
    std::vector<std::array<double, 6>> values;
    if (hourly != nullptr)
    {
        for (const Meteo::Tessivar::THourlyValue& value : hourly->GetRecords())
            values.push_back(Six(value));
    }
    return values;
}

} // namespace reader_test
