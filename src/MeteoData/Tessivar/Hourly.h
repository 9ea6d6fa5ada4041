#pragma once
// A year of hourly values, saved as one numbered data file in the folder
// "Hourly" and one line of the site index "Vodiv_USER_Hourly.CSV".
#include "MeteoData/Tessivar/HourlyValue.h"
#include "MeteoData/Tessivar/TessiFormat.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace Meteo::Tessivar
{

class THourly : public TTessiFormat
{
public:
    THourly() = default;
    // The values a reader read, shared with it rather than copied.
    explicit THourly(THourlyValues values) noexcept : Records(std::move(values)) {}

    void Add(const THourlyValue& value) { Records.Change().push_back(value); }
    // Room for count values, for a caller that knows how many it will add.
    void Reserve(std::size_t count) { Records.Change().reserve(count); }
    const std::vector<THourlyValue>& GetRecords() const noexcept { return Records.Values(); }

    // The index line of site number n, without its line end.
    AnsiString IndexLine(int n) const;

    // Site number n is the index's line count plus one. The database is
    // opened for saving (see TDatabase), so that saves of other programs wait
    // and a save that was killed is undone first: the data file is written
    // and synced completely before the index names it, and yes comes only
    // once the index line and every new name are on the disk. Any failure
    // leaves the database as it was. False, with nothing written, for a name
    // holding a line break or NUL, a value that is not finite, an index that
    // is not a readable regular file or absent (a dangling link is neither)
    // or that takes no line, a data file of that number that the index
    // already names, an index line over 64 KiB or an index or data file that
    // would pass the read limit, or a lock that stays taken.
    bool Save(const AnsiString& folder) override;
    bool SaveInto(TDatabase& database) override;

private:
    bool Writable() const noexcept;

    THourlyValues Records;
};

} // namespace Meteo::Tessivar
