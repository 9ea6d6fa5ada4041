// Format settings, integers and trimming.
#include "platform/SysUtils.h"

#include <charconv>
#include <langinfo.h>
#include <locale.h>

namespace
{
// Constant-initialised, so callers during static initialisation find it in
// order whatever the order of the translation units; the user's separator is
// read on first use.
constinit char g_separator = '.';
constinit bool g_separatorSet = false;

bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

// A radix we can tell apart from the rest of a number.
bool IsUsableSeparator(unsigned char c)
{
    const bool digit = c >= '0' && c <= '9';
    const bool letter = (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
    return c > 32 && c < 127 && !digit && !letter && c != '+' && c != '-';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool ParseInt(const AnsiString& text, int& value)
{
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-'))
    {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < n && text[i] == '$')
    {
        base = 16;
        ++i;
    }
    else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X'))
    {
        base = 16;
        i += 2;
    }

    const unsigned long long limit = negative ? 2147483648ULL : 2147483647ULL;
    unsigned long long magnitude = 0;
    std::size_t digits = 0;
    for (; i < n; ++i, ++digits)
    {
        const int digit = base == 16 ? HexValue(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
        if (digit < 0)
            return false;
        magnitude = magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        if (magnitude > limit)
            return false;
    }
    if (digits == 0)
        return false;
    value = negative ? static_cast<int>(-static_cast<long long>(magnitude)) : static_cast<int>(magnitude);
    return true;
}
} // namespace

char LocaleDecimalSeparator(const char* localeName) noexcept
{
    locale_t locale = newlocale(LC_NUMERIC_MASK, localeName ? localeName : "", static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0))
        return '.';
    char separator = '.';
    const char* radix = nl_langinfo_l(RADIXCHAR, locale);
    if (radix != nullptr && radix[0] != '\0' && radix[1] == '\0' &&
        IsUsableSeparator(static_cast<unsigned char>(radix[0])))
        separator = radix[0];
    freelocale(locale);
    return separator;
}

char UserDecimalSeparator() noexcept
{
    static const char user = LocaleDecimalSeparator("");
    return user;
}

char DecimalSeparator() noexcept
{
    if (!g_separatorSet)
    {
        g_separator = UserDecimalSeparator();
        g_separatorSet = true;
    }
    return g_separator;
}

void SetDecimalSeparator(char separator) noexcept
{
    g_separator = separator;
    g_separatorSet = true;
}

TDecimalSeparatorScope::TDecimalSeparatorScope(char separator) noexcept
    : previous_(DecimalSeparator())
{
    SetDecimalSeparator(separator);
}

TDecimalSeparatorScope::~TDecimalSeparatorScope()
{
    SetDecimalSeparator(previous_);
}

AnsiString IntToStr(long long value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return AnsiString(buffer, result.ptr);
}

bool TryStrToInt(const AnsiString& text, int& value) noexcept
{
    return ParseInt(text, value);
}

int StrToInt(const AnsiString& text)
{
    int value = 0;
    if (!ParseInt(text, value))
        throw EConvertError(BuiltInText("'") + text + BuiltInText("' は整数ではありません"));
    return value;
}

int StrToIntDef(const AnsiString& text, int defaultValue) noexcept
{
    int value = 0;
    return ParseInt(text, value) ? value : defaultValue;
}

AnsiString TrimLeft(const AnsiString& text)
{
    std::size_t first = 0;
    while (first < text.size() && IsBlank(text[first]))
        ++first;
    return text.substr(first);
}

AnsiString TrimRight(const AnsiString& text)
{
    std::size_t end = text.size();
    while (end > 0 && IsBlank(text[end - 1]))
        --end;
    return text.substr(0, end);
}

AnsiString Trim(const AnsiString& text)
{
    std::size_t first = 0;
    std::size_t end = text.size();
    while (first < end && IsBlank(text[first]))
        ++first;
    while (end > first && IsBlank(text[end - 1]))
        --end;
    return text.substr(first, end - first);
}

AnsiString AnsiQuotedStr(const AnsiString& text, char quote)
{
    AnsiString quoted;
    quoted.reserve(text.size() + 2);
    AppendQuotedStr(quoted, text, quote);
    return quoted;
}

void AppendQuotedStr(AnsiString& out, std::string_view text, char quote)
{
    out += quote;
    for (std::size_t pos = 0; pos < text.size();)
    {
        const std::size_t length = CharLengthAt(text, pos);
        if (length == 1 && text[pos] == quote)
            out += quote;
        out.append(text, pos, length);
        pos += length;
    }
    out += quote;
}
