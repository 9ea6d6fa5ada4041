#pragma once
// What the translation benchmarks share: a temporary program folder with its
// language folder and a start-up directory, the large form sections that a
// translator's language file holds, and the comparison of building a
// translation object with one parse of its files.
#include "RatioReporter.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/IniFiles.h"
#include "platform/Profile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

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

// Builds a TTranslation in the folder, started from its start-up directory,
// reads one text of it through touch and destroys it, against parsing the
// files once each. Both sides free what they parsed within the time: the
// floor its parsed files, the object's side the files that the profile
// functions keep parsed between calls, which it drops at the end.
template <class TTranslation, class TTouch>
void CompareWithOneParse(benchmark::State& state, const TBenchFolder& folder,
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
                        TMemIniFile ini(file);
                        benchmark::DoNotOptimize(&ini);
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
