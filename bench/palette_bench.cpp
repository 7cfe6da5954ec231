// Opening a palette of 100,000 rows (sorting them, keeping one row per
// caption) and the strip's cells for it, against sorting the same captions
// with std::sort in the same run; and the ratio of 100,000 to 10,000 rows,
// which shows whether the work grows with n log n or with n squared.
// Goals: ratio_to_std_sort within 10; ratio_100k_to_10k within 20 (n log n
// gives about 12, n squared 100).
#include "core/model/StoreKey.h"
#include "grid/model/PaletteModel.h"
#include "grid/model/PaletteStripModel.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <random>

namespace {

template <typename Action>
double secondsOf(Action&& action) {
    auto start = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Rows as a palette file from anywhere gives them: in random order, one in
// ten a caption that comes again in another letter case.
std::vector<PaletteRow> shuffledRows(int32_t count) {
    std::vector<PaletteRow> rows;
    rows.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        rows.push_back({i, (i % 10 ? "Colour " : "COLOUR ") + std::to_string(i % 10 ? i : i / 10)});
    std::shuffle(rows.begin(), rows.end(), std::mt19937(1));
    return rows;
}

double openSeconds(const std::vector<PaletteRow>& rows) {
    return secondsOf([&] {
        PaletteModel palette;
        palette.LoadPalette(rows, "bench");
        PaletteStripModel strip;
        strip.Rebuild(palette.CurrentPalette());
        benchmark::DoNotOptimize(strip.Count());
    });
}

void PaletteOpenAgainstStdSort(benchmark::State& state) {
    const std::vector<PaletteRow> small = shuffledRows(10000);
    const std::vector<PaletteRow> large = shuffledRows(100000);
    double openLarge = 0, openSmall = 0, sortLarge = 0;
    for (auto _ : state) {
        sortLarge += secondsOf([&] {
            std::vector<std::pair<std::string, int32_t>> keyed;
            keyed.reserve(large.size());
            for (const PaletteRow& row : large)
                keyed.emplace_back(storekey::lowerCase(row.Caption), row.Color);
            std::sort(keyed.begin(), keyed.end());
            benchmark::DoNotOptimize(keyed.data());
        });
        openSmall += openSeconds(small);
        const double seconds = openSeconds(large);
        openLarge += seconds;
        state.SetIterationTime(seconds);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["open_100k_ms"] = openLarge * 1000 / runs;
    state.counters["std_sort_ms"] = sortLarge * 1000 / runs;
    state.counters["ratio_to_std_sort"] = openLarge / sortLarge;
    state.counters["ratio_100k_to_10k"] = openLarge / openSmall;
}
BENCHMARK(PaletteOpenAgainstStdSort)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
