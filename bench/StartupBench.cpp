// Brisvane's start until it is idle, against a bare Qt Widgets program that
// shows one window with one label in the same font, both offscreen: the
// wall-clock time from just before the start to the reaping of the process,
// and its CPU time (user and system, as the kernel accounts the finished
// child). Each program ends as soon as it is idle (StartupIdle.h says when
// that is) and reports its window's font; the bare program is given
// Brisvane's, and the benchmark checks that both report the same.
#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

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

struct TStart
{
    bench_support::TCost Cost;
    std::string Font; // the window's, as the program reported it
};

// Starts program with the report descriptor 3 and the given arguments, reads
// its report and reaps it.
TStart Start(const char* program, const TBenchHome& home, const std::vector<std::string>& args)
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
    std::vector<std::string> strings = {program, "3"};
    strings.insert(strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : strings)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    std::string platform = "QT_QPA_PLATFORM=offscreen";
    std::string homeVar = "HOME=" + home.Root.string();
    std::string runtime = "XDG_RUNTIME_DIR=" + (home.Root / "runtime").string();
    std::string locale = "LC_ALL=C.UTF-8";
    char* envp[] = {platform.data(), homeVar.data(), runtime.data(), locale.data(), nullptr};

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program, &actions, nullptr, argv.data(), envp) != 0)
        std::abort();
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    TStart result;
    char buffer[512];
    ssize_t got = 0;
    while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        result.Font.append(buffer, static_cast<std::size_t>(got));
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        std::abort();
    const auto end = std::chrono::steady_clock::now();
    if (result.Font.empty() || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        std::cerr << program << " did not become idle and end normally\n";
        std::abort();
    }
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec * 1e-6; };
    result.Cost.Wall = std::chrono::duration<double>(end - start).count();
    result.Cost.Cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return result;
}

void CompareStartUntilIdle(benchmark::State& state)
{
    TBenchHome home;
    const std::string font = Start(BRISVANE_PROGRAM, home, {}).Font;
    const std::string bareFont = Start(BARE_PROGRAM, home, {font}).Font;
    if (bareFont != font)
    {
        return bench_support::Skip(state, "the bare program's font " + bareFont +
                                              " is not Brisvane's " + font);
    }

    bench_support::TComparison comparison("Brisvane's start until idle",
                                          "a bare Qt program's with one label", "1.3");
    comparison.ShowCpu = true;
    comparison.Note = "font " + font.substr(0, font.find('\n'));
    bench_support::Compare(
        state, comparison, [&] { return Start(BRISVANE_PROGRAM, home, {}).Cost; },
        [&] { return Start(BARE_PROGRAM, home, {font}).Cost; });
}

} // namespace

int main(int argc, char** argv)
{
    bench_support::AddComparison("StartUntilIdle", CompareStartUntilIdle);
    return bench_support::Main(argc, argv);
}
