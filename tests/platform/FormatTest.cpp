// Message formatting over typed arguments.
#include "platform/SysUtils.h"
#include "GlobalLocaleTest.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>
#include <utility>

namespace
{
class FormatTables : public GlobalLocaleTest
{
};

TEST_P(FormatTables, PlaceholdersTakeTheirArgumentsInOrder)
{
    // An index such as %1: also moves the cursor, so a later plain %s takes the argument after it.
    // %x and %u read -1 as 32 bits. %f defaults to two decimals and rounds half away from zero; a
    // precision on %e counts significant digits, and its exponent is signed and three digits wide;
    // %n groups thousands.
    const std::pair<AnsiString, const char*> cases[] = {
        {Format("%s_%d_%d", {"Grid", 2, 3}), "Grid_2_3"},
        {Format("%s\\Tessivar 4.3", {AnsiString("/home/u/Documents")}), "/home/u/Documents\\Tessivar 4.3"},
        {Format("100%% of %d%%", {5}), "100% of 5%"},
        {Format("no placeholders", {}), "no placeholders"},
        {Format("%1:s %0:s %s", {"a", "b"}), "b a b"},
        {Format("%0:s-%0:s", {"x"}), "x-x"},
        {Format("[%5d][%-5d]", {42, 42}), "[   42][42   ]"},
        {Format("[%.4d]", {-42}), "[-0042]"},
        {Format("[%3s][%.2s][%-4.1s]", {"abcd", "abcd", "abcd"}), "[abcd][ab][a   ]"},
        {Format("%d", {LLONG_MIN}), "-9223372036854775808"},
        {Format("%x %.4x %X", {255, 255, 48879}), "FF 00FF BEEF"},
        {Format("%x %u", {-1, -1}), "FFFFFFFF 4294967295"},
        {Format("%u", {3000000000u}), "3000000000"},
        {Format("%S %D", {"a", 1}), "a 1"},
        {Format("%f %.3f %.1f %.0f", {3.14159, 2.0, 0.25, 2.5}), "3.14 2.000 0.3 3"},
        {Format("%f", {-0.001}), "0.00"},
        {Format("[%8.3f]", {3.14159}), "[   3.142]"},
        {Format("%e", {1234.5}), "1.23450000000000E+003"},
        {Format("%.2e %e", {-0.000125, 0.0}), "-1.3E-004 0.00000000000000E+000"},
        {Format("%g %g %.3g", {0.1, 1e20, 1234.5}), "0.1 1E20 1.23E3"},
        {Format("%n %.0n", {1234567.891, 999.5}), "1,234,567.89 1,000"},
        {Format("%f %e", {std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()}),
         "NAN -INF"},
    };
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual, expected);
}

TEST_P(FormatTables, FloatsUseTheProcessWideSeparator)
{
    TDecimalSeparatorScope comma(',');
    // Only the separator changes: %e keeps its signed three-digit exponent.
    EXPECT_EQ(Format("%.1f %g %.2e", {2.5, 0.5, 1.5}), "2,5 0,5 1,5E+000");
    // With ',' as the decimal separator, %n groups thousands with '.'.
    EXPECT_EQ(Format("%n", {1234.5}), "1.234,50");
}

// Runs the FormatTables tests in both locales; the error table below is a plain TEST and runs
// once.
INSTANTIATE_GLOBAL_LOCALES(FormatTables);

TEST(Format, MissingOrMismatchedArgumentsAreConversionErrors)
{
    struct
    {
        const char* format;
        std::initializer_list<TVarRec> args;
    } const cases[] = {
        {"%d", {}},
        {"%s and %s", {"a"}},
        {"%2:s", {"a", "b"}},
        {"%99999999999999999999:s", {"a"}},
        {"%d", {"x"}},
        {"%s", {1}},
        {"%f", {1}},
        {"%d", {1.5}},
        {"%x", {1.5}},
        {"trailing %", {}},
        {"%5", {1}},
        {"%-", {1}},
        {"%q", {1}},
        {"%p", {1}},
        {"%*d", {5, 1}},
        {"%99999999d", {1}},
        {"%.99999999f", {1.0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.format);
        // The sentinel shows that a failed TryFormat leaves the output as it was; Format reports
        // the same cases by throwing EConvertError.
        AnsiString out = "untouched";
        EXPECT_FALSE(TryFormat(c.format, c.args, out));
        EXPECT_EQ(out, "untouched");
        try
        {
            Format(c.format, c.args);
            ADD_FAILURE() << "no exception";
        }
        catch (const EConvertError& e)
        {
            // The message names the format, which is never interpreted again.
            EXPECT_NE(e.Message.find(c.format), AnsiString::npos) << e.Message;
        }
    }
}
} // namespace
