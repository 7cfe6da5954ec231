#pragma once

#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

// Runs a benchmark once for each size (its argument), repeated and reported
// as aggregates only, so that FigureReporter takes each size's median.
inline void atSizes(benchmark::internal::Benchmark* b, const std::vector<int64_t>& sizes, benchmark::TimeUnit unit,
                    int repetitions) {
    for (int64_t size : sizes)
        b->Arg(size);
    b->Unit(unit)->Repetitions(repetitions)->ReportAggregatesOnly(true);
}
