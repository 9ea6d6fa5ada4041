#include "MeteoData/Time.h"

void TMeteoTime::Set(int year, int month, int day, int hour)
{
    const TDateTime date = EncodeDate(year, month, day);
    const TDateTime time = EncodeTime(hour, 0, 0, 0);
    value_ = date + time;
}

void TMeteoTime::SetMonthDayHour(int month, int day, int hour)
{
    Set(Year(), month, day, hour);
}

std::uint16_t TMeteoTime::Year() const noexcept
{
    int year, month, day;
    DecodeDate(value_, year, month, day);
    return static_cast<std::uint16_t>(year);
}

std::uint16_t TMeteoTime::HourOfYear() const noexcept
{
    return static_cast<std::uint16_t>(HourOf(value_) + 24 * (DayOfTheYear(value_) - 1));
}

std::uint16_t TMeteoTime::DaysInMonth() const noexcept
{
    int year, month, day;
    DecodeDate(value_, year, month, day);
    return static_cast<std::uint16_t>(DaysInAMonth(year, month));
}
