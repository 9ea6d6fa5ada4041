#pragma once
// What the reader tests share besides their files: the naming of cases and a
// table of whole files.
#include "fixtures/ReaderFixtures.h"

#include <gtest/gtest.h>

#include <string>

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

} // namespace reader_test
