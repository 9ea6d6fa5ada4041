#pragma once
// A fixture for number tables that must give the same results in the "C"
// locale and after the C and C++ global locales were switched to German, as
// Qt's application object switches them. The process-wide decimal separator
// is "." throughout.
#include "platform/SysUtils.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class GlobalLocaleTest : public ::testing::TestWithParam<const char*>
{
public:
    static std::string Name(const ::testing::TestParamInfo<const char*>& info)
    {
        return std::string(info.param) == "C" ? "C" : "German";
    }

protected:
    void SetUp() override
    {
        locale_ = std::make_unique<testing_support::ScopedGlobalLocale>(GetParam());
        ASSERT_TRUE(locale_->Ok());
    }
    void TearDown() override { locale_.reset(); }

private:
    TDecimalSeparatorScope separator_{'.'};
    std::unique_ptr<testing_support::ScopedGlobalLocale> locale_;
};

#define INSTANTIATE_GLOBAL_LOCALES(suite)                                                          \
    INSTANTIATE_TEST_SUITE_P(Locales, suite, ::testing::Values("C", "de_DE.UTF-8"),                \
                             GlobalLocaleTest::Name)
