// Message formatting over typed arguments. The format is interpreted here
// byte by byte and never reaches printf, so a text from a language file can at
// worst make the formatting fail. '%' is never the second byte of a CP932
// character, so walking bytes finds the same placeholders as walking
// characters.
#include "platform/DecimalText.h"
#include "platform/SysUtils.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <variant>

namespace
{
// Widths, precisions and indexes beyond this are refused rather than
// allocated.
constexpr long long kMaxFieldNumber = 65536;

// MissingArgument and Invalid select the two different messages that Format throws.
enum class TFormatError
{
    None,
    Invalid,
    MissingArgument,
};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Digits at pos, saturating just above the limit; -1 when there are none.
long long ReadNumber(const AnsiString& format, std::size_t& pos)
{
    // Digits are still consumed past the limit but stop accumulating, so the number tops out at
    // 655369 and callers refuse it without overflow.
    if (pos >= format.size() || !IsDigit(format[pos]))
        return -1;
    long long number = 0;
    for (; pos < format.size() && IsDigit(format[pos]); ++pos)
        if (number <= kMaxFieldNumber)
            number = number * 10 + (format[pos] - '0');
    return number;
}

// A negative int shows its 32-bit pattern in "%u" and "%x", a wider value its
// 64-bit pattern.
unsigned long long UnsignedPattern(long long value)
{
    // -1 as an int shows as FFFFFFFF in "%x", while a value below INT_MIN, such as -2^40, keeps
    // all 64 bits.
    if (value < 0 && value >= INT_MIN)
        return static_cast<unsigned long long>(value) & 0xFFFFFFFFULL;
    return static_cast<unsigned long long>(value);
}

AnsiString UnsignedText(unsigned long long value, int base)
{
    // 24 bytes hold the 20 decimal digits of the largest unsigned long long.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, base);
    AnsiString text(buffer, result.ptr);
    for (char& c : text)
        if (c >= 'a' && c <= 'f')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

void PadDigits(AnsiString& digits, long long precision)
{
    // For integers, precision is a minimum digit count; the sign is added after padding, so "%.4d"
    // with -7 gives "-0007".
    if (precision > static_cast<long long>(digits.size()))
        digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
}

int SignificantDigits(long long precision, int byDefault)
{
    // No precision gives the default, and precision 0 is raised to 1.
    if (precision < 0)
        return byDefault;
    // The class library's float digits end at 18.
    return static_cast<int>(std::clamp<long long>(precision, 1, 18));
}

char ThousandSeparatorFor(char decimalSeparator)
{
    // The thousands separator is whichever of ',' and '.' is not the decimal separator.
    return decimalSeparator == ',' ? '.' : ',';
}

TFormatError FormatInto(const AnsiString& format, std::initializer_list<TVarRec> args,
                        AnsiString& out)
{
    const std::size_t n = format.size();
    const TVarRec* const argv = args.begin();
    const std::size_t argc = args.size();
    // Index of the argument the next placeholder takes; it is reset by an "index:" prefix and
    // advanced after each use.
    std::size_t next = 0;
    out.clear();
    out.reserve(n);

    std::size_t i = 0;
    while (i < n)
    {
        const std::size_t percent = format.find('%', i);
        if (percent == AnsiString::npos)
        {
            out.append(format, i, AnsiString::npos);
            break;
        }
        out.append(format, i, percent - i);
        i = percent + 1;
        if (i < n && format[i] == '%')
        {
            out.push_back('%');
            ++i;
            continue;
        }

        // [index ":"] ["-"] [width] ["." precision] type
        long long number = ReadNumber(format, i);
        // A number followed by ':' is an index, so "%1:s" takes the second argument. Without the
        // ':' the number is the width, and '-' is then no longer accepted.
        if (number >= 0 && i < n && format[i] == ':')
        {
            // An index this large can never name an argument.
            if (number > kMaxFieldNumber)
                return TFormatError::MissingArgument;
            next = static_cast<std::size_t>(number);
            ++i;
            number = -1;
        }
        bool left = false;
        if (number < 0 && i < n && format[i] == '-')
        {
            left = true;
            ++i;
        }
        const long long width = number >= 0 ? number : ReadNumber(format, i);
        long long precision = -1;
        if (i < n && format[i] == '.')
        {
            ++i;
            precision = ReadNumber(format, i);
            // A '.' with no digits means precision 0.
            if (precision < 0)
                precision = 0;
        }
        // A format that ends inside a placeholder is invalid.
        if (i >= n || width > kMaxFieldNumber || precision > kMaxFieldNumber)
            return TFormatError::Invalid;
        // ASCII lowercase type letters are upper-cased, so "%d" and "%D" are the same.
        const char type = static_cast<char>(format[i] >= 'a' && format[i] <= 'z' ? format[i] - 32 : format[i]);
        ++i;

        const bool known = type == 'D' || type == 'U' || type == 'X' || type == 'E' ||
                           type == 'F' || type == 'G' || type == 'N' || type == 'S';
        if (!known)
            return TFormatError::Invalid;
        if (next >= argc)
            return TFormatError::MissingArgument;
        // The argument's stored kind must match the letter: long long for D, U and X, AnsiString
        // for S, and double for the rest.
        const auto& value = argv[next++].Value();

        AnsiString text;
        if (type == 'D' || type == 'U' || type == 'X')
        {
            const long long* integer = std::get_if<long long>(&value);
            if (integer == nullptr)
                return TFormatError::Invalid;
            const bool negative = type == 'D' && *integer < 0;
            // Negating in unsigned arithmetic keeps the magnitude of the most negative long long
            // representable.
            if (type == 'D')
                text = UnsignedText(negative ? 0ULL - static_cast<unsigned long long>(*integer)
                                             : static_cast<unsigned long long>(*integer),
                                    10);
            else
                text = UnsignedText(UnsignedPattern(*integer), type == 'X' ? 16 : 10);
            PadDigits(text, precision);
            if (negative)
                text.insert(text.begin(), '-');
        }
        else if (type == 'S')
        {
            const AnsiString* string = std::get_if<AnsiString>(&value);
            if (string == nullptr)
                return TFormatError::Invalid;
            // Precision on a string is a byte budget passed to CutToBytes; a shorter string is
            // used as it is.
            text = precision >= 0 && precision < static_cast<long long>(string->size())
                       ? CutToBytes(*string, static_cast<std::size_t>(precision))
                       : *string;
        }
        else
        {
            const double* real = std::get_if<double>(&value);
            if (real == nullptr)
                return TFormatError::Invalid;
            const char separator = DecimalSeparator();
            if (type == 'E')
                text = decimal_text::ExponentText(*real, SignificantDigits(precision, 15), separator);
            else if (type == 'G')
                text = decimal_text::GeneralText(*real, SignificantDigits(precision, 15), separator);
            else if (!std::isfinite(*real))
                text = decimal_text::NonFiniteText(*real);
            else
            {
                // F and N default to two decimals and at least one integer digit; N adds the
                // thousands separator.
                const long long decimals = precision >= 0 ? precision : 2;
                decimal_text::TDecimal decimal = decimal_text::Decimal18(*real);
                decimal_text::RoundToDecimals(decimal, decimals);
                text = decimal_text::FixedText(decimal, 1, decimals, separator,
                                               type == 'N' ? ThousandSeparatorFor(separator) : 0);
            }
        }

        // Width pads with spaces on the left, or on the right after '-'; a longer text is never
        // cut.
        const std::size_t fill =
            width > static_cast<long long>(text.size()) ? static_cast<std::size_t>(width) - text.size() : 0;
        if (!left)
            out.append(fill, ' ');
        out += text;
        if (left)
            out.append(fill, ' ');
    }
    return TFormatError::None;
}
} // namespace

bool TryFormat(const AnsiString& format, std::initializer_list<TVarRec> args, AnsiString& out)
{
    // Formatting into a local keeps out unchanged when the format fails.
    AnsiString text;
    if (FormatInto(format, args, text) != TFormatError::None)
        return false;
    out = std::move(text);
    return true;
}

AnsiString Format(const AnsiString& format, std::initializer_list<TVarRec> args)
{
    AnsiString text;
    switch (FormatInto(format, args, text))
    {
    case TFormatError::None:
        return text;
    case TFormatError::MissingArgument:
        // Thrown when an index or argument count runs past the arguments given.
        throw EConvertError(BuiltInText("書式 '") + format + BuiltInText("' の引数が足りません"));
    case TFormatError::Invalid:
        break;
    }
    // Thrown for a bad placeholder or an argument of the wrong kind.
    throw EConvertError(BuiltInText("書式 '") + format + BuiltInText("' が不正か、引数の種類が合いません"));
}
