// Fitting a long caption under a thumbnail 120 pixels wide, against
// measuring the whole caption once in the same font, at 1x, 4x and 16x the
// caption's length (100, 400 and 1600 characters), measured in the same
// run. Fitting bisects the cut, so it measures a few texts whose lengths
// halve each time: about twice the whole caption's measurement, whatever
// its length (dropping one character at a time would take one measurement
// per character). Figures: at each length at most 5x the one measurement;
// from 1x to 16x the length, that ratio grows at most 2x, so the fitting's
// cost grows no faster than measuring the caption does.
//
// Measuring is Qt's and does not grow in step with the text (a text of
// 2000 to 6000 characters takes longer than one of 16000), so the growth is
// stated against it rather than in plain time, and the lengths stay below
// 2000 characters.
#include "bench/FigureReporter.h"
#include "imaging/CaptionFitting.h"
#include "imaging/CaptionSurface.h"
#include "testsupport/LastingApplication.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

constexpr int kRepetitions = 5;
constexpr int kLengths[] = {100, 400, 1600};
constexpr double kBoxWidth = 120;

QGuiApplication& application() { return testsupport::lastingApplication<QGuiApplication>("bench_caption"); }

const imaging::CaptionSurface& surface() {
    application();
    static const imaging::CaptionSurface made(QFont("Arial", 14));
    return made;
}

std::string caption(int64_t characters) {
    const std::string words = "Harbour at dusk, boats and gulls over the grey water ";
    std::string text;
    while (text.size() < static_cast<size_t>(characters))
        text += words;
    return text.substr(0, static_cast<size_t>(characters));
}

void FitLongCaption(benchmark::State& state) {
    const imaging::CaptionSurface& measure = surface();
    const std::string text = caption(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            imaging::FitCaption(text, kBoxWidth, [&](const std::string& t) { return measure.textWidth(t); }));
}

// The baseline: the whole caption measured once.
void MeasureCaption(benchmark::State& state) {
    const imaging::CaptionSurface& measure = surface();
    const std::string text = caption(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(measure.textWidth(text));
}

void lengths(benchmark::internal::Benchmark* benchmark) {
    for (const int length : kLengths)
        benchmark->Arg(length);
    benchmark->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);
}

BENCHMARK(FitLongCaption)->Apply(lengths);
BENCHMARK(MeasureCaption)->Apply(lengths);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const int length : kLengths) {
        const std::string args = "/" + std::to_string(length);
        reporter.atMost("Fitting a caption of " + std::to_string(length) +
                            " characters into 120 pixels, against measuring it once",
                        reporter.ratio("FitLongCaption" + args, "MeasureCaption" + args), 5);
    }
    const auto atOne = reporter.ratio("FitLongCaption/100", "MeasureCaption/100");
    const auto atSixteen = reporter.ratio("FitLongCaption/1600", "MeasureCaption/1600");
    reporter.atMost("Fitting a caption against measuring it once, growth from 1x to 16x its length",
                    atOne && atSixteen ? std::optional<double>(*atSixteen / *atOne) : std::nullopt, 2);
    benchmark::Shutdown();
    return 0;
}
