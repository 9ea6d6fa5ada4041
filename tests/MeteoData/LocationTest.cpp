#include "MeteoData/Location.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Meteo::Location;

namespace
{

struct TSplitCase
{
    double Value;
    unsigned int Degree;
    int Minute;
};

TEST(SplitDegreesMinutes, CutsMinutesOfTheHeldDouble)
{
    const TSplitCase cases[] = {
        {0.0, 0, 0},
        {-0.0001, 0, 0},
        {35.6895, 35, 41},
        {-12.5, 12, 30},
        {45.0, 45, 0},
        {35.999, 35, 59},
        {-33.8688, 33, 52},
        {139.6917, 139, 41},
        {151.2093, 151, 12},
        // The doubles nearest these lie just below them; a rounded product
        // would give 6, 18 and 57.
        {10.1, 10, 5},
        {0.3, 0, 17},
        {0.95, 0, 56},
        {-0.95, 0, 56},
        // No range check: a latitude of 123 is held as it is.
        {123.0, 123, 0},
        {2147483647.5, 2147483647u, 30},
    };
    for (const TSplitCase& c : cases)
    {
        unsigned int degree = 99;
        int minute = 99;
        SplitDegreesMinutes(c.Value, degree, minute);
        EXPECT_EQ(degree, c.Degree) << c.Value;
        EXPECT_EQ(minute, c.Minute) << c.Value;
        EXPECT_TRUE(DegreesMinutesRepresentable(c.Value)) << c.Value;
    }
}

TEST(SplitDegreesMinutes, GivesZeroForValuesWithoutWholeDegrees)
{
    const double inf = std::numeric_limits<double>::infinity();
    for (const double value : {std::nan(""), inf, -inf, 2147483648.0, -2147483648.0, 1e300})
    {
        unsigned int degree = 99;
        int minute = 99;
        SplitDegreesMinutes(value, degree, minute);
        EXPECT_EQ(degree, 0u) << value;
        EXPECT_EQ(minute, 0) << value;
        EXPECT_FALSE(DegreesMinutesRepresentable(value)) << value;
    }
}

TEST(Coordinate, FlagsCountZeroAsSouthAndWest)
{
    TCoordinate c;
    EXPECT_TRUE(c.IsSouth());
    EXPECT_TRUE(c.IsWest());
    c.Latitude = -0.0001;
    c.Longitude = 0.0001;
    EXPECT_TRUE(c.IsSouth());
    EXPECT_FALSE(c.IsWest());
    c.Latitude = 0.0001;
    c.Longitude = -0.0001;
    EXPECT_FALSE(c.IsSouth());
    EXPECT_TRUE(c.IsWest());
}

TEST(Coordinate, DegreesAndMinutesOfBothAxes)
{
    TCoordinate c;
    c.Latitude = -33.8688;
    c.Longitude = 139.6917;
    EXPECT_EQ(c.LatitudeDegree(), 33);
    EXPECT_EQ(c.LatitudeMinute(), 52);
    EXPECT_TRUE(c.IsSouth());
    EXPECT_EQ(c.LongitudeDegree(), 139);
    EXPECT_EQ(c.LongitudeMinute(), 41);
    EXPECT_FALSE(c.IsWest());
}

TEST(Location, StartsEmptyAndSlicesToItsCoordinate)
{
    TLocation location;
    EXPECT_EQ(location.Region, 0);
    EXPECT_TRUE(location.Country.empty());
    EXPECT_TRUE(location.Site.empty());
    EXPECT_EQ(location.TimeZone, 0.0);
    location.Latitude = 1.5;
    location.Altitude = 7.0;
    const TCoordinate coordinate = location;
    EXPECT_EQ(coordinate.Latitude, 1.5);
    EXPECT_EQ(coordinate.Longitude, 0.0);
    EXPECT_EQ(coordinate.Altitude, 7.0);
}

TEST(RegionCodeFromIndex, IsThePositionPlusOne)
{
    EXPECT_EQ(RegionCodeFromIndex(0), 1);
    EXPECT_EQ(RegionCodeFromIndex(5), 6);
    EXPECT_EQ(RegionCodeFromIndex(-1), 0);
}

} // namespace
