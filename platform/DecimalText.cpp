/*
 * Formats doubles through an intermediate TDecimal: Decimal18 writes 18 significant digits with
 * std::to_chars and parses them into a digit string and a point position. RoundToSignificant and
 * RoundToDecimals cut those digits through RoundAt with half-away-from-zero rounding, carrying
 * into the point when all kept digits are nines. FixedText, GeneralText and ExponentText then lay
 * the digits out with the caller's separators. The sign travels separately in Negative, so
 * rounding works on magnitudes only.
 */
#include "platform/DecimalText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace decimal_text
{
namespace
{
void DropTrailingZeros(TDecimal& decimal)
{
    const auto last = decimal.Digits.find_last_not_of('0');
    // A string of only zeros becomes empty, which stands for zero.
    decimal.Digits.resize(last == std::string::npos ? 0 : last + 1);
}

// Keeps the first `keep` digits, rounding half away from zero on what is cut.
void RoundAt(TDecimal& decimal, long long keep)
{
    std::string& digits = decimal.Digits;
    // Nothing lies beyond the kept digits, so there is nothing to round.
    if (keep >= static_cast<long long>(digits.size()))
        return;
    // Every digit lies more than one place below the kept position, so the value rounds to zero:
    // 0.009 (Digits "9", Point -2) to 1 decimal gives keep -1.
    if (keep < 0)
    {
        digits.clear();
        return;
    }
    // Only the first cut digit decides; with the sign held apart this rounds half away from zero.
    const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    if (up)
    {
        std::size_t i = digits.size();
        // Carry through trailing nines. 9.996 to 3 significant digits: "999" becomes "000", then
        // "1000" with Point 2, i.e. 10.
        while (i > 0 && digits[i - 1] == '9')
        {
            digits[i - 1] = '0';
            --i;
        }
        if (i == 0)
        {
            digits.insert(digits.begin(), '1');
            ++decimal.Point;
        }
        else
        {
            // Increments the digit character; it was not '9', so it stays a digit.
            ++digits[i - 1];
        }
    }
    DropTrailingZeros(decimal);
}

std::string ExponentDigits(int exponent, int minDigits)
{
    // The sign is left to the caller; 7 with minDigits 3 gives "007".
    std::string text = std::to_string(std::abs(exponent));
    if (static_cast<int>(text.size()) < minDigits)
        text.insert(0, static_cast<std::size_t>(minDigits) - text.size(), '0');
    return text;
}
} // namespace

TDecimal Decimal18(double value)
{
    TDecimal decimal;
    // signbit makes -0.0 Negative, but the formatters print no minus for empty digits.
    decimal.Negative = std::signbit(value);
    // "d.ddddddddddddddddde+XXX": 18 correctly rounded digits, whatever the
    // global locale.
    char buffer[40];
    // 17 digits after the point plus the leading one make 18 significant digits; the text needs
    // about 24 bytes.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific, 17);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const auto e = text.find('e');
    decimal.Digits.reserve(18);
    // e is the position of 'e'; the mantissa is copied with its point left out.
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            decimal.Digits.push_back(text[i]);
    int exponent = 0;
    const char* first = text.data() + e + 1;
    // std::from_chars does not accept a leading '+', so it is skipped.
    if (*first == '+')
        ++first;
    std::from_chars(first, text.data() + text.size(), exponent);
    // d.ddd x 10^exponent equals 0.dddd x 10^(exponent + 1): 1.5 gives Digits "15", Point 1. Zero
    // gives only zeros, so Digits ends empty.
    decimal.Point = exponent + 1;
    DropTrailingZeros(decimal);
    return decimal;
}

void RoundToSignificant(TDecimal& decimal, int count)
{
    RoundAt(decimal, count);
}

void RoundToDecimals(TDecimal& decimal, long long decimals)
{
    if (!decimal.Digits.empty())
        RoundAt(decimal, decimal.Point + decimals);
}

std::string NonFiniteText(double value)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    return {};
}

std::string FixedText(const TDecimal& decimal, long long minIntDigits, long long decimals,
                      char separator, char thousands)
{
    const std::string& digits = decimal.Digits;
    const long long size = static_cast<long long>(digits.size());
    std::string integer;
    // A Point of 0 or below means no integer digits; minIntDigits then supplies the zeros.
    if (decimal.Point > 0)
    {
        integer = digits.substr(0, static_cast<std::size_t>(std::min<long long>(decimal.Point, size)));
        // Digits "15" with Point 4 is 1500, so two zeros are appended.
        if (decimal.Point > size)
            integer.append(static_cast<std::size_t>(decimal.Point - size), '0');
    }
    if (static_cast<long long>(integer.size()) < minIntDigits)
        integer.insert(0, static_cast<std::size_t>(minIntDigits) - integer.size(), '0');
    if (thousands != 0 && integer.size() > 3)
    {
        std::string grouped;
        grouped.reserve(integer.size() + integer.size() / 3);
        for (std::size_t i = 0; i < integer.size(); ++i)
        {
            // A separator goes before each digit whose count of remaining digits is a multiple of
            // three: "1234567" becomes "1,234,567".
            if (i > 0 && (integer.size() - i) % 3 == 0)
                grouped.push_back(thousands);
            grouped.push_back(integer[i]);
        }
        integer = std::move(grouped);
    }

    std::string text;
    // Empty digits mean zero, which gets no minus even when Negative.
    if (!digits.empty() && decimal.Negative)
        text.push_back('-');
    text += integer;
    if (decimals > 0)
    {
        text.push_back(separator);
        for (long long place = 1; place <= decimals; ++place)
        {
            // Place p after the point is digit Point + p - 1; indexes outside the digits are
            // zeros. 0.05 (Digits "5", Point -1) gives "0" then "5".
            const long long index = decimal.Point + place - 1;
            text.push_back(index >= 0 && index < size ? digits[static_cast<std::size_t>(index)] : '0');
        }
    }
    return text;
}

std::string GeneralText(double value, int precision, char separator)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    TDecimal decimal = Decimal18(value);
    RoundToSignificant(decimal, precision);
    // A value that is zero after rounding prints as "0" with no sign.
    if (decimal.Digits.empty())
        return "0";
    const int exponent = decimal.Point - 1;
    // exponent is the scientific one: 1.5e-7 has Digits "15", Point -6, exponent -7, and prints
    // "1.5E-7"; a positive exponent gets no sign.
    if (exponent < -5 || exponent >= precision)
    {
        std::string text = decimal.Negative ? "-" : "";
        text.push_back(decimal.Digits[0]);
        if (decimal.Digits.size() > 1)
        {
            text.push_back(separator);
            text.append(decimal.Digits, 1);
        }
        text.push_back('E');
        if (exponent < 0)
            text.push_back('-');
        return text + ExponentDigits(exponent, 1);
    }
    const long long decimals =
        std::max<long long>(0, static_cast<long long>(decimal.Digits.size()) - decimal.Point);
    return FixedText(decimal, 1, decimals, separator, 0);
}

std::string ExponentText(double value, int precision, char separator)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    TDecimal decimal = Decimal18(value);
    RoundToSignificant(decimal, precision);
    // Zero has no digits and is given exponent 0.
    const int exponent = decimal.Digits.empty() ? 0 : decimal.Point - 1;
    std::string digits = decimal.Digits;
    // Pads back to exactly precision digits the trailing zeros RoundAt dropped; relies on
    // precision being at least 1.
    digits.resize(static_cast<std::size_t>(precision), '0');
    std::string text = !decimal.Digits.empty() && decimal.Negative ? "-" : "";
    text.push_back(digits[0]);
    if (precision > 1)
    {
        text.push_back(separator);
        text.append(digits, 1);
    }
    text.push_back('E');
    // The exponent always has a sign: 1234.5 with precision 4 gives "1.235E+003".
    text.push_back(exponent < 0 ? '-' : '+');
    return text + ExponentDigits(exponent, 3);
}

} // namespace decimal_text
