#pragma once
// The builder of one delimited line: the delimiter goes in front of every
// value but the first.
#include "platform/CodePage.h"

namespace Utils
{

class TDelimitedText
{
public:
    explicit TDelimitedText(char delimiter) : Delimiter(delimiter) {}
    TDelimitedText(const TDelimitedText&) = delete;
    TDelimitedText& operator=(const TDelimitedText&) = delete;

    void Add(int value);
    // The bytes as they are; quoting is the caller's.
    void Add(AnsiString value);
    // General notation, 6 significant digits, "." whatever the user's setting
    // (what "%.6g" gives in the "C" locale).
    void Add(double value);

    AnsiString Str() const { return text_; }

    const char Delimiter;

private:
    // The delimiter depends on the text so far, not on the number of values:
    // after an empty first value the next one gets none.
    void Separate();

    AnsiString text_;
};

} // namespace Utils
