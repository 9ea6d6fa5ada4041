#pragma once
// What the reader tests share besides their files: case tables of lines and
// of whole files, and what an hourly reader makes of a text.
#include "fixtures/ReaderFixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace reader_test
{

// Names a parameterised case by its Name.
struct TCaseName
{
    template <class TCase> std::string operator()(const ::testing::TestParamInfo<TCase>& info) const
    {
        return info.param.Name;
    }
};

// One data line put into a year, and the values of that hour.
struct TLineCase
{
    const char* Name;
    std::string Line;
    bool Ok;
    std::array<double, 6> Values;
};

// A whole file and whether it reads.
struct TFileCase
{
    const char* Name;
    std::string Text;
    bool Ok;
};

// The values a reader of hourly files converts text to; none when it does
// not read. ok, when given, receives the answer.
template <class TReader>
std::vector<std::array<double, 6>> ReadValues(const std::string& text, bool* ok = nullptr)
{
    TReader reader;
    const bool read = reader.ReadData(text);
    if (ok != nullptr)
        *ok = read;
    return read ? HourlyValues(reader) : std::vector<std::array<double, 6>>{};
}

} // namespace reader_test
