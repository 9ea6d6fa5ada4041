#include "MeteoData/Tessivar/DelimitedText.h"
#include "MeteoData/Tessivar/Hourly.h"
#include "MeteoData/Tessivar/HourlyValue.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace Meteo::Tessivar;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace
{

TEST(DelimitedText, PutsTheDelimiterBetweenValues)
{
    Utils::TDelimitedText empty(',');
    EXPECT_EQ(empty.Str(), "");

    Utils::TDelimitedText line(',');
    line.Add(7);
    line.Add(AnsiString("abc"));
    line.Add(2.5);
    EXPECT_EQ(line.Str(), "7,abc,2.5");
    line.Add(-12);
    EXPECT_EQ(line.Str(), "7,abc,2.5,-12");

    // The rule looks at the text: an empty first value leaves no delimiter.
    Utils::TDelimitedText emptyFirst(';');
    emptyFirst.Add(AnsiString());
    emptyFirst.Add(1);
    emptyFirst.Add(AnsiString());
    EXPECT_EQ(emptyFirst.Str(), "1;");
}

TEST(DelimitedText, WritesDoublesAsSixSignificantDigitsWithAPoint)
{
    // Neither the global locale nor the user's separator may reach the text.
    testing_support::ScopedGlobalLocale german("de_DE.UTF-8");
    ASSERT_TRUE(german.Ok());
    const struct
    {
        double Value;
        const char* Text;
    } cases[] = {
        {0.0, "0"},          {-12.5, "-12.5"},           {35.681236, "35.6812"},
        {139.7671, "139.767"}, {0.0001, "0.0001"},       {0.00001, "1e-05"},
        {1234567.0, "1.23457e+06"}, {123456.0, "123456"}, {999999.5, "1e+06"},
        {-3.5, "-3.5"},      {65.0, "65"},               {1e-300, "1e-300"},
    };
    for (const auto& c : cases)
    {
        Utils::TDelimitedText line(',');
        line.Add(c.Value);
        EXPECT_EQ(line.Str(), c.Text) << c.Value;
    }
}

TEST(HourlyValue, ToStringJoinsTheSixValues)
{
    THourlyValue value;
    value.SetValue1(0.512);
    value.SetValue2(0.3);
    value.SetValue3(0.125);
    value.SetValue4(12.3);
    value.SetValue5(2.1);
    value.SetValue6(65.0);
    EXPECT_EQ(value.ToString(), "0.512,0.3,0.125,12.3,2.1,65");
}

TEST(CsvQuote, QuotesOnlyForACommaOrAQuote)
{
    const struct
    {
        const char* Text;
        const char* Quoted;
    } cases[] = {
        {"", ""},
        {"\"", "\"\"\"\""},
        {"a,b", "\"a,b\""},
        {"   ", "   "},
        {"New York", "New York"},
        {" \t\r\n", " \t\r\n"},
        {"Osaka, Kita", "\"Osaka, Kita\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        // Shift-JIS for Tokyo: no trail byte is a comma or a quote.
        {"\x93\x8c\x8b\x9e", "\x93\x8c\x8b\x9e"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CsvQuote(c.Text), c.Quoted) << c.Text;
}

TEST(CsvQuote, HelpersDoNotRescanWhatTheyInserted)
{
    EXPECT_EQ(ReplaceAll("a\"b\"", "\"", "\"\""), "a\"\"b\"\"");
    EXPECT_EQ(ReplaceAll("xx", "x", "xx"), "xxxx");
    EXPECT_EQ(ReplaceAll("abc", "", "z"), "abc");
    EXPECT_EQ(EscapeQuotes("\"\""), "\"\"\"\"");
    EXPECT_EQ(Enclose(""), "\"\"");
}

TEST(CountLines, CountsBreaksAndAnUnendedLastLine)
{
    TempDir dir;
    EXPECT_EQ(CountLines(dir / "missing.CSV"), 0);
    EXPECT_EQ(CountLines(dir.Path()), 0); // a folder cannot be read as lines
    const struct
    {
        const char* Text;
        int Lines;
    } cases[] = {
        {"", 0},
        {"\r\n", 1},
        {"a\r\nb\r\nc\r\n", 3},
        {"a\r\nb\r\nc", 3},
        {"a\r\n\r\n", 2},
        {"a\nb", 2},
    };
    for (const auto& c : cases)
    {
        WriteFile(dir / "index.CSV", c.Text);
        EXPECT_EQ(CountLines(dir / "index.CSV"), c.Lines) << c.Text;
    }
}

} // namespace
