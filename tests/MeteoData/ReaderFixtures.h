#pragma once
// Weather files of the reader tests, written here, and small text helpers.

#include <charconv>
#include <string>
#include <string_view>

namespace reader_test
{

// Every LF becomes CR LF.
inline std::string WithCrLf(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (const char c : text)
    {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// The shortest text that reads back as value.
inline std::string Number(double value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace reader_test
