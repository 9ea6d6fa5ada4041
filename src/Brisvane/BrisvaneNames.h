#pragma once
// Brisvane's catalogue names the regions and intervals of the weather data
// model.

// From now on RegionName and IntervalName give the entries of sections Region
// and Interval of the current translation object's catalogue
// (Translation::Current()), read at every call.
void UseBrisvaneNames() noexcept;
