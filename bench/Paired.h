#pragma once

// Figures that set one measurement against another, taken in pairs close in
// time. This machine's speed moves in spells of seconds to minutes, and a
// spell can cover all the repetitions of one side and none of the other's:
// the ratio of two medians then moves with the spell, not with the code.
// Here the two sides run alternately inside one benchmark run, and the
// figure is the median of the pairs' own ratios: a spell slows both sides of
// the pairs it covers alike, so it moves few ratios and not their median.

#include "bench/ProcessTime.h"
#include "bench/SmokeRun.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <exception>
#include <functional>
#include <vector>

namespace bench {

// One side of a pair: does its work once and gives back the seconds to
// count (making ready and clearing away may stay outside them). A side that
// fails throws.
using TimedWork = std::function<double()>;

// Work timed whole, on the wall clock.
inline TimedWork timedWhole(std::function<void()> work) {
    return [work = std::move(work)] {
        const double start = wallSeconds();
        work();
        return wallSeconds() - start;
    };
}

// The seconds of one run of each side, pair by pair.
struct PairedTimes {
    std::vector<double> measured, baseline;
};

// Runs the sides alternately, `pairs` times. The order turns from one pair
// to the next, so that neither side always finds what the other leaves (a
// warm cache, a heap to reuse). A turn of a side repeats its work until it
// has counted `turnSeconds` and keeps the time of one run, so that short
// work is not timed below the clock's reach.
inline PairedTimes timePairs(int pairs, const TimedWork& measured, const TimedWork& baseline,
                             double turnSeconds = 0) {
    const auto turn = [turnSeconds](const TimedWork& work) {
        double seconds = 0;
        int runs = 0;
        do {
            seconds += work();
            ++runs;
        } while (seconds < turnSeconds);
        return seconds / runs;
    };
    PairedTimes times;
    for (int pair = 0; pair < pairs; ++pair) {
        if (pair % 2 == 0) {
            times.measured.push_back(turn(measured));
            times.baseline.push_back(turn(baseline));
        } else {
            times.baseline.push_back(turn(baseline));
            times.measured.push_back(turn(measured));
        }
    }
    return times;
}

inline double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1)
        return *middle;
    return (*middle + *std::max_element(values.begin(), middle)) / 2;
}

// The median of the pairs' ratios, measured over baseline (none, 0, when a
// baseline took no time).
inline double medianRatio(const PairedTimes& times) {
    std::vector<double> ratios;
    for (size_t pair = 0; pair < times.measured.size(); ++pair) {
        if (times.baseline[pair] <= 0)
            return 0;
        ratios.push_back(times.measured[pair] / times.baseline[pair]);
    }
    return median(ratios);
}

// The median of the pairs' differences, measured less baseline, in seconds:
// for figures that allow work a fixed time more than its baseline.
inline double medianDifference(const PairedTimes& times) {
    std::vector<double> differences;
    for (size_t pair = 0; pair < times.measured.size(); ++pair)
        differences.push_back(times.measured[pair] - times.baseline[pair]);
    return median(differences);
}

// The pairs as one benchmark run (register it with Iterations(1)): the
// counters "ratio" and "difference_ms" (the figures,
// FigureReporter::pairedRatio and pairedDifference), and each side's median
// in milliseconds for the table. A smoke run takes one pair.
inline void runPaired(benchmark::State& state, int pairs, const TimedWork& measured, const TimedWork& baseline,
                      double turnSeconds = 0) {
    if (smokeRun()) {
        pairs = 1;
        turnSeconds = 0;
    }
    PairedTimes times;
    for (auto _ : state) {
        try {
            times = timePairs(pairs, measured, baseline, turnSeconds);
        } catch (const std::exception& failure) {
            state.SkipWithError(failure.what());
            return;
        }
    }
    state.counters["ratio"] = medianRatio(times);
    state.counters["difference_ms"] = medianDifference(times) * 1000;
    state.counters["measured_ms"] = median(times.measured) * 1000;
    state.counters["baseline_ms"] = median(times.baseline) * 1000;
}

} // namespace bench
