#pragma once
// A date at a full hour, for turning month, day and hour into the hour of the
// year.
#include "platform/DateUtils.h"

#include <cstdint>

class TMeteoTime
{
public:
    // Raises EConvertError for a date that does not exist or an hour above 23,
    // leaving the stored value as it was. The arguments are checked as given,
    // before anything is narrowed.
    void Set(int year, int month, int day, int hour);
    // Set with the year of the stored value.
    void SetMonthDayHour(int month, int day, int hour);

    std::uint16_t Year() const noexcept;
    // Counted from 0: 1 January 00:00 is 0, 31 December 23:00 is 8759 (8783 in
    // a leap year).
    std::uint16_t HourOfYear() const noexcept;
    std::uint16_t DaysInMonth() const noexcept;

private:
    TDateTime value_ = 0.0;
};
