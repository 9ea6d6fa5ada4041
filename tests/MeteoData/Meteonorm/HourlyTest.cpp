#include "MeteoData/Meteonorm/Meteonorm.h"

#include "MeteoData/ReaderTests.h"
#include "MeteoData/Tessivar/World.h"
#include "platform/SysUtils.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Meteo::Meteonorm::THourlyHeader;
using Meteo::Meteonorm::Metpv3Format::TFormat;
using reader_test::MeteonormHourlyYear;
using reader_test::WithCrLf;
using testing_support::TempDir;
using testing_support::WriteFile;
using namespace std::string_literals;

namespace
{

const std::string Head = "Kyoto hourly \n"
                         "35.01 135.77 50 9\n"
                         "dropped line\n"
                         "m,dm,h,G_Gh,G_Dh,G_Bn,Ta,FF,RH\n";

struct THeaderCase
{
    const char* Name;
    std::string Text;
    AnsiString Site;
    double Latitude;
    double Longitude;
    double Altitude;
    double TimeZone;
    bool DataFollows;
};

const THeaderCase HeaderCases[] = {
    {"Written", Head, "Kyoto hourly ", 35.01, 135.77, 50, 9, true},
    {"CrLf", WithCrLf(Head), "Kyoto hourly ", 35.01, 135.77, 50, 9, true},
    {"NumbersOnTheirOwnLines", "Site\n\t-33.5\n\n151.25\n1e2\n10 rest\ndropped\ncolumns\n", "Site",
     -33.5, 151.25, 100, 10, true},
    {"CommaSeparated", "Site\n35.01,135.77,50,9\n\ncolumns\n", "Site", 35.01, 0, 0, 0, false},
    {"Overflow", "Site\n1e400 135.77 50 9\n\ncolumns\n", "Site", 0, 0, 0, 0, false},
    {"ThreeNumbers", "Site\n35.01 135.77 50\n", "Site", 35.01, 135.77, 50, 0, false},
    {"NoDataLine", "Site\n1 2 3 4", "Site", 1, 2, 3, 4, true},
    // As a text stream reads it, a lone CR ends no line, not even at the end.
    {"NameEndsInALoneCr", "Kyoto\r", "Kyoto\r", 0, 0, 0, 0, false},
    {"Empty", "", "", 0, 0, 0, 0, false},
};

class MeteonormHourlyHeader : public ::testing::TestWithParam<THeaderCase>
{
};

TEST_P(MeteonormHourlyHeader, ReadsTheNameLineAndFourNumbers)
{
    const THeaderCase& c = GetParam();
    THourlyHeader header;
    std::size_t dataStart = 0;
    EXPECT_TRUE(header.Parse(c.Text, &dataStart));
    EXPECT_EQ(header.GetName(), c.Site);
    EXPECT_EQ(header.GetCoordinate().Latitude, c.Latitude);
    EXPECT_EQ(header.GetCoordinate().Longitude, c.Longitude);
    EXPECT_EQ(header.GetCoordinate().Altitude, c.Altitude);
    EXPECT_EQ(header.GetTimeZone(), c.TimeZone);
    EXPECT_EQ(dataStart != std::string::npos, c.DataFollows);
    if (c.DataFollows)
    {
        EXPECT_EQ(dataStart, c.Text.size());
    }
    // Without all four numbers, or without a data line, nothing is imported.
    EXPECT_FALSE(TFormat().Parse(c.Text));
}

INSTANTIATE_TEST_SUITE_P(Files, MeteonormHourlyHeader, ::testing::ValuesIn(HeaderCases),
                         reader_test::TCaseName());

std::string Line(int month, int day, int hour, double value = 1.0)
{
    std::string line =
        std::to_string(month) + "," + std::to_string(day) + "," + std::to_string(hour);
    for (int i = 0; i < 6; ++i)
        line += "," + reader_test::Number(value + i);
    return line + "\n";
}

struct TKeyCase
{
    const char* Name;
    std::string Lines;
    bool Ok;
    int Key;
};

const TKeyCase KeyCases[] = {
    {"FirstHour", Line(1, 1, 1), true, 0},
    {"LastHourOfTheFirstDay", Line(1, 1, 24), true, 23},
    {"SecondDay", Line(1, 2, 1), true, 24},
    {"March", Line(3, 1, 1), true, (31 + 28) * 24},
    {"LastHour", Line(12, 31, 24), true, 8759},
    {"NoFinalLineEnd", Line(12, 31, 24).substr(0, Line(12, 31, 24).size() - 1), true, 8759},
    {"QuotedAndBlanks", "\"1\", 2 ,3,1,2,3,4,5,6,extra\n", true, 26},
    {"QuotedWithoutBlanks", "\"1\",1,1,1,2,3,4,5,6\n", true, 0},
    {"EveryFieldQuotedAndPadded", "\"1\" , \"1\" ,\"2\"  ,1,2,3,4,5,\"6\"\n", true, 1},
    {"BlanksAndControlBytesAroundFields", "\t1\t,\x01 1,2\x1f,1,2,3,4,5,6 \r\n", true, 1},
    {"BlankSeparated", "1 1 2 1 2 3 4 5 6\n", true, 1},
    {"NextFieldRightBehindAQuote", "\"1\"2,3,1,2,3,4,5,6\n", true, 26},
    {"QuotedNinthFieldRunsOn", "1,1,1,1,2,3,4,5,\"6\"x\n", true, 0},
    {"BlankInsideQuotes", "\" 1\",1,1,1,2,3,4,5,6\n", true, 0},
    {"UnclosedQuoteAtTheEnd", "1,1,1,1,2,3,4,5,\"6\n", true, 0},
    {"NulBehindTheNinthField", "1,1,1,1,2,3,4,5,6\0x\n"s, true, 0},
    {"FurtherFieldsUnread", "1,1,2,1,2,3,4,5,6,7,\"x y\n", true, 1},
    {"PointsSignsAndExponents", "1,01,2,+1,.5,2.,-4e0,5E+0,6.0e0\n", true, 1},
    {"SignedIntegers", "+1,+1,+2,1,2,3,4,5,6\n", true, 1},
    {"HexadecimalHour", "1,1,0x2,1,2,3,4,5,6\n", true, 1},
    {"ValueUnderflow", "1,1,1,1e-400,2,3,4,5,6\n", true, 0},
    {"NinthFieldRunsOn", "1,1,1,1,2,3,4,5,6x\n", false, 0},
    {"DoubledQuoteInANumber", "1,1,1,1,2,3,4,5,\"6\"\"\n", false, 0},
    {"QuotedNumberRunsOn", "1,1,1,1,2,3,4,5,\"6 x\"\n", false, 0},
    {"NulEndsTheLine", "1,1,1,1,2,3,4,5\0,6\n"s, false, 0},
    {"NulAmongBlanks", "1,1,1,1 \0,2,3,4,5,6\n"s, false, 0},
    {"ExponentWithoutDigits", "1,1,1,1e,2,3,4,5,6\n", false, 0},
    {"HourZero", Line(1, 1, 0), false, 0},
    {"Hour25", Line(1, 1, 25), false, 0},
    {"February29", Line(2, 29, 1), false, 0},
    {"MonthZero", Line(0, 1, 1), false, 0},
    {"DayZeroFirst", Line(0, 0, 1), false, 0},
    {"DayZeroAfterAGoodLine", Line(1, 1, 1) + Line(1, 0, 1), false, 0},
    {"Month13", Line(13, 1, 1), false, 0},
    {"Day32", Line(1, 32, 1), false, 0},
    {"HourWrappingToOne", Line(1, 1, 65537), false, 0},
    {"MonthWrappingToOne", Line(65537, 1, 1), false, 0},
    {"DayWrappingToOne", Line(1, 65537, 1), false, 0},
    {"SmallestHour", "1,1,-2147483648,1,2,3,4,5,6\n", false, 0},
    {"FractionalMonth", "1.5,1,1,1,2,3,4,5,6\n", false, 0},
    {"EightFields", "1,1,1,1,2,3,4,5\n", false, 0},
    {"ValueNotANumber", "1,1,1,1,2,x,4,5,6\n", false, 0},
    {"ValueWithComma", "1,1,1,\"1,5\",2,3,4,5,6\n", false, 0},
    {"ValueOverflow", "1,1,1,1e400,2,3,4,5,6\n", false, 0},
    {"EmptyLineAmongLines", Line(1, 1, 1) + "\n" + Line(1, 1, 2), false, 0},
    {"EmptyLineAtTheEnd", Line(1, 1, 1) + "\n", false, 0},
};

class MeteonormHourlyKey : public ::testing::TestWithParam<TKeyCase>
{
};

TEST_P(MeteonormHourlyKey, FilesAnHourUnderItsHourOfTheYear)
{
    const TKeyCase& c = GetParam();
    TFormat reader;
    ASSERT_EQ(reader.Parse(Head + c.Lines), c.Ok);
    if (c.Ok)
    {
        ASSERT_NE(reader.FindRecord(c.Key), nullptr);
        EXPECT_EQ(reader.FindRecord(c.Key)->Values[5], 6.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, MeteonormHourlyKey, ::testing::ValuesIn(KeyCases),
                         reader_test::TCaseName());

TEST(MeteonormHourly, TheFirstLineOfAnHourWins)
{
    TFormat reader;
    ASSERT_TRUE(reader.Parse(Head + Line(1, 1, 5, 10.0) + Line(1, 1, 6) + Line(1, 1, 5, 20.0)));
    ASSERT_EQ(reader.RecordCount(), 2);
    ASSERT_NE(reader.FindRecord(4), nullptr);
    const auto& record = *reader.FindRecord(4);
    EXPECT_EQ(record.Month, 1);
    EXPECT_EQ(record.Day, 1);
    EXPECT_EQ(record.Hour, 5);
    EXPECT_EQ(record.Values, (std::array<double, 6>{10, 11, 12, 13, 14, 15}));
}

struct TSeries
{
    std::vector<double> Temperature, Ltemp, Htemp, Nissha;
    bool operator==(const TSeries&) const = default;
};

TSeries Converted(TFormat& reader)
{
    const std::unique_ptr<Meteo::Tessivar::TTessiFormat> record = reader.Convert();
    const auto& world = dynamic_cast<const Meteo::Tessivar::TWorld&>(*record);
    return {world.GetTemperature(), world.GetLtemp(), world.GetHtemp(), world.GetNissha()};
}

TEST(MeteonormHourly, AggregatesAYearIntoMonths)
{
    TFormat reader;
    ASSERT_TRUE(reader.Parse(MeteonormHourlyYear()));
    EXPECT_EQ(reader.RecordCount(), 8760);
    const TSeries series = Converted(reader);
    for (int m = 1; m <= 12; ++m)
    {
        SCOPED_TRACE(m);
        EXPECT_EQ(series.Temperature[m - 1], 3012.5 + 10 * m);
        EXPECT_EQ(series.Ltemp[m - 1], 3001.0 + 10 * m);
        EXPECT_EQ(series.Htemp[m - 1], 3024.0 + 10 * m);
        EXPECT_NEAR(series.Nissha[m - 1], 0.24 * m + 0.3, 1e-12);
    }

    const std::unique_ptr<Meteo::Tessivar::TTessiFormat> record = reader.Convert();
    EXPECT_EQ(record->GetSite(), "Kyoto hourly");
    EXPECT_EQ(record->GetCoordinate().Latitude, 35.01);
    EXPECT_EQ(record->GetCoordinate().Altitude, 50.0);
    EXPECT_EQ(record->GetRegion(), 1);
}

TEST(MeteonormHourly, OrderAndLineEndsDoNotMatter)
{
    TFormat plain;
    ASSERT_TRUE(plain.Parse(MeteonormHourlyYear()));
    TFormat reversed;
    ASSERT_TRUE(reversed.Parse(MeteonormHourlyYear(true)));
    EXPECT_EQ(Converted(reversed), Converted(plain));
    TFormat crlf;
    ASSERT_TRUE(crlf.Parse(WithCrLf(MeteonormHourlyYear())));
    EXPECT_EQ(Converted(crlf), Converted(plain));
}

TEST(MeteonormHourly, MissingHoursCountAsZero)
{
    // January alone; on each day hour 14 is 20 degrees and the others 10,
    // and the irradiation adds up to 4500.
    std::string text = Head;
    for (int d = 1; d <= 31; ++d)
    {
        for (int h = 1; h <= 24; ++h)
            text += "1," + std::to_string(d) + "," + std::to_string(h) + ",187.5,0,0," +
                    (h == 14 ? "20" : "10") + ",0,0\n";
    }
    TFormat reader;
    ASSERT_TRUE(reader.Parse(text));
    TSeries series = Converted(reader);
    EXPECT_EQ(series.Temperature[0], (20.0 + 23 * 10.0) / 24);
    EXPECT_EQ(series.Ltemp[0], 10.0);
    EXPECT_EQ(series.Htemp[0], 20.0);
    EXPECT_EQ(series.Nissha[0], 4.5);
    for (int i = 1; i < 12; ++i)
    {
        EXPECT_EQ(series.Temperature[i], 0.0);
        EXPECT_EQ(series.Ltemp[i], 0.0);
        EXPECT_EQ(series.Htemp[i], 0.0);
        EXPECT_EQ(series.Nissha[i], 0.0);
    }

    // One hour of one day: the missing hours are the day's minimum.
    TFormat single;
    ASSERT_TRUE(single.Parse(Head + "2,3,12,4500,0,0,-5,0,0\n" + "2,4,12,0,0,0,7,0,0\n"));
    series = Converted(single);
    EXPECT_EQ(series.Temperature[1], 2.0 / (28 * 24));
    EXPECT_EQ(series.Ltemp[1], -5.0 / 28);
    EXPECT_EQ(series.Htemp[1], 7.0 / 28);
    EXPECT_EQ(series.Nissha[1], 4.5 / 28);
}

TEST(MeteonormHourly, ParsesWithPointAndLeavesTheUsersSeparator)
{
    TFormat plain;
    ASSERT_TRUE(plain.Parse(MeteonormHourlyYear()));

    testing_support::ScopedGlobalLocale german("de_DE.UTF-8");
    ASSERT_TRUE(german.Ok());
    TDecimalSeparatorScope comma(',');
    TFormat reader;
    ASSERT_TRUE(reader.Parse(MeteonormHourlyYear()));
    EXPECT_EQ(Converted(reader), Converted(plain));
    EXPECT_EQ(DecimalSeparator(), ',');
    THourlyHeader header;
    ASSERT_TRUE(header.Parse("Site\n35.5 1.25 3 4,5\n"));
    EXPECT_EQ(header.GetCoordinate().Latitude, 35.5);
    EXPECT_EQ(header.GetTimeZone(), 4.0);

    EXPECT_FALSE(TFormat().Parse(Head + "1,1,1,\"0,5\",0,0,0,0,0\n"));
    EXPECT_EQ(DecimalSeparator(), ',');
}

TEST(MeteonormHourly, ReadOpensThePathAsGiven)
{
    TempDir dir;
    WriteFile(dir / "Kyoto-hour.dat", MeteonormHourlyYear());
    THourlyHeader header;
    ASSERT_TRUE(header.Read(dir / "Kyoto-hour.dat"));
    EXPECT_EQ(header.GetTimeZone(), 9.0);
    TFormat reader;
    ASSERT_TRUE(reader.Read(dir / "Kyoto-hour.dat"));
    EXPECT_EQ(reader.RecordCount(), 8760);

    for (const std::string& path : {dir / "missing.dat", dir.Path()})
    {
        EXPECT_FALSE(THourlyHeader().Read(path));
        EXPECT_FALSE(TFormat().Read(path));
    }
}

// A column-name line or a data line of commas and blanks is read within four
// times its size and 16 MiB: nothing keeps a string per field.
TEST(MeteonormHourly, HostileLinesReadWithinTheirSize)
{
    if (!testing_support::AddressSpaceLimitWorks())
        GTEST_SKIP() << "no address-space limit under AddressSanitizer";
    using reader_test::BoundedRead;
    using reader_test::HostileSize;
    const std::string header = "Site\n35 135 50 9\ndropped line\n";
    const std::string names = reader_test::Repeated(header, ",", HostileSize, "\n");
    const std::string data =
        reader_test::Repeated(header + "m,d,h\n1,1,1", ", ", HostileSize, "\n");
    EXPECT_EQ(BoundedRead<Meteo::Meteonorm::THourlyHeader>(names), true);
    EXPECT_EQ(BoundedRead<Meteo::Meteonorm::Metpv3Format::TFormat>(names), false);
    EXPECT_EQ(BoundedRead<Meteo::Meteonorm::Metpv3Format::TFormat>(data), false);
}

} // namespace
