// Each weather reader reading a whole file (the header part and the data)
// and converting it into its record, the reader and the record destroyed,
// against a floor that does the same work for the same file in the plainest
// code: one read of the file, the lines cut, exactly the fields the reader
// converts converted with std::from_chars and checked as the reader checks
// them, and the same record built as plain values. Before timing, each floor's
// record is checked against the reader's.
#include "MeteoData/Meteonorm/Meteonorm.h"
#include "MeteoData/NSRDB/NsrdbHourly.h"
#include "MeteoData/SolarGis/TmyHourly.h"
#include "MeteoData/Tessivar/Hourly.h"
#include "MeteoData/Tessivar/TessiFormat.h"
#include "MeteoData/Tessivar/World.h"
#include "RatioReporter.h"
#include "fixtures/ReaderFixtures.h"
#include "platform/Files.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// A Meteonorm monthly export: the header, block 1 on lines 8 to 19, seven
// lines, block 2 on lines 27 to 38, a year line.
std::string MeteonormMonthlyText()
{
    const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::string text = "Monthly values for the benchmark\n"
                       "Exported by the weather program\n"
                       "\n"
                       "Site = Kyoto \n"
                       "Latitude [\x81\x8B] = 35.01, Longitude [\x81\x8B] = 135.77, "
                       "Altitude [m] = 50\n"
                       "\n"
                       "Month\tTa\tTd\tTmin\tTmax\tRH\tFF\n";
    for (int m = 0; m < 12; ++m)
    {
        text += months[m];
        for (int column = 1; column <= 6; ++column)
            text += "\t" + reader_test::Number(m * 1.5 + column * 0.25 - 2);
        text += "\n";
    }
    text += "Year\t15.2\t\t\t\t\t\n\nRadiation\n\nMonth\tH_Gh\tH_Dh\tH_Bn\tH_Gk\tH_Dk\tH_Bk\tLd\n"
            "\n\n";
    for (int m = 0; m < 12; ++m)
    {
        text += months[m];
        for (int column = 1; column <= 7; ++column)
            text += "\t" + reader_test::Number(60 + m * 11.5 + column * 0.75);
        text += "\n";
    }
    text += "Year\t1400\n";
    return text;
}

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
const TYearFile& MeteonormHourlyFile()
{
    static const TYearFile file("hourly.dat", reader_test::MeteonormHourlyYear());
    return file;
}
const TYearFile& MeteonormQuotedFile()
{
    static const TYearFile file(
        "quoted.dat", reader_test::MeteonormHourlyYear(false, reader_test::TFieldStyle::Quoted));
    return file;
}
const TYearFile& MeteonormPaddedFile()
{
    static const TYearFile file(
        "padded.dat", reader_test::MeteonormHourlyYear(false, reader_test::TFieldStyle::Padded));
    return file;
}
const TYearFile& MeteonormMonthlyFile()
{
    static const TYearFile file("monthly.dat", MeteonormMonthlyText());
    return file;
}

// ---------------------------------------------------------------- the floors

// The whole file in one read.
bool ReadFile(const std::string& path, std::string& text)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return false;
    text.resize(static_cast<std::size_t>(st.st_size));
    const bool read = ::read(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return read;
}

// The next line of rest, without its LF and a CR before it; false when no
// line is left.
bool NextLine(std::string_view& rest, std::string_view& line)
{
    if (rest.empty())
        return false;
    const std::size_t end = rest.find('\n');
    line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return true;
}

bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

double Number(std::string_view field)
{
    double value = 0.0;
    std::from_chars(field.data(), field.data() + field.size(), value);
    return value;
}

// A whole field that is a number.
bool WholeNumber(std::string_view field, double& value)
{
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    return error == std::errc() && end == field.data() + field.size();
}

// The number after leading blanks, 0 when there is none.
double NumberAfterBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    return Number(text);
}

using TSix = std::array<double, 6>;

// The hourly record: the site and a year of values.
struct THourlyRecord
{
    int Code = 0;
    int Region = 1;
    std::string Country;
    std::string Site;
    double Latitude = 0.0, Longitude = 0.0, Altitude = 0.0;
    std::vector<TSix> Values;
};

// The monthly record, with the series' defaults.
struct TMonthlyRecord
{
    TMonthlyRecord()
    {
        Snow.fill(1.0);
        Aneal.fill(1.0);
        Spectrum.fill(1.0);
    }
    int Code = 0;
    int Region = 1;
    std::string Country;
    std::string Site;
    double Latitude = 0.0, Longitude = 0.0, Altitude = 0.0;
    std::array<double, 12> Temperature{}, Ltemp{}, Htemp{}, Nissha{};
    std::array<double, 3> Tempkaiki{1.0, 45.0, 0.0};
    std::array<double, 12> Snow, Aneal, Spectrum;
};

// The data lines of NSRDB and SolarGIS: exactly `count` fields cut at the
// delimiter, six of them converted (the first three x 0.001), a year of them.
struct TColumns
{
    char Delimiter;
    std::size_t Count;
    std::array<std::size_t, 6> From;
};

bool ReadYear(std::string_view rest, const TColumns& columns, std::vector<TSix>& values)
{
    values.reserve(8760);
    std::array<std::string_view, 12> fields;
    std::string_view line;
    while (NextLine(rest, line))
    {
        std::size_t count = 0;
        while (!line.empty())
        {
            if (count == columns.Count)
                return false;
            const std::size_t cut = line.find(columns.Delimiter);
            fields[count++] = line.substr(0, cut);
            line = cut == std::string_view::npos ? std::string_view() : line.substr(cut + 1);
        }
        if (count != columns.Count)
            return false;
        TSix value;
        for (int i = 0; i < 6; ++i)
            value[i] = Number(fields[columns.From[i]]) * (i < 3 ? 0.001 : 1.0);
        values.push_back(value);
    }
    return values.size() == 8760;
}

std::unique_ptr<THourlyRecord> HourlyFloor(const std::string& path, const TColumns& columns,
                                           bool solarGis)
{
    std::string text;
    if (!ReadFile(path, text))
        return nullptr;
    std::string_view rest = text;
    std::string_view line;
    // NSRDB: the header line. SolarGIS: the comment lines, then the titles.
    while (NextLine(rest, line) && solarGis && !line.empty() && line.front() == '#')
    {
    }
    auto record = std::make_unique<THourlyRecord>();
    if (!ReadYear(rest, columns, record->Values))
        return nullptr;
    return record;
}

const TColumns NsrdbColumns{',', 12, {4, 5, 6, 7, 11, 10}};
const TColumns SolarGisColumns{';', 10, {2, 3, 4, 7, 8, 9}};

constexpr int Days1970[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Meteonorm hourly: the site name, four numbers, two lines and the column
// names (which nothing reads) skipped, then one slot per hour of 1970 that the
// first line for that hour fills; every field of a data line converted. With
// QuotesAndBlanks a field may have blanks around it and its number may stand
// between double quotes.
template <bool QuotesAndBlanks>
std::unique_ptr<TMonthlyRecord> MeteonormHourlyFloor(const std::string& path)
{
    std::string text;
    if (!ReadFile(path, text))
        return nullptr;
    std::string_view rest = text;
    std::string_view line;
    NextLine(rest, line);
    auto record = std::make_unique<TMonthlyRecord>();
    record->Site = std::string(line);
    double header[4];
    const char* p = rest.data();
    const char* const end = p + rest.size();
    for (double& number : header)
    {
        while (p != end && IsBlank(*p))
            ++p;
        const auto result = std::from_chars(p, end, number);
        if (result.ec != std::errc())
            return nullptr;
        p = result.ptr;
    }
    record->Latitude = header[0];
    record->Longitude = header[1];
    record->Altitude = header[2];
    rest = std::string_view(p, end - p);
    for (int i = 0; i < 3; ++i)
        NextLine(rest, line);

    int firstDay[13] = {0};
    for (int m = 1; m <= 12; ++m)
        firstDay[m] = firstDay[m - 1] + Days1970[m - 1];
    std::vector<TSix> slots(8760);
    std::vector<char> filled(8760);
    bool any = false;
    while (NextLine(rest, line))
    {
        const char* q = line.data();
        const char* const last = q + line.size();
        // Nine fields, each followed by a comma or the end of the line.
        const auto next = [&](auto& value)
        {
            if constexpr (QuotesAndBlanks)
            {
                while (q != last && IsBlank(*q))
                    ++q;
                const bool quoted = q != last && *q == '"';
                const auto result = std::from_chars(q + quoted, last, value);
                if (result.ec != std::errc())
                    return false;
                q = result.ptr;
                if (quoted && (q == last || *q++ != '"'))
                    return false;
                while (q != last && IsBlank(*q))
                    ++q;
                if (q != last && *q++ != ',')
                    return false;
                return true;
            }
            const auto result = std::from_chars(q, last, value);
            if (result.ec != std::errc() || (result.ptr != last && *result.ptr != ','))
                return false;
            q = result.ptr == last ? last : result.ptr + 1;
            return true;
        };
        int month = 0, day = 0, hour = 0;
        TSix values;
        if (!next(month) || !next(day) || !next(hour))
            return nullptr;
        for (double& value : values)
        {
            if (!next(value))
                return nullptr;
        }
        if (month < 1 || month > 12 || day < 1 || day > Days1970[month - 1] || hour < 1 ||
            hour > 24)
            return nullptr;
        const int key = (firstDay[month - 1] + day - 1) * 24 + hour - 1;
        if (!filled[key])
        {
            filled[key] = 1;
            slots[key] = values;
        }
        any = true;
    }
    if (!any)
        return nullptr;

    int key = 0;
    for (int m = 0; m < 12; ++m)
    {
        const int days = Days1970[m];
        double temperatureSum = 0.0, minimumSum = 0.0, maximumSum = 0.0, irradiationSum = 0.0;
        for (int d = 0; d < days; ++d)
        {
            double minimum = 0.0, maximum = 0.0, daySum = 0.0;
            for (int t = 0; t < 24; ++t, ++key)
            {
                const double temperature = filled[key] ? slots[key][3] : 0.0;
                temperatureSum += temperature;
                minimum = t == 0 || temperature < minimum ? temperature : minimum;
                maximum = t == 0 || temperature > maximum ? temperature : maximum;
                daySum += filled[key] ? slots[key][0] : 0.0;
            }
            minimumSum += minimum;
            maximumSum += maximum;
            irradiationSum += daySum * 0.001;
        }
        record->Temperature[m] = temperatureSum / (days * 24);
        record->Ltemp[m] = minimumSum / days;
        record->Htemp[m] = maximumSum / days;
        record->Nissha[m] = irradiationSum / days;
    }
    return record;
}

// The fields of a line cut at runs of blanks and control bytes.
void BlankFields(std::string_view line, std::vector<std::string_view>& fields)
{
    fields.clear();
    std::size_t i = 0;
    while (true)
    {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        if (i == line.size())
            return;
        const std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i]))
            ++i;
        fields.push_back(line.substr(start, i - start));
    }
}

// Meteonorm monthly: the site behind "=" on line 4, the three numbers behind
// their labels on line 5, then from the first line whose first field is
// "Jan" twelve lines of six numbers and, 19 lines on, twelve of seven.
std::unique_ptr<TMonthlyRecord> MeteonormMonthlyFloor(const std::string& path)
{
    std::string text;
    if (!ReadFile(path, text))
        return nullptr;
    // CR, LF and CR LF each end a line.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\r' || text[i] == '\n')
        {
            lines.emplace_back(text.data() + start, i - start);
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < text.size())
        lines.emplace_back(text.data() + start, text.size() - start);
    if (lines.size() < 5)
        return nullptr;

    auto record = std::make_unique<TMonthlyRecord>();
    std::string_view name = lines[3].substr(lines[3].find('=') + 1);
    while (!name.empty() && IsBlank(name.front()))
        name.remove_prefix(1);
    while (!name.empty() && IsBlank(name.back()))
        name.remove_suffix(1);
    record->Site = std::string(name);
    const std::string_view position = lines[4];
    double* const targets[] = {&record->Latitude, &record->Longitude, &record->Altitude};
    const std::string_view labels[] = {
        "Latitude [\x81\x8B] = ", "Longitude [\x81\x8B] = ", "Altitude [m] = "};
    for (int i = 0; i < 3; ++i)
    {
        const std::size_t at = position.find(labels[i]);
        if (at == std::string_view::npos)
            return nullptr;
        *targets[i] = NumberAfterBlanks(position.substr(at + labels[i].size()));
    }

    std::vector<std::string_view> fields;
    std::size_t first = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        BlankFields(lines[i], fields);
        if (!fields.empty() && fields[0] == "Jan")
        {
            first = i;
            break;
        }
    }
    for (int m = 0; m < 12; ++m)
    {
        if (first + m >= lines.size())
            return nullptr;
        BlankFields(lines[first + m], fields);
        double values[7];
        if (fields.size() < 7)
            return nullptr;
        for (int column = 1; column <= 6; ++column)
        {
            if (!WholeNumber(fields[column], values[column]))
                return nullptr;
        }
        record->Temperature[m] = values[1];
        record->Ltemp[m] = values[3];
        record->Htemp[m] = values[4];
    }
    for (int m = 0; m < 12; ++m)
    {
        if (first + 19 + m >= lines.size())
            return nullptr;
        BlankFields(lines[first + 19 + m], fields);
        double values[8];
        if (fields.size() < 8)
            return nullptr;
        for (int column = 1; column <= 7; ++column)
        {
            if (!WholeNumber(fields[column], values[column]))
                return nullptr;
        }
        record->Nissha[m] = values[1] / Days1970[m];
    }
    return record;
}

// ------------------------------------------------------------------ checking

template <class TReader>
std::unique_ptr<Meteo::Tessivar::TTessiFormat> ReadAndConvert(const TYearFile& file)
{
    TReader reader;
    if (!reader.Read(file.Path()))
        return nullptr;
    return reader.Convert();
}

bool Same(const Meteo::Tessivar::TTessiFormat* product, const THourlyRecord* floor)
{
    const auto* hourly = dynamic_cast<const Meteo::Tessivar::THourly*>(product);
    if (hourly == nullptr || floor == nullptr ||
        hourly->GetRecords().size() != floor->Values.size())
        return false;
    for (std::size_t i = 0; i < floor->Values.size(); ++i)
    {
        if (reader_test::Six(hourly->GetRecords()[i]) != floor->Values[i])
            return false;
    }
    return true;
}

bool Same(const Meteo::Tessivar::TTessiFormat* product, const TMonthlyRecord* floor)
{
    const auto* world = dynamic_cast<const Meteo::Tessivar::TWorld*>(product);
    if (world == nullptr || floor == nullptr)
        return false;
    const auto same = [](const std::vector<double>& a, const auto& b)
    { return std::equal(a.begin(), a.end(), b.begin(), b.end()); };
    return world->GetSite() == floor->Site && world->GetCoordinate().Latitude == floor->Latitude &&
           world->GetCoordinate().Longitude == floor->Longitude &&
           world->GetCoordinate().Altitude == floor->Altitude &&
           same(world->GetTemperature(), floor->Temperature) &&
           same(world->GetLtemp(), floor->Ltemp) && same(world->GetHtemp(), floor->Htemp) &&
           same(world->GetNissha(), floor->Nissha) &&
           same(world->GetTempkaiki(), floor->Tempkaiki) && same(world->GetSnow(), floor->Snow) &&
           same(world->GetAneal(), floor->Aneal);
}

// The reader of the file against a floor, once both were seen to give the
// same record.
template <class TReader, class TFloor>
void CompareReader(benchmark::State& state, const char* name, const TYearFile& file, TFloor floor,
                   const char* floorName = "its floor")
{
    if (!Same(ReadAndConvert<TReader>(file).get(), floor().get()))
    {
        return bench_support::Skip(state, "the floor's record differs from the reader's");
    }
    bench_support::Compare(
        state, {std::string(name) + " reader", floorName, "1.5"},
        bench_support::Timed([&]
                             { benchmark::DoNotOptimize(ReadAndConvert<TReader>(file).get()); }),
        bench_support::Timed([&] { benchmark::DoNotOptimize(floor().get()); }));
}

} // namespace

int main(int argc, char** argv)
{
    bench_support::AddComparison(
        "Nsrdb",
        [](benchmark::State& state)
        {
            CompareReader<Meteo::Nsrdb::TNsrdbHourly>(
                state, "NSRDB", NsrdbFile(),
                [] { return HourlyFloor(NsrdbFile().Path(), NsrdbColumns, false); });
        });
    bench_support::AddComparison(
        "SolarGis",
        [](benchmark::State& state)
        {
            CompareReader<Meteo::SolarGis::TTmyHourly>(
                state, "SolarGIS TMY", SolarGisFile(),
                [] { return HourlyFloor(SolarGisFile().Path(), SolarGisColumns, true); });
        });
    bench_support::AddComparison(
        "MeteonormHourly",
        [](benchmark::State& state)
        {
            CompareReader<Meteo::Meteonorm::Metpv3Format::TFormat>(
                state, "Meteonorm hourly", MeteonormHourlyFile(),
                [] { return MeteonormHourlyFloor<false>(MeteonormHourlyFile().Path()); });
        });
    bench_support::AddComparison(
        "MeteonormHourlyQuoted",
        [](benchmark::State& state)
        {
            CompareReader<Meteo::Meteonorm::Metpv3Format::TFormat>(
                state, "Meteonorm hourly (quoted fields)", MeteonormQuotedFile(),
                [] { return MeteonormHourlyFloor<true>(MeteonormQuotedFile().Path()); });
        });
    bench_support::AddComparison(
        "MeteonormHourlyPadded",
        [](benchmark::State& state)
        {
            CompareReader<Meteo::Meteonorm::Metpv3Format::TFormat>(
                state, "Meteonorm hourly (blank-padded fields)", MeteonormPaddedFile(),
                [] { return MeteonormHourlyFloor<true>(MeteonormPaddedFile().Path()); });
        });
    // The same year with quoted or blank-padded fields must read at no more
    // than 1.5 times the plain file's floor, not only its own.
    bench_support::AddComparison(
        "MeteonormHourlyQuotedAgainstPlain",
        [](benchmark::State& state)
        {
            CompareReader<Meteo::Meteonorm::Metpv3Format::TFormat>(
                state, "Meteonorm hourly (quoted fields)", MeteonormQuotedFile(),
                [] { return MeteonormHourlyFloor<false>(MeteonormHourlyFile().Path()); },
                "the plain file's floor");
        });
    bench_support::AddComparison(
        "MeteonormHourlyPaddedAgainstPlain",
        [](benchmark::State& state)
        {
            CompareReader<Meteo::Meteonorm::Metpv3Format::TFormat>(
                state, "Meteonorm hourly (blank-padded fields)", MeteonormPaddedFile(),
                [] { return MeteonormHourlyFloor<false>(MeteonormHourlyFile().Path()); },
                "the plain file's floor");
        });
    bench_support::AddComparison(
        "MeteonormMonthly",
        [](benchmark::State& state)
        {
            CompareReader<Meteo::Meteonorm::Meteo::TFormat>(
                state, "Meteonorm monthly", MeteonormMonthlyFile(),
                [] { return MeteonormMonthlyFloor(MeteonormMonthlyFile().Path()); });
        });
    return bench_support::Main(argc, argv);
}
