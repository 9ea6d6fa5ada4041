// Reading and converting a full year of each hourly format, each against a
// floor that reads the same file, cuts its lines and fields and converts
// every field with std::from_chars. Prints the ratio of each reader to its
// floor.
#include "MeteoData/Meteonorm/Meteonorm.h"
#include "MeteoData/NSRDB/NsrdbHourly.h"
#include "MeteoData/SolarGis/TmyHourly.h"
#include "MeteoData/Tessivar/TessiFormat.h"
#include "RatioReporter.h"
#include "fixtures/ReaderFixtures.h"
#include "platform/Files.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <locale>
#include <memory>
#include <string>
#include <string_view>

namespace
{

class TYearFile
{
public:
    TYearFile(const char* name, const std::string& text)
    {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/bench-XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort();
        folder_ = pattern;
        path_ = folder_ + "/" + name;
        std::ofstream(path_, std::ios::binary) << text;
    }
    ~TYearFile() { std::filesystem::remove_all(folder_); }
    const std::string& Path() const { return path_; }

private:
    std::string folder_;
    std::string path_;
};

const TYearFile& NsrdbFile()
{
    static const TYearFile file("nsrdb.csv", reader_test::NsrdbYear(8760));
    return file;
}
const TYearFile& SolarGisFile()
{
    static const TYearFile file("tmy.csv", reader_test::SolarGisYear(8760));
    return file;
}
const TYearFile& MeteonormFile()
{
    static const TYearFile file("hourly.dat", reader_test::MeteonormHourlyYear());
    return file;
}

template <class TReader> void ReadAndConvert(benchmark::State& state, const TYearFile& file)
{
    for (auto _ : state)
    {
        TReader reader;
        if (!reader.Read(file.Path()))
            state.SkipWithError("read failed");
        std::unique_ptr<Meteo::Tessivar::TTessiFormat> record = reader.Convert();
        benchmark::DoNotOptimize(record.get());
    }
}

// The least any reader must do: one read, every line cut into fields, every
// field converted.
void Floor(benchmark::State& state, const TYearFile& file, char delimiter)
{
    for (auto _ : state)
    {
        std::string buffer;
        if (ReadWholeFile(FsPath(file.Path()), buffer) != TReadStatus::Ok)
            state.SkipWithError("read failed");
        double sum = 0.0;
        std::string_view rest = buffer;
        while (!rest.empty())
        {
            const std::size_t end = rest.find('\n');
            std::string_view line = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            while (!line.empty())
            {
                const std::size_t cut = line.find(delimiter);
                const std::string_view field = line.substr(0, cut);
                double value = 0.0;
                std::from_chars(field.data(), field.data() + field.size(), value);
                sum += value;
                line = cut == std::string_view::npos ? std::string_view() : line.substr(cut + 1);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}

void NsrdbRead(benchmark::State& state)
{
    ReadAndConvert<Meteo::Nsrdb::TNsrdbHourly>(state, NsrdbFile());
}
void NsrdbFloor(benchmark::State& state)
{
    Floor(state, NsrdbFile(), ',');
}
void SolarGisRead(benchmark::State& state)
{
    ReadAndConvert<Meteo::SolarGis::TTmyHourly>(state, SolarGisFile());
}
void SolarGisFloor(benchmark::State& state)
{
    Floor(state, SolarGisFile(), ';');
}
void MeteonormRead(benchmark::State& state)
{
    ReadAndConvert<Meteo::Meteonorm::Metpv3Format::TFormat>(state, MeteonormFile());
}
void MeteonormFloor(benchmark::State& state)
{
    Floor(state, MeteonormFile(), ',');
}

BENCHMARK(NsrdbRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(NsrdbFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(SolarGisRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(SolarGisFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(MeteonormRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(MeteonormFloor)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::cout.imbue(std::locale::classic());
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const std::string format : {"Nsrdb", "SolarGis", "Meteonorm"})
        reporter.PrintRatio(format + "Read", format + "Floor", "2");
    benchmark::Shutdown();
    return 0;
}
