#pragma once
// The hourly values of a SolarGIS TMY file: after the comment lines ("#")
// and the column titles, exactly 8760 lines of exactly 10 fields separated by
// ";". Also the functions that find a value behind a key of a comment line.
#include "MeteoData/Format.h"
#include "MeteoData/Tessivar/HourlyValue.h"

#include <cstddef>
#include <string_view>

namespace Meteo::SolarGis
{

// The position just behind the first occurrence of key in line (bytes, case
// matters). Raises std::runtime_error "Not found" when line lacks the key.
std::size_t FindValuePos(std::string_view line, std::string_view key);
// The rest of line behind key, unchanged; raises as FindValuePos.
AnsiString ValueAfter(std::string_view line, std::string_view key);
// ParseNumber of the rest of line behind key; raises as FindValuePos.
double NumberAfter(std::string_view line, std::string_view key);

class TTmyHourly : public IFormat
{
public:
    bool Read(const AnsiString& path) override;
    // The whole file. False unless every data line has 10 fields and there
    // are 8760 of them; the values read before stay.
    bool ReadData(std::string_view buffer);
    // A new hourly record with the values in file order and the record's
    // default site.
    std::unique_ptr<Tessivar::TTessiFormat> Convert() override;

private:
    Tessivar::THourlyValues Records;
};

} // namespace Meteo::SolarGis
