// The pairs of a comparison over sides that answer made-up costs on a
// made-up machine, so that each case is a machine whose speed changes
// exactly where the case says and nothing depends on the real one.
#include "RatioReporter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <ostream>
#include <string>

namespace
{

using bench_support::LeastBatchSeconds;
using bench_support::TCost;
using bench_support::TMeasure;

// The time both sides' calls have taken, and from when on the machine runs
// four times as fast.
struct TMachine
{
    double Elapsed = 0;
    double FasterFrom = std::numeric_limits<double>::infinity();
};

struct TSideCosts
{
    double First; // the first call, cold
    double Call;  // every other call at the machine's first speed
    int SlowCall; // the call, from 0, that costs a thousand times as much; -1 for none
};

TMeasure Side(const std::shared_ptr<TMachine>& machine, const TSideCosts& costs)
{
    return [machine, costs, calls = 0]() mutable
    {
        double seconds = calls == 0 ? costs.First : costs.Call;
        if (calls == costs.SlowCall)
            seconds *= 1000;
        if (machine->Elapsed >= machine->FasterFrom)
            seconds /= 4;
        ++calls;
        machine->Elapsed += seconds;
        return TCost{seconds, seconds};
    };
}

struct TCase
{
    const char* Name;
    TSideCosts Product;
    TSideCosts Floor;
    double FasterFrom; // made-up seconds
    int Runs;          // of the pairs: only a faster machine runs them again
};

void PrintTo(const TCase& c, std::ostream* os)
{
    *os << c.Name;
}

constexpr double Never = std::numeric_limits<double>::infinity();

const TCase Cases[] = {
    // Only the first call is cold: sized from it, a batch would be one call.
    {"ColdFirstCall", {0.05, 0.0002, -1}, {0.03, 0.0001, -1}, Never, 1},
    // A first call faster than the later ones.
    {"FastFirstCall", {0.0001, 0.0004, -1}, {0.0001, 0.0001, -1}, Never, 1},
    // A batch that sizes the product is held up by the machine: the first,
    // of one call, and the second of those long enough.
    {"HeldUpFirstWhileSizing", {0.00011, 0.00011, 1}, {0.00023, 0.00023, -1}, Never, 1},
    {"HeldUpLastWhileSizing", {0.00011, 0.00011, 400}, {0.00023, 0.00023, -1}, Never, 1},
    // The machine gets four times as fast once the pairs have begun.
    {"FasterDuringThePairs", {0.001, 0.001, -1}, {0.002, 0.002, -1}, 0.5, 2},
    // One call lasts longer than a batch must.
    {"LongCalls", {0.05, 0.05, -1}, {0.025, 0.025, -1}, Never, 1},
};

class Pairs : public ::testing::TestWithParam<TCase>
{
};

// Every batch of either side lasts the least a batch must, and no more than
// a few times that where one call is shorter, sized from warm calls so that
// a steady machine runs the pairs once, and every pair compares the sides'
// cost of one call, whatever the calls of each side's batches.
TEST_P(Pairs, EveryBatchLastsTheLeastOnEitherSide)
{
    const TCase& c = GetParam();
    const auto machine = std::make_shared<TMachine>();
    machine->FasterFrom = c.FasterFrom;
    bench_support::TResult result({"product", "floor", ""});
    bench_support::RunPairs(result, Side(machine, c.Product), Side(machine, c.Floor),
                            [] { return false; });

    EXPECT_EQ(result.Runs, c.Runs);
    ASSERT_EQ(result.WallRatios.size(), static_cast<std::size_t>(bench_support::PairCount()));
    for (const auto* side : {&result.ProductBatches, &result.FloorBatches})
    {
        const double call = (side == &result.ProductBatches ? c.Product : c.Floor).Call;
        ASSERT_EQ(side->Costs.size(), result.WallRatios.size());
        for (const TCost& batch : side->Costs)
        {
            EXPECT_GE(batch.Wall, LeastBatchSeconds) << side->Calls << " calls";
            EXPECT_LE(batch.Wall, std::max(4 * LeastBatchSeconds, call)) << side->Calls << " calls";
        }
    }
    const double ratio = c.Product.Call / c.Floor.Call;
    for (const double pair : result.WallRatios)
        EXPECT_NEAR(pair, ratio, 1e-9 * ratio);
    EXPECT_NEAR(result.Product.Wall / result.Floor.Wall, ratio, 1e-9 * ratio);
}

INSTANTIATE_TEST_SUITE_P(MadeUpCosts, Pairs, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A side that fails ends the sizing and the pairs at once, though its calls
// cost nothing.
TEST(Pairs, AFailedSideEndsTheRuns)
{
    bool failed = false;
    int calls = 0;
    const TMeasure failing = [&]
    {
        failed = ++calls > 3;
        return TCost{};
    };
    bench_support::TResult result({"product", "floor", ""});
    bench_support::RunPairs(result, failing, Side(std::make_shared<TMachine>(), {0.001, 0.001, -1}),
                            [&] { return failed; });
    EXPECT_EQ(calls, 4);
}

} // namespace
