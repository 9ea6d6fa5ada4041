#include "MeteoData/CatalogueNames.h"

namespace Meteo
{

namespace
{

class TNoNames final : public ICatalogueNames
{
public:
    AnsiString RegionName(unsigned int) const override { return AnsiString(); }
    AnsiString IntervalName(int) const override { return AnsiString(); }
};

// Constant-initialised, so that no order of static initialisation finds them
// unset.
constinit const TNoNames noNames{};
constinit const ICatalogueNames* current = &noNames;

} // namespace

void SetCatalogueNames(const ICatalogueNames* names) noexcept
{
    current = names != nullptr ? names : &noNames;
}

const ICatalogueNames& CatalogueNames() noexcept
{
    return *current;
}

} // namespace Meteo
