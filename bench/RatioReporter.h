#pragma once
// What every benchmark program shares: the product's code timed against its
// floor in interleaved pairs, and the median ratio of the pairs, with their
// minimum and maximum, printed next to its goal.
//
// A pair is one batch of calls of each side, the side that goes first
// alternating from pair to pair, and its ratio compares the two sides' cost
// of one call. Every batch lasts at least 20 ms, so that a tick of the
// scheduler or a page fault is a small part of it: after one call of each
// side that warms caches and is not counted, each side's calls per batch are
// counted from warm batches alone, to last 30 ms at the fastest call seen,
// and where a batch of the pairs still fell short of 20 ms, that side's
// batches grow and the pairs run again. Pairing keeps a ratio meaningful
// while the speed of a shared machine drifts.
//
// Each comparison is one Google Benchmark with one iteration: its time column
// shows the median cost of one call of the product's side, its counters the
// floor's, the ratios and the calls per batch. "--pairs=N" sets the number of
// pairs (default 21). Memory freed in a program stays with it (see Main), so
// no side pays page faults for fresh memory; "--default-allocator" leaves
// glibc's allocator as a program finds it, so each side pays what a fresh
// process would.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iostream>
#include <limits>
#include <locale>
#include <malloc.h>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bench_support
{

// What one call cost, in seconds: wall-clock time and CPU time.
struct TCost
{
    double Wall = 0.0;
    double Cpu = 0.0;
};

// Makes one call of a side and answers what that call alone cost, so that a
// side can do untimed work around it.
using TMeasure = std::function<TCost()>;

inline double ThreadCpuSeconds() noexcept
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Times run on this thread; prepare, when given, runs untimed before it.
inline TMeasure Timed(std::function<void()> run, std::function<void()> prepare = {})
{
    return [run = std::move(run), prepare = std::move(prepare)]
    {
        if (prepare)
            prepare();
        const double cpu = ThreadCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        run();
        const auto end = std::chrono::steady_clock::now();
        return TCost{std::chrono::duration<double>(end - start).count(), ThreadCpuSeconds() - cpu};
    };
}

struct TComparison
{
    TComparison(std::string product, std::string floor, std::string goal)
        : Product(std::move(product)), Floor(std::move(floor)), Goal(std::move(goal))
    {
    }

    std::string Product;  // what is measured
    std::string Floor;    // what it is measured against
    std::string Goal;     // the ratio it should not exceed; empty for none
    bool ShowCpu = false; // the CPU ratio too, not only the wall-clock one
    std::string Note;     // printed under the ratios
};

struct TSummary
{
    double Median = 0.0;
    double Min = 0.0;
    double Max = 0.0;
};

inline double MedianOf(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline TSummary Summarize(const std::vector<double>& values)
{
    if (values.empty())
        return {};
    const auto [min, max] = std::minmax_element(values.begin(), values.end());
    return {MedianOf(values), *min, *max};
}

// The batches of one side in the pairs.
struct TBatches
{
    int Calls = 0;
    std::vector<TCost> Costs; // one a pair, of the whole batch
};

struct TResult
{
    explicit TResult(const TComparison& comparison) : Comparison(comparison) {}

    TComparison Comparison;
    std::vector<double> WallRatios;
    std::vector<double> CpuRatios;
    TBatches ProductBatches;
    TBatches FloorBatches;
    int Runs = 0;  // of the pairs: once, and again after a batch fell short
    TCost Product; // median per call
    TCost Floor;
};

// Every batch lasts at least this long.
inline constexpr double LeastBatchSeconds = 0.02;
// Batches are counted to last this many times as long at the fastest speed
// seen, so that a machine that gets faster still holds the least.
inline constexpr double BatchMargin = 1.5;
inline constexpr int MostCalls = 1'000'000;
inline constexpr int MostRuns = 4;

// A batch of calls of side; one that failed ends it.
inline TCost RunBatch(const TMeasure& side, int calls, const std::function<bool()>& failed)
{
    TCost sum;
    for (int i = 0; i < calls && !failed(); ++i)
    {
        const TCost cost = side();
        sum.Wall += cost.Wall;
        sum.Cpu += cost.Cpu;
    }
    return sum;
}

// The calls that take seconds at perCall seconds a call.
inline int CallsFor(double seconds, double perCall)
{
    const double calls = std::ceil(seconds / std::max(perCall, 1e-9));
    return static_cast<int>(std::clamp(calls, 1.0, static_cast<double>(MostCalls)));
}

// The calls of one batch of a warm side: batches grow until they last the
// margin over the least, counted at the fastest call of any batch so far, so
// that a batch slowed by the machine never makes the next one shorter. Only
// the second batch found long enough ends the sizing, so that a first call
// held up by the machine cannot end it alone.
inline int SizeBatch(const TMeasure& side, const std::function<bool()>& failed)
{
    const double enough = BatchMargin * LeastBatchSeconds;
    double fastest = std::numeric_limits<double>::infinity();
    int calls = 1;
    for (int longEnough = 0; !failed();)
    {
        fastest = std::min(fastest, RunBatch(side, calls, failed).Wall / calls);
        const int needed = CallsFor(enough, fastest);
        if (needed <= calls && ++longEnough == 2)
            return needed;
        calls = needed;
    }
    return calls;
}

inline double ShortestWall(const std::vector<TCost>& costs)
{
    double shortest = std::numeric_limits<double>::infinity();
    for (const TCost& cost : costs)
        shortest = std::min(shortest, cost.Wall);
    return shortest;
}

inline int& PairCount()
{
    static int pairs = 21;
    return pairs;
}

inline std::vector<TResult>& Results()
{
    static std::vector<TResult> results;
    return results;
}

// The pairs of a comparison and what they give, into result. failed tells
// whether a side has failed, which ends the runs.
inline void RunPairs(TResult& result, const TMeasure& product, const TMeasure& floor,
                     const std::function<bool()>& failed)
{
    TBatches& p = result.ProductBatches;
    TBatches& f = result.FloorBatches;
    product();
    floor();
    p.Calls = SizeBatch(product, failed);
    f.Calls = SizeBatch(floor, failed);
    // A batch of the pairs that fell short makes its side's batches longer
    // and the pairs run again, MostRuns times in all at most.
    for (result.Runs = 1;; ++result.Runs)
    {
        p.Costs.clear();
        f.Costs.clear();
        for (int pair = 0; pair < PairCount() && !failed(); ++pair)
        {
            if (pair % 2 == 0)
            {
                p.Costs.push_back(RunBatch(product, p.Calls, failed));
                f.Costs.push_back(RunBatch(floor, f.Calls, failed));
            }
            else
            {
                f.Costs.push_back(RunBatch(floor, f.Calls, failed));
                p.Costs.push_back(RunBatch(product, p.Calls, failed));
            }
        }
        if (result.Runs == MostRuns || failed())
            break;
        bool grown = false;
        for (TBatches* side : {&p, &f})
        {
            const double shortest = ShortestWall(side->Costs);
            if (shortest >= LeastBatchSeconds || side->Calls >= MostCalls)
                continue;
            side->Calls = std::max(
                side->Calls + 1, CallsFor(BatchMargin * LeastBatchSeconds, shortest / side->Calls));
            grown = true;
        }
        if (!grown)
            break;
    }

    std::vector<double> productWall, productCpu, floorWall, floorCpu;
    for (std::size_t pair = 0; pair < p.Costs.size(); ++pair)
    {
        productWall.push_back(p.Costs[pair].Wall / p.Calls);
        productCpu.push_back(p.Costs[pair].Cpu / p.Calls);
        floorWall.push_back(f.Costs[pair].Wall / f.Calls);
        floorCpu.push_back(f.Costs[pair].Cpu / f.Calls);
        result.WallRatios.push_back(productWall.back() / floorWall.back());
        if (floorCpu.back() > 0)
            result.CpuRatios.push_back(productCpu.back() / floorCpu.back());
    }
    result.Product = {MedianOf(productWall), MedianOf(productCpu)};
    result.Floor = {MedianOf(floorWall), MedianOf(floorCpu)};
}

// Runs the pairs inside a benchmark's single iteration and keeps the result
// for the summary. A side that fails calls state.SkipWithError itself and
// may go on answering costs; the summary then leaves the comparison out.
inline void Compare(benchmark::State& state, const TComparison& comparison, const TMeasure& product,
                    const TMeasure& floor)
{
    TResult result(comparison);
    for (auto _ : state)
    {
        RunPairs(result, product, floor, [&state] { return state.error_occurred(); });
        state.SetIterationTime(result.Product.Wall);
    }
    const TSummary wall = Summarize(result.WallRatios);
    state.counters["floor_ms"] = result.Floor.Wall * 1e3;
    state.counters["ratio"] = wall.Median;
    state.counters["ratio_min"] = wall.Min;
    state.counters["ratio_max"] = wall.Max;
    if (comparison.ShowCpu)
    {
        const TSummary cpu = Summarize(result.CpuRatios);
        state.counters["cpu_ratio"] = cpu.Median;
        state.counters["cpu_ratio_min"] = cpu.Min;
        state.counters["cpu_ratio_max"] = cpu.Max;
    }
    state.counters["pairs"] = static_cast<double>(result.WallRatios.size());
    state.counters["calls"] = result.ProductBatches.Calls;
    state.counters["floor_calls"] = result.FloorBatches.Calls;
    if (!state.error_occurred())
        Results().push_back(std::move(result));
}

// Ends a comparison that cannot run.
inline void Skip(benchmark::State& state, const std::string& why)
{
    state.SkipWithError(why.c_str());
    for (auto _ : state)
    {
    }
}

// A comparison as a benchmark of one iteration whose time is the product's.
inline void AddComparison(const std::string& name, std::function<void(benchmark::State&)> run)
{
    benchmark::RegisterBenchmark(name.c_str(), [run](benchmark::State& state) { run(state); })
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

inline std::string LoadAverage()
{
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

inline std::string Milliseconds(double seconds)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(seconds < 1e-3 ? 4 : 2) << seconds * 1e3 << " ms";
    return out.str();
}

inline void PrintRatio(std::ostream& out, const char* what, const std::vector<double>& ratios,
                       const std::string& goal)
{
    const TSummary s = Summarize(ratios);
    // Two decimals, or four for a ratio far below 1.
    const auto ratio = [](double value)
    {
        std::ostringstream text;
        text.imbue(std::locale::classic());
        text << std::fixed << std::setprecision(value < 0.1 ? 4 : 2) << value;
        return text.str();
    };
    out << "    " << what << ": " << ratio(s.Median) << " (" << ratio(s.Min) << " to "
        << ratio(s.Max) << ")";
    if (!goal.empty())
        out << ", goal " << goal << " or less";
    out << '\n';
}

inline void PrintSummary(std::ostream& out, const std::string& loadBefore, bool keepFreedMemory)
{
    out << "\nMedian ratio of " << PairCount()
        << " interleaved pairs (minimum to maximum); load average " << loadBefore << " before, "
        << LoadAverage() << " after; "
        << (keepFreedMemory ? "freed memory stays in the process\n"
                            : "glibc's allocator at its defaults\n");
    for (const TResult& r : Results())
    {
        const TComparison& c = r.Comparison;
        const TBatches& p = r.ProductBatches;
        const TBatches& f = r.FloorBatches;
        out << c.Product << " / " << c.Floor << " (" << Milliseconds(r.Product.Wall) << " against "
            << Milliseconds(r.Floor.Wall) << " a call)\n";
        const auto batches = [](const TBatches& side)
        {
            std::vector<double> walls;
            for (const TCost& cost : side.Costs)
                walls.push_back(cost.Wall);
            return std::to_string(side.Calls) + (side.Calls == 1 ? " call" : " calls") + " of " +
                   Milliseconds(MedianOf(walls)) + " (shortest " +
                   Milliseconds(ShortestWall(side.Costs)) + ")";
        };
        out << "    batches: " << batches(p) << " against " << batches(f) << '\n';
        if (r.Runs > 1)
            out << "    the pairs ran " << r.Runs << " times, a batch having fallen short\n";
        PrintRatio(out, "wall", r.WallRatios, c.Goal);
        if (c.ShowCpu)
            PrintRatio(out, "CPU", r.CpuRatios, c.Goal);
        if (!c.Note.empty())
            out << "    " << c.Note << '\n';
    }
}

// The main of every benchmark program.
inline int Main(int argc, char** argv)
{
    std::vector<char*> args;
    bool keepFreedMemory = true;
    for (int i = 0; i < argc; ++i)
    {
        const std::string_view arg = argv[i];
        if (arg.starts_with("--pairs="))
            PairCount() = std::max(1, std::atoi(argv[i] + 8));
        else if (arg == "--default-allocator")
            keepFreedMemory = false;
        else
            args.push_back(argv[i]);
    }
    // Freed memory stays with the process, so that neither side pays page
    // faults for memory that the other side or an earlier call freed: left to
    // itself, glibc's moving mmap threshold decides by the order of earlier
    // calls whose large buffers come fresh from the kernel, and a page fault
    // on a loaded virtual machine can cost more than the code being timed.
    if (keepFreedMemory)
    {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    std::cout.imbue(std::locale::classic());
    const std::string loadBefore = LoadAverage();
    benchmark::RunSpecifiedBenchmarks();
    PrintSummary(std::cout, loadBefore, keepFreedMemory);
    benchmark::Shutdown();
    return 0;
}

} // namespace bench_support
