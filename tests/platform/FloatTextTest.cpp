// Text to float and float to text. Every table runs in the "C" locale and
// again after the C and C++ global locales were switched to German, as Qt's
// application object does: the results must not change.
#include "platform/SysUtils.h"
#include "GlobalLocaleTest.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// An empty suite type lets INSTANTIATE_GLOBAL_LOCALES run each table once per locale, while the
// base class holds the process-wide separator at '.'.
class FloatTables : public GlobalLocaleTest
{
};

// Quotes the text and writes each byte below 32 as \x and its decimal code, so a tab shows as
// '\x9' and the embedded NUL as '\x0', keeping blanks and control bytes visible in failure traces.
std::string Shown(const std::string& text)
{
    std::string shown;
    for (unsigned char c : text)
        shown += c < 32 ? "\\x" + std::to_string(c) : std::string(1, static_cast<char>(c));
    return "'" + shown + "'";
}

struct TParseCase
{
    std::string text;
    char separator;
    bool ok;
    double value;
};

// Accepted: blanks and control bytes around the number, a sign, a missing integer or fraction
// part, and any count of exponent zeros; an underflow reads as zero while an overflow is refused.
// Hex, inf, nan and a separator other than the one given are refused, as is a text with an
// embedded NUL, since the std::string holds all three bytes.
const TParseCase kParseCases[] = {
    {"1.5", '.', true, 1.5},
    {"  -2.25\t", '.', true, -2.25},
    {"\x01\x1f 7 \n", '.', true, 7.0},
    {"+3", '.', true, 3.0},
    {"5.", '.', true, 5.0},
    {".5", '.', true, 0.5},
    {"-.5", '.', true, -0.5},
    {"1e3", '.', true, 1000.0},
    {"1E+3", '.', true, 1000.0},
    {"2.5e-2", '.', true, 0.025},
    {"0.1", '.', true, 0.1},
    {"35.6895", '.', true, 35.6895},
    {"123456789012345678901234567890", '.', true, 1.2345678901234568e29},
    {"1e-0000000000000000000000000000005", '.', true, 1e-5},
    {"1.7976931348623157e308", '.', true, DBL_MAX},
    {"4.9e-324", '.', true, 4.9406564584124654e-324},
    {"1e-400", '.', true, 0.0}, // below the smallest double: zero, as the hardware rounds
    {"1,5", ',', true, 1.5},
    {"-1,5e1", ',', true, -15.0},
    {"", '.', false, 0},
    {"   ", '.', false, 0},
    {".", '.', false, 0},
    {"-", '.', false, 0},
    {"+-1", '.', false, 0},
    {"1e", '.', false, 0},
    {"1e+", '.', false, 0},
    {"e5", '.', false, 0},
    {"1e400", '.', false, 0},
    {"-1e400", '.', false, 0},
    {"1.8e308", '.', false, 0},
    {"1e99999999999999999999", '.', false, 0},
    {"0x1A", '.', false, 0},
    {"inf", '.', false, 0},
    {"INF", '.', false, 0},
    {"nan", '.', false, 0},
    {"infinity", '.', false, 0},
    {"1,5", '.', false, 0},
    {"1.5", ',', false, 0},
    {"1.5.2", '.', false, 0},
    {"1 5", '.', false, 0},
    {"1e5.5", '.', false, 0},
    {"12abc", '.', false, 0},
    {std::string("1\0" "2", 3), '.', false, 0},
};

TEST_P(FloatTables, TextToFloatFollowsTheGrammar)
{
    for (const TParseCase& c : kParseCases)
    {
        SCOPED_TRACE(Shown(c.text) + " with separator " + c.separator);
        // The sentinel shows that a refused text leaves the output variable as it was.
        double value = -123.0;
        EXPECT_EQ(TryStrToFloat(c.text, value, c.separator), c.ok);
        if (c.ok)
            EXPECT_EQ(value, c.value);
        else
            EXPECT_EQ(value, -123.0);

        // Installs the case's separator process-wide until this loop iteration ends, so the
        // overloads without a separator parameter read the same one.
        TDecimalSeparatorScope scope(c.separator);
        double viaProcess = -123.0;
        EXPECT_EQ(TryStrToFloat(c.text, viaProcess), c.ok);
        if (c.ok)
        {
            EXPECT_EQ(StrToFloat(c.text), c.value);
            // EXPECT_EQ holds 0.0 and -0.0 equal, so the sign is compared on its own.
            EXPECT_EQ(std::signbit(StrToFloat(c.text)), std::signbit(c.value));
        }
        else
        {
            EXPECT_THROW(StrToFloat(c.text), EConvertError);
        }
    }
}

TEST(StrToFloat, ErrorNamesTheTextAsGiven)
{
    TDecimalSeparatorScope scope('.');
    try
    {
        StrToFloat(" 1,5");
        FAIL() << "no exception";
    }
    catch (const EConvertError& e)
    {
        EXPECT_EQ(e.Message, BuiltInText("' 1,5' は浮動小数点数ではありません"));
    }
}

TEST(StrToFloat, ErrorIsInTheCodePageInForce)
{
    // Saved here and put back once the message is taken and before the check, so later tests run
    // in the previous code page.
    const TCodePage previous = SystemCodePage();
    SetSystemCodePage(TCodePage::Cp932);
    TDecimalSeparatorScope scope('.');
    std::string message;
    try
    {
        StrToFloat("abc");
    }
    catch (const EConvertError& e)
    {
        message = e.Message;
    }
    SetSystemCodePage(previous);
    // "は" is 0x82 0xCD in CP932.
    EXPECT_EQ(message.substr(0, 8), std::string("'abc' \x82\xCD"));
}

struct TGeneralCase
{
    double value;
    const char* point;
    const char* comma;
};

// Fifteen significant digits, so 1/3 gives fifteen threes and 0.1+0.2 gives 0.3. Plain notation
// runs from 0.00001 up to 999999999999999; 0.000001 and 1e15 switch to an exponent written without
// plus sign or padding, and -0.0 prints as 0.
const TGeneralCase kGeneralCases[] = {
    {40.0, "40", "40"},
    {1234.5, "1234.5", "1234,5"},
    {-3.0, "-3", "-3"},
    {0.1, "0.1", "0,1"},
    {0.1 + 0.2, "0.3", "0,3"},
    {35.6895, "35.6895", "35,6895"},
    {1.0 / 3.0, "0.333333333333333", "0,333333333333333"},
    {2.0 / 3.0, "0.666666666666667", "0,666666666666667"},
    {9.9999999999999995, "10", "10"},
    {0.0, "0", "0"},
    {-0.0, "0", "0"},
    {0.00001, "0.00001", "0,00001"},
    {0.000001, "1E-6", "1E-6"},
    {-1.5e-7, "-1.5E-7", "-1,5E-7"},
    {999999999999999.0, "999999999999999", "999999999999999"},
    {1e15, "1E15", "1E15"},
    {1e20, "1E20", "1E20"},
    {123456789012345678.0, "1.23456789012346E17", "1,23456789012346E17"},
    {DBL_MAX, "1.79769313486232E308", "1,79769313486232E308"},
    {4.9406564584124654e-324, "4.94065645841247E-324", "4,94065645841247E-324"},
    {kNaN, "NAN", "NAN"},
    {kInf, "INF", "INF"},
    {-kInf, "-INF", "-INF"},
};

TEST_P(FloatTables, FloatToTextIsTheShortestGeneralForm)
{
    for (const TGeneralCase& c : kGeneralCases)
    {
        SCOPED_TRACE(c.point);
        EXPECT_EQ(FloatToStr(c.value, '.'), c.point);
        EXPECT_EQ(FloatToStr(c.value, ','), c.comma);
        EXPECT_EQ(FloatToStr(c.value), c.point); // the fixture's process-wide "."
    }
}

TEST_P(FloatTables, FloatTextReadsBackToTheSameText)
{
    for (const TGeneralCase& c : kGeneralCases)
    {
        if (!std::isfinite(c.value) || c.value == DBL_MAX)
            continue; // DBL_MAX at 15 digits lies beyond the largest double
        for (char separator : {'.', ','})
        {
            SCOPED_TRACE(std::string(c.point) + " with " + separator);
            // Text is compared with text, not the double: fifteen digits need not name the same
            // double, as 0.1+0.2 prints 0.3 and reads back as 0.3.
            const AnsiString text = FloatToStr(c.value, separator);
            double back = 0.0;
            ASSERT_TRUE(TryStrToFloat(text, back, separator));
            EXPECT_EQ(FloatToStr(back, separator), text);
        }
    }
}

struct TPatternCase
{
    const char* pattern;
    double value;
    const char* expected;
};

// 1e300 is held with 301 integer digits; rounded to 18 significant digits they are
// 100000000000000005, and the remaining 283 positions are zeros.
const std::string k1e300 = "100000000000000005" + std::string(283, '0') + ".00";

// Rounding is half away from zero on the first 18 significant digits: 0.125 gives 0.13, 2.5 gives
// 3 and -2.5 gives -3, while -0.004 rounds to zero and prints without a minus sign. Leading '#'
// adds nothing, a trailing '#' drops only a zero, and 0.## drops the separator when no fraction
// digit is left.
const TPatternCase kPatternCases[] = {
    {"0.00", 0.125, "0.13"},
    {"0.00", -12.345, "-12.35"},
    {"0.00", 1000.005, "1000.01"}, // 1000.00499999999999545 is 1000.00500000000000 at 18 digits
    {"0.00", 2.675, "2.67"},       // held as 2.67499999999999982
    {"0.00", 0.995, "0.99"},
    {"0.00", -0.004, "0.00"},
    {"0.00", -0.005, "-0.01"},
    {"0.00", -0.0, "0.00"},
    {"0.00", 0.0, "0.00"},
    {"0.00", 45.0, "45.00"},
    {"0.00", 5.2, "5.20"},
    {"0.00", 9.999, "10.00"},
    {"0.00", -999.999, "-1000.00"},
    {"0.00", 1e-300, "0.00"},
    {"0.00", -1e-300, "0.00"},
    {"0.00", 1e300, k1e300.c_str()},
    {"0", 2.5, "3"},
    {"0", -2.5, "-3"},
    {"0", 0.4999999999999999, "0"},
    {"0", -0.4, "0"},
    {"0", 123456789012345678.0, "123456789012345680"},
    {"#0.00", 3.14159, "3.14"},
    {"##0.00", 0.5, "0.50"},
    {"0.000", 1.0005, "1.000"},
    {"0.000", 0.0005, "0.001"},
    {"00.0", 5.0, "05.0"},
    {"0.0#", 1.5, "1.5"},
    {"0.0#", 1.25, "1.25"},
    {"0.0#", 1.256, "1.26"},
    {"0.##", 1.0, "1"},
    {"0.##", 0.004, "0"},
    {"0.00", kNaN, "NAN"},
    {"0.00", kInf, "INF"},
    {"0.00", -kInf, "-INF"},
};

TEST_P(FloatTables, PatternFormattingRoundsOnEighteenDigits)
{
    for (const TPatternCase& c : kPatternCases)
    {
        SCOPED_TRACE(std::string(c.pattern) + " " + FloatToStr(c.value, '.'));
        EXPECT_EQ(FormatFloat(c.pattern, c.value), c.expected);
        std::string comma = c.expected;
        // The expected texts hold no '.' other than the separator, so swapping each one gives the
        // comma form.
        for (char& ch : comma)
            if (ch == '.')
                ch = ',';
        EXPECT_EQ(FormatFloat(c.pattern, c.value, ','), comma);
    }
}

TEST(FormatFloat, PatternsOutsideTheDigitFamilyAreRefused)
{
    // Every accepted pattern above is optional '#'s, at least one '0', then optionally a separator
    // with '0's before '#'s; each of these departs from that shape or adds grouping, an exponent,
    // sections or other characters.
    for (const char* pattern : {"", "#", "#.##", "0.", ".00", "0#", "#,##0.00", "0.00E+00", "0.0.0",
                                "0.#0", "0.00;-0.00", "abc", "0.00 m"})
    {
        SCOPED_TRACE(pattern);
        EXPECT_THROW(FormatFloat(pattern, 1.0), EConvertError);
    }
}

// Runs every FloatTables test once in the "C" locale and once in de_DE.UTF-8.
INSTANTIATE_GLOBAL_LOCALES(FloatTables);

} // namespace
