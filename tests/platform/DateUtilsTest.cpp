// The class library's date-time form: days since 30 December 1899.
#include "platform/DateUtils.h"
#include "platform/SysUtils.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

namespace
{
// 1900 and 2100 divide by 100 but not by 400, so they are not leap years; 2000 divides by 400.
// DaysInAMonth gives 0 for a month outside 1..12 instead of throwing, INT_MAX included.
TEST(Dates, LeapYearsAndMonthLengths)
{
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1970));
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_FALSE(IsLeapYear(2100));

    struct
    {
        int year, month, days;
    } const cases[] = {
        {1970, 1, 31}, {1970, 2, 28}, {1900, 2, 28}, {2000, 2, 29}, {1970, 4, 30},
        {1970, 12, 31}, {1970, 0, 0}, {1970, 13, 0}, {1970, -1, 0}, {1970, INT_MAX, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DaysInAMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
}

// E.g. 1 January 1900 is 2, two days after the zero day, and 1 March 1900 is 61, since 1900 has no
// 29 February.
TEST(Dates, EncodeCountsDaysFromTheZeroDay)
{
    struct
    {
        int year, month, day;
        double value;
    } const cases[] = {
        {1899, 12, 30, 0.0},     {1899, 12, 29, -1.0},    {1900, 1, 1, 2.0},    {1900, 3, 1, 61.0},
        {1970, 1, 1, 25569.0},   {2000, 2, 29, 36585.0},  {1, 1, 1, -693593.0}, {9999, 12, 31, 2958465.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(EncodeDate(c.year, c.month, c.day), c.value);
        // Adding 0.75 to -1 gives -1.75, which must still decode to 29 December 1899.
        int year = 0, month = 0, day = 0;
        // A time of day moves a value away from the zero day on either side.
        DecodeDate(c.value < 0 ? c.value - 0.75 : c.value + 0.75, year, month, day);
        EXPECT_EQ(year, c.year);
        EXPECT_EQ(month, c.month);
        EXPECT_EQ(day, c.day);
    }
}

TEST(Dates, DayAndHourOfTheYear)
{
    EXPECT_EQ(DayOfTheYear(EncodeDate(1970, 1, 1)), 1);
    EXPECT_EQ(DayOfTheYear(EncodeDate(1970, 12, 31)), 365);
    EXPECT_EQ(DayOfTheYear(EncodeDate(2000, 12, 31)), 366);
    EXPECT_EQ(HourOf(EncodeDate(1970, 12, 31) + EncodeTime(23, 0, 0, 0)), 23);
    EXPECT_EQ(HourOf(EncodeTime(12, 0, 0, 0)), 12);

    // Every hour of 1970 built as date plus time comes back as its own hour of
    // the year, although h / 24 is inexact in a double.
    int expected = 0;
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= DaysInAMonth(1970, month); ++day)
            for (int hour = 0; hour < 24; ++hour, ++expected)
            {
                const TDateTime value = EncodeDate(1970, month, day) + EncodeTime(hour, 0, 0, 0);
                ASSERT_EQ(HourOf(value) + 24 * (DayOfTheYear(value) - 1), expected)
                    << month << "-" << day << " " << hour;
            }
    // 1970 is no leap year: 365 × 24 = 8760 hours.
    EXPECT_EQ(expected, 8760);
}

// 0.9999999999 of a day lies within half a millisecond of the next midnight, so it rounds to day 2
// at hour 0, not to 23:59:59.999.
TEST(Dates, TimeIsRoundedToTheMillisecondBeforeDecoding)
{
    const TDateTime almostMidnight = EncodeDate(1970, 1, 1) + 0.9999999999;
    EXPECT_EQ(DayOfTheYear(almostMidnight), 2);
    EXPECT_EQ(HourOf(almostMidnight), 0);
    // A whole last millisecond stays in hour 23.
    EXPECT_EQ(HourOf(EncodeTime(23, 59, 59, 999)), 23);

    // Before the zero day the fraction still counts forward from midnight.
    int year = 0, month = 0, day = 0;
    // For -1.25 the day comes from -1, 29 December, and the 0.25 is read forward from that
    // midnight as 06:00.
    DecodeDate(-1.25, year, month, day);
    EXPECT_EQ(day, 29);
    EXPECT_EQ(HourOf(-1.25), 6);
    EXPECT_EQ(HourOf(-0.5), 12);
}

// NaN, infinities, huge values and the days just before 1 January 0001 and just after 31 December
// 9999 decode to zeros in every output.
TEST(Dates, ValuesOutsideTheCalendarDecodeAsZero)
{
    for (double value : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                         1e300, -1e300, -693594.0, 2958466.0})
    {
        SCOPED_TRACE(value);
        int year = 1, month = 1, day = 1;
        DecodeDate(value, year, month, day);
        EXPECT_EQ(year, 0);
        EXPECT_EQ(month, 0);
        EXPECT_EQ(day, 0);
        EXPECT_EQ(HourOf(value), 0);
        EXPECT_EQ(DayOfTheYear(value), 0);
    }
}

// A failed TryEncode leaves the output at -7.0 and the throwing form raises EConvertError. Years
// outside 1..9999, months outside 1..12 and days past the month's end are refused, and so are
// hours outside 0..23, minutes and seconds outside 0..59 and milliseconds outside 0..999, INT_MIN
// and INT_MAX included.
TEST(Dates, InvalidDatesAndTimesAreConversionErrors)
{
    struct
    {
        int year, month, day;
    } const dates[] = {
        {1970, 2, 29}, {1900, 2, 29}, {1970, 13, 1}, {1970, 0, 1},     {1970, 1, 0},  {1970, 1, 32},
        {1970, 4, 31}, {0, 1, 1},     {10000, 1, 1}, {-1, 1, 1},       {INT_MIN, 1, 1}, {1970, INT_MAX, 1},
        {1970, 1, INT_MAX},
    };
    for (const auto& c : dates)
    {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        TDateTime value = -7.0;
        EXPECT_FALSE(TryEncodeDate(c.year, c.month, c.day, value));
        EXPECT_EQ(value, -7.0);
        EXPECT_THROW(EncodeDate(c.year, c.month, c.day), EConvertError);
    }

    struct
    {
        int hour, minute, second, ms;
    } const times[] = {
        {24, 0, 0, 0}, {-1, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0},
        {0, 0, 0, 1000}, {0, 0, 0, -1}, {INT_MAX, 0, 0, 0}, {0, INT_MIN, 0, 0},
    };
    for (const auto& c : times)
    {
        SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute << ":" << c.second << "." << c.ms);
        TDateTime value = -7.0;
        EXPECT_FALSE(TryEncodeTime(c.hour, c.minute, c.second, c.ms, value));
        EXPECT_EQ(value, -7.0);
        EXPECT_THROW(EncodeTime(c.hour, c.minute, c.second, c.ms), EConvertError);
    }
    // Midnight is 0.0 and the last millisecond of a day stays below 1.0, so a time alone never
    // reaches the next day.
    EXPECT_EQ(EncodeTime(0, 0, 0, 0), 0.0);
    EXPECT_LT(EncodeTime(23, 59, 59, 999), 1.0);
}
} // namespace
