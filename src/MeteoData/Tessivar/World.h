#pragma once
// The monthly climate series of one site, saved as one line appended to each
// of eight files: seven series files and, last, the site list "Vodiv_USER.CSV".
#include "MeteoData/Tessivar/TessiFormat.h"

#include <vector>

namespace Meteo::Tessivar
{

class TWorld : public TTessiFormat
{
public:
    TWorld();

    // One month, index 0 (January) to 11; Tempkaiki 0 to 2. An index outside
    // raises std::out_of_range and changes nothing.
    void SetTemperature(int index, double value);
    void SetLtemp(int index, double value);
    void SetHtemp(int index, double value);
    void SetNissha(int index, double value);
    void SetTempkaiki(int index, double value);

    const std::vector<double>& GetTemperature() const noexcept { return Temperature; }
    const std::vector<double>& GetLtemp() const noexcept { return Ltemp; }
    const std::vector<double>& GetHtemp() const noexcept { return Htemp; }
    const std::vector<double>& GetNissha() const noexcept { return Nissha; }
    const std::vector<double>& GetTempkaiki() const noexcept { return Tempkaiki; }
    const std::vector<double>& GetSnow() const noexcept { return Snow; }
    const std::vector<double>& GetAneal() const noexcept { return Aneal; }

    // The line of record kind 0 to 6 or 8 with the given values, without its
    // line end: leading fields of the kind, then the values as "0.00", joined
    // by the comma-text rule. Numbers use the process-wide decimal separator.
    AnsiString RecordLine(unsigned int kind, const double* first, const double* last) const;

    // All eight lines or none: the database is opened for saving (see
    // TDatabase), so that row k of every file belongs to one site and a save
    // that was killed is undone first; every file is opened before anything
    // is written, each is synced after its append, and any failure leaves
    // every file as it was. False, with nothing written, for a name holding a
    // line break or NUL, a value or coordinate that is not finite, a
    // coordinate of 2^31 degrees or more, a file that is not a readable
    // regular file or absent, a line over 64 KiB or a file that it would take
    // past the read limit, or a lock that stays taken.
    bool Save(const AnsiString& folder) override;
    bool SaveInto(TDatabase& database) override;

private:
    void SetDefaults();
    bool Writable() const noexcept;

    std::vector<double> Temperature;
    std::vector<double> Ltemp;
    std::vector<double> Htemp;
    std::vector<double> Nissha;
    std::vector<double> Tempkaiki;
    std::vector<double> Snow;
    std::vector<double> Aneal;
    // Held but never written: the database has no file for it.
    std::vector<double> Spectrum;
};

} // namespace Meteo::Tessivar
