// Decimal separator state, integers, trimming and quoting.
#include "platform/SysUtils.h"
#include "support/ScopedCodePage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <stdexcept>
#include <string>

using testing_support::ScopedEnv;
using testing_support::ScopedGlobalLocale;

namespace
{
TEST(DecimalSeparator, LocaleRadixIsReadWithoutTouchingTheGlobalLocale)
{
    EXPECT_EQ(LocaleDecimalSeparator("de_DE.UTF-8"), ',');
    EXPECT_EQ(LocaleDecimalSeparator("ja_JP.UTF-8"), '.');
    EXPECT_EQ(LocaleDecimalSeparator("C"), '.');
    EXPECT_EQ(LocaleDecimalSeparator("xx_NOWHERE.UTF-8"), '.');
    {
        ScopedEnv all("LC_ALL", "de_DE.UTF-8");
        EXPECT_EQ(LocaleDecimalSeparator(""), ',');
    }
    {
        ScopedEnv all("LC_ALL", nullptr);
        ScopedEnv numeric("LC_NUMERIC", "de_DE.UTF-8");
        ScopedEnv lang("LANG", "C");
        EXPECT_EQ(LocaleDecimalSeparator(""), ',');
    }
    {
        ScopedEnv all("LC_ALL", "ja_JP.UTF-8");
        EXPECT_EQ(LocaleDecimalSeparator(""), '.');
    }
}

// The default is read once per process, so it is checked in a fresh one.
TEST(DecimalSeparatorDeathTest, StartsAsTheSeparatorOfTheEnvironment)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ScopedEnv all("LC_ALL", "de_DE.UTF-8");
    EXPECT_EXIT(
        {
            // A later switch of the global locale changes nothing.
            ScopedGlobalLocale c("C");
            const bool ok = DecimalSeparator() == ',' && UserDecimalSeparator() == ',' &&
                            StrToFloat("2,5") == 2.5 && FloatToStr(0.5) == "0,5";
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(DecimalSeparator, ScopeRestoresOnEveryPath)
{
    SetDecimalSeparator(',');
    {
        TDecimalSeparatorScope outer('.');
        EXPECT_EQ(DecimalSeparator(), '.');
        try
        {
            TDecimalSeparatorScope inner(';');
            EXPECT_EQ(DecimalSeparator(), ';');
            throw std::runtime_error("parse failed");
        }
        catch (const std::runtime_error&)
        {
        }
        EXPECT_EQ(DecimalSeparator(), '.');
    }
    EXPECT_EQ(DecimalSeparator(), ',');
    EXPECT_EQ(FloatToStr(1.5), "1,5");
    SetDecimalSeparator(UserDecimalSeparator());
}

struct TIntCase
{
    const char* text;
    bool ok;
    int value;
};

const TIntCase kIntCases[] = {
    {"0", true, 0},
    {"42", true, 42},
    {"-42", true, -42},
    {"+7", true, 7},
    {"  12", true, 12},
    {"007", true, 7},
    {"2147483647", true, INT_MAX},
    {"-2147483648", true, INT_MIN},
    {"$1A", true, 26},
    {"0x1a", true, 26},
    {"0X7FFFFFFF", true, INT_MAX},
    {"-$10", true, -16},
    {"-0x80000000", true, INT_MIN},
    {"2147483648", false, 0},
    {"-2147483649", false, 0},
    {"99999999999999999999999", false, 0},
    {"$80000000", false, 0},
    {"$FFFFFFFF", false, 0},
    {"0x", false, 0},
    {"$", false, 0},
    {"", false, 0},
    {" ", false, 0},
    {"-", false, 0},
    {"12 ", false, 0},
    {"1.5", false, 0},
    {"1e3", false, 0},
    {"1,000", false, 0},
    {"abc", false, 0},
    {"$G", false, 0},
};

TEST(StrToInt, ReadsDecimalAndHexWithinTheIntRange)
{
    for (const TIntCase& c : kIntCases)
    {
        SCOPED_TRACE(c.text);
        int value = -99;
        EXPECT_EQ(TryStrToInt(c.text, value), c.ok);
        EXPECT_EQ(StrToIntDef(c.text, -99), c.ok ? c.value : -99);
        if (c.ok)
        {
            EXPECT_EQ(value, c.value);
            EXPECT_EQ(StrToInt(c.text), c.value);
        }
        else
        {
            EXPECT_EQ(value, -99);
            EXPECT_THROW(StrToInt(c.text), EConvertError);
        }
    }
}

TEST(IntToStr, WritesTheWholeRange)
{
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-1), "-1");
    EXPECT_EQ(IntToStr(LLONG_MAX), "9223372036854775807");
    EXPECT_EQ(IntToStr(LLONG_MIN), "-9223372036854775808");
}

TEST(Trim, DropsBytesUpToBlankOnly)
{
    struct
    {
        std::string text, both, left, right;
    } const cases[] = {
        {"", "", "", ""},
        {" \t\r\n", "", "", ""},
        {"  a b  ", "a b", "a b  ", "  a b"},
        {std::string("\0\x01x\x1f ", 5), "x", "x\x1f ", std::string("\0\x01x", 3)},
        // Bytes above 127 are characters, not blanks: a CP932 ideographic
        // space and a Latin-1 no-break space stay.
        {"\x81\x40x\x81\x40", "\x81\x40x\x81\x40", "\x81\x40x\x81\x40", "\x81\x40x\x81\x40"},
        {"\xa0 x \xa0", "\xa0 x \xa0", "\xa0 x \xa0", "\xa0 x \xa0"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Trim(c.text), c.both);
        EXPECT_EQ(TrimLeft(c.text), c.left);
        EXPECT_EQ(TrimRight(c.text), c.right);
    }
}

TEST(AnsiQuotedStr, DoublesTheQuoteCharactersOnly)
{
    // CP932 for "table" ends in a trail byte of the backslash's value.
    testing_support::ScopedCodePage japanese(TCodePage::Cp932);
    struct
    {
        std::string text;
        char quote;
        std::string quoted;
    } const cases[] = {
        {"", '"', "\"\""},
        {"\"", '"', "\"\"\"\""},
        {"KOREA, \"SOUTH\"", '"', "\"KOREA, \"\"SOUTH\"\"\""},
        {"it's", '\'', "'it''s'"},
        {"\x95\x5c\\", '\\', "\\\x95\x5c\\\\\\"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnsiQuotedStr(c.text, c.quote), c.quoted) << c.text;
}
} // namespace
