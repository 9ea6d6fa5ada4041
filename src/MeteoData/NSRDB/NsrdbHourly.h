#pragma once
// The hourly values of an NSRDB file: after the header line, exactly 8760
// lines of exactly 12 comma-separated fields.
#include "MeteoData/Format.h"
#include "MeteoData/Tessivar/HourlyValue.h"

#include <string_view>

namespace Meteo::Nsrdb
{

class TNsrdbHourly : public IFormat
{
public:
    bool Read(const AnsiString& path) override;
    // The whole file; the header line is skipped. False unless every data
    // line has 12 fields and there are 8760 of them; the values read before
    // stay.
    bool ReadData(std::string_view buffer);
    // A new hourly record with the values in file order and the record's
    // default site.
    std::unique_ptr<Tessivar::TTessiFormat> Convert() override;

private:
    Tessivar::THourlyValues Records;
};

} // namespace Meteo::Nsrdb
