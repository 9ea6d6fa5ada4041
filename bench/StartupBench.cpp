// Time from process start to the first paint of Brisvane's main window,
// against a bare Qt program that shows one window with a Japanese label, both
// offscreen, 20 starts each in turn, in the same run. The medians and their
// ratio are reported as counters; the goal is a ratio of 1.3 or less.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

constexpr int Starts = 20;

// A home of the benchmark's own, with a user weather database folder that
// holds a country list as long as a user's, so that no start writes into the
// real home.
struct TBenchHome
{
    std::filesystem::path Root;

    TBenchHome()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/tessivar-start-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        Root = pattern;
        const auto meteo = Root / "Documents" / "Tessivar ver. 4.3E" / "Meteo";
        std::filesystem::create_directories(meteo);
        std::filesystem::create_directories(Root / "runtime");
        std::filesystem::permissions(Root / "runtime", std::filesystem::perms::owner_all);
        std::ofstream countries(meteo / "CountryList.dat", std::ios::binary);
        for (int i = 0; i < 200; ++i)
            countries << "COUNTRY " << char('A' + i / 26 % 26) << char('A' + i % 26) << "," << i
                      << "\r\n";
    }
    ~TBenchHome()
    {
        std::error_code ec;
        std::filesystem::remove_all(Root, ec);
    }
};

// Milliseconds from just before the program is started to the byte its
// first paint writes.
double StartToFirstPaint(const char* program, const TBenchHome& home)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The read end first: it may be descriptor 3 itself.
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string programArg = program;
    std::string fdArg = "3";
    char* argv[] = {programArg.data(), fdArg.data(), nullptr};
    std::string platform = "QT_QPA_PLATFORM=offscreen";
    std::string homeVar = "HOME=" + home.Root.string();
    std::string runtime = "XDG_RUNTIME_DIR=" + (home.Root / "runtime").string();
    std::string locale = "LC_ALL=C.UTF-8";
    char* envp[] = {platform.data(), homeVar.data(), runtime.data(), locale.data(), nullptr};

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program, &actions, nullptr, argv, envp) != 0)
        std::abort();
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    char byte = 0;
    const ssize_t got = read(pipeFds[0], &byte, 1);
    const auto painted = std::chrono::steady_clock::now();
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (got != 1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        std::cerr << program << " did not paint and end normally\n";
        std::abort();
    }
    return std::chrono::duration<double, std::milli>(painted - start).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_StartToFirstPaint(benchmark::State& state)
{
    TBenchHome home;
    std::vector<double> brisvane;
    std::vector<double> bare;
    for (auto _ : state)
    {
        // One start each to warm the file cache.
        StartToFirstPaint(BARE_FIRST_PAINT, home);
        StartToFirstPaint(BRISVANE_FIRST_PAINT, home);
        for (int i = 0; i < Starts; ++i)
        {
            bare.push_back(StartToFirstPaint(BARE_FIRST_PAINT, home));
            brisvane.push_back(StartToFirstPaint(BRISVANE_FIRST_PAINT, home));
        }
    }
    const double brisvaneMedian = Median(brisvane);
    const double bareMedian = Median(bare);
    state.counters["brisvane_ms"] = brisvaneMedian;
    state.counters["bare_ms"] = bareMedian;
    state.counters["ratio"] = brisvaneMedian / bareMedian;
    std::cout << std::fixed << std::setprecision(1) << "median start to first paint: Brisvane "
              << brisvaneMedian << " ms, bare Qt " << bareMedian << " ms, ratio "
              << std::setprecision(2) << brisvaneMedian / bareMedian << " (goal 1.3 or less)\n";
}

BENCHMARK(BM_StartToFirstPaint)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
