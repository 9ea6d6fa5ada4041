#include "MeteoData/Tessivar/TessiFormat.h"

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

bool TTessiFormat::CoordinateFinite() const noexcept
{
    return std::isfinite(Coordinate.Latitude) && std::isfinite(Coordinate.Longitude) &&
           std::isfinite(Coordinate.Altitude);
}

} // namespace Meteo::Tessivar
