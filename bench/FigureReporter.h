#pragma once

// The one reporter of every benchmark program: it prints Google Benchmark's
// usual table, keeps each benchmark's time and counters, and prints each
// figure the program states against its goal, in one form that
// scripts/bench.sh gathers into its summary:
//
//   figure: <what>: <value><unit> (goal: at most <goal><unit>) met|MISSED
//
// A figure computed from nothing is not measured, and so missed: a
// benchmark that did not run or took no time, and a counter left at zero,
// are not kept, so every figure made of them finds nothing; a value that is
// no finite number (a division by nothing) is not measured either.
//
// A program whose figure missed fails (exitCode), but in the smoke run
// (bench/SmokeRun.h), whose smallest cases and sanitizers' builds say
// nothing of the goals.

#include "bench/SmokeRun.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

class FigureReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            if (run.error_occurred)
                continue;
            std::string name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                name = run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
            else if (run.repetitions <= 1)
                name = run.benchmark_name();
            else
                continue;
            if (const double time = run.GetAdjustedRealTime(); time > 0)
                seconds[name] = time;
            for (const auto& [counterName, value] : run.counters)
                if (value.value != 0)
                    counters[name + ":" + counterName] = value.value;
        }
    }

    // A counter a benchmark set to other than zero ("Name" or "Name/args",
    // then the counter's name).
    std::optional<double> counter(const std::string& benchmark, const std::string& name) const {
        const auto found = counters.find(benchmark + ":" + name);
        if (found == counters.end())
            return std::nullopt;
        return found->second;
    }

    // The figures of a paired benchmark (bench/Paired.h), registered to run
    // once: the median of its pairs' ratios, and of their differences in
    // seconds. Every figure that sets one measurement against another is
    // one of these: two benchmarks run one after the other meet the
    // machine in different spells, so no figure divides or subtracts them.
    std::optional<double> pairedRatio(const std::string& benchmark) const {
        return counter(benchmark + "/iterations:1", "ratio");
    }
    std::optional<double> pairedDifference(const std::string& benchmark) const {
        const auto milliseconds = counter(benchmark + "/iterations:1", "difference_ms");
        return milliseconds ? std::optional(*milliseconds / 1000) : std::nullopt;
    }

    // A figure that should not exceed its goal (a time ratio, bytes per pixel).
    void atMost(const std::string& what, std::optional<double> value, double goal, const std::string& unit = "x") {
        print(what, value, goal, unit, "at most", value && *value <= goal);
    }

    // A figure that should reach its goal (a speed-up).
    void atLeast(const std::string& what, std::optional<double> value, double goal, const std::string& unit = "x") {
        print(what, value, goal, unit, "at least", value && *value >= goal);
    }

    // What the program's main returns once its figures are printed.
    int exitCode() const { return missed_ > 0 && !bench::smokeRun() ? 1 : 0; }

    // Each measured benchmark's time, and each counter set to other than zero.
    std::map<std::string, double> seconds;
    std::map<std::string, double> counters;

private:
    void print(const std::string& what, std::optional<double> value, double goal, const std::string& unit,
               const char* bound, bool met) {
        if (!met)
            ++missed_;
        if (!value || !std::isfinite(*value)) {
            std::printf("figure: %s: not measured (goal: %s %g%s) MISSED\n", what.c_str(), bound, goal, unit.c_str());
            return;
        }
        std::printf("figure: %s: %.3g%s (goal: %s %g%s) %s\n", what.c_str(), *value, unit.c_str(), bound, goal,
                    unit.c_str(), met ? "met" : "MISSED");
    }

    int missed_ = 0;
};
