#pragma once
// Console output of a benchmark run that also keeps each run's time per
// iteration, so that a program can print how its runs compare with the
// floors measured in the same run.
#include <benchmark/benchmark.h>

#include <iomanip>
#include <iostream>
#include <map>
#include <string>
#include <vector>

class TRatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // "run / floor: ratio (goal ... or less)" when both ran.
    void PrintRatio(const std::string& run, const std::string& floor, const char* goal) const
    {
        const auto r = times_.find(run);
        const auto f = times_.find(floor);
        if (r != times_.end() && f != times_.end() && f->second > 0)
        {
            std::cout << run << " / " << floor << ": " << std::fixed << std::setprecision(2)
                      << r->second / f->second << " (goal " << goal << " or less)\n";
        }
    }

private:
    std::map<std::string, double> times_;
};
