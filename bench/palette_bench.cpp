// Opening a palette (sorting its rows, keeping one row per caption) and the
// strip's cells for it, against sorting the same captions with std::sort in
// pairs close in time (bench/Paired.h), at 6,250, 25,000 and 100,000 rows
// (1x, 4x, 16x).
// Goals: opening 100,000 rows at most 10 times the std::sort of them; the
// work growing with n log n, not n squared: 4x the rows at most 6 times the
// time (n log n gives about 4.6, n squared 16), 16x at most 26 (n log n
// about 21, n squared 256).
#include "bench/FigureReporter.h"
#include "bench/Paired.h"
#include "core/model/StoreKey.h"
#include "grid/model/PaletteModel.h"
#include "grid/model/PaletteStripModel.h"
#include "platform/HeapReuse.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>

namespace {

// Rows as a palette file from anywhere gives them: in random order, one in
// ten a caption that comes again in another letter case.
std::vector<PaletteRow> shuffledRows(int64_t count) {
    std::vector<PaletteRow> rows;
    rows.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        rows.push_back({i, (i % 10 ? "Colour " : "COLOUR ") + std::to_string(i % 10 ? i : i / 10)});
    std::shuffle(rows.begin(), rows.end(), std::mt19937(1));
    return rows;
}

void openPalette(const std::vector<PaletteRow>& rows) {
    PaletteModel palette;
    palette.LoadPalette(rows, "bench");
    PaletteStripModel strip;
    strip.Rebuild(palette.CurrentPalette());
    benchmark::DoNotOptimize(strip.Count());
}

// The baseline: the captions lower-cased and sorted with their colours.
void sortCaptions(const std::vector<PaletteRow>& rows) {
    std::vector<std::pair<std::string, int32_t>> keyed;
    keyed.reserve(rows.size());
    for (const PaletteRow& row : rows)
        keyed.emplace_back(storekey::lowerCase(row.Caption), row.Color);
    std::sort(keyed.begin(), keyed.end());
    benchmark::DoNotOptimize(keyed.data());
}

// Opening a palette of the first argument's rows, in pairs with opening one
// of the second's (or, at 0, with sorting the first's captions).
void PaletteOpen(benchmark::State& state) {
    const std::vector<PaletteRow> rows = shuffledRows(state.range(0)), others = shuffledRows(state.range(1));
    const auto baseline = state.range(1) == 0 ? bench::timedWhole([&] { sortCaptions(rows); })
                                              : bench::timedWhole([&] { openPalette(others); });
    bench::runPaired(state, 31, bench::timedWhole([&] { openPalette(rows); }), baseline);
}

} // namespace

BENCHMARK(PaletteOpen)
    ->ArgNames({"rows", "against"})
    ->Args({100000, 0})
    ->Args({25000, 6250})
    ->Args({100000, 6250})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

int main(int argc, char** argv) {
    // As the program does, so that its figures are the program's.
    platform::KeepLargeBuffersForReuse();
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.atMost("Palette of 100,000 rows opened, over std::sort of its captions",
                    reporter.pairedRatio("PaletteOpen/rows:100000/against:0"), 10);
    reporter.atMost("Palette opened, 25,000 rows over 6,250", reporter.pairedRatio("PaletteOpen/rows:25000/against:6250"),
                    6);
    reporter.atMost("Palette opened, 100,000 rows over 6,250",
                    reporter.pairedRatio("PaletteOpen/rows:100000/against:6250"), 26);
    benchmark::Shutdown();
    return reporter.exitCode();
}
