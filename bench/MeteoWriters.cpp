// Saving a year of hourly values and a monthly record, each against a floor
// that builds the same bytes in one buffer and writes each file with one
// write. Prints the ratio of each writer to its floor.
#include "MeteoData/Tessivar/Hourly.h"
#include "MeteoData/Tessivar/World.h"
#include "RatioReporter.h"
#include "platform/SysUtils.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <iostream>
#include <locale>
#include <string>
#include <unistd.h>

using namespace Meteo::Tessivar;

namespace
{

class TFolder
{
public:
    TFolder()
    {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/bench-XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
    }
    ~TFolder() { std::filesystem::remove_all(path_); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

void WriteOnce(const std::string& path, const std::string& bytes, int flags)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0666);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        std::abort();
    ::close(fd);
}

Meteo::Location::TCoordinate Tokyo()
{
    Meteo::Location::TCoordinate c;
    c.Latitude = 35.6895;
    c.Longitude = 139.6917;
    c.Altitude = 40.0;
    return c;
}

double HourValue(int hour, int column)
{
    return 0.001 * ((hour * 37 + column * 101) % 1000) + column * 1.7;
}

void Fill(THourly& record)
{
    record.SetRegion(5);
    record.SetCountry("Japan");
    record.SetSite("Tokyo");
    record.SetCoordinate(Tokyo());
    for (int hour = 0; hour < 8760; ++hour)
    {
        THourlyValue value;
        value.SetValue1(HourValue(hour, 0));
        value.SetValue2(HourValue(hour, 1));
        value.SetValue3(HourValue(hour, 2));
        value.SetValue4(HourValue(hour, 3));
        value.SetValue5(HourValue(hour, 4));
        value.SetValue6(HourValue(hour, 5));
        record.Add(value);
    }
}

void Cleanup(const TFolder& folder)
{
    ::unlink((folder.Path() + "/Hourly/1.CSV").c_str());
    ::unlink((folder.Path() + "/Vodiv_USER_Hourly.CSV").c_str());
}

void HourlySave(benchmark::State& state)
{
    TFolder folder;
    THourly record;
    Fill(record);
    for (auto _ : state)
    {
        if (!record.Save(folder.Path() + "/"))
            state.SkipWithError("save failed");
        state.PauseTiming();
        Cleanup(folder);
        state.ResumeTiming();
    }
}

void HourlyFloor(benchmark::State& state)
{
    TFolder folder;
    std::filesystem::create_directory(folder.Path() + "/Hourly");
    for (auto _ : state)
    {
        std::string data;
        data.reserve(8760 * 48);
        char buffer[32];
        for (int hour = 0; hour < 8760; ++hour)
        {
            for (int column = 0; column < 6; ++column)
            {
                if (column)
                    data += ',';
                const auto r = std::to_chars(buffer, buffer + sizeof buffer,
                                             HourValue(hour, column), std::chars_format::general, 6);
                data.append(buffer, r.ptr);
            }
            data += "\r\n";
        }
        WriteOnce(folder.Path() + "/Hourly/1.CSV", data, O_TRUNC);
        WriteOnce(folder.Path() + "/Vodiv_USER_Hourly.CSV",
                  "1,5,Japan,Tokyo,35.6895,139.692,40\r\n", O_APPEND);
        state.PauseTiming();
        Cleanup(folder);
        state.ResumeTiming();
    }
}

void Fill(TWorld& record)
{
    record.SetRegion(5);
    record.SetCountry("Japan");
    record.SetSite("Tokyo");
    record.SetCoordinate(Tokyo());
    for (int i = 0; i < 12; ++i)
    {
        record.SetTemperature(i, 5.2 + i);
        record.SetLtemp(i, 1.2 + i);
        record.SetHtemp(i, 9.2 + i);
        record.SetNissha(i, 0.5 + i);
    }
}

void MonthlySave(benchmark::State& state)
{
    TFolder folder;
    TWorld record;
    Fill(record);
    for (auto _ : state)
    {
        if (!record.Save(folder.Path() + "/"))
            state.SkipWithError("save failed");
    }
}

void MonthlyFloor(benchmark::State& state)
{
    TFolder folder;
    TWorld record;
    Fill(record);
    const char* names[] = {"Temperature_USER.CSV", "Ltemp_USER.CSV", "Htemp_USER.CSV",
                           "Nissha_USER.CSV"};
    const std::vector<double>* series[] = {&record.GetTemperature(), &record.GetLtemp(),
                                           &record.GetHtemp(), &record.GetNissha()};
    for (auto _ : state)
    {
        const std::string position = "Tokyo,0,35,41,0,139,41," + FloatToStr(40.0);
        for (int k = 0; k < 4; ++k)
        {
            std::string line = position;
            for (const double v : *series[k])
                line += "," + FormatFloat("0.00", v);
            WriteOnce(folder.Path() + "/" + names[k], line + "\r\n", O_APPEND);
        }
        std::string tempkaiki = "Tokyo";
        for (const double v : record.GetTempkaiki())
            tempkaiki += "," + FormatFloat("0.00", v);
        WriteOnce(folder.Path() + "/Tempkaiki_USER.CSV", tempkaiki + "\r\n", O_APPEND);
        for (const char* name : {"Snow_USER.CSV", "Aneal_USER.CSV"})
        {
            std::string line = "Tokyo";
            for (const double v : record.GetSnow())
                line += "," + FormatFloat("0.00", v);
            WriteOnce(folder.Path() + "/" + name, line + "\r\n", O_APPEND);
        }
        WriteOnce(folder.Path() + "/Vodiv_USER.CSV",
                  "0,Tokyo,Japan,5,0,35,41,0,139,41," + FloatToStr(40.0) + "\r\n", O_APPEND);
    }
}

BENCHMARK(HourlySave)->Unit(benchmark::kMicrosecond);
BENCHMARK(HourlyFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(MonthlySave)->Unit(benchmark::kMicrosecond);
BENCHMARK(MonthlyFloor)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::cout.imbue(std::locale::classic());
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("HourlySave", "HourlyFloor", "1.5");
    reporter.PrintRatio("MonthlySave", "MonthlyFloor", "1.5");
    benchmark::Shutdown();
    return 0;
}
