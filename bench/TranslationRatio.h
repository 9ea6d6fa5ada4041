#pragma once
// What the translation benchmarks share: a temporary program folder with its
// language folder and a start-up directory, the large form sections that a
// translator's language file holds, and the comparison of building a
// translation object with a plain parse of its files.
#include "RatioReporter.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/Profile.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bench_support
{

struct TBenchFolder
{
    std::filesystem::path Root;  // the program's folder
    std::filesystem::path Start; // where the program is started
    std::string LanguageFile;    // with the default settings

    TBenchFolder()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/tessivar-bench-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        Root = pattern;
        Start = Root / "start";
        std::filesystem::create_directories(Root / "Lang");
        std::filesystem::create_directories(Start);
        LanguageFile = (Root / "Lang" / "default.ini").string();
    }
    ~TBenchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(Root, ec);
    }
    TBenchFolder(const TBenchFolder&) = delete;
    TBenchFolder& operator=(const TBenchFolder&) = delete;

    static void Write(const std::string& path, const std::string& text)
    {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
};

// 40 forms of 150 components, each with a caption and a hint.
inline std::string FormSections()
{
    std::string text;
    for (int form = 0; form < 40; ++form)
    {
        text += "[TForm" + std::to_string(form) + "]\r\n";
        for (int key = 0; key < 150; ++key)
        {
            const std::string k = std::to_string(key);
            text += "Component" + k + "=Caption of component " + k + " on form " +
                    std::to_string(form) + "\r\n";
            text += "Component" + k + "_Hint=Hint text of component " + k + "\r\n";
        }
    }
    return text;
}

// The floor's parse of an INI file, in the plainest code that does the work:
// the file read whole, its lines cut at LF with memchr (a CR before the LF
// dropped), every section name and every key and value kept as offsets, each
// key with its section.
struct TPlainIni
{
    struct TSpan
    {
        std::uint32_t Begin;
        std::uint32_t Length;
    };
    struct TEntry
    {
        std::uint32_t Section;
        TSpan Key;
        TSpan Value;
    };

    std::string Text;
    std::vector<TSpan> Sections;
    std::vector<TEntry> Entries;

    explicit TPlainIni(const std::string& path)
    {
        const int fd = open(path.c_str(), O_RDONLY);
        struct stat st{};
        if (fd < 0 || fstat(fd, &st) != 0)
            std::abort();
        Text.resize(static_cast<std::size_t>(st.st_size));
        std::size_t used = 0;
        while (used < Text.size())
        {
            const ssize_t n = read(fd, Text.data() + used, Text.size() - used);
            if (n <= 0)
                std::abort();
            used += static_cast<std::size_t>(n);
        }
        close(fd);

        const char* const base = Text.data();
        const char* const end = base + Text.size();
        const auto span = [base](const char* from, const char* to) {
            return TSpan{static_cast<std::uint32_t>(from - base), static_cast<std::uint32_t>(to - from)};
        };
        for (const char* line = base; line < end;)
        {
            const char* lf = static_cast<const char*>(std::memchr(line, '\n', end - line));
            const char* next = lf ? lf + 1 : end;
            const char* stop = lf ? lf : end;
            if (stop > line && stop[-1] == '\r')
                --stop;
            if (stop > line && *line == '[')
            {
                const char* close = static_cast<const char*>(std::memchr(line, ']', stop - line));
                Sections.push_back(span(line + 1, close ? close : stop));
            }
            else if (const char* equals = static_cast<const char*>(std::memchr(line, '=', stop - line)))
            {
                Entries.push_back(TEntry{static_cast<std::uint32_t>(Sections.size()), span(line, equals),
                                         span(equals + 1, stop)});
            }
            line = next;
        }
    }
};

// Builds a TTranslation in the folder, started from its start-up directory,
// reads one text of it through touch and destroys it, against the plain parse
// of each of its files. Both sides free what they parsed within the time: the
// floor its parsed files, the object's side the files that the profile
// functions keep parsed between calls, which it drops at the end.
template <class TTranslation, class TTouch>
void CompareWithPlainParse(benchmark::State& state, const TBenchFolder& folder,
                         const std::vector<std::string>& files, TTouch touch,
                         const TComparison& comparison)
{
    SetProgramFolder(folder.Root.string() + "/");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Start);

    Compare(state, comparison,
            Timed(
                [&]
                {
                    {
                        const auto translation = std::make_unique<TTranslation>();
                        benchmark::DoNotOptimize(touch(*translation).data());
                    }
                    ClearProfileCache();
                },
                ClearProfileCache),
            Timed(
                [&]
                {
                    for (const auto& file : files)
                    {
                        const TPlainIni ini(file);
                        benchmark::DoNotOptimize(ini.Entries.data());
                    }
                },
                ClearProfileCache));

    std::filesystem::current_path(previous);
    SetProgramFolder("");
}

// Every key of a catalogue, from its table, with a text of its own.
inline std::string TableSections(const char* path)
{
    std::ifstream table(path, std::ios::binary);
    std::string text;
    std::string line;
    std::string section;
    std::getline(table, line); // the header line
    while (std::getline(table, line))
    {
        const auto tab = line.find('\t');
        const auto tab2 = line.find('\t', tab + 1);
        if (tab == std::string::npos || tab2 == std::string::npos)
            continue;
        if (line.substr(0, tab) != section)
        {
            section = line.substr(0, tab);
            text += "[" + section + "]\r\n";
        }
        const std::string key = line.substr(tab + 1, tab2 - tab - 1);
        text += key + (key.ends_with("_int") ? "=500" : "=Text of " + key) + "\r\n";
    }
    return text;
}

} // namespace bench_support
