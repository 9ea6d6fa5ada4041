#pragma once
// Where the names of regions and intervals come from: the program's
// catalogue, which the weather data model does not know. A language file may
// change the catalogue's texts, so RegionName and IntervalName ask here at
// every call.
#include "platform/CodePage.h"

namespace Meteo
{

class ICatalogueNames
{
public:
    // Region codes 1 to 6.
    virtual AnsiString RegionName(unsigned int code) const = 0;
    // Interval codes 0 to 2.
    virtual AnsiString IntervalName(int interval) const = 0;

protected:
    ~ICatalogueNames() = default;
};

// The names asked for from now on; null puts back the default, which names
// every region and interval with the empty text. names must outlive its use.
void SetCatalogueNames(const ICatalogueNames* names) noexcept;
const ICatalogueNames& CatalogueNames() noexcept;

} // namespace Meteo
