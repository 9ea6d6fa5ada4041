// The direct readings of the Meteonorm lines against the class library's rule
// on the same line: wherever a direct reading answers, the rule must find
// exactly the same fields and numbers.
//
// Input: one byte of settings (bit 0: CP932, bit 1: month lines rather than
// hourly data lines, bits 2-4: how many fields a month line is read for, less
// one), then the text, read line by line as the readers read it.
#include "MeteoData/Meteonorm/MeteonormLines.h"
#include "MeteoData/WeatherFile.h"
#include "platform/Assert.h"
#include "platform/Classes.h"
#include "platform/CodePage.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace
{

namespace Hourly = Meteo::Meteonorm::Metpv3Format;
namespace Monthly = Meteo::Meteonorm::Meteo;

// Bit for bit, so that a zero's sign counts too.
bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void CheckDataLine(std::string_view line, TDelimitedFields& rule)
{
    Hourly::TData direct;
    if (!Hourly::ReadDataLineDirect(line, direct))
        return;
    Hourly::TData byRule;
    RUNTIME_ASSERT(Hourly::ReadDataLineByRule(line, rule, byRule));
    RUNTIME_ASSERT(direct.Month == byRule.Month && direct.Day == byRule.Day &&
                   direct.Hour == byRule.Hour);
    for (std::size_t i = 0; i < direct.Values.size(); ++i)
        RUNTIME_ASSERT(SameBits(direct.Values[i], byRule.Values[i]));
}

void CheckMonthLine(std::string_view line, std::size_t limit, TDelimitedFields& rule)
{
    Monthly::TMonthFields fields;
    std::size_t count = 0;
    if (!Monthly::SplitMonthLineDirect(line, limit, fields, count))
        return;
    rule.Split(line, limit);
    RUNTIME_ASSERT(rule.Count() == count);
    for (std::size_t i = 0; i < count; ++i)
        RUNTIME_ASSERT(rule[i] == fields[i]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    SetSystemCodePage((data[0] & 1) != 0 ? TCodePage::Cp932 : TCodePage::Utf8);
    const bool months = (data[0] & 2) != 0;
    const std::size_t limit = 1 + ((data[0] >> 2) & 7);
    Meteo::TLineReader lines(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    TDelimitedFields rule(TDelimitedRule{months ? '\t' : ',', '"', false});
    std::string_view line;
    while (lines.Next(line))
    {
        if (months)
            CheckMonthLine(line, limit, rule);
        else
            CheckDataLine(line, rule);
    }
    return 0;
}
