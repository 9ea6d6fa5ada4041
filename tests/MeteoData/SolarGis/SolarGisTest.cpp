#include "MeteoData/SolarGis/HeaderData.h"
#include "MeteoData/SolarGis/TmyHourly.h"

#include "MeteoData/ReaderTests.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using Meteo::SolarGis::FindValuePos;
using Meteo::SolarGis::NumberAfter;
using Meteo::SolarGis::THeaderData;
using Meteo::SolarGis::ValueAfter;
using reader_test::FirstLines;
using reader_test::ReplaceLine;
using reader_test::SolarGisYear;
using reader_test::TCaseName;
using reader_test::WithCrLf;

namespace
{

TEST(SolarGisKeys, FindTheValueBehindTheFirstOccurrence)
{
    EXPECT_EQ(FindValuePos("#Latitude: 48.1", "Latitude: "), 11u);
    EXPECT_EQ(FindValuePos("Latitude: 1 Latitude: 2", "Latitude: "), 10u);
    EXPECT_EQ(ValueAfter("#Site name:  Hill  ", "Site name: "), " Hill  ");
    EXPECT_EQ(ValueAfter("#Site name: ", "Site name: "), "");
    EXPECT_EQ(NumberAfter("# Elevation: 140 m", "Elevation: "), 140.0);
    EXPECT_EQ(NumberAfter("#Latitude: north", "Latitude: "), 0.0);
}

TEST(SolarGisKeys, AMissingKeyRaisesNotFound)
{
    for (const char* line : {"#latitude: 48.1", "#Latitude:48.1", "", "#Latitude :48.1"})
    {
        try
        {
            FindValuePos(line, "Latitude: ");
            ADD_FAILURE() << line;
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_STREQ(error.what(), "Not found");
        }
        EXPECT_THROW(ValueAfter(line, "Latitude: "), std::runtime_error);
        EXPECT_THROW(NumberAfter(line, "Latitude: "), std::runtime_error);
    }
}

struct THeaderCase
{
    const char* Name;
    std::string Text;
    bool Ok;
    AnsiString Site;
    double Latitude;
};

const std::string Head = SolarGisYear(0);

const THeaderCase HeaderCases[] = {
    {"Written", Head, true, "Hill Station", 48.1486},
    {"CrLf", WithCrLf(Head), true, "Hill Station", 48.1486},
    {"BlankAfterHash", ReplaceLine(Head, 4, "# Site name: Hill Station"), true, "Hill Station",
     48.1486},
    {"TrailingBlanksKept", ReplaceLine(Head, 4, "#Site name: Hill Station  "), true,
     "Hill Station  ", 48.1486},
    {"EmptyName", ReplaceLine(Head, 4, "#Site name: "), true, "", 48.1486},
    {"ShiftJisName", ReplaceLine(Head, 4, "#Site name: \x8B\x9E\x93\x73"), true, "\x8B\x9E\x93\x73",
     48.1486},
    {"Unit", ReplaceLine(Head, 5, "#Latitude: 48.15 deg"), true, "Hill Station", 48.15},
    {"Word", ReplaceLine(Head, 5, "#Latitude: north"), true, "Hill Station", 0.0},
    {"NoBlankAfterColon", ReplaceLine(Head, 5, "#Latitude:48.15"), false, "Hill Station", 0.0},
    {"NoBlankAfterTheSiteNameColon", ReplaceLine(Head, 4, "#Site name:Hill Station"), false, "",
     0.0},
    {"NoBlankAfterTheLongitudeColon", ReplaceLine(Head, 6, "#Longitude:17.1077"), false,
     "Hill Station", 48.1486},
    {"NoBlankAfterTheElevationColon", ReplaceLine(Head, 7, "#Elevation:140"), false, "Hill Station",
     48.1486},
    {"OtherCase", ReplaceLine(Head, 5, "#latitude: 48.15"), false, "Hill Station", 0.0},
    {"KeyOnAnotherLine",
     ReplaceLine(ReplaceLine(Head, 5, "#Longitude: 17.1077"), 6, "#Latitude: 48.1486"), false,
     "Hill Station", 0.0},
    {"SevenLines", FirstLines(Head, 7), false, "Hill Station", 48.1486},
    {"NameEndsInALoneCr", FirstLines(Head, 4) + "#Site name: Kyoto\r", false, "Kyoto\r", 0.0},
    {"Empty", "", false, "", 0.0},
};

class SolarGisHeader : public ::testing::TestWithParam<THeaderCase>
{
};

TEST_P(SolarGisHeader, ReadsLinesFiveToEight)
{
    const THeaderCase& c = GetParam();
    THeaderData header;
    EXPECT_EQ(header.Parse(c.Text), c.Ok);
    EXPECT_EQ(header.GetName(), c.Site);
    EXPECT_EQ(header.GetCoordinate().Latitude, c.Latitude);
    if (c.Ok)
    {
        EXPECT_EQ(header.GetCoordinate().Longitude, 17.1077);
        EXPECT_EQ(header.GetCoordinate().Altitude, 140.0);
    }
    EXPECT_EQ(header.GetTimeZone(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Files, SolarGisHeader, ::testing::ValuesIn(HeaderCases), TCaseName());

// A file of comment lines is read within four times its size and 16 MiB.
TEST(SolarGisHourly, HostileLinesReadWithinTheirSize)
{
    if (!testing_support::AddressSpaceLimitWorks())
        GTEST_SKIP() << "no address-space limit under AddressSanitizer";
    using reader_test::BoundedRead;
    const std::string comments = reader_test::Repeated("", "#\n", reader_test::HostileSize);
    EXPECT_EQ(BoundedRead<Meteo::SolarGis::THeaderData>(comments), false);
    EXPECT_EQ(BoundedRead<Meteo::SolarGis::TTmyHourly>(comments), false);
}

} // namespace
