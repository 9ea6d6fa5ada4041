// Building Brisvane's translation object (14 + 292 keys) against a language
// file that also holds large form sections, compared with one parse of that
// file in the same run. The ratio is reported as the counter "ratio"; the
// goal is at most 2.
#include "Localization/BrisvaneTranslation.h"

#include "platform/Files.h"
#include "platform/IniFiles.h"
#include "platform/Profile.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{

struct TBenchFolder
{
    std::filesystem::path Root;
    std::string LanguageFile;

    TBenchFolder()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/tessivar-bench-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        Root = pattern;
        std::filesystem::create_directories(Root / "Lang");
        std::filesystem::create_directories(Root / "start");
        LanguageFile = (Root / "Lang" / "default.ini").string();

        std::ofstream out(LanguageFile, std::ios::binary);
        // Forms first, as a translator's file has them, then the catalogues.
        for (int form = 0; form < 40; ++form)
        {
            out << "[TForm" << form << "]\r\n";
            for (int key = 0; key < 150; ++key)
                out << "Component" << key << "=Caption of component " << key << " on form "
                    << form << "\r\n"
                    << "Component" << key << "_Hint=Hint text of component " << key << "\r\n";
        }
        out << "[Region]\r\nEurope=Europe\r\nAsia=Asia\r\n[Message]\r\nSuccess=Imported.\r\n";
        out << "[Consts]\r\n";
        for (std::size_t i = 0; i < ResourceStringCount; ++i)
            out << "Message" << i << "=Text of message " << i << "\r\n";
        out << "SMsgDlgOK=OK\r\nSMsgDlgCancel=Cancel\r\n";
    }
    ~TBenchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(Root, ec);
    }
};

void BM_TranslationObjectAgainstOneParse(benchmark::State& state)
{
    TBenchFolder folder;
    SetProgramFolder(folder.Root.string() + "/");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Root / "start");

    using Clock = std::chrono::steady_clock;
    Clock::duration build{};
    Clock::duration parse{};
    for (auto _ : state)
    {
        ClearProfileCache();
        const auto t0 = Clock::now();
        auto translation = std::make_unique<Translation::TTransString>();
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(translation->GetIni()->Region.Europe.data());

        ClearProfileCache();
        const auto t2 = Clock::now();
        {
            TMemIniFile ini(folder.LanguageFile);
            benchmark::DoNotOptimize(&ini);
        }
        const auto t3 = Clock::now();
        build += t1 - t0;
        parse += t3 - t2;
        state.PauseTiming();
        translation.reset();
        state.ResumeTiming();
    }
    state.counters["ratio"] = std::chrono::duration<double>(build).count() /
                              std::chrono::duration<double>(parse).count();

    std::filesystem::current_path(previous);
    SetProgramFolder("");
}
BENCHMARK(BM_TranslationObjectAgainstOneParse)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
