#pragma once
// Speed as a ratio: the best time per iteration of one benchmark against another of the same run,
// so the figure does not depend on how fast the machine is.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace benchsupport {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0 || run.error_occurred)
                continue;
            const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            const std::string name = run.benchmark_name();
            const auto known = best_.find(name);
            best_[name] = known == best_.end() ? seconds : std::min(known->second, seconds);
        }
    }

    // Zero when the benchmark did not run.
    double Seconds(const std::string& name) const
    {
        const auto known = best_.find(name);
        return known == best_.end() ? 0.0 : known->second;
    }

private:
    std::map<std::string, double> best_;
};

struct Ratio {
    std::string numerator;
    std::string denominator;
    std::string label;
};

// Runs the registered benchmarks, then prints each ratio's label followed by numerator / denominator
// (nothing for a ratio whose benchmarks did not both run).
inline int RunAndPrintRatios(int argc, char** argv, const std::vector<Ratio>& ratios)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const Ratio& ratio : ratios) {
        const double top = reporter.Seconds(ratio.numerator);
        const double bottom = reporter.Seconds(ratio.denominator);
        if (top > 0.0 && bottom > 0.0)
            std::printf("%s: %.2f\n", ratio.label.c_str(), top / bottom);
    }
    return 0;
}

inline int RunAndPrintRatio(int argc, char** argv, const std::string& numerator, const std::string& denominator,
                            const std::string& label)
{
    return RunAndPrintRatios(argc, argv, {{numerator, denominator, label}});
}

}  // namespace benchsupport
