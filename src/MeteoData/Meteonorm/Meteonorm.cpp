#include "MeteoData/Meteonorm/Meteonorm.h"

#include "MeteoData/NSRDB/TextFunctions.h"
#include "MeteoData/Tessivar/World.h"
#include "MeteoData/WeatherFile.h"
#include "platform/Classes.h"
#include "platform/DateUtils.h"
#include "platform/SysUtils.h"

#include <charconv>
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

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The class library's conversion with "." whatever the user's setting;
// value is left alone on failure. A plain decimal, which most fields are,
// from_chars reads exactly as that conversion does.
bool ToFloat(std::string_view text, double& value)
{
    const char* first = text.data();
    const char* const last = first + text.size();
    const char* digits = first != last && (*first == '+' || *first == '-') ? first + 1 : first;
    if (digits != last && (IsDigit(*digits) || *digits == '.'))
    {
        double converted = 0.0;
        const auto result = std::from_chars(*first == '+' ? first + 1 : first, last, converted);
        if (result.ec == std::errc() && result.ptr == last)
        {
            value = converted;
            return true;
        }
    }
    double converted = 0.0;
    if (!TryStrToFloat(AnsiString(text), converted, '.'))
        return false;
    value = converted;
    return true;
}

} // namespace

// ------------------------------------------------------------ monthly header

namespace Meteo
{

bool THeader::Read(const AnsiString& path)
{
    std::string buffer;
    return LoadWeatherFile(path, buffer) && Parse(buffer);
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
            *target = Nsrdb::ParseNumber(line.substr(at + label.size()));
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
    std::string buffer;
    return LoadWeatherFile(path, buffer) && Parse(buffer);
}

bool TFormat::Parse(std::string_view buffer)
{
    if (!Header.Parse(buffer))
        return false;
    try
    {
        // Here CR, LF and CR LF all end a line.
        TStringList lines;
        lines.SetText(AnsiString(buffer));
        TStringList fields;
        fields.Delimiter = '\t';
        const auto split = [&](int index)
        {
            if (index >= lines.Count())
                return false;
            fields.SetDelimitedText(lines[index]);
            return true;
        };

        int start = 0;
        for (int i = 0; i < lines.Count(); ++i)
        {
            split(i);
            if (fields.Count() > 0 && fields[0] == "Jan")
            {
                start = i;
                break;
            }
        }

        for (int m = 1; m <= 12; ++m)
        {
            if (!split(start + m - 1) || fields.Count() < 7)
                return false;
            std::array<double, 15>& values = Months[m - 1].Values;
            for (int column = 1; column <= 6; ++column)
            {
                if (!ToFloat(fields[column], values[column]))
                    return false;
            }
        }
        for (int m = 1; m <= 12; ++m)
        {
            if (!split(start + SecondBlockOffset + m - 1) || fields.Count() < 8)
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

} // namespace Meteo::Meteonorm
