// Round trips of the database line builders: fields quoted with CsvQuote and
// joined by a "," line builder come back from the strict split, and the
// comma-text join comes back from the non-strict split. The input is the list
// of fields, separated by NUL bytes (a field never holds NUL).
#include "MeteoData/Tessivar/DelimitedText.h"
#include "MeteoData/Tessivar/Hourly.h"
#include "platform/Classes.h"
#include "platform/CodePage.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

std::vector<std::string> Fields(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < size; ++i)
    {
        if (data[i] == 0)
            fields.emplace_back();
        else
            fields.back() += static_cast<char>(data[i]);
    }
    return fields;
}

void Expect(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SetSystemCodePage(TCodePage::Utf8);
    const std::vector<std::string> fields = Fields(data, size);
    // One empty field joins to the empty text, which splits into no field.
    if (fields.size() == 1 && fields[0].empty())
        return 0;

    // An empty first value makes the builder leave out the next delimiter.
    if (!fields[0].empty())
    {
        Utils::TDelimitedText line(',');
        for (const std::string& field : fields)
            line.Add(Meteo::Tessivar::CsvQuote(field));
        TStringList split;
        split.Delimiter = ',';
        split.QuoteChar = '"';
        split.StrictDelimiter = true;
        split.SetDelimitedText(line.Str());
        Expect(split.Items() == fields);
    }

    TStringList joined;
    for (const std::string& field : fields)
        joined.Add(field);
    TStringList split;
    split.SetCommaText(joined.CommaText());
    Expect(split.Items() == fields);
    return 0;
}
