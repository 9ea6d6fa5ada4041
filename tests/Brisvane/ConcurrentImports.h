#pragma once
// What each program of the concurrency test imports and what the database
// must then hold for it. Import k of program p has a site, a country and
// values of its own, so that every line and data file tells whose it is.
#include <string>

namespace concurrent_imports
{

// Hourly and monthly imports by turns.
inline bool IsHourly(int program, int import)
{
    return (program + import) % 2 == 0;
}

inline std::string SiteName(int program, int import)
{
    return "P" + std::to_string(program) + "-" + std::to_string(import);
}

inline std::string CountryName(int program, int import)
{
    return "C" + std::to_string(program) + "-" + std::to_string(import);
}

// Hours of each hourly record: enough for each save to take a while.
constexpr int Hours = 500;

// Hour h holds program, import, h and three zeros.
inline std::string HourlyData(int program, int import)
{
    const std::string head = std::to_string(program) + "," + std::to_string(import) + ",";
    std::string data;
    for (int hour = 0; hour < Hours; ++hour)
        data += head + std::to_string(hour) + ",0,0,0\r\n";
    return data;
}

// Monthly records: every temperature is the program, every low temperature
// the import.
inline std::string MonthlyValues(int value)
{
    std::string values;
    for (int month = 0; month < 12; ++month)
        values += "," + std::to_string(value) + ".00";
    return values;
}

} // namespace concurrent_imports
