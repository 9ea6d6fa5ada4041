// Text to float and float to text, independent of the C and C++ locales.
#include "platform/DecimalText.h"
#include "platform/SysUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace
{
// Every byte at or below 32 counts as blank, so tabs, newlines and other control bytes are skipped
// along with spaces; bytes above 127 are not blank because of the unsigned cast.
bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Blanks, sign, digits with at most one separator, then an optional exponent,
// then blanks. The number is rebuilt in the form std::from_chars reads, which
// converts exactly.
bool ParseFloat(const AnsiString& text, char separator, double& value)
{
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && IsBlank(text[i]))
        ++i;

    // The rebuilt text is never longer than the input, because each kept byte maps to one byte and
    // a '+' sign is dropped.
    std::string number;
    number.reserve(n + 1);
    // A '+' is dropped because std::from_chars refuses a leading plus; a '-' is kept.
    if (i < n && (text[i] == '+' || text[i] == '-'))
    {
        if (text[i] == '-')
            number.push_back('-');
        ++i;
    }

    // Where the first significant digit stands relative to the point: enough
    // to tell an overflow from an underflow when from_chars gives up.
    long long magnitude = 0;
    bool significant = false;
    std::size_t digitCount = 0;
    // magnitude counts the integer digits from the first nonzero one, so "0012.5" gives 2.
    for (; i < n && IsDigit(text[i]); ++i, ++digitCount)
    {
        number.push_back(text[i]);
        if (text[i] != '0')
            significant = true;
        if (significant)
            ++magnitude;
    }
    // Each zero after the separator and before the first nonzero digit lowers magnitude by one, so
    // "0.001" gives -2.
    if (i < n && text[i] == separator)
    {
        number.push_back('.');
        for (++i; i < n && IsDigit(text[i]); ++i, ++digitCount)
        {
            number.push_back(text[i]);
            if (!significant && text[i] != '0')
                significant = true;
            else if (!significant)
                --magnitude;
        }
    }
    // At least one digit is needed on either side of the separator, so "." or "-" alone fails.
    if (digitCount == 0)
        return false;

    long long exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E'))
    {
        number.push_back('e');
        ++i;
        bool negative = false;
        if (i < n && (text[i] == '+' || text[i] == '-'))
        {
            negative = text[i] == '-';
            if (negative)
                number.push_back('-');
            ++i;
        }
        std::size_t expDigits = 0;
        for (; i < n && IsDigit(text[i]); ++i, ++expDigits)
        {
            number.push_back(text[i]);
            // The exponent stops growing once it reaches 10^9, so a very long exponent cannot
            // overflow; it is only used for the sign test at the overflow check.
            if (exponent < 1'000'000'000)
                exponent = exponent * 10 + (text[i] - '0');
        }
        // An 'e' with no digits after it, as in "1e" or "1e+", fails the whole text.
        if (expDigits == 0)
            return false;
        if (negative)
            exponent = -exponent;
    }

    while (i < n && IsBlank(text[i]))
        ++i;
    // Only blanks may follow the number; any other byte fails the text.
    if (i != n)
        return false;

    double result = 0.0;
    const char* end = number.data() + number.size();
    const auto parsed = std::from_chars(number.data(), end, result);
    // On result_out_of_range, from_chars still sets ptr to the end of the match, so this test
    // applies to both outcomes.
    if (parsed.ptr != end)
        return false;
    if (parsed.ec == std::errc::result_out_of_range)
    {
        // A value is at least 1 when magnitude plus exponent is positive. "1e400" gives 1 + 400 >
        // 0 and fails; "1e-400" gives 1 - 400 and becomes a zero with the input's sign.
        if (magnitude + exponent > 0)
            return false; // beyond the largest double
        result = number[0] == '-' ? -0.0 : 0.0;
    }
    else if (parsed.ec != std::errc() || !std::isfinite(result))
    {
        return false;
    }
    value = result;
    return true;
}

struct TFloatPattern
{
    // Count of '0' placeholders before the point; the integer part is padded with zeros to at
    // least this many digits.
    long long MinIntDigits = 0;
    long long RequiredDecimals = 0;
    // Decimals after the required ones, shown only as far as the rounded value has digits there.
    long long OptionalDecimals = 0;
};

// "#0.00" family: optional '#', at least one '0', then optionally "." and
// '0' and '#' placeholders for the decimals.
bool ParsePattern(const AnsiString& pattern, TFloatPattern& parsed)
{
    const std::size_t n = pattern.size();
    std::size_t i = 0;
    // Any number of leading '#' are skipped. "#.##" is refused because no '0' follows them, "0."
    // because no decimal placeholder follows the point.
    while (i < n && pattern[i] == '#')
        ++i;
    for (; i < n && pattern[i] == '0'; ++i)
        ++parsed.MinIntDigits;
    if (parsed.MinIntDigits == 0)
        return false;
    if (i < n && pattern[i] == '.')
    {
        for (++i; i < n && pattern[i] == '0'; ++i)
            ++parsed.RequiredDecimals;
        for (; i < n && pattern[i] == '#'; ++i)
            ++parsed.OptionalDecimals;
        if (parsed.RequiredDecimals + parsed.OptionalDecimals == 0)
            return false;
    }
    // Any other trailing byte refuses the pattern.
    return i == n;
}
} // namespace

bool TryStrToFloat(const AnsiString& text, double& value, char separator) noexcept
{
    try
    {
        return ParseFloat(text, separator, value);
    }
    catch (...)
    {
        return false; // out of memory for the copy
    }
}

bool TryStrToFloat(const AnsiString& text, double& value) noexcept
{
    return TryStrToFloat(text, value, DecimalSeparator());
}

// Reads with the current DecimalSeparator and throws EConvertError on every text that
// TryStrToFloat would refuse.
double StrToFloat(const AnsiString& text)
{
    double value = 0.0;
    if (!ParseFloat(text, DecimalSeparator(), value))
        throw EConvertError(Format(BuiltInText("'%s' は浮動小数点数ではありません"), {text}));
    return value;
}

AnsiString FloatToStr(double value, char separator)
{
    // Fifteen significant digits.
    return decimal_text::GeneralText(value, 15, separator);
}

AnsiString FloatToStr(double value)
{
    return FloatToStr(value, DecimalSeparator());
}

AnsiString FormatFloat(const AnsiString& pattern, double value, char separator)
{
    TFloatPattern parsed;
    if (!ParsePattern(pattern, parsed))
        throw EConvertError(BuiltInText("'") + pattern + BuiltInText("' は数値の書式に使えません"));
    // Infinity and NaN ignore the pattern.
    if (!std::isfinite(value))
        return decimal_text::NonFiniteText(value);

    decimal_text::TDecimal decimal = decimal_text::Decimal18(value);
    const long long places = parsed.RequiredDecimals + parsed.OptionalDecimals;
    decimal_text::RoundToDecimals(decimal, places);
    // Optional places show only the digits that are there.
    const long long present =
        decimal.Digits.empty() ? 0 : static_cast<long long>(decimal.Digits.size()) - decimal.Point;
    // For "0.0##", places is 3. Digits "25" with Point 1 give shown = min(3, max(1, 1)) = 1, so
    // the text is "2.5".
    const long long shown = std::min(places, std::max(parsed.RequiredDecimals, present));
    // A thousands separator of 0 means none.
    return decimal_text::FixedText(decimal, parsed.MinIntDigits, shown, separator, 0);
}

AnsiString FormatFloat(const AnsiString& pattern, double value)
{
    return FormatFloat(pattern, value, DecimalSeparator());
}
