// Speed of fitting a long caption under a thumbnail. Each figure is reported
// as "x_measure": the time to fit the caption over the time to measure the
// whole caption once in the same font, measured in the same run. Fitting
// takes a few dozen measurements whatever the caption's length; dropping
// one character at a time would take one per character.
#include "imaging/CaptionFitting.h"
#include "imaging/CaptionSurface.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

QGuiApplication& application() {
    static int argc = 1;
    static char name[] = "bench_caption";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(argc, argv);
    return app;
}

std::string caption(size_t characters) {
    const std::string words = "Harbour at dusk, boats and gulls over the grey water ";
    std::string text;
    while (text.size() < characters)
        text += words;
    return text.substr(0, characters);
}

// Seconds for one measurement of the text, the best of several.
double measureSeconds(const imaging::CaptionSurface& surface, const std::string& text) {
    double best = 1e9;
    for (int round = 0; round < 20; ++round) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(surface.textWidth(text));
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

void FitLongCaption(benchmark::State& state) {
    application();
    const imaging::CaptionSurface surface(QFont("Arial", 14));
    const std::string text = caption(static_cast<size_t>(state.range(0)));
    const double measure = measureSeconds(surface, text);
    const auto start = Clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            imaging::FitCaption(text, 120, [&](const std::string& t) { return surface.textWidth(t); }));
    const double each = std::chrono::duration<double>(Clock::now() - start).count() / state.iterations();
    state.counters["x_measure"] = each / measure;
}

} // namespace

BENCHMARK(FitLongCaption)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
