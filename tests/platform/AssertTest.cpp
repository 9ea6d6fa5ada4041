#include "platform/Assert.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{

void ReportWithPrefix(const char* report)
{
    std::fprintf(stderr, "[box] %s\n", report);
}

constexpr int kCheckedLine = __LINE__ + 3;
int Checked(int value)
{
    RUNTIME_ASSERT(value > 0);
    return value;
}

} // namespace

TEST(RuntimeAssertDeathTest, ReportsExpressionFileAndLineThenAborts)
{
    const std::string file = __FILE__;
    EXPECT_DEATH(RUNTIME_ASSERT(!"Invalid Format"),
                 "^Assertion failed: !\"Invalid Format\", file " + file + ", line [0-9]+\n$");
    EXPECT_EXIT(RUNTIME_ASSERT(1 + 1 == 3), testing::KilledBySignal(SIGABRT),
                "Assertion failed: 1 \\+ 1 == 3, file ");
    const int line = __LINE__ + 1;
    EXPECT_DEATH(AssertionFailed("x", "f.cpp", line), "^Assertion failed: x, file f.cpp, line " +
                                                          std::to_string(line) + "\n$");
}

TEST(RuntimeAssertDeathTest, GoesThroughTheInstalledReporter)
{
    EXPECT_EQ(Checked(3), 3);
    const TAssertionReporter standard = SetAssertionReporter(&ReportWithPrefix);
    EXPECT_DEATH(Checked(0), "^\\[box\\] Assertion failed: value > 0, file .*AssertTest\\.cpp, line " +
                                 std::to_string(kCheckedLine) + "\n$");
    EXPECT_EQ(SetAssertionReporter(standard), &ReportWithPrefix);
    EXPECT_DEATH(Checked(0), "^Assertion failed: value > 0");
}
