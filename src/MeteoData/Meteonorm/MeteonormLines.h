#pragma once
// The lines of both Meteonorm exports. A line in a form the exports write is
// cut and converted directly, in one pass; any other line goes through the
// class library's delimited-text rule and conversions, which decide what it
// holds. The direct readings answer true only where the rule would find
// exactly the same.
#include "MeteoData/Meteonorm/Meteonorm.h"
#include "platform/Classes.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace Meteo::Meteonorm
{

// The class library's conversion with "." whatever the user's setting; value
// is left alone on failure.
bool ToFloat(std::string_view text, double& value);

namespace Metpv3Format
{

// A data line whose first nine fields are plain decimal numbers (integers
// for the first three), each bare or between double quotes, with blanks and
// control bytes around it and a comma or blanks between two: its numbers
// into record. False for any other line, with record partly written.
bool ReadDataLineDirect(std::string_view line, TData& record);
// A data line by the class library's comma text and conversions.
bool ReadDataLineByRule(std::string_view line, TDelimitedFields& rule, TData& record);

} // namespace Metpv3Format

namespace Meteo
{

// The most fields a month line is read for.
inline constexpr std::size_t MonthFields = 8;
using TMonthFields = std::array<std::string_view, MonthFields>;

// A month line of ASCII without quotes and NUL bytes, cut at every run of
// bytes of 32 or less: at most limit (up to MonthFields) fields into fields,
// their number into count. False for any other line.
bool SplitMonthLineDirect(std::string_view line, std::size_t limit, TMonthFields& fields,
                          std::size_t& count);
// The first fields of a month line by the class library's tabulator rule, at
// most limit of them; answers how many. They live until the next call.
std::size_t SplitMonthLine(std::string_view line, std::size_t limit, TDelimitedFields& rule,
                           TMonthFields& fields);

} // namespace Meteo

} // namespace Meteo::Meteonorm
