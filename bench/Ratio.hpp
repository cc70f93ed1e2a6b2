#pragma once
// Speed as a ratio: the best time per iteration of one benchmark against another of the same run,
// so the figure does not depend on how fast the machine is. Each figure is printed after the runs,
// against its aim where it has one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace benchsupport {

// The best time per iteration, in seconds, of each benchmark that ran without an error.
class BestTimes {
public:
    void Add(const std::string& name, double seconds)
    {
        const auto known = best_.find(name);
        best_[name] = known == best_.end() ? seconds : std::min(known->second, seconds);
    }

    std::optional<double> Seconds(const std::string& name) const
    {
        const auto known = best_.find(name);
        if (known == best_.end())
            return std::nullopt;
        return known->second;
    }

    std::optional<double> Ratio(const std::string& numerator, const std::string& denominator) const
    {
        const std::optional<double> top = Seconds(numerator);
        const std::optional<double> bottom = Seconds(denominator);
        if (!top || !bottom || *bottom <= 0.0)
            return std::nullopt;
        return *top / *bottom;
    }

private:
    std::map<std::string, double> best_;
};

// Shows the runs through the reporter that the command line chose (format, and colour only on a
// terminal unless --benchmark_color says otherwise) and keeps the best times.
class BestTimeReporter : public benchmark::BenchmarkReporter {
public:
    explicit BestTimeReporter(BestTimes& times) : shown_(benchmark::CreateDefaultDisplayReporter()), times_(times) {}

    bool ReportContext(const Context& context) override { return shown_->ReportContext(context); }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        shown_->ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0 || run.error_occurred)
                continue;
            times_.Add(run.benchmark_name(), run.real_accumulated_time / static_cast<double>(run.iterations));
        }
    }

    void Finalize() override { shown_->Finalize(); }

private:
    benchmark::BenchmarkReporter* shown_;  // the library's own, which it keeps for the whole process
    BestTimes& times_;
};

// Runs the benchmarks that the command line selects, then hands their best times to printFigures.
inline int RunAndPrintFigures(int argc, char** argv, const std::function<void(const BestTimes&)>& printFigures)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BestTimes times;
    BestTimeReporter reporter(times);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printFigures(times);
    return 0;
}

// How a figure is written: a ratio bare, a time or a size with its unit.
struct Unit {
    const char* suffix;
    int decimals;
};
constexpr Unit AsRatio{"", 2};
constexpr Unit InSeconds{" s", 3};
constexpr Unit InMegabytes{" MB", 0};

struct Aim {
    enum Bound { AtMost, Under } bound;
    double limit;

    bool MetBy(double figure) const { return bound == AtMost ? figure <= limit : figure < limit; }
};

inline Aim AtMost(double limit)
{
    return {Aim::AtMost, limit};
}

inline Aim Under(double limit)
{
    return {Aim::Under, limit};
}

// "<what>: <figure> (aim: <aim>) met|NOT met", or "<what>: <figure>" for a figure without an aim;
// nothing when the figure was not measured in this run.
inline void PrintFigure(const std::string& what, std::optional<double> figure, Unit unit,
                        std::optional<Aim> aim = std::nullopt)
{
    if (!figure)
        return;
    std::printf("%s: %.*f%s", what.c_str(), unit.decimals, *figure, unit.suffix);
    if (aim)
        std::printf(" (aim: %s %g%s) %s", aim->bound == Aim::AtMost ? "at most" : "under", aim->limit, unit.suffix,
                    aim->MetBy(*figure) ? "met" : "NOT met");
    std::printf("\n");
}

}  // namespace benchsupport
