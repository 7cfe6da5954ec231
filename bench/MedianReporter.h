#pragma once

// What the benchmark programs that print a figure share: a reporter that
// keeps each benchmark's time, and the figure as one time over another.

#include <benchmark/benchmark.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Prints as usual and keeps each benchmark's time per iteration: the median
// of a repeated benchmark, under its plain name ("Name" or "Name/args").
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            if (run.error_occurred)
                continue;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                seconds[run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args)] =
                    run.GetAdjustedRealTime();
            else if (run.repetitions <= 1)
                seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }

    // measured's time over baseline's; none when either did not run.
    std::optional<double> ratio(const std::string& measured, const std::string& baseline) const {
        const auto time = seconds.find(measured), base = seconds.find(baseline);
        if (time == seconds.end() || base == seconds.end() || base->second <= 0)
            return std::nullopt;
        return time->second / base->second;
    }

    std::map<std::string, double> seconds;
};
