#pragma once
// What the reader tests share besides their files: the naming of cases and a
// table of whole files.
#include "fixtures/ReaderFixtures.h"
#include "support/AddressSpace.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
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

// A whole file and whether it reads.
struct TFileCase
{
    const char* Name;
    std::string Text;
    bool Ok;
};

// head, then unit as often as it fits in about size bytes, then tail: the
// stuff of lists that would hold a string per line or field.
inline std::string Repeated(std::string_view head, std::string_view unit, std::size_t size,
                            std::string_view tail = {})
{
    std::string text(head);
    text.reserve(size + tail.size());
    while (text.size() + unit.size() <= size)
        text += unit;
    return text += tail;
}

// What a new TReader answers reading text from a file within the budget of
// its size; nullopt when it needs more.
template <class TReader> std::optional<bool> BoundedRead(const std::string& text)
{
    testing_support::TempDir dir;
    const std::string path = dir / "hostile.dat";
    testing_support::WriteFile(path, text);
    return testing_support::AnswerWithin(testing_support::ReadBudget(text.size()), [&] {
        TReader reader;
        return reader.Read(path);
    });
}

// The size of the hostile inputs: a few MiB, so that a reader holding a
// string per line or field needs a hundred times the budget.
constexpr std::size_t HostileSize = std::size_t{4} << 20;

} // namespace reader_test
