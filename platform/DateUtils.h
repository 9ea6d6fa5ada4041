#pragma once
// The class library's date-time form: a double counting days from
// 30 December 1899, its fraction the time of day.

using TDateTime = double;

bool IsLeapYear(int year) noexcept;
// 0 for a month outside 1 to 12.
int DaysInAMonth(int year, int month) noexcept;

// Invalid dates and times (year outside 1 to 9999, month outside 1 to 12, a day
// its month lacks, hour above 23, minute or second above 59, milliseconds above
// 999) raise EConvertError; the Try forms answer false instead.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);
bool TryEncodeDate(int year, int month, int day, TDateTime& value) noexcept;
bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& value) noexcept;

// The time of day is rounded to the millisecond first, so a value a hair
// before midnight counts as the next day. A value outside the years 1 to 9999
// (or not finite) decodes as 0 (year, month and day 0).
void DecodeDate(TDateTime value, int& year, int& month, int& day) noexcept;
// Hour of the day, 0 to 23, of the value (rounded to the millisecond).
int HourOf(TDateTime value) noexcept;
// 1 for 1 January.
int DayOfTheYear(TDateTime value) noexcept;
