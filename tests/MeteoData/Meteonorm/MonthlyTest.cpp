#include "MeteoData/Meteonorm/Meteonorm.h"

#include "MeteoData/ReaderTests.h"
#include "MeteoData/Tessivar/World.h"
#include "platform/SysUtils.h"
#include "support/ScopedCodePage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Meteo::Meteonorm::Meteo::TFormat;
using Meteo::Meteonorm::Meteo::THeader;
using reader_test::Number;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace
{

const char* const MonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const int Days1970[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

constexpr int FirstJan = 7;
constexpr int SecondJan = FirstJan + 19;

double Block1(int m, int column)
{
    return m + column / 8.0;
}
double Block2(int m, int column)
{
    return 50 + m + column / 8.0;
}

// The export as lines: the header, block 1 from line 7, seven lines, block 2
// from line 26, a year line. Block 2 column 1 is the month's days times
// m + 0.5, so that a day of month m gets m + 0.5.
std::vector<std::string> MonthlyLines()
{
    std::vector<std::string> lines = {
        "Meteonorm monthly values",
        "Written for the reader tests",
        "",
        "Site = Kyoto ",
        "Latitude [\x81\x8B] = 35.01, Longitude [\x81\x8B] = 135.77, Altitude [m] = 50",
        "",
        "Month\tTa\tTd\tTmin\tTmax\tRH\tFF",
    };
    for (int m = 1; m <= 12; ++m)
    {
        std::string line = MonthNames[m - 1];
        for (int column = 1; column <= 6; ++column)
            line += "\t" + Number(Block1(m, column));
        lines.push_back(line);
    }
    for (const char* between : {"Year\t15.2\t\t\t\t\t", "", "Radiation", "", "Month\tH_Gh\tH_Dh",
                                "\x01\xFF garbage \"", ""})
        lines.push_back(between);
    for (int m = 1; m <= 12; ++m)
    {
        std::string line = MonthNames[m - 1];
        line += "\t" + Number(Days1970[m - 1] * (m + 0.5));
        for (int column = 2; column <= 7; ++column)
            line += "\t" + Number(Block2(m, column));
        lines.push_back(line);
    }
    lines.push_back("Year\t1400");
    return lines;
}

std::string Join(const std::vector<std::string>& lines, const char* eol = "\n")
{
    std::string text;
    for (const std::string& line : lines)
        text += line + eol;
    return text;
}

std::string WithLine(int index, const std::string& line)
{
    std::vector<std::string> lines = MonthlyLines();
    lines[index] = line;
    return Join(lines);
}

std::string Block1Line(int m, const std::string& separator = "\t")
{
    std::string line = MonthNames[m - 1];
    for (int column = 1; column <= 6; ++column)
        line += separator + Number(Block1(m, column));
    return line;
}

struct TSeries
{
    std::vector<double> Temperature, Ltemp, Htemp, Nissha;
    AnsiString Site;
    double Latitude = 0, Longitude = 0, Altitude = 0;
    bool operator==(const TSeries&) const = default;
};

TSeries Converted(TFormat& reader)
{
    const std::unique_ptr<Meteo::Tessivar::TTessiFormat> record = reader.Convert();
    const auto& world = dynamic_cast<const Meteo::Tessivar::TWorld&>(*record);
    return {world.GetTemperature(),
            world.GetLtemp(),
            world.GetHtemp(),
            world.GetNissha(),
            world.GetSite(),
            world.GetCoordinate().Latitude,
            world.GetCoordinate().Longitude,
            world.GetCoordinate().Altitude};
}

TEST(MeteonormMonthly, MapsBothBlocksIntoTheMonths)
{
    TFormat reader;
    ASSERT_TRUE(reader.Parse(Join(MonthlyLines())));
    for (int m = 1; m <= 12; ++m)
    {
        const auto& values = reader.GetMonths()[m - 1].Values;
        SCOPED_TRACE(m);
        EXPECT_EQ(values[0], 0.0);
        for (int column = 1; column <= 6; ++column)
            EXPECT_EQ(values[column], Block1(m, column));
        EXPECT_EQ(values[7], m + 0.5);
        for (int column = 2; column <= 7; ++column)
            EXPECT_EQ(values[column + 6], Block2(m, column));
        EXPECT_EQ(values[14], 0.0);
    }
    // February's total goes by 28 days, never 29.
    EXPECT_EQ(reader.GetMonths()[1].Values[7], 2.5);

    const std::unique_ptr<Meteo::Tessivar::TTessiFormat> record = reader.Convert();
    const auto& world = dynamic_cast<const Meteo::Tessivar::TWorld&>(*record);
    EXPECT_EQ(world.GetSite(), "Kyoto");
    EXPECT_EQ(world.GetCoordinate().Latitude, 35.01);
    EXPECT_EQ(world.GetCoordinate().Longitude, 135.77);
    EXPECT_EQ(world.GetCoordinate().Altitude, 50.0);
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ(world.GetTemperature()[i], Block1(i + 1, 1));
        EXPECT_EQ(world.GetLtemp()[i], Block1(i + 1, 3));
        EXPECT_EQ(world.GetHtemp()[i], Block1(i + 1, 4));
        EXPECT_EQ(world.GetNissha()[i], i + 1.5);
    }
    EXPECT_EQ(world.GetTempkaiki(), (std::vector<double>{1.0, 45.0, 0.0}));
    EXPECT_EQ(world.GetSnow(), std::vector<double>(12, 1.0));
    EXPECT_EQ(world.GetRegion(), 1);
    EXPECT_EQ(world.GetCountry(), "");
}

TEST(MeteonormMonthly, LineEndsDoNotChangeTheRecord)
{
    TFormat lf;
    ASSERT_TRUE(lf.Parse(Join(MonthlyLines())));
    TFormat crlf;
    ASSERT_TRUE(crlf.Parse(Join(MonthlyLines(), "\r\n")));
    EXPECT_EQ(Converted(crlf), Converted(lf));

    // Past the header a lone CR ends a line as well.
    const std::vector<std::string> lines = MonthlyLines();
    const std::string mixed = Join({lines.begin(), lines.begin() + FirstJan}) +
                              Join({lines.begin() + FirstJan, lines.end()}, "\r");
    TFormat cr;
    ASSERT_TRUE(cr.Parse(mixed));
    EXPECT_EQ(Converted(cr), Converted(lf));
}

struct THeaderCase
{
    const char* Name;
    std::string Text;
    bool Ok;
    AnsiString Site;
    double Latitude;
    double Longitude;
    double Altitude;
};

const std::string Line5 =
    "Latitude [\x81\x8B] = 35.01, Longitude [\x81\x8B] = 135.77, Altitude [m] = 50";

const THeaderCase HeaderCases[] = {
    {"Written", Join(MonthlyLines()), true, "Kyoto", 35.01, 135.77, 50},
    {"CrLf", Join(MonthlyLines(), "\r\n"), true, "Kyoto", 35.01, 135.77, 50},
    {"NoEquals", WithLine(3, "  Kyoto Station \t"), true, "Kyoto Station", 35.01, 135.77, 50},
    {"TwoEquals", WithLine(3, "Site= A = B"), true, "A = B", 35.01, 135.77, 50},
    {"Utf8Name", WithLine(3, "Site = Citt\xC3\xA0"), true, "Citt\xC3\xA0", 35.01, 135.77, 50},
    {"ShiftJisName", WithLine(3, "Site = \x8B\x9E\x93\x73 "), true, "\x8B\x9E\x93\x73", 35.01,
     135.77, 50},
    {"AnyOrder",
     WithLine(4, "Altitude [m] = -3.5 Longitude [\x81\x8B] = -0.5;Latitude [\x81\x8B] = 1e1"), true,
     "Kyoto", 10, -0.5, -3.5},
    {"BlanksBehindLabel",
     WithLine(4, "Latitude [\x81\x8B] = \t 35.01 Longitude [\x81\x8B] = "
                 "135.77 Altitude [m] = 50"),
     true, "Kyoto", 35.01, 135.77, 50},
    {"DecimalComma",
     WithLine(4, "Latitude [\x81\x8B] = 35,5 Longitude [\x81\x8B] = x Altitude [m] = 50"), true,
     "Kyoto", 35, 0, 50},
    {"FirstLabelCounts", WithLine(4, Line5 + " Latitude [\x81\x8B] = 99"), true, "Kyoto", 35.01,
     135.77, 50},
    {"Utf8DegreeSign",
     WithLine(4, "Latitude [\xC2\xB0] = 35.01, Longitude [\xC2\xB0] = 135.77, Altitude [m] = 50"),
     false, "Kyoto", 0, 0, 0},
    {"NoAltitude", WithLine(4, Line5.substr(0, Line5.find("Altitude"))), false, "Kyoto", 35.01,
     135.77, 0},
    {"FourLines", "1\n2\n3\nSite = Kyoto\n", false, "Kyoto", 0, 0, 0},
    {"Empty", "", false, "", 0, 0, 0},
};

class MeteonormMonthlyHeader : public ::testing::TestWithParam<THeaderCase>
{
};

TEST_P(MeteonormMonthlyHeader, ReadsLinesFourAndFive)
{
    const THeaderCase& c = GetParam();
    THeader header;
    EXPECT_EQ(header.Parse(c.Text), c.Ok);
    EXPECT_EQ(header.GetName(), c.Site);
    EXPECT_EQ(header.GetCoordinate().Latitude, c.Latitude);
    EXPECT_EQ(header.GetCoordinate().Longitude, c.Longitude);
    EXPECT_EQ(header.GetCoordinate().Altitude, c.Altitude);
    EXPECT_EQ(header.GetTimeZone(), 0.0);
    // The data reader stops at the same header.
    EXPECT_EQ(TFormat().Parse(c.Text), c.Ok);
}

INSTANTIATE_TEST_SUITE_P(Files, MeteonormMonthlyHeader, ::testing::ValuesIn(HeaderCases),
                         reader_test::TCaseName());

std::string WithoutLinesFrom(int index)
{
    std::vector<std::string> lines = MonthlyLines();
    lines.resize(index);
    return Join(lines);
}

std::string Renamed(int index, const std::string& name)
{
    std::string line = MonthlyLines()[index];
    return WithLine(index, name + line.substr(3));
}

const reader_test::TFileCase DataCases[] = {
    {"SecondBlockAlsoNamedJan", Join(MonthlyLines()), true},
    {"LeadingBlank", WithLine(FirstJan, " " + Block1Line(1)), true},
    {"BlanksSeparate", WithLine(FirstJan, Block1Line(1, " ")), true},
    {"TwoTabsGiveNoEmptyField", WithLine(FirstJan, Block1Line(1, "\t\t")), true},
    {"FurtherFields", WithLine(FirstJan, Block1Line(1) + "\tx\ty"), true},
    {"ControlBytesSeparate", WithLine(FirstJan, Block1Line(1, "\x01\x1f")), true},
    {"QuotedFields", WithLine(FirstJan, "\"Jan\"\t\"1.125\"\t1.25\t1.375\t1.5\t1.625\t1.75"), true},
    {"NulEndsTheLine", WithLine(FirstJan, Block1Line(1, std::string(1, '\0'))), false},
    {"EmptyCell", WithLine(FirstJan, "Jan\t1.125\t\t1.375\t1.5\t1.625\t1.75"), false},
    {"DecimalComma", WithLine(FirstJan, "Jan\t1,125\t1.25\t1.375\t1.5\t1.625\t1.75"), false},
    {"NotANumber", WithLine(FirstJan + 5, "Jun\t6.125\t6.25\tn/a\t6.5\t6.625\t6.75"), false},
    {"OutOfRange", WithLine(FirstJan + 11, "Dec\t1e400\t1\t1\t1\t1\t1"), false},
    {"ShortSecondBlockLine", WithLine(SecondJan + 1, "Feb\t70\t1\t2\t3\t4\t5"), false},
    {"FileEndsInSecondBlock", WithoutLinesFrom(SecondJan + 11), false},
    {"FileEndsAfterSecondBlock", WithoutLinesFrom(SecondJan + 12), true},
    {"LowerCaseJan", Renamed(FirstJan, "jan"), false},
    {"January", Renamed(FirstJan, "January"), false},
    {"JanInsideAField", Renamed(FirstJan, "XJan"), false},
    {"NoJan", Renamed(FirstJan, "Jab").substr(0, Renamed(FirstJan, "Jab").find("Jan\t")), false},
};

class MeteonormMonthlyData : public ::testing::TestWithParam<reader_test::TFileCase>
{
};

TEST_P(MeteonormMonthlyData, ReadsTwelveLinesFromTheFirstJan)
{
    TFormat reader;
    ASSERT_EQ(reader.Parse(GetParam().Text), GetParam().Ok);
    if (GetParam().Ok)
    {
        EXPECT_EQ(reader.GetMonths()[0].Values[1], Block1(1, 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, MeteonormMonthlyData, ::testing::ValuesIn(DataCases),
                         reader_test::TCaseName());

TEST(MeteonormMonthly, WithoutAJanLineReadsFromTheFirstLine)
{
    // Numbers from the first line on make a file without "Jan" readable.
    std::vector<std::string> lines;
    const std::string numbers = "x\t1\t2\t3\t4\t5\t6\t7";
    for (int i = 0; i < 31; ++i)
        lines.push_back(i == 3 ? numbers + " = Kyoto" : i == 4 ? numbers + "\t" + Line5 : numbers);
    TFormat reader;
    ASSERT_TRUE(reader.Parse(Join(lines)));
    EXPECT_EQ(Converted(reader).Site, "Kyoto");
    EXPECT_EQ(reader.GetMonths()[0].Values[1], 1.0);
    EXPECT_EQ(reader.GetMonths()[1].Values[7], 1.0 / 28);
}

TEST(MeteonormMonthly, ReadsAlikeUnderEitherCodePage)
{
    // A Shift-JIS name whose second byte is a backslash, and one that ends in
    // a byte above 127 that a signed test would take for a blank.
    const std::string text = WithLine(3, "Site = \x95\x5C\xA0");
    TFormat utf8;
    ASSERT_TRUE(utf8.Parse(text));
    testing_support::ScopedCodePage japanese(TCodePage::Cp932);
    TFormat cp932;
    ASSERT_TRUE(cp932.Parse(text));
    EXPECT_EQ(Converted(cp932), Converted(utf8));
    EXPECT_EQ(Converted(cp932).Site, "\x95\x5C\xA0");
}

TEST(MeteonormMonthly, ParsesWithPointAndLeavesTheUsersSeparator)
{
    TFormat plain;
    ASSERT_TRUE(plain.Parse(Join(MonthlyLines())));

    testing_support::ScopedGlobalLocale german("de_DE.UTF-8");
    ASSERT_TRUE(german.Ok());
    TDecimalSeparatorScope comma(',');
    TFormat reader;
    ASSERT_TRUE(reader.Parse(Join(MonthlyLines())));
    EXPECT_EQ(Converted(reader), Converted(plain));
    EXPECT_EQ(DecimalSeparator(), ',');

    // With the user's "," a value written with "," still fails.
    EXPECT_FALSE(TFormat().Parse(WithLine(FirstJan, "Jan\t1,125\t1,25\t1,375\t1,5\t1,625\t1,75")));
    EXPECT_EQ(DecimalSeparator(), ',');
}

TEST(MeteonormMonthly, ReadOpensThePathAsGiven)
{
    TempDir dir;
    WriteFile(dir / "Kyoto mon.dat", Join(MonthlyLines(), "\r\n"));
    THeader header;
    ASSERT_TRUE(header.Read(dir / "Kyoto mon.dat"));
    EXPECT_EQ(header.GetName(), "Kyoto");
    TFormat reader;
    ASSERT_TRUE(reader.Read(dir / "Kyoto mon.dat"));
    EXPECT_EQ(reader.GetMonths()[11].Values[7], 12.5);

    for (const std::string& path : {dir / "missing.dat", dir.Path()})
    {
        EXPECT_FALSE(THeader().Read(path));
        EXPECT_FALSE(TFormat().Read(path));
    }
}

// Line feeds after the header and a month line of fields are read within
// four times their size and 16 MiB: lines and fields are not kept as strings.
TEST(MeteonormMonthly, HostileLinesReadWithinTheirSize)
{
    if (!testing_support::AddressSpaceLimitWorks())
        GTEST_SKIP() << "no address-space limit under AddressSanitizer";
    using reader_test::BoundedRead;
    using reader_test::HostileSize;
    const std::string header = "1\n2\n3\nSite = Kyoto\n"
                               "Latitude [\x81\x8B] = 35, Longitude [\x81\x8B] = 135, "
                               "Altitude [m] = 50\n";
    const std::string lineFeeds = reader_test::Repeated(header, "\n", HostileSize);
    const std::string fields = reader_test::Repeated(header + "Jan", "\t0", HostileSize, "\n");
    EXPECT_EQ(BoundedRead<THeader>(lineFeeds), true);
    EXPECT_EQ(BoundedRead<TFormat>(lineFeeds), false);
    EXPECT_EQ(BoundedRead<TFormat>(fields), false);
}

} // namespace
