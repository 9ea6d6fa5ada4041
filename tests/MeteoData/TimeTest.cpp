#include "MeteoData/Time.h"

#include "platform/SysUtils.h"

#include <gtest/gtest.h>

namespace
{

struct THourCase
{
    int Year, Month, Day, Hour;
    int HourOfYear;
};

TEST(MeteoTime, HourOfYearCountsFromNewYearMidnight)
{
    const THourCase cases[] = {
        {1970, 1, 1, 0, 0},       {1970, 1, 1, 23, 23},   {1970, 1, 2, 0, 24},
        {1970, 12, 31, 23, 8759}, {2000, 12, 31, 23, 8783}, {1900, 12, 31, 23, 8759},
        {2000, 3, 1, 0, 1440}, {1970, 3, 1, 0, 1416},
    };
    for (const THourCase& c : cases)
    {
        TMeteoTime time;
        time.Set(c.Year, c.Month, c.Day, c.Hour);
        EXPECT_EQ(time.HourOfYear(), c.HourOfYear)
            << c.Year << "-" << c.Month << "-" << c.Day << " " << c.Hour;
        EXPECT_EQ(time.Year(), c.Year);
    }
}

TEST(MeteoTime, DaysInMonthFollowsTheLeapRule)
{
    TMeteoTime time;
    const int cases[][3] = {{1970, 2, 28}, {1900, 2, 28}, {2000, 2, 29}, {2024, 2, 29},
                            {1970, 1, 31}, {1970, 4, 30}, {1970, 12, 31}};
    for (const auto& c : cases)
    {
        time.Set(c[0], c[1], 1, 0);
        EXPECT_EQ(time.DaysInMonth(), c[2]) << c[0] << "-" << c[1];
    }
}

TEST(MeteoTime, SetMonthDayHourKeepsTheYear)
{
    TMeteoTime time;
    time.Set(2000, 1, 1, 0);
    time.SetMonthDayHour(12, 31, 23);
    EXPECT_EQ(time.Year(), 2000);
    EXPECT_EQ(time.HourOfYear(), 8783);
}

TEST(MeteoTime, InvalidDateRaisesAndKeepsTheValue)
{
    // 65537 and 65560 would pass as 1 and 24 if narrowed to 16 bits first.
    const int cases[][4] = {{1970, 1, 1, 24}, {1970, 13, 1, 0}, {1970, 0, 1, 0},
                            {1970, 2, 29, 0}, {1970, 1, 0, 0},  {0, 1, 1, 0},
                            {1970, 65537, 1, 0}, {1970, 1, 65537, 0}, {1970, 1, 1, 65560},
                            {1970, 1, 1, -1}};
    for (const auto& c : cases)
    {
        TMeteoTime time;
        time.Set(1970, 3, 4, 5);
        EXPECT_THROW(time.Set(c[0], c[1], c[2], c[3]), EConvertError)
            << c[0] << "-" << c[1] << "-" << c[2] << " " << c[3];
        EXPECT_EQ(time.Year(), 1970);
        EXPECT_EQ(time.HourOfYear(), (31 + 28 + 3) * 24 + 5);
    }
    TMeteoTime time;
    time.Set(1970, 3, 4, 5);
    EXPECT_THROW(time.SetMonthDayHour(2, 30, 0), EConvertError);
    EXPECT_EQ(time.HourOfYear(), (31 + 28 + 3) * 24 + 5);
}

} // namespace
