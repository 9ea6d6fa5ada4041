// The direct readings of the Meteonorm lines against the class library's rule
// on the same line: wherever a direct reading answers, the class library's
// comma text and its conversions (StrToInt, StrToFloat with ".") must find
// exactly the same fields and numbers; and the readers' fallback, and their
// conversion of a month line's fields, must answer what those conversions
// answer.
//
// Input: one byte of settings (bit 0: CP932, bit 1: month lines rather than
// hourly data lines, bits 2-4: how many fields a month line is read for, less
// one), then the text, read line by line as the readers read it.
#include "MeteoData/Meteonorm/MeteonormLines.h"
#include "MeteoData/WeatherFile.h"
#include "platform/Assert.h"
#include "platform/Classes.h"
#include "platform/CodePage.h"
#include "platform/SysUtils.h"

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

bool SameRecord(const Hourly::TData& a, const Hourly::TData& b)
{
    if (a.Month != b.Month || a.Day != b.Day || a.Hour != b.Hour)
        return false;
    for (std::size_t i = 0; i < a.Values.size(); ++i)
    {
        if (!SameBits(a.Values[i], b.Values[i]))
            return false;
    }
    return true;
}

// A data line as the class library reads it, with nothing of the readers'
// own: the first nine comma-text fields, StrToInt, StrToFloat with ".".
bool ClassLibraryLine(std::string_view line, TDelimitedFields& rule, Hourly::TData& record)
{
    rule.Split(line, 9);
    if (rule.Count() < 9)
        return false;
    int* const integers[] = {&record.Month, &record.Day, &record.Hour};
    for (std::size_t i = 0; i < 3; ++i)
    {
        if (!TryStrToInt(AnsiString(rule[i]), *integers[i]))
            return false;
    }
    for (std::size_t i = 0; i < record.Values.size(); ++i)
    {
        if (!TryStrToFloat(AnsiString(rule[3 + i]), record.Values[i], '.'))
            return false;
    }
    return true;
}

void CheckDataLine(std::string_view line, TDelimitedFields& rule)
{
    Hourly::TData expected;
    const bool read = ClassLibraryLine(line, rule, expected);
    Hourly::TData fallback;
    const bool fellBack = Hourly::ReadDataLineByRule(line, rule, fallback);
    RUNTIME_ASSERT(fellBack == read && (!read || SameRecord(fallback, expected)));
    Hourly::TData direct;
    if (Hourly::ReadDataLineDirect(line, direct))
        RUNTIME_ASSERT(read && SameRecord(direct, expected));
}

void CheckMonthLine(std::string_view line, std::size_t limit, TDelimitedFields& rule)
{
    rule.Split(line, limit);
    Monthly::TMonthFields fields;
    std::size_t count = 0;
    if (Monthly::SplitMonthLineDirect(line, limit, fields, count))
    {
        RUNTIME_ASSERT(rule.Count() == count);
        for (std::size_t i = 0; i < count; ++i)
            RUNTIME_ASSERT(rule[i] == fields[i]);
    }
    for (std::size_t i = 0; i < rule.Count(); ++i)
    {
        double expected = -1.0;
        double converted = -1.0;
        const bool read = TryStrToFloat(AnsiString(rule[i]), expected, '.');
        RUNTIME_ASSERT(Meteo::Meteonorm::ToFloat(rule[i], converted) == read);
        RUNTIME_ASSERT(SameBits(converted, expected));
    }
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
