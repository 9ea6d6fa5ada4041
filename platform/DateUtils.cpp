/*
 * Converts between calendar dates and times and TDateTime values, which are doubles counting days
 * from 30 December 1899, over the Gregorian years 1 to 9999. Encoding turns a date into a day
 * count from 1 January of year 1 (DayNumber) and shifts it by kZeroDay; a time becomes its
 * milliseconds divided by a day's. Decoding runs the other way: SplitValue checks the range and
 * splits a value into a day and a rounded millisecond of that day, and CivilDate turns the day
 * count back into year, month and day through 400-, 100-, 4- and 1-year cycles. The Encode forms
 * throw EConvertError where the Try forms answer false, and the decoders answer zeros for values
 * they cannot split.
 */
#include "platform/DateUtils.h"

#include "platform/SysUtils.h"

#include <cmath>

namespace
{
// 24 x 60 x 60 x 1000 milliseconds.
constexpr long long kMsPerDay = 86'400'000;

// Gregorian rule: 1900 is divisible by 100 and not leap, 2000 is divisible by 400 and leap.
constexpr bool LeapYear(long long year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

constexpr int MonthDays(long long year, int month)
{
    constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Needs month in 1 to 12, since the table is indexed by month - 1; only February changes, to
    // 29 in a leap year.
    return month == 2 && LeapYear(year) ? 29 : days[month - 1];
}

// Days from 1 January of year 1 to 1 January of `year`.
constexpr long long DaysBeforeYear(long long year)
{
    const long long y = year - 1;
    // Days of the y whole years before, plus one per leap year among them. Year 5: y = 4 gives
    // 1460 + 1 - 0 + 0 = 1461.
    return 365 * y + y / 4 - y / 100 + y / 400;
}

constexpr long long DaysBeforeMonth(long long year, int month)
{
    long long days = 0;
    // Sums the months before `month`; for March 2000 that is 31 + 29 = 60.
    for (int m = 1; m < month; ++m)
        days += MonthDays(year, m);
    return days;
}

// Days counted from 1 January of year 1.
constexpr long long DayNumber(long long year, int month, int day)
{
    // Zero-based: 1 January of year 1 is day 0.
    return DaysBeforeYear(year) + DaysBeforeMonth(year, month) + day - 1;
}

// kZeroDay is the count of TDateTime 0.0; kFirstDay (negative) and kLastDay bound the whole part
// of any value that decodes.
constexpr long long kZeroDay = DayNumber(1899, 12, 30);
constexpr long long kFirstDay = DayNumber(1, 1, 1) - kZeroDay;
constexpr long long kLastDay = DayNumber(9999, 12, 31) - kZeroDay;

bool ValidDate(int year, int month, int day)
{
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= MonthDays(year, month);
}

bool ValidTime(int hour, int minute, int second, int millisecond)
{
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59 &&
           millisecond >= 0 && millisecond <= 999;
}

// The day (counted from 30 December 1899) and the millisecond of the day of a
// value. The whole part is the day and the fraction's magnitude the time, also
// before 1899 where the value is negative. False outside the years 1 to 9999.
bool SplitValue(TDateTime value, long long& day, long long& ms)
{
    // NaN and infinities are turned away before trunc and the cast to an integer.
    if (!std::isfinite(value))
        return false;
    // trunc goes toward zero, so -1.25 gives day -1 and fraction magnitude 0.25, i.e. 21,600,000
    // ms (6:00 on 29 December 1899).
    const double whole = std::trunc(value);
    if (whole < static_cast<double>(kFirstDay) || whole > static_cast<double>(kLastDay))
        return false;
    day = static_cast<long long>(whole);
    ms = std::llround(std::fabs(value - whole) * static_cast<double>(kMsPerDay));
    // Rounding can reach a whole day: a fraction of 0.9999999999 becomes 86,400,000 ms, carried as
    // ms 0 of the next day.
    if (ms >= kMsPerDay)
    {
        ms -= kMsPerDay;
        ++day;
    }
    // The carry can push the last day of 9999 past kLastDay.
    return day <= kLastDay;
}

void CivilDate(long long dayNumber, int& year, int& month, int& day)
{
    // Days in 400 years (146097), 100 years (36524) and 4 years (1461), counted from year 1 so
    // each span ends on its leap year.
    constexpr long long days400 = DaysBeforeYear(401);
    constexpr long long days100 = DaysBeforeYear(101);
    constexpr long long days4 = DaysBeforeYear(5);
    long long rest = dayNumber;
    const long long n400 = rest / days400;
    rest %= days400;
    long long n100 = rest / days100;
    // Only the last day of a 400-year cycle (rest 146096) divides to 4; capping at 3 keeps it in
    // the fourth century, which is one day longer.
    if (n100 == 4) // the last day of a 400-year cycle
        n100 = 3;
    rest -= n100 * days100;
    const long long n4 = rest / days4;
    rest %= days4;
    long long n1 = rest / 365;
    // rest 1460 is the 366th day of the fourth, leap year of a 4-year span; capping keeps it in
    // that year.
    if (n1 == 4) // the last day of a leap year
        n1 = 3;
    rest -= n1 * 365;
    // Day 0 leaves every count 0, giving year 1.
    year = static_cast<int>(400 * n400 + 100 * n100 + 4 * n4 + n1 + 1);
    month = 1;
    // Subtracts whole months while rest still reaches past them; rest then holds the zero-based
    // day of the month.
    while (rest >= MonthDays(year, month))
    {
        rest -= MonthDays(year, month);
        ++month;
    }
    day = static_cast<int>(rest) + 1;
}

// Unpadded numbers joined by "/" for error messages.
AnsiString DateText(int year, int month, int day)
{
    return IntToStr(year) + "/" + IntToStr(month) + "/" + IntToStr(day);
}
} // namespace

bool IsLeapYear(int year) noexcept
{
    return LeapYear(year);
}

int DaysInAMonth(int year, int month) noexcept
{
    // The range check keeps MonthDays from indexing outside its table.
    return month >= 1 && month <= 12 ? MonthDays(year, month) : 0;
}

bool TryEncodeDate(int year, int month, int day, TDateTime& value) noexcept
{
    if (!ValidDate(year, month, day))
        return false;
    // EncodeDate(1899, 12, 31) gives 1.0; 1 January of year 1 gives kFirstDay.
    value = static_cast<double>(DayNumber(year, month, day) - kZeroDay);
    return true;
}

bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& value) noexcept
{
    if (!ValidTime(hour, minute, second, millisecond))
        return false;
    // 12:00:00.000 is 43,200,000 ms, which divided by kMsPerDay gives 0.5.
    const long long ms = ((hour * 60LL + minute) * 60 + second) * 1000 + millisecond;
    value = static_cast<double>(ms) / static_cast<double>(kMsPerDay);
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime value = 0.0;
    // The message carries the date as DateText writes it.
    if (!TryEncodeDate(year, month, day, value))
        throw EConvertError(BuiltInText("日付 ") + DateText(year, month, day) +
                            BuiltInText(" は存在しません"));
    return value;
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond)
{
    TDateTime value = 0.0;
    // The message carries the four numbers as h:m:s.ms without padding.
    if (!TryEncodeTime(hour, minute, second, millisecond, value))
        throw EConvertError(BuiltInText("時刻 ") + IntToStr(hour) + ":" + IntToStr(minute) + ":" +
                            IntToStr(second) + "." + IntToStr(millisecond) +
                            BuiltInText(" は存在しません"));
    return value;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) noexcept
{
    long long dayIndex = 0;
    long long ms = 0;
    if (!SplitValue(value, dayIndex, ms))
    {
        // All three outputs are set even on failure.
        year = month = day = 0;
        return;
    }
    // Adding kZeroDay moves the day back to a count from 1 January of year 1, which CivilDate
    // expects.
    CivilDate(dayIndex + kZeroDay, year, month, day);
}

int HourOf(TDateTime value) noexcept
{
    long long dayIndex = 0;
    long long ms = 0;
    if (!SplitValue(value, dayIndex, ms))
        return 0;
    // 3,600,000 ms per hour; SplitValue keeps ms below a day, so the result stays 0 to 23.
    return static_cast<int>(ms / 3'600'000);
}

int DayOfTheYear(TDateTime value) noexcept
{
    long long dayIndex = 0;
    long long ms = 0;
    if (!SplitValue(value, dayIndex, ms))
        return 0;
    int year = 0;
    int month = 0;
    int day = 0;
    CivilDate(dayIndex + kZeroDay, year, month, day);
    // The day's count minus the start of its year, plus one, so 1 January gives 1 and 31 December
    // of a leap year 366.
    return static_cast<int>(dayIndex + kZeroDay - DaysBeforeYear(year)) + 1;
}
