#include "MeteoData/SolarGis/HeaderData.h"
#include "MeteoData/SolarGis/TmyHourly.h"

#include "MeteoData/ReaderTests.h"
#include "platform/SysUtils.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using Meteo::SolarGis::FindValuePos;
using Meteo::SolarGis::NumberAfter;
using Meteo::SolarGis::THeaderData;
using Meteo::SolarGis::TTmyHourly;
using Meteo::SolarGis::ValueAfter;
using reader_test::FieldValue;
using reader_test::HourlyValues;
using reader_test::ReplaceLine;
using reader_test::SolarGisYear;
using reader_test::TCaseName;
using reader_test::TFileCase;
using reader_test::TLineCase;
using reader_test::WithCrLf;
using testing_support::TempDir;
using testing_support::WriteFile;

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

std::string FirstLines(const std::string& text, int count)
{
    std::size_t end = 0;
    for (int i = 0; i < count; ++i)
        end = text.find('\n', end) + 1;
    return text.substr(0, end);
}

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
    {"OtherCase", ReplaceLine(Head, 5, "#latitude: 48.15"), false, "Hill Station", 0.0},
    {"KeyOnAnotherLine",
     ReplaceLine(ReplaceLine(Head, 5, "#Longitude: 17.1077"), 6, "#Latitude: 48.1486"), false,
     "Hill Station", 0.0},
    {"SevenLines", FirstLines(Head, 7), false, "Hill Station", 48.1486},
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

TEST(SolarGisHeaderRead, OpensThePathAsGiven)
{
    TempDir dir;
    WriteFile(dir / "tmy.csv", Head);
    THeaderData header;
    EXPECT_TRUE(header.Read(dir / "tmy.csv"));
    EXPECT_EQ(header.GetName(), "Hill Station");
    EXPECT_FALSE(THeaderData().Read(dir / "missing.csv"));
    EXPECT_FALSE(THeaderData().Read(dir.Path()));
}

std::vector<std::array<double, 6>> Values(const std::string& text, bool* ok = nullptr)
{
    return reader_test::ReadValues<TTmyHourly>(text, ok);
}

TEST(SolarGisHourly, MapsFieldsTwoToFourAndSevenToNine)
{
    const std::vector<std::array<double, 6>> values = Values(SolarGisYear(8760));
    ASSERT_EQ(values.size(), 8760u);
    for (const int hour : {0, 1, 2, 3, 4000, 8759})
    {
        const std::array<double, 6> expected = {
            FieldValue(hour, 2) * 0.001, FieldValue(hour, 3) * 0.001, FieldValue(hour, 4) * 0.001,
            FieldValue(hour, 7),         FieldValue(hour, 8),         FieldValue(hour, 9)};
        EXPECT_EQ(values[hour], expected) << hour;
    }
}

const TLineCase LineCases[] = {
    {"Written", "1;1;512;300;125;0;0;12.3;2.1;65", true, {0.512, 0.3, 0.125, 12.3, 2.1, 65}},
    {"DecimalComma", "1;1;512;300;125;0;0;12,5;2.1;65", true, {0.512, 0.3, 0.125, 12, 2.1, 65}},
    {"TrailingSemicolon",
     "1;1;512;300;125;0;0;12.3;2.1;65;",
     true,
     {0.512, 0.3, 0.125, 12.3, 2.1, 65}},
    {"EmptyAndBlankFields", ";; 512;;x;;;-1;;;", true, {0.512, 0, 0, -1, 0, 0}},
    {"NineFields", "1;1;512;300;125;0;0;12.3;2.1", false, {}},
    {"ElevenFields", "1;1;512;300;125;0;0;12.3;2.1;65;0", false, {}},
    {"CommaSeparated", "1,1,512,300,125,0,0,12.3,2.1,65", false, {}},
    {"LaterComment", "#1;1;512;300;125;0;0;12.3;2.1;65", true, {0.512, 0.3, 0.125, 12.3, 2.1, 65}},
    {"LaterShortComment", "# a comment", false, {}},
    {"Empty", "", false, {}},
};

class SolarGisLine : public ::testing::TestWithParam<TLineCase>
{
};

TEST_P(SolarGisLine, TakesExactlyTenFields)
{
    const TLineCase& c = GetParam();
    bool ok = false;
    const std::vector<std::array<double, 6>> values =
        Values(ReplaceLine(SolarGisYear(8760), 9, c.Line), &ok);
    ASSERT_EQ(ok, c.Ok);
    if (ok)
    {
        EXPECT_EQ(values[0], c.Values);
        EXPECT_EQ(values[1][0], FieldValue(1, 2) * 0.001);
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, SolarGisLine, ::testing::ValuesIn(LineCases), TCaseName());

std::string WithoutLine(const std::string& text, int index)
{
    std::size_t start = 0;
    for (int i = 0; i < index; ++i)
        start = text.find('\n', start) + 1;
    return text.substr(0, start) + text.substr(text.find('\n', start) + 1);
}

const TFileCase FileCases[] = {
    {"Year", SolarGisYear(8760), true},
    {"YearWithoutFinalLineEnd", SolarGisYear(8760).substr(0, SolarGisYear(8760).size() - 1), true},
    {"YearAndEmptyLine", SolarGisYear(8760) + "\n", false},
    {"HourShort", SolarGisYear(8759), false},
    {"HourOver", SolarGisYear(8761), false},
    {"LeapYear", SolarGisYear(8784), false},
    {"NoColumnTitles", WithoutLine(SolarGisYear(8760), 8), false},
    {"NoComments", SolarGisYear(8760).substr(Head.find("Day;")), true},
    {"EmptyLineAmongComments", ReplaceLine(SolarGisYear(8760), 2, ""), false},
    {"CommentsAlone", FirstLines(Head, 8), false},
    {"Empty", "", false},
};

class SolarGisFile : public ::testing::TestWithParam<TFileCase>
{
};

TEST_P(SolarGisFile, WantsAYearOfLinesAfterTheTitles)
{
    TTmyHourly reader;
    EXPECT_EQ(reader.ReadData(GetParam().Text), GetParam().Ok);
}

INSTANTIATE_TEST_SUITE_P(Files, SolarGisFile, ::testing::ValuesIn(FileCases), TCaseName());

TEST(SolarGisHourly, CrLfReadsAsLf)
{
    const std::vector<std::array<double, 6>> lf = Values(SolarGisYear(8760));
    ASSERT_EQ(lf.size(), 8760u);
    EXPECT_EQ(Values(WithCrLf(SolarGisYear(8760))), lf);
}

TEST(SolarGisHourly, ReadsAlikeUnderAGermanLocaleAndSeparator)
{
    const std::vector<std::array<double, 6>> plain = Values(SolarGisYear(8760));
    testing_support::ScopedGlobalLocale german("de_DE.UTF-8");
    ASSERT_TRUE(german.Ok());
    TDecimalSeparatorScope comma(',');
    EXPECT_EQ(Values(SolarGisYear(8760)), plain);
    THeaderData header;
    ASSERT_TRUE(header.Parse(Head));
    EXPECT_EQ(header.GetCoordinate().Latitude, 48.1486);
    EXPECT_EQ(DecimalSeparator(), ',');
}

TEST(SolarGisHourly, ReadOpensThePathAndConvertsWithTheDefaultSite)
{
    TempDir dir;
    WriteFile(dir / "tmy.csv", WithCrLf(SolarGisYear(8760)));
    TTmyHourly reader;
    ASSERT_TRUE(reader.Read(dir / "tmy.csv"));
    const std::unique_ptr<Meteo::Tessivar::TTessiFormat> record = reader.Convert();
    EXPECT_EQ(record->GetRegion(), 1);
    EXPECT_EQ(record->GetSite(), "");
    EXPECT_EQ(record->GetCoordinate().Latitude, 0.0);
    EXPECT_EQ(HourlyValues(reader).size(), 8760u);

    EXPECT_FALSE(TTmyHourly().Read(dir / "missing.csv"));
    EXPECT_FALSE(TTmyHourly().Read(dir.Path()));
}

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
