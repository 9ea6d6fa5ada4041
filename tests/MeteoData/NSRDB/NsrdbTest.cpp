#include "MeteoData/NSRDB/NsrdbHeader.h"
#include "MeteoData/NSRDB/NsrdbHourly.h"

#include "MeteoData/ReaderTests.h"
#include "platform/SysUtils.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

using Meteo::Nsrdb::THeaderData;
using Meteo::Nsrdb::TNsrdbHourly;
using reader_test::FieldValue;
using reader_test::HourlyValues;
using reader_test::NsrdbYear;
using reader_test::ReplaceLine;
using reader_test::TCaseName;
using reader_test::TFileCase;
using reader_test::TLineCase;
using reader_test::WithCrLf;
using testing_support::TempDir;
using testing_support::WriteFile;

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

TEST(NsrdbHeaderRead, OpensThePathAsGiven)
{
    TempDir dir;
    WriteFile(dir / "site 1.csv", "0,39.5,-105.25,1500,-7\r\n");
    THeaderData header;
    EXPECT_TRUE(header.Read(dir / "site 1.csv"));
    EXPECT_EQ(header.GetCoordinate().Longitude, -105.25);
    EXPECT_FALSE(THeaderData().Read(dir / "missing.csv"));
    EXPECT_FALSE(THeaderData().Read(dir.Path()));
}

std::vector<std::array<double, 6>> Values(const std::string& text, bool* ok = nullptr)
{
    return reader_test::ReadValues<TNsrdbHourly>(text, ok);
}

TEST(NsrdbHourly, MapsFieldsFourToSevenAndElevenAndTen)
{
    const std::vector<std::array<double, 6>> values = Values(NsrdbYear(8760));
    ASSERT_EQ(values.size(), 8760u);
    for (const int hour : {0, 1, 2, 3, 4000, 8759})
    {
        const std::array<double, 6> expected = {
            FieldValue(hour, 4) * 0.001, FieldValue(hour, 5) * 0.001, FieldValue(hour, 6) * 0.001,
            FieldValue(hour, 7),         FieldValue(hour, 11),        FieldValue(hour, 10)};
        EXPECT_EQ(values[hour], expected) << hour;
    }
}

const TLineCase LineCases[] = {
    {"Written", "2019,1,1,0,512,300,125,-3.5,x,y,2.5,80", true, {0.512, 0.3, 0.125, -3.5, 80, 2.5}},
    {"BlanksAroundAndEmpty", "a,b,c,d, 512 ,,n/a,7,,,  1e1,,", true, {0.512, 0, 0, 7, 0, 10}},
    {"TwelveEmptyFields", ",,,,,,,,,,,,", true, {0, 0, 0, 0, 0, 0}},
    {"ElevenCommas", "0,1,2,3,4,5,6,7,8,9,10,11", true, {0.004, 0.005, 0.006, 7, 11, 10}},
    {"ElevenFieldsEachFollowedByAComma", "0,1,2,3,4,5,6,7,8,9,10,", false, {}},
    {"ThirteenFields", "0,1,2,3,4,5,6,7,8,9,10,11,12", false, {}},
    {"LoneCarriageReturn", "0,1,2,3,4,5,6,7,8,9,10,11\r0", true, {0.004, 0.005, 0.006, 7, 11, 10}},
    {"SemicolonSeparated", "0;1;2;3;4;5;6;7;8;9;10;11", false, {}},
    {"Empty", "", false, {}},
};

class NsrdbLine : public ::testing::TestWithParam<TLineCase>
{
};

TEST_P(NsrdbLine, TakesExactlyTwelveFields)
{
    const TLineCase& c = GetParam();
    bool ok = false;
    const std::vector<std::array<double, 6>> values =
        Values(ReplaceLine(NsrdbYear(8760), 1, c.Line), &ok);
    ASSERT_EQ(ok, c.Ok);
    if (ok)
    {
        EXPECT_EQ(values[0], c.Values);
        EXPECT_EQ(values[1][0], FieldValue(1, 4) * 0.001);
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, NsrdbLine, ::testing::ValuesIn(LineCases), TCaseName());

const TFileCase CountCases[] = {
    {"Year", NsrdbYear(8760), true},
    {"YearWithoutFinalLineEnd", NsrdbYear(8760).substr(0, NsrdbYear(8760).size() - 1), true},
    {"YearAndEmptyLine", NsrdbYear(8760) + "\n", false},
    {"HourShort", NsrdbYear(8759), false},
    {"HourOver", NsrdbYear(8761), false},
    {"LeapYear", NsrdbYear(8784), false},
    {"HeaderAlone", NsrdbYear(0), false},
    {"Empty", "", false},
};

class NsrdbCount : public ::testing::TestWithParam<TFileCase>
{
};

TEST_P(NsrdbCount, WantsAYearOfLines)
{
    TNsrdbHourly reader;
    EXPECT_EQ(reader.ReadData(GetParam().Text), GetParam().Ok);
}

INSTANTIATE_TEST_SUITE_P(Files, NsrdbCount, ::testing::ValuesIn(CountCases), TCaseName());

TEST(NsrdbHourly, CrLfReadsAsLf)
{
    const std::vector<std::array<double, 6>> lf = Values(NsrdbYear(8760));
    ASSERT_EQ(lf.size(), 8760u);
    EXPECT_EQ(Values(WithCrLf(NsrdbYear(8760))), lf);
}

TEST(NsrdbHourly, ReadsAlikeUnderAGermanLocaleAndSeparator)
{
    const std::vector<std::array<double, 6>> plain = Values(NsrdbYear(8760));
    testing_support::ScopedGlobalLocale german("de_DE.UTF-8");
    ASSERT_TRUE(german.Ok());
    TDecimalSeparatorScope comma(',');
    EXPECT_EQ(Values(NsrdbYear(8760)), plain);
    EXPECT_EQ(Values(ReplaceLine(NsrdbYear(8760), 1, "0,1,2,3,4,5,6,12.5,8,9,10,11"))[0][3], 12.5);
    EXPECT_EQ(DecimalSeparator(), ',');
}

TEST(NsrdbHourly, ReadOpensThePathAndConvertsWithTheDefaultSite)
{
    TempDir dir;
    WriteFile(dir / "year.csv", NsrdbYear(8760));
    TNsrdbHourly reader;
    ASSERT_TRUE(reader.Read(dir / "year.csv"));
    const std::unique_ptr<Meteo::Tessivar::TTessiFormat> record = reader.Convert();
    EXPECT_EQ(record->GetRegion(), 1);
    EXPECT_EQ(record->GetCode(), 0);
    EXPECT_EQ(record->GetSite(), "");
    EXPECT_EQ(record->GetCountry(), "");
    EXPECT_EQ(record->GetCoordinate().Latitude, 0.0);
    EXPECT_EQ(HourlyValues(reader).size(), 8760u);

    EXPECT_FALSE(TNsrdbHourly().Read(dir / "missing.csv"));
    EXPECT_FALSE(TNsrdbHourly().Read(dir.Path()));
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
