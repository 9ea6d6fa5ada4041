#pragma once
// Text helpers of the hourly writer, open to its tests.
#include "platform/CodePage.h"

#include <string_view>

namespace Meteo::Tessivar
{

// Lines of the file at path (a composed path): every line break counts, and a
// last line without one when it holds anything. 0 when it cannot be read.
int CountLines(const AnsiString& path);
// The same rule on text already read.
int CountLinesIn(std::string_view text) noexcept;

// search must not be empty; the search resumes behind each replacement.
AnsiString ReplaceAll(const AnsiString& text, const AnsiString& search,
                      const AnsiString& replacement);
// Every double quote doubled.
AnsiString EscapeQuotes(const AnsiString& text);
// Between two double quotes.
AnsiString Enclose(const AnsiString& text);
// Quoted, with inner quotes doubled, only when the text holds a comma or a
// double quote; neither is ever a CP932 trail byte, so bytes can be tested.
AnsiString CsvQuote(const AnsiString& text);

} // namespace Meteo::Tessivar
