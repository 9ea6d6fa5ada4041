#include "MeteoData/Tessivar/DelimitedText.h"
#include "MeteoData/Tessivar/HourlyValue.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace Meteo::Tessivar;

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

} // namespace
