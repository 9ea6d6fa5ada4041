#pragma once
// The one place that knows the weather-file formats by number: their names,
// file filters and intervals, and the factories of their readers.
#include "MeteoData/Format.h"
#include "MeteoData/Header.h"
#include "platform/CodePage.h"

#include <memory>

class TStrings;

namespace Meteo
{

// 0 the hourly Meteonorm export in the suite's layout (never listed),
// 1 Meteonorm monthly, 2 SolarGIS TMY hourly, 3 NSRDB hourly. Any other
// value is invalid; 4 is what the list mapping gives outside the list.
using FormatType = int;
// 0 monthly, 1 daily, 2 hourly; 3 for an invalid format type.
using IntervalCode = int;

// Fixed English names, not translated; "Invalid Format" for an invalid type.
AnsiString FormatName(FormatType type);
// The open dialog's filter. An invalid type is a programming error and ends
// the program with the assertion report.
AnsiString FileFilter(unsigned int type);
// Format list position 0 to 2 gives type 1 to 3, any other position 4.
FormatType TypeFromIndex(int index) noexcept;
// Clears list, then adds the names of types 1, 2 and 3 in this order.
void FillFormatNames(TStrings& list);
IntervalCode IntervalOfType(FormatType type) noexcept;
// The program catalogue's name (CatalogueNames), asked at each call;
// "Invalid Interval" for a code other than 0 to 2.
AnsiString IntervalName(IntervalCode interval);

// New readers in their initial state, owned by the caller. CreateHeader gives
// null for an invalid type; CreateFormat fails the assertion.
std::unique_ptr<IHeader> CreateHeader(FormatType type);
std::unique_ptr<IFormat> CreateFormat(FormatType type);

} // namespace Meteo
