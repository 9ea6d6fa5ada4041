// Split and ParseNumber over any bytes. Split's fields joined again give the
// text, less one final delimiter. ParseNumber gives what strtod gives in the
// "C" locale, bit for bit, except where strtod reads hex, "inf" or "nan",
// which ParseNumber reads as 0 or as the digit before the "x".
//
// Input: one byte choosing the delimiter (bit 0: ";" instead of ","), then
// the text.
#include "MeteoData/TextFunctions.h"
#include "platform/Assert.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>
#include <vector>

namespace
{

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void CheckSplit(const std::string& text, char delimiter)
{
    const std::vector<AnsiString> fields = Meteo::Split(text, delimiter);
    std::string joined;
    for (std::size_t i = 0; i < fields.size(); ++i)
    {
        if (i > 0)
            joined += delimiter;
        joined += fields[i];
    }
    RUNTIME_ASSERT(joined == text || joined + delimiter == text);
    RUNTIME_ASSERT(text.empty() == fields.empty());

    std::vector<std::string_view> views;
    const std::size_t limit = text.size() % 13;
    const bool whole = Meteo::SplitInto(text, delimiter, views, limit);
    RUNTIME_ASSERT(whole == (fields.size() <= limit));
    RUNTIME_ASSERT(views.size() == std::min(limit, fields.size()));
    for (std::size_t i = 0; i < views.size(); ++i)
        RUNTIME_ASSERT(views[i] == fields[i]);
}

void CheckNumber(const std::string& text)
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    RUNTIME_ASSERT(c != static_cast<locale_t>(0));
    const double value = Meteo::ParseNumber(text);

    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    const bool decimal =
        i < text.size() &&
        ((text[i] >= '0' && text[i] <= '9') ||
         (text[i] == '.' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9'));
    const bool hex = decimal && text[i] == '0' && i + 1 < text.size() &&
                     (text[i + 1] == 'x' || text[i + 1] == 'X');
    if (!decimal)
    {
        RUNTIME_ASSERT(value == 0.0);
        return;
    }
    // The text up to a hex "x" is the decimal that ParseNumber reads.
    const std::string cut = hex ? text.substr(0, i + 1) : text;
    const double expected = strtod_l(cut.c_str(), nullptr, c);
    RUNTIME_ASSERT(std::memcmp(&value, &expected, sizeof value) == 0);
    RUNTIME_ASSERT(Meteo::ParseKilo(text) == value * 0.001);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char delimiter = (data[0] & 1) != 0 ? ';' : ',';
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    CheckSplit(text, delimiter);
    CheckNumber(text);
    for (const AnsiString& field : Meteo::Split(text, delimiter))
        CheckNumber(field);
    return 0;
}
