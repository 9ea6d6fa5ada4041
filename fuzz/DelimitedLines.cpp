// Round trips of the database line builders: the country and the site of an
// hourly index line, quoted where they need it, come back from the strict
// split, and the comma-text join comes back from the non-strict split. The
// input is the list of fields, separated by NUL bytes (a field never holds
// NUL); they are taken in pairs as country and site.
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

    for (std::size_t i = 0; i < fields.size(); i += 2)
    {
        const std::string& country = fields[i];
        const std::string site = i + 1 < fields.size() ? fields[i + 1] : std::string();
        Meteo::Tessivar::THourly record;
        record.SetCountry(country);
        record.SetSite(site);
        TStringList split;
        split.Delimiter = ',';
        split.QuoteChar = '"';
        split.StrictDelimiter = true;
        split.SetDelimitedText(record.IndexLine(1));
        const std::vector<std::string> expected = {"1", "1", country, site, "0", "0", "0"};
        Expect(split.Items() == expected);
    }

    // One empty field joins to the empty text, which splits into no field.
    if (fields.size() == 1 && fields[0].empty())
        return 0;

    TStringList joined;
    for (const std::string& field : fields)
        joined.Add(field);
    TStringList split;
    split.SetCommaText(joined.CommaText());
    Expect(split.Items() == fields);
    return 0;
}
