// Speed of a full 150 x 150 design through pattern text, picture and design
// container. Each figure is reported as "x_copy": its time over the time to
// copy the same bytes once, measured in the same run.
#include "core/model/DesignContainer.h"
#include "core/services/PatternPicture.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <random>

namespace {

using Clock = std::chrono::steady_clock;

QGuiApplication& application() {
    static int argc = 1;
    static char name[] = "bench_pattern";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(argc, argv);
    return app;
}

// A 150 x 150 design of random colours, as the design grid writes it.
const std::string& fullDesign() {
    static const std::string text = [] {
        application();
        std::mt19937 random(150);
        platform::gui::DrawSurface picture(150, 150);
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 150; ++x)
                picture.pset(x, y, static_cast<int32_t>(random() & 0xFFFFFF));
        return modMain::PictureToPattern(picture, 150, 150);
    }();
    return text;
}

// Seconds for one copy of the bytes, the best of many.
double copySeconds(const std::string& bytes) {
    double best = 1e9;
    for (int round = 0; round < 200; ++round) {
        const auto start = Clock::now();
        std::string copy(bytes);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

// Runs the body for the benchmark's iterations and reports its time per
// iteration over the time to copy `bytes` once.
template <typename Body>
void runAgainstCopy(benchmark::State& state, const std::string& bytes, Body body) {
    const double copy = copySeconds(bytes);
    const auto start = Clock::now();
    for (auto _ : state)
        body();
    const double each = std::chrono::duration<double>(Clock::now() - start).count() / state.iterations();
    state.counters["x_copy"] = each / copy;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void PatternTextToPicture(benchmark::State& state) {
    const std::string& text = fullDesign();
    platform::gui::DrawSurface picture;
    runAgainstCopy(state, text, [&] { modMain::PatternToPicture(text, picture); });
}

void PictureToPatternText(benchmark::State& state) {
    const std::string& text = fullDesign();
    platform::gui::DrawSurface picture;
    modMain::PatternToPicture(text, picture);
    runAgainstCopy(state, text, [&] { benchmark::DoNotOptimize(modMain::PictureToPattern(picture, 150, 150)); });
}

void PackDesign(benchmark::State& state) {
    const std::string& text = fullDesign();
    runAgainstCopy(state, text, [&] { benchmark::DoNotOptimize(modMain::PackDesign(text)); });
}

void UnpackDesign(benchmark::State& state) {
    const std::string& text = fullDesign();
    const std::string packed = modMain::PackDesign(text);
    runAgainstCopy(state, text, [&] { benchmark::DoNotOptimize(modMain::UnpackDesign(packed)); });
}

} // namespace

BENCHMARK(PatternTextToPicture)->Unit(benchmark::kMicrosecond);
BENCHMARK(PictureToPatternText)->Unit(benchmark::kMicrosecond);
BENCHMARK(PackDesign)->Unit(benchmark::kMicrosecond);
BENCHMARK(UnpackDesign)->Unit(benchmark::kMicrosecond);
