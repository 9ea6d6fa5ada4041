#include "MeteoData/Meteonorm/MeteonormLines.h"

#include "platform/SysUtils.h"

#include <charconv>

namespace Meteo::Meteonorm
{

namespace
{

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Blanks and control bytes, which the rule drops around fields. NUL is one
// of them here; the rule ends the line there instead.
bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

// A plain decimal at p, as the export writes one: sign, digits, point and
// exponent, read as far as they go, p then behind it. What it reads, it
// reads as the class library's conversion with "." does; false, with p and
// value unchanged, where no digit or point starts and for a number beyond
// the range of a double, which are left to that conversion.
inline bool PlainDecimal(const char*& p, const char* last, double& value)
{
    const char* digits = p != last && (*p == '+' || *p == '-') ? p + 1 : p;
    if (digits == last || !(IsDigit(*digits) || *digits == '.'))
        return false;
    double converted = 0.0;
    // from_chars takes a minus but no plus.
    const auto result = std::from_chars(*p == '+' ? p + 1 : p, last, converted);
    if (result.ec != std::errc())
        return false;
    p = result.ptr;
    value = converted;
    return true;
}

// Decimal digits with an optional minus, within the range of an int: what
// the class library's integer conversion reads the same. Anything else (a
// plus, hex) is left to it.
inline bool PlainNumber(const char*& p, const char* last, int& value)
{
    const auto result = std::from_chars(p, last, value);
    if (result.ec != std::errc())
        return false;
    p = result.ptr;
    return true;
}

inline bool PlainNumber(const char*& p, const char* last, double& value)
{
    return PlainDecimal(p, last, value);
}

// The blanks from p on; false at a NUL, where the rule's line would end.
bool SkipBlanks(const char*& p, const char* last)
{
    for (; p != last && IsBlank(*p); ++p)
    {
        if (*p == '\0')
            return false;
    }
    return true;
}

// Behind a field: blanks, and a comma if one comes, as the non-strict comma
// rule skips them; the blanks behind that comma belong to the next field.
bool FieldEnd(const char*& p, const char* last)
{
    if (!SkipBlanks(p, last))
        return false;
    if (p != last && *p == ',')
        ++p;
    return true;
}

// Behind a bare number: the end, a comma or a blank, where the rule's bare
// field ends too; anything else would run on in the rule's field.
inline bool BareFieldEnd(const char*& p, const char* last)
{
    if (p == last)
        return true;
    if (*p == ',')
    {
        ++p;
        return true;
    }
    return IsBlank(*p) && FieldEnd(p, last);
}

// A field that starts with blanks or a quote. A quoted number must fill the
// quotes, and the closing quote must not be doubled; what follows it starts
// the next field, after blanks and a comma, as in the rule.
template <class TNumber> bool PaddedField(const char*& p, const char* last, TNumber& value)
{
    if (!SkipBlanks(p, last) || p == last)
        return false;
    if (*p != '"')
        return PlainNumber(p, last, value) && BareFieldEnd(p, last);
    // A number holds no quote, so the first quote behind it closes the field.
    const char* close = p + 1;
    if (!PlainNumber(close, last, value) || close == last || *close != '"' ||
        (close + 1 != last && close[1] == '"'))
        return false;
    p = close + 1;
    return FieldEnd(p, last);
}

// One field of a data line from p as the non-strict comma rule cuts it, p
// then at the next field. The export's bare number costs no more than its
// conversion.
template <class TNumber> inline bool DirectField(const char*& p, const char* last, TNumber& value)
{
    if (!PlainNumber(p, last, value))
        return PaddedField(p, last, value);
    return BareFieldEnd(p, last);
}

// The first fields of a data line of comma text, as many as a line needs.
constexpr std::size_t DataFields = 9;

} // namespace

bool ToFloat(std::string_view text, double& value)
{
    const char* p = text.data();
    const char* const last = p + text.size();
    double converted = 0.0;
    if (PlainDecimal(p, last, converted) && p == last)
    {
        value = converted;
        return true;
    }
    if (!TryStrToFloat(AnsiString(text), converted, '.'))
        return false;
    value = converted;
    return true;
}

namespace Metpv3Format
{

bool ReadDataLineDirect(std::string_view line, TData& record)
{
    const char* p = line.data();
    const char* const last = p + line.size();
    for (int* target : {&record.Month, &record.Day, &record.Hour})
    {
        if (!DirectField(p, last, *target))
            return false;
    }
    for (double& value : record.Values)
    {
        if (!DirectField(p, last, value))
            return false;
    }
    return true;
}

bool ReadDataLineByRule(std::string_view line, TDelimitedFields& rule, TData& record)
{
    rule.Split(line, DataFields);
    if (rule.Count() < DataFields)
        return false;
    if (!TryStrToInt(AnsiString(rule[0]), record.Month) ||
        !TryStrToInt(AnsiString(rule[1]), record.Day) ||
        !TryStrToInt(AnsiString(rule[2]), record.Hour))
        return false;
    for (std::size_t i = 0; i < record.Values.size(); ++i)
    {
        if (!ToFloat(rule[3 + i], record.Values[i]))
            return false;
    }
    return true;
}

} // namespace Metpv3Format

namespace Meteo
{

bool SplitMonthLineDirect(std::string_view line, std::size_t limit, TMonthFields& fields,
                          std::size_t& count)
{
    count = 0;
    std::size_t i = 0;
    while (true)
    {
        for (; i < line.size() && IsBlank(line[i]); ++i)
        {
            if (line[i] == '\0')
                return false;
        }
        if (i == line.size() || count == limit)
            return true;
        const std::size_t start = i;
        for (; i < line.size() && !IsBlank(line[i]); ++i)
        {
            if (line[i] == '"' || static_cast<unsigned char>(line[i]) >= 0x80)
                return false;
        }
        fields[count++] = line.substr(start, i - start);
    }
}

std::size_t SplitMonthLine(std::string_view line, std::size_t limit, TDelimitedFields& rule,
                           TMonthFields& fields)
{
    std::size_t count = 0;
    if (SplitMonthLineDirect(line, limit, fields, count))
        return count;
    rule.Split(line, limit);
    for (count = 0; count < rule.Count(); ++count)
        fields[count] = rule[count];
    return count;
}

} // namespace Meteo

} // namespace Meteo::Meteonorm
