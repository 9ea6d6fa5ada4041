#include "MeteoData/TextFunctions.h"

#include "MeteoData/ReaderTests.h"
#include "platform/Classes.h"
#include "platform/GlobalLocaleTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using Meteo::ParseKilo;
using Meteo::ParseNumber;
using Meteo::Split;
using Meteo::SplitInto;
using Fields = std::vector<AnsiString>;

namespace
{

// The three ways the readers cut a line, side by side: Split at ",", comma
// text, and tab-delimited text in the non-strict rule.
struct TSplitCase
{
    const char* Name;
    std::string Text;
    Fields BySplit;
    Fields ByCommaText;
    Fields ByTabs;
};

const TSplitCase SplitCases[] = {
    {"TrailingComma", "a,b,", {"a", "b"}, {"a", "b", ""}, {"a,b,"}},
    {"OneComma", ",", {""}, {"", ""}, {","}},
    {"LeadingComma", ",a", {"", "a"}, {"", "a"}, {",a"}},
    {"TwoCommas", "a,,b", {"a", "", "b"}, {"a", "", "b"}, {"a,,b"}},
    {"TrailingTab", "a\tb\t", {"a\tb\t"}, {"a", "b"}, {"a", "b"}},
    {"TwoTabs", "a\t\tb", {"a\t\tb"}, {"a", "b"}, {"a", "b"}},
    {"RunOfBlanks", "a   b", {"a   b"}, {"a", "b"}, {"a", "b"}},
    {"BlanksAroundCommas", " a , b ", {" a ", " b "}, {"a", "b"}, {"a", ",", "b"}},
    {"Quotes", "\"x,y\",z", {"\"x", "y\"", "z"}, {"x,y", "z"}, {"x,y", ",z"}},
    {"DoubledQuote", "\"a\"\"b\"", {"\"a\"\"b\""}, {"a\"b"}, {"a\"b"}},
    {"LoneCr", "a\rb,c", {"a\rb", "c"}, {"a", "b", "c"}, {"a", "b,c"}},
    {"EmptyLine", "", {}, {}, {}},
    {"BlankLine", "  ", {"  "}, {}, {}},
};

class Splitters : public ::testing::TestWithParam<TSplitCase>
{
};

TEST_P(Splitters, CutTheLineTheirOwnWay)
{
    const TSplitCase& c = GetParam();
    EXPECT_EQ(Split(c.Text, ','), c.BySplit);

    TStringList comma;
    comma.SetCommaText(c.Text);
    EXPECT_EQ(comma.Items(), c.ByCommaText);

    TStringList tabs;
    tabs.Delimiter = '\t';
    tabs.SetDelimitedText(c.Text);
    EXPECT_EQ(tabs.Items(), c.ByTabs);
}

INSTANTIATE_TEST_SUITE_P(Lines, Splitters, ::testing::ValuesIn(SplitCases),
                         reader_test::TCaseName());

TEST(SplitInto, StopsOnceTheLimitIsPassed)
{
    std::vector<std::string_view> fields;
    EXPECT_TRUE(SplitInto("a,b,", ',', fields, 2));
    EXPECT_EQ(fields, (std::vector<std::string_view>{"a", "b"}));
    EXPECT_FALSE(SplitInto("a,b,c", ',', fields, 2));
    EXPECT_EQ(fields, (std::vector<std::string_view>{"a", "b"}));
    EXPECT_FALSE(SplitInto(std::string(100000, ','), ',', fields, 12));
    EXPECT_EQ(fields.size(), 12u);
}

struct TNumberCase
{
    std::string Text;
    double Value;
};

const double Infinity = std::numeric_limits<double>::infinity();

const TNumberCase NumberCases[] = {
    {"12.5abc", 12.5},
    {" -3", -3.0},
    {"\t\n\v\f\r 8", 8.0},
    {"+7", 7.0},
    {"n/a", 0.0},
    {"", 0.0},
    {"1.5e3", 1500.0},
    {"1E-2", 0.01},
    {"1e+2", 100.0},
    {"12,5", 12.0},
    {"1e", 1.0},
    {"1e+", 1.0},
    {"2.5E-x", 2.5},
    {".5", 0.5},
    {"-.5", -0.5},
    {"+.5e1", 5.0},
    {"+ 1", 0.0},
    {"5.", 5.0},
    {"1.e2", 100.0},
    {".", 0.0},
    {"e5", 0.0},
    {"- 3", 0.0},
    {"+-3", 0.0},
    {"0x1A", 0.0},
    {"inf", 0.0},
    {"nan", 0.0},
    {"-infinity", 0.0},
    {"1e400", Infinity},
    {"-1e400", -Infinity},
    {"0.0001e313", Infinity},
    {"1e-400", 0.0},
    {"1e99999999999999999999", Infinity},
    {"4.9e-324", 4.9e-324},
    {"17976931348623157" + std::string(292, '0') + ".5", 1.7976931348623157e308},
    {"00012.50", 12.5},
    {"512 ", 512.0},
};

class ParseNumberTest : public GlobalLocaleTest
{
};

TEST_P(ParseNumberTest, ReadsTheLongestDecimalPrefix)
{
    for (const TNumberCase& c : NumberCases)
    {
        EXPECT_EQ(ParseNumber(c.Text), c.Value) << c.Text;
        EXPECT_EQ(ParseKilo(c.Text), c.Value * 0.001) << c.Text;
    }
    EXPECT_TRUE(std::signbit(ParseNumber("-1e-400")));
    EXPECT_TRUE(std::signbit(ParseNumber("-0")));
    EXPECT_DOUBLE_EQ(ParseKilo("123.4"), 0.1234);
}

INSTANTIATE_GLOBAL_LOCALES(ParseNumberTest);

TEST(ParseNumber, StopsAtTheEndOfTheView)
{
    const std::string text = "12345";
    EXPECT_EQ(ParseNumber(std::string_view(text).substr(0, 2)), 12.0);
    EXPECT_EQ(ParseNumber(std::string_view("1e5").substr(0, 2)), 1.0);
}

} // namespace
