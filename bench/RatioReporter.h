#pragma once
// Pairs each benchmark "Ours<Case>/..." with "Baseline<Case>/..." of the same
// run and prints ours/baseline for each pair after the usual table, so every
// figure is read beside a baseline measured on the same machine at the same time.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace orvessa_bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-56s %12s\n", "case", "ours/baseline");
        for (const auto &[name, time] : times_) {
            if (name.rfind("Ours", 0) != 0)
                continue;
            const auto baseline = times_.find("Baseline" + name.substr(4));
            if (baseline != times_.end() && baseline->second > 0)
                std::printf("%-56s %12.3f\n", name.substr(4).c_str(), time / baseline->second);
        }
    }

private:
    std::map<std::string, double> times_;
};

} // namespace orvessa_bench

#define ORVESSA_BENCHMARK_MAIN()                                                                                       \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        benchmark::Initialize(&argc, argv);                                                                            \
        orvessa_bench::RatioReporter reporter;                                                                         \
        benchmark::RunSpecifiedBenchmarks(&reporter);                                                                  \
        benchmark::Shutdown();                                                                                         \
        return 0;                                                                                                      \
    }
