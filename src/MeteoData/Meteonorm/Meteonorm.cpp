#include "MeteoData/Meteonorm/Meteonorm.h"

#include "MeteoData/Meteonorm/MeteonormLines.h"
#include "MeteoData/TextFunctions.h"
#include "MeteoData/Tessivar/World.h"
#include "MeteoData/Time.h"
#include "MeteoData/WeatherFile.h"
#include "platform/Classes.h"
#include "platform/DateUtils.h"
#include "platform/SysUtils.h"

#include <algorithm>
#include <istream>
#include <locale>
#include <streambuf>
#include <string>

namespace Meteo::Meteonorm
{

namespace
{

// The labels of line 5 as the export writes them: the degree sign is the
// Shift-JIS pair 0x81 0x8B whatever the system code page.
constexpr std::string_view LatitudeLabel = "Latitude [\x81\x8B] = ";
constexpr std::string_view LongitudeLabel = "Longitude [\x81\x8B] = ";
constexpr std::string_view AltitudeLabel = "Altitude [m] = ";

// Block 2 starts this many lines after the first "Jan" line.
constexpr int SecondBlockOffset = 19;

// Reads a buffer through a stream without copying it.
class TViewStreamBuffer : public std::streambuf
{
public:
    explicit TViewStreamBuffer(std::string_view text)
    {
        char* begin = const_cast<char*>(text.data());
        setg(begin, begin, begin + text.size());
    }
    std::size_t Position() const { return static_cast<std::size_t>(gptr() - eback()); }
};

} // namespace

// ------------------------------------------------------------- hourly header

bool THourlyHeader::Read(const AnsiString& path)
{
    return ReadWeatherFile(path, [this](std::string_view text) { return Parse(text); });
}

bool THourlyHeader::Parse(std::string_view buffer, std::size_t* dataStart)
{
    if (dataStart != nullptr)
        *dataStart = std::string_view::npos;
    try
    {
        TLineReader lines(buffer);
        std::string_view line;
        lines.Next(line);
        Name = AnsiString(line);

        const std::string_view rest = lines.Rest();
        TViewStreamBuffer streamBuffer(rest);
        std::istream in(&streamBuffer);
        in.imbue(std::locale::classic());
        for (double* target :
             {&Coordinate.Latitude, &Coordinate.Longitude, &Coordinate.Altitude, &TimeZone})
        {
            // A failed extraction would store 0 or the largest double.
            double value = 0.0;
            if (!(in >> value))
                return true;
            *target = value;
        }

        // The rest of the numbers' line, the line after it, and the column
        // names, which nothing reads.
        TLineReader after(rest.substr(streamBuffer.Position()));
        after.Next(line);
        after.Next(line);
        after.Next(line);
        if (dataStart != nullptr)
            *dataStart = buffer.size() - after.Rest().size();
        return true;
    }
    catch (...)
    {
        return false;
    }
}

// ------------------------------------------------------------ monthly header

namespace Meteo
{

bool THeader::Read(const AnsiString& path)
{
    return ReadWeatherFile(path, [this](std::string_view text) { return Parse(text); });
}

bool THeader::Parse(std::string_view buffer)
{
    try
    {
        TLineReader lines(buffer);
        std::string_view line;
        for (int i = 0; i < 4; ++i)
            lines.Next(line);
        const std::size_t equals = line.find('=');
        Name = Trim(AnsiString(equals == std::string_view::npos ? line : line.substr(equals + 1)));

        lines.Next(line);
        const std::pair<std::string_view, double*> numbers[] = {
            {LatitudeLabel, &Coordinate.Latitude},
            {LongitudeLabel, &Coordinate.Longitude},
            {AltitudeLabel, &Coordinate.Altitude},
        };
        for (const auto& [label, target] : numbers)
        {
            const std::size_t at = line.find(label);
            if (at == std::string_view::npos)
                return false;
            *target = ParseNumber(line.substr(at + label.size()));
        }
        return true;
    }
    catch (...)
    {
        return false;
    }
}

// -------------------------------------------------------------- monthly data

TFormat::TFormat() : Months(12) {}

bool TFormat::Read(const AnsiString& path)
{
    return ReadWeatherFile(path, [this](std::string_view text) { return Parse(text); });
}

bool TFormat::Parse(std::string_view buffer)
{
    if (!Header.Parse(buffer))
        return false;
    try
    {
        // Here CR, LF and CR LF all end a line. Fields are read only as far
        // as a line needs them.
        TDelimitedFields rule(TDelimitedRule{'\t', '"', false});
        TMonthFields fields;
        std::string_view line;

        // The first line whose first field is "Jan", else the first line.
        TTextLines start(buffer);
        for (TTextLines scan(buffer);;)
        {
            const TTextLines before = scan;
            if (!scan.Next(line))
                break;
            if (SplitMonthLine(line, 1, rule, fields) > 0 && fields[0] == "Jan")
            {
                start = before;
                break;
            }
        }

        TTextLines lines = start;
        for (int m = 1; m <= 12; ++m)
        {
            if (!lines.Next(line))
                return false;
            if (SplitMonthLine(line, 7, rule, fields) < 7)
                return false;
            std::array<double, 15>& values = Months[m - 1].Values;
            for (int column = 1; column <= 6; ++column)
            {
                if (!ToFloat(fields[column], values[column]))
                    return false;
            }
        }
        for (int skipped = 12; skipped < SecondBlockOffset; ++skipped)
        {
            if (!lines.Next(line))
                return false;
        }
        for (int m = 1; m <= 12; ++m)
        {
            if (!lines.Next(line))
                return false;
            if (SplitMonthLine(line, 8, rule, fields) < 8)
                return false;
            std::array<double, 15>& values = Months[m - 1].Values;
            double total = 0.0;
            if (!ToFloat(fields[1], total))
                return false;
            values[7] = total / DaysInAMonth(1970, m);
            for (int column = 2; column <= 7; ++column)
            {
                if (!ToFloat(fields[column], values[column + 6]))
                    return false;
            }
        }
        return true;
    }
    catch (...)
    {
        return false;
    }
}

std::unique_ptr<Tessivar::TTessiFormat> TFormat::Convert()
{
    auto world = std::make_unique<Tessivar::TWorld>();
    world->SetSite(Header.GetName());
    world->SetCoordinate(Header.GetCoordinate());
    for (int i = 0; i < 12; ++i)
    {
        const std::array<double, 15>& values = Months[i].Values;
        world->SetTemperature(i, values[1]);
        world->SetLtemp(i, values[3]);
        world->SetHtemp(i, values[4]);
        world->SetNissha(i, values[7]);
    }
    return world;
}

} // namespace Meteo

// --------------------------------------------------------------- hourly data

namespace Metpv3Format
{

bool TFormat::Read(const AnsiString& path)
{
    return ReadWeatherFile(path, [this](std::string_view text) { return Parse(text); });
}

bool TFormat::Parse(std::string_view buffer)
{
    std::size_t dataStart = std::string_view::npos;
    if (!Header.Parse(buffer, &dataStart) || dataStart == std::string_view::npos)
        return false;
    // The slots are made with the first line filed.
    return ReadData(buffer.substr(dataStart)) && !Records.empty();
}

bool TFormat::ReadData(std::string_view lines)
{
    try
    {
        TLineReader reader(lines);
        std::string_view line;
        TDelimitedFields rule(TDelimitedRule{',', '"', false});
        TMeteoTime time;
        bool dated = false;
        int month = 0;
        int day = 0;
        int dayStart = 0;
        while (reader.Next(line))
        {
            TData record;
            if (!ReadDataLineDirect(line, record) && !ReadDataLineByRule(line, rule, record))
                return false;
            if (record.Hour < 1 || record.Hour > 24)
                return false;
            // Lines come a day at a time, so the date is converted once a day;
            // Set raises EConvertError for a date that 1970 does not have.
            if (!dated || record.Month != month || record.Day != day)
            {
                time.Set(1970, record.Month, record.Day, 0);
                dated = true;
                month = record.Month;
                day = record.Day;
                dayStart = time.HourOfYear();
            }
            if (Records.empty())
                Records.resize(HoursOfYear);
            // The first line for an hour stays; a filed line has a month.
            TData& slot = Records[dayStart + record.Hour - 1];
            if (slot.Month == 0)
                slot = record;
        }
        return true;
    }
    catch (...)
    {
        return false;
    }
}

const TData* TFormat::FindRecord(int hourOfYear) const noexcept
{
    if (hourOfYear < 0 || static_cast<std::size_t>(hourOfYear) >= Records.size())
        return nullptr;
    const TData& record = Records[hourOfYear];
    return record.Month == 0 ? nullptr : &record;
}

int TFormat::RecordCount() const noexcept
{
    return static_cast<int>(std::count_if(Records.begin(), Records.end(),
                                          [](const TData& record) { return record.Month != 0; }));
}

std::unique_ptr<Tessivar::TTessiFormat> TFormat::Convert()
{
    auto world = std::make_unique<Tessivar::TWorld>();
    world->SetSite(Header.GetName());
    world->SetCoordinate(Header.GetCoordinate());

    // An hour without a line has the values 0.0 of an empty slot.
    static const TData Missing;
    int key = 0;
    TMeteoTime time;
    time.Set(1970, 1, 1, 0);
    for (int m = 1; m <= 12; ++m)
    {
        time.SetMonthDayHour(m, 1, 0);
        const int days = time.DaysInMonth();
        double temperatureSum = 0.0;
        double minimumSum = 0.0;
        double maximumSum = 0.0;
        double irradiationSum = 0.0;
        for (int d = 1; d <= days; ++d)
        {
            double minimum = 0.0;
            double maximum = 0.0;
            double daySum = 0.0;
            for (int t = 0; t < 24; ++t, ++key)
            {
                const TData& record = Records.empty() ? Missing : Records[key];
                const double temperature = record.Values[3];
                temperatureSum += temperature;
                minimum = t == 0 || temperature < minimum ? temperature : minimum;
                maximum = t == 0 || temperature > maximum ? temperature : maximum;
                daySum += record.Values[0];
            }
            minimumSum += minimum;
            maximumSum += maximum;
            irradiationSum += daySum * 0.001;
        }
        world->SetTemperature(m - 1, temperatureSum / (days * 24));
        world->SetLtemp(m - 1, minimumSum / days);
        world->SetHtemp(m - 1, maximumSum / days);
        world->SetNissha(m - 1, irradiationSum / days);
    }
    return world;
}

} // namespace Metpv3Format

} // namespace Meteo::Meteonorm
