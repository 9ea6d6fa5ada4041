#pragma once
// Fields of a delimited line and the numbers in them, as the readers take
// them: no quoting, no trimming, and "." as decimal point whatever the user's
// settings or the global locale.
#include "platform/CodePage.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace Meteo
{

// Every delimiter ends a field, but one at the very end adds no empty field;
// an empty text has none. Fields keep blanks, quotes and carriage returns.
std::vector<AnsiString> Split(std::string_view text, char delimiter);
// The same fields as views into text, put into fields (emptied first). Stops
// with false, holding the first limit fields, once text turns out to hold
// more than limit: a long line of delimiters must not cost memory.
bool SplitInto(std::string_view text, char delimiter, std::vector<std::string_view>& fields,
               std::size_t limit = std::string_view::npos);

// The longest decimal number at the start of text, after blanks: sign,
// digits with an optional "." and fraction, an optional exponent. 0.0 when
// none starts there; no hex, no "inf" or "nan". Beyond the largest double
// gives infinity, below the smallest 0.0, both with the number's sign.
double ParseNumber(std::string_view text) noexcept;
// ParseNumber(text) * 0.001.
double ParseKilo(std::string_view text) noexcept;

} // namespace Meteo
