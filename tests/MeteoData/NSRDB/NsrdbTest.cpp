#include "MeteoData/NSRDB/NsrdbHeader.h"
#include "MeteoData/NSRDB/NsrdbHourly.h"

#include "MeteoData/ReaderTests.h"

#include <gtest/gtest.h>

#include <string>

using Meteo::Nsrdb::THeaderData;
using reader_test::TCaseName;

namespace
{

struct THeaderCase
{
    const char* Name;
    std::string Text;
    bool Ok;
    double Latitude;
    double Longitude;
    double Altitude;
    double TimeZone;
};

const THeaderCase HeaderCases[] = {
    {"FiveFields", "0,39.5,-105.25,1500,-7\n1,2\n", true, 39.5, -105.25, 1500, -7},
    {"FurtherFields", "0,39.5,-105.25,1500,-7,x,y,\n", true, 39.5, -105.25, 1500, -7},
    {"CrLf", "0,39.5,-105.25,1500,-7\r\n", true, 39.5, -105.25, 1500, -7},
    {"NoLineEnd", "0,39.5,-105.25,1500,-7", true, 39.5, -105.25, 1500, -7},
    {"Blanks", "0, 39.5 ,\t-105.25,1500 m, -7", true, 39.5, -105.25, 1500, -7},
    {"Letters", "a,b,c,d,e", true, 0, 0, 0, 0},
    {"DecimalComma", "0,39;5,-105.25,1500,-7", true, 39, -105.25, 1500, -7},
    {"FourFields", "x,35.5,-97.25,380\n0,1,2,3,4\n", false, 0, 0, 0, 0},
    {"FourFieldsAndTrailingComma", "x,35.5,-97.25,380,\n", false, 0, 0, 0, 0},
    {"EmptyFirstLine", "\n0,1,2,3,4\n", false, 0, 0, 0, 0},
    {"EmptyFile", "", false, 0, 0, 0, 0},
};

class NsrdbHeader : public ::testing::TestWithParam<THeaderCase>
{
};

TEST_P(NsrdbHeader, ReadsFieldsOneToFour)
{
    const THeaderCase& c = GetParam();
    THeaderData header;
    EXPECT_EQ(header.Parse(c.Text), c.Ok);
    EXPECT_EQ(header.GetName(), "");
    EXPECT_EQ(header.GetCoordinate().Latitude, c.Latitude);
    EXPECT_EQ(header.GetCoordinate().Longitude, c.Longitude);
    EXPECT_EQ(header.GetCoordinate().Altitude, c.Altitude);
    EXPECT_EQ(header.GetTimeZone(), c.TimeZone);
}

INSTANTIATE_TEST_SUITE_P(Lines, NsrdbHeader, ::testing::ValuesIn(HeaderCases), TCaseName());

TEST(NsrdbHeaderRead, AFailedParseKeepsThePosition)
{
    THeaderData header;
    ASSERT_TRUE(header.Parse("0,1.5,2.5,3.5,4.5\n"));
    EXPECT_FALSE(header.Parse("0,9,9,9\n"));
    EXPECT_EQ(header.GetCoordinate().Latitude, 1.5);
    EXPECT_EQ(header.GetTimeZone(), 4.5);
}

// A header line or a data line of commas is read within four times its size
// and 16 MiB: fields beyond those needed are not kept.
TEST(NsrdbHourly, HostileLinesReadWithinTheirSize)
{
    if (!testing_support::AddressSpaceLimitWorks())
        GTEST_SKIP() << "no address-space limit under AddressSanitizer";
    using reader_test::BoundedRead;
    using reader_test::HostileSize;
    const std::string header = reader_test::Repeated("", ",", HostileSize, "\n");
    const std::string data = reader_test::Repeated("0,1,2,3,4\n", ",", HostileSize, "\n");
    EXPECT_EQ(BoundedRead<Meteo::Nsrdb::THeaderData>(header), true);
    EXPECT_EQ(BoundedRead<Meteo::Nsrdb::TNsrdbHourly>(data), false);
}

} // namespace
