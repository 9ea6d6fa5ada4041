#include "MeteoData/TextFunctions.h"

#include <charconv>
#include <limits>

namespace Meteo
{

namespace
{

// White space of the "C" locale.
bool IsSpace(char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) noexcept
{
    return c >= '0' && c <= '9';
}

} // namespace

std::vector<AnsiString> Split(std::string_view text, char delimiter)
{
    std::vector<std::string_view> views;
    SplitInto(text, delimiter, views);
    return std::vector<AnsiString>(views.begin(), views.end());
}

bool SplitInto(std::string_view text, char delimiter, std::vector<std::string_view>& fields,
               std::size_t limit)
{
    fields.clear();
    std::size_t pos = 0;
    while (pos < text.size())
    {
        if (fields.size() == limit)
            return false;
        const std::size_t end = text.find(delimiter, pos);
        if (end == std::string_view::npos)
        {
            fields.push_back(text.substr(pos));
            return true;
        }
        fields.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return true;
}

namespace
{

// The value of a decimal number that from_chars found out of range:
// infinity when the first significant digit stands high enough, else zero,
// with the number's sign. number starts at the sign or the first digit.
double OutOfRange(const char* number, const char* end) noexcept
{
    const bool negative = *number == '-';
    const char* p = negative ? number + 1 : number;
    long long magnitude = 0;
    bool significant = false;
    for (; p < end && IsDigit(*p); ++p)
    {
        significant = significant || *p != '0';
        if (significant)
            ++magnitude;
    }
    if (p < end && *p == '.')
    {
        for (++p; p < end && IsDigit(*p) && !significant; ++p)
        {
            significant = *p != '0';
            if (!significant)
                --magnitude;
        }
    }
    while (p < end && IsDigit(*p))
        ++p;
    long long exponent = 0;
    if (p < end && (*p == 'e' || *p == 'E'))
    {
        ++p;
        const bool negativeExponent = p < end && *p == '-';
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        for (; p < end && IsDigit(*p); ++p)
        {
            if (exponent < 1'000'000'000'000LL)
                exponent = exponent * 10 + (*p - '0');
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    const double value = magnitude + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -value : value;
}

} // namespace

double ParseNumber(std::string_view text) noexcept
{
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end && IsSpace(*p))
        ++p;
    // from_chars takes a minus but no plus.
    const char* number = p;
    if (p < end && (*p == '+' || *p == '-'))
    {
        if (*p == '+')
            number = p + 1;
        ++p;
    }
    // A digit, or a point and a digit, must come next: from_chars would also
    // read "inf" and "nan", which the decimal grammar does not have.
    if (p == end || !(IsDigit(*p) || (*p == '.' && p + 1 < end && IsDigit(p[1]))))
        return 0.0;
    double value = 0.0;
    const auto result = std::from_chars(number, end, value);
    if (result.ec == std::errc::result_out_of_range)
        return OutOfRange(number, end);
    return result.ec == std::errc() ? value : 0.0;
}

double ParseKilo(std::string_view text) noexcept
{
    return ParseNumber(text) * 0.001;
}

} // namespace Meteo
