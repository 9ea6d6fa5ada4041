// Peak memory of every read of the programs' inputs, hostile and valid, at
// 16 and 64 MiB. Each read runs in a process of its own, this program started
// afresh; the figure is the peak resident memory of the read above that
// process's resident memory just before it (/proc/self: VmHWM after resetting
// it, less VmRSS), printed as a multiple of the input size S next to the goal
// 4 x S + 16 MiB, with the read's CPU time and its answer.
//
//   memory_bench [--runs N] [--sizes 16,64] [--filter TEXT]
//
// Each figure is the median of N runs (default 3); the runs go round all the
// cases in turn. --filter keeps the cases whose name holds TEXT.
#include "Brisvane/Importer.h"
#include "Localization/Translation.h"
#include "MeteoData/Meteonorm/Meteonorm.h"
#include "MeteoData/NSRDB/NsrdbHeader.h"
#include "MeteoData/NSRDB/NsrdbHourly.h"
#include "MeteoData/SolarGis/HeaderData.h"
#include "MeteoData/SolarGis/TmyHourly.h"
#include "Ondrel_BrisvaneIni.h"
#include "Ondrel_TessivarIni.h"
#include "Ondrel_resourcestringIni.h"
#include "fixtures/ReaderFixtures.h"
#include "platform/Classes.h"
#include "platform/Files.h"
#include "platform/IniFiles.h"
#include "platform/Profile.h"
#include "platform/StdCtrls.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <locale>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

constexpr std::size_t MiB = std::size_t{1} << 20;

// ------------------------------------------------------------------ inputs

// Writes head, then unit as often as it fits before tail within size bytes,
// then tail.
void WriteRepeated(const std::string& path, std::string_view head, std::string_view unit,
                   std::size_t size, std::string_view tail = {})
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << head;
    std::size_t written = head.size();
    std::string block;
    while (block.size() < 65536)
        block += unit;
    const std::size_t room = size > written + tail.size() ? size - written - tail.size() : 0;
    const std::size_t units = room / unit.size();
    const std::size_t perBlock = block.size() / unit.size();
    for (std::size_t done = 0; done < units; done += perBlock)
        out.write(block.data(),
                  static_cast<std::streamsize>(std::min(perBlock, units - done) * unit.size()));
    out << tail;
}

// Writes head, then the lines that make(i) gives for i = 0, 1, ... while they
// fit within size bytes and are not empty, then tail.
void WriteLines(const std::string& path, std::string_view head,
                const std::function<std::string(std::size_t)>& make, std::size_t size,
                std::string_view tail = {})
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << head;
    std::size_t written = head.size() + tail.size();
    for (std::size_t i = 0;; ++i)
    {
        const std::string line = make(i);
        if (line.empty() || written + line.size() > size)
            break;
        out << line;
        written += line.size();
    }
    out << tail;
}

const char* const HourlyHeader = "Kyoto hourly\n35.01 135.77 50 9\ndropped line\n";

// The monthly export as the reader takes it: the header, block 1 from line 8,
// block 2 nineteen lines after it.
std::string MonthlyHeader()
{
    return "Monthly values\nExported\n\nSite = Kyoto \n"
           "Latitude [\x81\x8B] = 35.01, Longitude [\x81\x8B] = 135.77, Altitude [m] = 50\n"
           "\nMonth\tTa\tTd\tTmin\tTmax\tRH\tFF\n";
}

std::string MonthlyFile()
{
    const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::string text = MonthlyHeader();
    for (const char* month : months)
        text += std::string(month) + "\t1.5\t2\t3\t4\t5\t6\n";
    for (int i = 0; i < 7; ++i)
        text += "Year\t15.2\n";
    for (const char* month : months)
        text += std::string(month) + "\t93\t2\t3\t4\t5\t6\t7\n";
    return text;
}

std::string InputFile(const std::string& folder)
{
    return folder + "/input.dat";
}

std::string LanguageFile(const std::string& folder)
{
    return folder + "/Lang/default.ini";
}

std::string CountryFile(const std::string& folder)
{
    return folder + "/CountryList.dat";
}

// What the language file of a start holds when it is not hostile: the
// catalogues' own sections, then form sections up to the size.
std::string ValidLanguageHead()
{
    return "[Region]\r\nNorthAmerica=Nordamerika\r\nEurope=Europa\r\n"
           "[Message]\r\nInvalidHeader=Kopf ungueltig\r\n"
           "[Consts]\r\nSMsgDlgOK=Gut\r\nSMsgDlgCancel=Abbrechen\r\n"
           "[Month]\r\nJan=Januar\r\n"
           "[TFormMain]\r\nFormMain=Wetterdaten\r\nButtonImportExecute=Einlesen\r\n";
}

std::string ValidLanguageSection(std::size_t i)
{
    return "[TForm" + std::to_string(i) + "]\r\nFormCaption=Fenster " + std::to_string(i) +
           "\r\nButtonOk=OK\r\nButtonOk_Hint=Schliesst das Fenster\r\nLabelName=Name\r\n";
}

// ----------------------------------------------------------- measured reads

long StatusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line))
    {
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
            return std::atol(line.c_str() + length + 1);
    }
    return -1;
}

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

struct TResult
{
    double PeakBytes = 0.0;
    double Cpu = 0.0;
    bool Answer = false;
};

// The read, between the baseline and the peak of this process.
TResult Measure(const std::function<bool()>& read)
{
    std::ofstream("/proc/self/clear_refs") << "5";
    const long baseline = StatusKb("VmRSS");
    const double cpu = CpuSeconds();
    TResult result;
    result.Answer = read();
    result.Cpu = CpuSeconds() - cpu;
    result.PeakBytes = static_cast<double>(StatusKb("VmHWM") - baseline) * 1024.0;
    return result;
}

template <class TReader> TResult ReaderRead(const std::string& path)
{
    TReader reader;
    return Measure([&] { return reader.Read(path); });
}

// A start as the programs make it: the translation object built with the
// program folder and the current directory in folder; Brisvane's then loads
// its main window's texts.
template <class TCatalogue> TResult Start(const std::string& folder, bool loadWindow)
{
    SetProgramFolder(folder + "/");
    std::filesystem::current_path(folder);
    using TTransString = Translation::TTransStringT<TCatalogue, Ondrel_resourcestringIni>;
    return Measure(
        [&]
        {
            TTransString translation;
            if (!loadWindow)
                return true;
            TComponent form(nullptr);
            form.SetName("FormMain");
            for (const char* name : {"LabelImportFormat", "LabelImportFile", "LabelSite"})
                (new TLabel(&form))->SetName(name);
            (new TButton(&form))->SetName("ButtonImportExecute");
            return translation.LoadComponent("TFormMain", &form);
        });
}

TResult CountryListRead(const std::string& folder)
{
    Meteo::Import::TImporter importer;
    return Measure([&] { return importer.ReadCountryList(CountryFile(folder)); });
}

// As the main window starts: the list read, then its names put into the
// country box's items (Qt's part not included).
TResult CountryListReadAndListed(const std::string& folder)
{
    Meteo::Import::TImporter importer;
    TStringList items;
    return Measure(
        [&]
        {
            const bool read = importer.ReadCountryList(CountryFile(folder));
            importer.GetCountryNames(items);
            return read && items.Count() > 0;
        });
}

AnsiString WholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// ------------------------------------------------------------------ cases

using TWrite = std::function<void(const std::string& folder, std::size_t size)>;
using TRun = std::function<TResult(const std::string& folder)>;

struct TCase
{
    const char* Name;
    // Writes the inputs into the folder for size bytes; a case with a fixed
    // input ignores the size and runs once.
    TWrite Write;
    TRun Run;
    bool FixedSize = false;
};

// The input file: head, unit repeated, tail.
TWrite Input(std::string head, std::string unit, std::string tail = {})
{
    return [=](const std::string& folder, std::size_t size)
    { WriteRepeated(InputFile(folder), head, unit, size, tail); };
}

// The language file of a start, likewise.
TWrite Language(std::string head, std::string unit)
{
    return [=](const std::string& folder, std::size_t size)
    { WriteRepeated(LanguageFile(folder), head, unit, size); };
}

TWrite Countries(std::string unit, std::string tail = {})
{
    return [=](const std::string& folder, std::size_t size)
    { WriteRepeated(CountryFile(folder), "", unit, size, tail); };
}

// Country lines made by name(i), within size bytes.
TWrite CountryLines(std::function<std::string(std::size_t)> line, std::size_t count = SIZE_MAX)
{
    return [=](const std::string& folder, std::size_t size)
    {
        WriteLines(
            CountryFile(folder), "",
            [&](std::size_t i) { return i < count ? line(i) : std::string(); },
            count == SIZE_MAX ? size : 64 * MiB);
    };
}

template <class TReader> TResult ReadInput(const std::string& folder)
{
    return ReaderRead<TReader>(InputFile(folder));
}

TResult BrisvaneStart(const std::string& folder)
{
    return Start<Ondrel_BrisvaneIni>(folder, true);
}

// Key lines of distinct names of four bytes, as many as fit: no letters, so
// that no two names fold alike.
std::string FourByteKeyLine(std::size_t i)
{
    static const std::string bytes = []
    {
        std::string all = "0123456789!#$%&()*+,-./:<>?@^_`{|}~";
        for (int c = 0x80; c <= 0xFF; ++c)
            all += static_cast<char>(c);
        return all;
    }();
    std::string line = "....=\n";
    for (std::size_t at = 0; at < 4; ++at, i /= bytes.size())
        line[at] = bytes[i % bytes.size()];
    return i == 0 ? line : std::string();
}

// A language file of head, half its size of blanks, first, then unit
// repeated.
TWrite CopiesBehindALongLine(std::string head, std::string first, std::string unit)
{
    return [=](const std::string& folder, std::size_t size)
    { WriteRepeated(LanguageFile(folder), head + std::string(size / 2, ' ') + first, unit, size); };
}

// Reads the input file into a text, then hands the text to the list.
TRun ListFromText(bool comma, bool strict)
{
    return [=](const std::string& folder)
    {
        const AnsiString text = WholeFile(InputFile(folder));
        TStringList list;
        list.StrictDelimiter = strict;
        return Measure(
            [&]
            {
                if (comma)
                    list.SetCommaText(text);
                else
                    list.SetDelimitedText(text);
                return list.Count() > 0;
            });
    };
}

std::vector<TCase> Cases()
{
    using namespace Meteo;
    using THourlyData = Meteonorm::Metpv3Format::TFormat;
    using TMonthlyData = Meteonorm::Meteo::TFormat;
    const std::string hourlyData = std::string(HourlyHeader) + "m,d,h,a,b,c,d,e,f\n1,1,1";
    const std::string hourlyYear = reader_test::MeteonormHourlyYear();
    const std::size_t hourlyLines = hourlyYear.find("1,1,1,");
    const std::string solarGisYear = reader_test::SolarGisYear(8760);
    const std::size_t solarGisTitles = solarGisYear.find("Day;");
    const auto country = [](std::size_t i) {
        return "REPUBLIC OF COUNTRY " + std::to_string(i) + "," + std::to_string(i % 1000) + "\r\n";
    };
    const auto shortName = [](std::size_t i) { return "C" + std::to_string(i) + ",1\r\n"; };

    return {
        {"Meteonorm hourly header: column names of commas", Input(HourlyHeader, ",", "\n"),
         ReadInput<Meteonorm::THourlyHeader>},
        {"Meteonorm hourly import: column names of commas", Input(HourlyHeader, ",", "\n"),
         ReadInput<THourlyData>},
        {"Meteonorm hourly import: a data line of commas", Input(hourlyData, ",", "\n"),
         ReadInput<THourlyData>},
        {"Meteonorm hourly import: a data line of commas and blanks", Input(hourlyData, ", ", "\n"),
         ReadInput<THourlyData>},
        {"Meteonorm hourly import: valid, the year repeated",
         Input(hourlyYear.substr(0, hourlyLines), hourlyYear.substr(hourlyLines)),
         ReadInput<THourlyData>},
        {"Meteonorm monthly import: line feeds after the header", Input(MonthlyHeader(), "\n"),
         ReadInput<TMonthlyData>},
        {"Meteonorm monthly import: lines of tabs", Input(MonthlyHeader(), "\t\n"),
         ReadInput<TMonthlyData>},
        {"Meteonorm monthly import: a month line of fields",
         Input(MonthlyHeader() + "Jan", "\t0", "\n"), ReadInput<TMonthlyData>},
        {"Meteonorm monthly import: valid, text after block 2",
         Input(MonthlyFile(), "Year\t15.2\t\t\n"), ReadInput<TMonthlyData>},
        {"NSRDB header: a first line of commas", Input("", ",", "\n"),
         ReadInput<Nsrdb::THeaderData>},
        {"NSRDB import: a data line of commas", Input("0,39.5,-105.25,1500,-7\n", ",", "\n"),
         ReadInput<Nsrdb::TNsrdbHourly>},
        {"NSRDB import: valid, a long first field",
         [](const std::string& folder, std::size_t size)
         {
             // Field 0, which nothing reads, of every line padded.
             const std::string year = reader_test::NsrdbYear(8760);
             const std::size_t pad = size > year.size() ? (size - year.size()) / 8760 : 0;
             std::istringstream lines(year);
             std::string line;
             std::getline(lines, line);
             const std::string head = line + "\n";
             const std::string filler(pad, 'x');
             WriteLines(
                 InputFile(folder), head,
                 [&](std::size_t)
                 { return std::getline(lines, line) ? filler + line + "\n" : std::string(); },
                 size);
         },
         ReadInput<Nsrdb::TNsrdbHourly>},
        {"SolarGIS header: comment lines", Input("", "#\n"), ReadInput<SolarGis::THeaderData>},
        {"SolarGIS import: comment lines", Input("", "#\n"), ReadInput<SolarGis::TTmyHourly>},
        {"SolarGIS import: valid, a long comment block",
         Input(solarGisYear.substr(0, solarGisTitles), "#comment line of the export\n",
               solarGisYear.substr(solarGisTitles)),
         ReadInput<SolarGis::TTmyHourly>},

        {"Brisvane start: language file of [ lines", Language("", "[\n"), BrisvaneStart},
        {"Brisvane start: language file of key lines",
         [](const std::string& folder, std::size_t size)
         {
             WriteLines(
                 LanguageFile(folder), "[Region]\r\n",
                 [](std::size_t i) { return "K" + std::to_string(i) + "=\r\n"; }, size);
         },
         BrisvaneStart},
        {"Brisvane start: language file of = lines", Language("[TFormMain]\n", "=\n"),
         BrisvaneStart},
        {"Brisvane start: language file of four-byte keys",
         [](const std::string& folder, std::size_t size)
         { WriteLines(LanguageFile(folder), "[Region]\r\n", FourByteKeyLine, size); },
         BrisvaneStart},
        {"Brisvane start: one key copied behind leading blanks",
         CopiesBehindALongLine("[Region]\r\n", "aaaaaaaa=1\r\n", "aaaaaaaa=2\r\n"), BrisvaneStart},
        {"Brisvane start: one key copied behind blanks after it",
         CopiesBehindALongLine("[Region]\r\naaaaaaaa", "=1\r\n", "aaaaaaaa=2\r\n"), BrisvaneStart},
        {"Brisvane start: one section copied behind a long line",
         CopiesBehindALongLine("[aaaaaaaa]", "\r\n", "[aaaaaaaa]\r\n[AAAAAAAA]\r\n"),
         BrisvaneStart},
        {"Brisvane start: valid language file",
         [](const std::string& folder, std::size_t size)
         { WriteLines(LanguageFile(folder), ValidLanguageHead(), ValidLanguageSection, size); },
         BrisvaneStart},
        {"Quillet start: override and language file of [ lines, S both",
         [](const std::string& folder, std::size_t size)
         {
             WriteRepeated(LanguageFile(folder), "", "[\n", size / 2);
             WriteRepeated(folder + "/ondrel_Tessivar.ini", "", "[\n", size / 2);
         },
         [](const std::string& folder) { return Start<Ondrel_TessivarIni>(folder, false); }},
        {"profile read: [ lines", Input("", "[\n"),
         [](const std::string& folder)
         {
             return Measure(
                 [&]
                 {
                     char buffer[256];
                     return GetPrivateProfileStringA("Region", "Europe", "", buffer, sizeof buffer,
                                                     InputFile(folder).c_str()) == 0;
                 });
         }},
        {"TMemIniFile: [ lines", Input("", "[\n"),
         [](const std::string& folder)
         {
             return Measure(
                 [&]
                 {
                     TMemIniFile ini(InputFile(folder));
                     return ini.ReadString("TFormMain", "FormMain", "").empty();
                 });
         }},

        {"CountryList.dat: line feeds", Countries("\n"), CountryListRead},
        {"CountryList.dat: one line of commas", Countries(",", "\r\n"), CountryListRead},
        {"CountryList.dat: valid, names filling S", CountryLines(country), CountryListRead},
        {"CountryList.dat: short names filling S", CountryLines(shortName), CountryListRead},
        {"CountryList.dat: 1,000,000 names", CountryLines(country, 1'000'000), CountryListRead,
         true},
        {"CountryList.dat: 1,000,000 names, read and listed", CountryLines(country, 1'000'000),
         CountryListReadAndListed, true},
        {"CountryList.dat: short names filling S, read and listed", CountryLines(shortName),
         CountryListReadAndListed},

        {"TStringList LoadFromFile: line feeds", Input("", "\n"),
         [](const std::string& folder)
         {
             TStringList list;
             return Measure(
                 [&]
                 {
                     list.LoadFromFile(FsPath(InputFile(folder)));
                     return list.Count() > 0;
                 });
         }},
        {"TStringList CommaText: commas", Input("", ","), ListFromText(true, false)},
        {"TStringList DelimitedText, strict: commas", Input("", ","), ListFromText(false, true)},
    };
}

// ---------------------------------------------------------------- driver

int RunChild(int index, const std::string& folder)
{
    const std::vector<TCase> cases = Cases();
    const TResult result = cases.at(static_cast<std::size_t>(index)).Run(folder);
    std::printf("%.0f %.6f %d\n", result.PeakBytes, result.Cpu, result.Answer ? 1 : 0);
    return 0;
}

bool RunInChild(const char* self, int index, const std::string& folder, TResult& result)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return false;
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0)
    {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        const std::string number = std::to_string(index);
        execl(self, self, "--child", number.c_str(), folder.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    std::string output;
    char buffer[256];
    ssize_t n = 0;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    int answer = 0;
    std::istringstream in(output);
    in.imbue(std::locale::classic());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        !(in >> result.PeakBytes >> result.Cpu >> answer))
        return false;
    result.Answer = answer != 0;
    return true;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

std::size_t InputBytes(const std::string& folder)
{
    std::size_t total = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    {
        if (entry.is_regular_file())
            total += entry.file_size();
    }
    return total;
}

struct TRow
{
    std::size_t CaseIndex = 0;
    std::string Folder;
    std::size_t Bytes = 0;
    std::vector<double> Peaks;
    std::vector<double> Cpus;
    int Yes = 0;
    bool Failed = false;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--child")
        return RunChild(std::atoi(argv[2]), argv[3]);

    int runs = 3;
    std::vector<std::size_t> sizes = {16, 64};
    std::string filter;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string option = argv[i];
        if (option == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--filter")
            filter = argv[i + 1];
        else if (option == "--sizes")
        {
            sizes.clear();
            std::istringstream list(argv[i + 1]);
            std::string size;
            while (std::getline(list, size, ','))
                sizes.push_back(static_cast<std::size_t>(std::atol(size.c_str())));
        }
    }

    std::string root = std::filesystem::temp_directory_path().string() + "/memory-bench-XXXXXX";
    if (mkdtemp(root.data()) == nullptr)
        return 1;
    const std::vector<TCase> cases = Cases();
    std::vector<TRow> rows;
    for (const std::size_t size : sizes)
    {
        for (std::size_t c = 0; c < cases.size(); ++c)
        {
            if (std::string(cases[c].Name).find(filter) == std::string::npos)
                continue;
            if (cases[c].FixedSize && size != sizes.front())
                continue;
            TRow row;
            row.CaseIndex = c;
            row.Folder = root + "/" + std::to_string(size) + "-" + std::to_string(c);
            std::filesystem::create_directories(row.Folder);
            cases[c].Write(row.Folder, size * MiB);
            row.Bytes = InputBytes(row.Folder);
            rows.push_back(row);
        }
    }

    const char* self = "/proc/self/exe";
    char selfPath[4096];
    const ssize_t length = readlink(self, selfPath, sizeof selfPath - 1);
    if (length <= 0)
        return 1;
    selfPath[length] = '\0';
    for (int run = 0; run < runs; ++run)
    {
        for (TRow& row : rows)
        {
            TResult result;
            if (!RunInChild(selfPath, static_cast<int>(row.CaseIndex), row.Folder, result))
            {
                row.Failed = true;
                continue;
            }
            row.Peaks.push_back(result.PeakBytes);
            row.Cpus.push_back(result.Cpu);
            row.Yes += result.Answer ? 1 : 0;
        }
    }
    std::filesystem::remove_all(root);

    std::cout.imbue(std::locale::classic());
    std::printf("Peak memory of each read above its process's baseline, median of %d runs;\n"
                "goal: 4 x S + 16 MiB.\n\n",
                runs);
    std::printf("%-60s %7s %9s %7s %7s %7s %-6s %s\n", "input", "S MiB", "peak MiB", "peak/S",
                "goal/S", "cpu s", "answer", "within");
    bool allWithin = true;
    for (const TRow& row : rows)
    {
        const TCase& c = cases[row.CaseIndex];
        if (row.Failed || row.Peaks.empty())
        {
            std::printf("%-60s  the child process failed\n", c.Name);
            allWithin = false;
            continue;
        }
        const double bytes = static_cast<double>(row.Bytes);
        const double peak = Median(row.Peaks);
        const double goal = 4.0 * bytes + 16.0 * MiB;
        const bool within = peak <= goal;
        allWithin = allWithin && within;
        const char* answer = row.Yes == 0                                    ? "no"
                             : row.Yes == static_cast<int>(row.Peaks.size()) ? "yes"
                                                                             : "mixed";
        std::printf("%-60s %7.1f %9.1f %7.2f %7.2f %7.2f %-6s %s\n", c.Name, bytes / MiB,
                    peak / MiB, peak / bytes, goal / bytes, Median(row.Cpus), answer,
                    within ? "yes" : "NO");
    }
    std::printf("\n%s\n",
                allWithin ? "every read within the goal" : "NOT every read within the goal");
    return 0;
}
