#include "MeteoData/Location.h"

#include <cmath>

namespace Meteo::Location
{

namespace
{

constexpr double DegreeLimit = 2147483648.0; // 2^31

int Degree(double value) noexcept
{
    unsigned int degree;
    int minute;
    SplitDegreesMinutes(value, degree, minute);
    return static_cast<int>(degree);
}

int Minute(double value) noexcept
{
    unsigned int degree;
    int minute;
    SplitDegreesMinutes(value, degree, minute);
    return minute;
}

} // namespace

bool DegreesMinutesRepresentable(double value) noexcept
{
    return std::isfinite(value) && std::fabs(value) < DegreeLimit;
}

void SplitDegreesMinutes(double value, unsigned int& degree, int& minute) noexcept
{
    degree = 0;
    minute = 0;
    if (!DegreesMinutesRepresentable(value))
        return;
    const double a = std::fabs(value);
    const double whole = std::floor(a);
    const double fraction = a - whole; // exact: both share a's binade or below
    // The product fraction * 60 is p + error exactly; its whole part is
    // floor(p) unless rounding carried p up onto a whole number.
    const double p = fraction * 60.0;
    const double error = std::fma(fraction, 60.0, -p);
    double cut = std::floor(p);
    if (cut == p && error < 0.0)
        cut -= 1.0;
    degree = static_cast<unsigned int>(whole);
    minute = static_cast<int>(cut);
}

int TCoordinate::LatitudeDegree() const noexcept
{
    return Degree(Latitude);
}

int TCoordinate::LatitudeMinute() const noexcept
{
    return Minute(Latitude);
}

int TCoordinate::LongitudeDegree() const noexcept
{
    return Degree(Longitude);
}

int TCoordinate::LongitudeMinute() const noexcept
{
    return Minute(Longitude);
}

} // namespace Meteo::Location
