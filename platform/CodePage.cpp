#include "platform/CodePage.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <new>

namespace
{

// -1 until decided. Constant-initialised so that static initialisers of other
// files can ask for the code page at any time.
constinit int g_codePage = -1;

bool IsCp932Lead(unsigned char byte) noexcept
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Trail bytes never include blanks, controls or the INI and CSV punctuation
// below 0x40, so a stray lead byte cannot swallow a "=" or a quote.
bool IsCp932Trail(unsigned char byte) noexcept
{
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

bool IsContinuation(unsigned char byte) noexcept
{
    return (byte & 0xC0) == 0x80;
}

// Length of a well-formed UTF-8 sequence at pos, or 1.
std::size_t Utf8LengthAt(std::string_view text, std::size_t pos) noexcept
{
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = at(pos);
    const std::size_t left = text.size() - pos;
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // overlong
        else if (lead == 0xED)
            high = 0x9F; // surrogates
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        if (lead == 0xF0)
            low = 0x90; // overlong
        else if (lead == 0xF4)
            high = 0x8F; // beyond U+10FFFF
    }
    else
        return 1;
    if (left < length)
        return 1;
    const unsigned char second = at(pos + 1);
    if (second < low || second > high)
        return 1;
    for (std::size_t i = 2; i < length; ++i)
    {
        if (!IsContinuation(at(pos + i)))
            return 1;
    }
    return length;
}

bool IsAscii(const std::string& text) noexcept
{
    for (const char c : text)
    {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// One conversion descriptor per direction, opened on first use and kept for
// the whole run. The programs are single-threaded.
iconv_t Descriptor(bool toUtf8) noexcept
{
    static const iconv_t toUtf8Cd = iconv_open("UTF-8", "CP932");
    static const iconv_t fromUtf8Cd = iconv_open("CP932", "UTF-8");
    return toUtf8 ? toUtf8Cd : fromUtf8Cd;
}

// Strict conversion: any byte that does not convert, an incomplete character
// at the end, or a conversion that iconv itself reports as not reversible
// refuses the whole text.
bool Convert(bool toUtf8, const std::string& text, std::string& out) noexcept
{
    out.clear();
    const iconv_t cd = Descriptor(toUtf8);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    try
    {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        std::string result;
        result.resize(text.size() * 2 + 16);
        char* in = const_cast<char*>(text.data());
        std::size_t inLeft = text.size();
        std::size_t written = 0;
        while (true)
        {
            char* outPtr = result.data() + written;
            std::size_t outLeft = result.size() - written;
            const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
            written = result.size() - outLeft;
            if (rc == static_cast<std::size_t>(-1))
            {
                if (errno == E2BIG)
                {
                    result.resize(result.size() * 2);
                    continue;
                }
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                return false;
            }
            if (rc != 0)
                return false;
            break;
        }
        result.resize(written);
        out = std::move(result);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        out.clear();
        return false;
    }
}

bool CopyText(const std::string& text, std::string& out) noexcept
{
    try
    {
        out = text;
        return true;
    }
    catch (const std::bad_alloc&)
    {
        out.clear();
        return false;
    }
}

char FoldUpper(char c) noexcept
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

char FoldLower(char c) noexcept
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

template <char (*Fold)(char)>
std::string FoldCase(const std::string& text)
{
    std::string result = text;
    for (std::size_t pos = 0; pos < result.size();)
    {
        const std::size_t length = CharLengthAt(result, pos);
        if (length == 1)
            result[pos] = Fold(result[pos]);
        pos += length;
    }
    return result;
}

} // namespace

TCodePage SystemCodePage() noexcept
{
    if (g_codePage < 0)
        g_codePage = static_cast<int>(CodePageOfEnvironment());
    return static_cast<TCodePage>(g_codePage);
}

void SetSystemCodePage(TCodePage codePage) noexcept
{
    g_codePage = static_cast<int>(codePage);
}

TCodePage CodePageOfLocaleName(const char* name) noexcept
{
    // The language is what comes before "_", "." or "@": "ja", "ja_JP",
    // "ja_JP.UTF-8" and "ja_JP.eucJP" all mean Japanese.
    if (name == nullptr)
        return TCodePage::Utf8;
    const std::size_t length = std::strcspn(name, "_.@");
    if (length == 2 && name[0] == 'j' && name[1] == 'a')
        return TCodePage::Cp932;
    return TCodePage::Utf8;
}

TCodePage CodePageOfEnvironment() noexcept
{
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"})
    {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return CodePageOfLocaleName(value);
    }
    return TCodePage::Utf8;
}

bool IsLeadByte(unsigned char byte) noexcept
{
    return SystemCodePage() == TCodePage::Cp932 && IsCp932Lead(byte);
}

std::size_t CharLengthAt(std::string_view text, std::size_t pos) noexcept
{
    return CharLengthAt(text, pos, SystemCodePage());
}

std::size_t CharLengthAt(std::string_view text, std::size_t pos, TCodePage codePage) noexcept
{
    if (pos >= text.size())
        return 1;
    if (codePage == TCodePage::Cp932)
    {
        if (IsCp932Lead(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() &&
            IsCp932Trail(static_cast<unsigned char>(text[pos + 1])))
            return 2;
        return 1;
    }
    return Utf8LengthAt(text, pos);
}

std::size_t LastCharStart(const std::string& text) noexcept
{
    std::size_t last = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += CharLengthAt(text, pos))
        last = pos;
    return last;
}

bool IsSingleByteCharAt(const std::string& text, std::size_t pos) noexcept
{
    if (pos >= text.size())
        return false;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t length = CharLengthAt(text, start);
        if (start + length > pos)
            return start == pos && length == 1;
        start += length;
    }
}

std::string CutToBytes(const std::string& text, std::size_t limit)
{
    return text.substr(0, CutLength(text, limit));
}

std::size_t CutLength(std::string_view text, std::size_t limit) noexcept
{
    if (text.size() <= limit)
        return text.size();
    std::size_t end = 0;
    while (end < text.size())
    {
        const std::size_t length = CharLengthAt(text, end);
        if (end + length > limit)
            break;
        end += length;
    }
    return end;
}

bool CodePageToUtf8(const std::string& text, std::string& out) noexcept
{
    if (SystemCodePage() == TCodePage::Cp932 && !IsAscii(text))
        return Convert(true, text, out);
    return CopyText(text, out);
}

bool Utf8ToCodePage(const std::string& utf8, std::string& out) noexcept
{
    if (SystemCodePage() == TCodePage::Utf8 || IsAscii(utf8))
        return CopyText(utf8, out);
    // iconv maps a few characters one way only ("¥" to "\", "〜" to "～");
    // such a best fit would be a substitute, so the result must convert back.
    std::string converted;
    std::string back;
    if (!Convert(false, utf8, converted) || !Convert(true, converted, back) || back != utf8)
    {
        out.clear();
        return false;
    }
    out = std::move(converted);
    return true;
}

std::string BuiltInText(const char* utf8)
{
    const std::string text = utf8 != nullptr ? utf8 : "";
    std::string converted;
    if (Utf8ToCodePage(text, converted))
        return converted;
    return text;
}

std::string AsciiUpperCase(const std::string& text)
{
    return FoldCase<FoldUpper>(text);
}

std::string AsciiLowerCase(const std::string& text)
{
    return FoldCase<FoldLower>(text);
}

bool SameTextAscii(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    std::size_t pos = 0;
    while (pos < a.size())
    {
        const std::size_t length = CharLengthAt(a, pos);
        if (CharLengthAt(b, pos) != length)
            return false;
        if (length == 1)
        {
            if (FoldUpper(a[pos]) != FoldUpper(b[pos]))
                return false;
        }
        else if (a.compare(pos, length, b, pos, length) != 0)
            return false;
        pos += length;
    }
    return true;
}
