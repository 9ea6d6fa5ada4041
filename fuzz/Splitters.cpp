// DelimitedText (strict and not) and CommaText over any bytes: no crash, and
// a list without NUL and other than the one empty field comes back from
// joining and splitting.
//
// Input: one byte of settings (bit 0: CP932, bit 1: strict, bits 2-4: the
// delimiter, bit 5: the quote character), then the text, which is split and
// also read as a list of fields each prefixed by its length.
#include "platform/Assert.h"
#include "platform/Classes.h"
#include "platform/CodePage.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace
{

struct TSettings
{
    char Delimiter = ',';
    char Quote = '"';
    bool Strict = false;
    bool Comma = false; // CommaText, which ignores the three above
};

// The lists that must come back whole. A delimiter of 32 or less is also a
// blank in the non-strict rule, so it cannot mark an empty field; a CP932 lead
// byte ending a field would take the delimiter after it as its second byte.
bool MustRoundTrip(const std::vector<AnsiString>& items, const TSettings& settings)
{
    const bool blankDelimiter =
        !settings.Comma && !settings.Strict && static_cast<unsigned char>(settings.Delimiter) <= 32;
    if (items.size() == 1 && items[0].empty())
    {
        return false;
    }
    for (const AnsiString& item : items)
    {
        if (item.find('\0') != std::string::npos || (blankDelimiter && item.empty()))
        {
            return false;
        }
        if (!item.empty() && LastCharStart(item) == item.size() - 1 &&
            IsLeadByte(static_cast<unsigned char>(item.back())))
        {
            return false;
        }
    }
    return true;
}

void Configure(TStrings& list, const TSettings& settings)
{
    list.Delimiter = settings.Delimiter;
    list.QuoteChar = settings.Quote;
    list.StrictDelimiter = settings.Strict;
}

void CheckRoundTrip(const std::vector<AnsiString>& items, const TSettings& settings)
{
    if (!MustRoundTrip(items, settings))
    {
        return;
    }
    TStringList list;
    Configure(list, settings);
    for (const AnsiString& item : items)
    {
        list.Add(item);
    }
    TStringList back;
    Configure(back, settings);
    if (settings.Comma)
    {
        back.SetCommaText(list.CommaText());
    }
    else
    {
        back.SetDelimitedText(list.DelimitedText());
    }
    RUNTIME_ASSERT(back.Items() == items);
}

std::vector<AnsiString> LengthPrefixedFields(const std::string& text)
{
    std::vector<AnsiString> fields;
    std::size_t pos = 0;
    while (pos < text.size())
    {
        const std::size_t length = static_cast<unsigned char>(text[pos]) % 16;
        fields.push_back(text.substr(pos + 1, length));
        pos += 1 + length;
    }
    return fields;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
    {
        return 0;
    }
    static constexpr char Delimiters[] = {',', '\t', ';', ' ', '|', '\\', ':', '"'};
    SetSystemCodePage((data[0] & 1) != 0 ? TCodePage::Cp932 : TCodePage::Utf8);
    TSettings settings;
    settings.Strict = (data[0] & 2) != 0;
    settings.Delimiter = Delimiters[(data[0] >> 2) & 7];
    settings.Quote = (data[0] & 32) != 0 ? '\'' : '"';
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    TStringList split;
    Configure(split, settings);
    split.SetDelimitedText(text);
    TStringList comma;
    comma.SetCommaText(text);
    TSettings commaSettings;
    commaSettings.Comma = true;

    const std::vector<AnsiString> fields = LengthPrefixedFields(text);
    if (settings.Delimiter != settings.Quote)
    {
        CheckRoundTrip(split.Items(), settings);
        CheckRoundTrip(fields, settings);
    }
    CheckRoundTrip(comma.Items(), commaSettings);
    CheckRoundTrip(fields, commaSettings);
    return 0;
}
