#include "MeteoData/Tessivar/DelimitedText.h"

#include <charconv>

namespace Utils
{

void TDelimitedText::Separate()
{
    if (!text_.empty())
        text_ += Delimiter;
}

void TDelimitedText::Add(int value)
{
    Separate();
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text_.append(buffer, result.ptr);
}

void TDelimitedText::Add(AnsiString value)
{
    Separate();
    text_ += value;
}

void TDelimitedText::Add(double value)
{
    Separate();
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    text_.append(buffer, result.ptr);
}

} // namespace Utils
