#include "MeteoData/Tessivar/TessiFormat.h"

#include "MeteoData/Tessivar/Database.h"

#include <cmath>
#include <string_view>

namespace Meteo::Tessivar
{

namespace
{

bool FitsOneLine(const AnsiString& text) noexcept
{
    return text.find_first_of(std::string_view("\r\n\0", 3)) == AnsiString::npos;
}

} // namespace

bool TTessiFormat::NamesFitOneLine() const noexcept
{
    return FitsOneLine(Country) && FitsOneLine(Site);
}

bool TTessiFormat::NamesWithinLine() const noexcept
{
    return Country.size() <= MaxLine && Site.size() <= MaxLine;
}

bool TTessiFormat::OpenAndSave(const AnsiString& folder)
{
    TDatabase database;
    return database.Open(folder) && SaveInto(database);
}

bool TTessiFormat::CoordinateFinite() const noexcept
{
    return std::isfinite(Coordinate.Latitude) && std::isfinite(Coordinate.Longitude) &&
           std::isfinite(Coordinate.Altitude);
}

} // namespace Meteo::Tessivar
