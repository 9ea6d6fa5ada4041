// One program of the concurrency test. It does what a Brisvane window does at
// each Import click, through the import driver: adds a country, then saves
// the country list and imports a record into the user weather database
// under one wait, hourly and monthly by turns. The readers are stand-ins that make the record of
// concurrent_imports. It starts once its standard input ends, so that all
// programs start together, and prints "site yes" or "site no" per import.
//
// Arguments: the program's number, the number of imports, the program folder.
#include "Brisvane/Importer.h"
#include "ConcurrentImports.h"
#include "MeteoData/Tessivar/Hourly.h"
#include "MeteoData/Tessivar/World.h"
#include "platform/Files.h"
#include "platform/FolderLock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{

using namespace concurrent_imports;

constexpr Meteo::FormatType Nsrdb = 3;
// Their positions in the window's format list.
constexpr int MonthlyPosition = 0;
constexpr int NsrdbPosition = 2;

class TFormat : public Meteo::IFormat
{
public:
    TFormat(Meteo::FormatType type, int program, int import)
        : type_(type), program_(program), import_(import)
    {
    }

    bool Read(const AnsiString&) override { return true; }

    std::unique_ptr<Meteo::Tessivar::TTessiFormat> Convert() override
    {
        if (type_ == Nsrdb)
        {
            auto hourly = std::make_unique<Meteo::Tessivar::THourly>();
            for (int hour = 0; hour < Hours; ++hour)
            {
                Meteo::Tessivar::THourlyValue value;
                value.SetValue1(program_);
                value.SetValue2(import_);
                value.SetValue3(hour);
                value.SetValue4(0);
                value.SetValue5(0);
                value.SetValue6(0);
                hourly->Add(value);
            }
            return hourly;
        }
        auto world = std::make_unique<Meteo::Tessivar::TWorld>();
        for (int month = 0; month < 12; ++month)
        {
            world->SetTemperature(month, program_);
            world->SetLtemp(month, import_);
        }
        return world;
    }

private:
    Meteo::FormatType type_;
    int program_;
    int import_;
};

class TReaders : public Meteo::Import::IReaderFactory
{
public:
    explicit TReaders(int program) : program_(program) {}

    std::unique_ptr<Meteo::IHeader> CreateHeader(Meteo::FormatType) override { return nullptr; }
    std::unique_ptr<Meteo::IFormat> CreateFormat(Meteo::FormatType type) override
    {
        return std::make_unique<TFormat>(type, program_, import);
    }

    int import = 0;

private:
    int program_;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    const int program = std::atoi(argv[1]);
    const int imports = std::atoi(argv[2]);
    SetProgramFolder(argv[3]);
    // A bound no wait of this test comes near: every import must find the
    // database free in the end.
    TFolderLockWaitScope patient(std::chrono::minutes(2));

    char start;
    while (::read(0, &start, 1) > 0)
    {
    }

    TReaders readers(program);
    Meteo::Import::TReaderFactoryScope scope(readers);
    Meteo::Import::TImporter importer;
    importer.LoadCountryList();
    importer.Location.Region = 5;
    importer.Location.Latitude = 35.5;
    importer.Location.Longitude = 139.5;
    importer.Location.Altitude = 40.0;
    for (int import = 0; import < imports; ++import)
    {
        importer.AddCountry(CountryName(program, import));
        importer.Location.Country = CountryName(program, import);
        importer.Location.Site = SiteName(program, import);
        readers.import = import;
        const bool saved = importer.ImportFileWithCountryList(
            IsHourly(program, import) ? NsrdbPosition : MonthlyPosition, "file");
        std::printf("%s %s\n", SiteName(program, import).c_str(), saved ? "yes" : "no");
    }
    return 0;
}
