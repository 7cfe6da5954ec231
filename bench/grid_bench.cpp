// Speed and memory of the design grid's model on 150 x 150 designs of three
// kinds: random cells in 8 colours, nine large single-colour areas, and
// every cell a colour of its own (as a photograph placed on the grid leaves
// it).
//
// Times of one model call are figured over one QPainter blit of the design
// scaled onto its 451 x 451 view, the two run in pairs close in time
// (bench/Paired.h): a full view redraw with grid lines at most 4, a pen
// stroke with the snapshot that stores it at most 10, a snapshot that finds
// nothing changed at most 1.
//
// Memory is the heap the process holds more after one-cell pen strokes,
// each stored by a snapshot, than before them (malloc's own count, so every
// allocation's overhead is in it): per stroke at most 0.05 of the design's
// cells at four bytes each, for every kind of design; 1,000 strokes on the
// design of distinct colours under 10 MB.
//
// The history grows without limit, so the cost of a stroke's snapshot and
// of a step back and forth is measured with 125, 500 and 2,000 snapshots
// before it (1x, 4x, 16x): at 16x at most 1.3 times the cost at 1x, the two
// in pairs. A step back and forth (Undo, then Redo, each with its redraw)
// stays under 16 ms, also over a change of every cell of the distinct
// design.
#include "bench/FigureReporter.h"
#include "bench/Paired.h"
#include "core/services/PatternPicture.h"
#include "grid/model/HeadlessGridServices.h"
#include "platform/gui/Screen.h"
#include "testsupport/LastingApplication.h"

#include <QGuiApplication>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <malloc.h>
#include <memory>
#include <random>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Side = 150;
constexpr double RawGridBytes = Side * Side * 4.0;
constexpr int64_t StrokesMeasured = 1000;
// Each figure's sides run in pairs, a turn of a side repeating its work for
// at least TurnSeconds.
constexpr int Pairs = 21;
constexpr double TurnSeconds = 0.01;

enum Kind { EightColours, Areas, DistinctColours };

void startGui() {
    testsupport::lastingApplication<QGuiApplication>("bench_grid");
    platform::gui::setTwipsPerPixel(15);
}

constexpr int32_t Colours[] = {0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xAAAAAA};

int32_t cellColour(Kind kind, int x, int y, std::mt19937& random) {
    switch (kind) {
    case EightColours: return Colours[random() % 8];
    case Areas: return Colours[(x / 50 + y / 50) % 4];
    case DistinctColours: break;
    }
    return (x << 16) | (y << 8) | ((x * 7 + y * 3) & 0xFF);
}

// The pattern text of a design of the kind.
std::string designText(Kind kind) {
    startGui();
    std::mt19937 random(Side);
    platform::gui::DrawSurface cells(Side, Side);
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
            cells.pset(x, y, cellColour(kind, x, y, random));
    return modMain::PictureToPattern(cells, Side, Side);
}

// A model showing the design with its grid lines, its history at the load.
struct LoadedDesign {
    explicit LoadedDesign(Kind kind) : text(designText(kind)), model(services.services(), services) {
        model.SetShowGrid(true);
        reload();
    }
    void reload() {
        if (!model.SetPattern(text))
            std::abort();
    }

    // A pen stroke on one cell of the last row (so that the comparison with
    // the snapshot before runs through every cell) in a colour the cell does
    // not have, then the snapshot that stores it.
    void strokeAndSnapshot(int64_t stroke) {
        const double cell = model.GridCellSize();
        const int column = static_cast<int>(stroke % Side);
        const int32_t now = model.Design().point(column, Side - 1);
        const int32_t colour = static_cast<int32_t>((stroke * 2654435761u) & 0xFFFFFF);
        model.SetColor(colour == now ? colour ^ 0x010101 : colour);
        model.MouseDown(GridDesign::LeftButton, 0, column * cell + cell / 2, (Side - 1) * cell + cell / 2);
        model.AddToHistory();
    }

    void strokes(int64_t count) {
        for (int64_t stroke = 0; stroke < count; ++stroke)
            strokeAndSnapshot(stroke);
    }

    std::string text;
    HeadlessGridServices services;
    GridDesign model;
};

size_t heapInUse() { return mallinfo2().uordblks; }

// One scaled blit of the design onto a view of the model's size.
std::function<void()> blitOf(const GridDesign& model) {
    auto view = std::make_shared<QImage>(model.View().widthPixels(), model.View().heightPixels(), QImage::Format_RGB32);
    return [&model, view] {
        QPainter painter(view.get());
        painter.drawImage(view->rect(), model.Design().image());
        painter.end();
        benchmark::DoNotOptimize(view->constBits());
    };
}

// The model call in pairs with a blit.
void runAgainstBlit(benchmark::State& state, const GridDesign& model, const bench::TimedWork& call) {
    bench::runPaired(state, Pairs, call, bench::timedWhole(blitOf(model)), TurnSeconds);
}

void FullRedraw(benchmark::State& state) {
    LoadedDesign design(static_cast<Kind>(state.range(0)));
    runAgainstBlit(state, design.model, bench::timedWhole([&] { design.model.UpdateGrid(); }));
}

// The history starts again every so many strokes, outside the time.
void StoringSnapshot(benchmark::State& state) {
    LoadedDesign design(static_cast<Kind>(state.range(0)));
    int64_t strokes = 0;
    runAgainstBlit(state, design.model, [&] {
        const double start = bench::wallSeconds();
        design.strokeAndSnapshot(strokes);
        const double seconds = bench::wallSeconds() - start;
        if (++strokes % 256 == 0)
            design.reload();
        return seconds;
    });
}

void UnchangedSnapshot(benchmark::State& state) {
    LoadedDesign design(static_cast<Kind>(state.range(0)));
    runAgainstBlit(state, design.model, bench::timedWhole([&] { design.model.AddToHistory(); }));
}

// The heap held after 1,000 stored one-cell strokes, over the heap held at
// the load.
void StrokeMemory(benchmark::State& state) {
    LoadedDesign design(static_cast<Kind>(state.range(0)));
    size_t grown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        design.reload();
        malloc_trim(0);
        state.ResumeTiming();
        const size_t before = heapInUse();
        design.strokes(StrokesMeasured);
        grown = heapInUse() - before;
    }
    state.counters["history_mb"] = static_cast<double>(grown) / 1e6;
    state.counters["stroke_ratio"] = static_cast<double>(grown) / StrokesMeasured / RawGridBytes;
}

// A stroke and its snapshot with the history holding so many snapshots
// already; each is undone outside the time, so the history keeps its
// length (the next snapshot replaces the undone one).
bench::TimedWork strokeWithHistory(int64_t snapshots) {
    auto design = std::make_shared<LoadedDesign>(DistinctColours);
    design->strokes(snapshots);
    return [design, stroke = snapshots]() mutable {
        const double start = bench::wallSeconds();
        design->strokeAndSnapshot(stroke++);
        const double seconds = bench::wallSeconds() - start;
        design->model.StepThruHistory(0);
        return seconds;
    };
}

// Undo then Redo, each redrawing the view.
bench::TimedWork stepBackAndForth(int64_t snapshots) {
    auto design = std::make_shared<LoadedDesign>(DistinctColours);
    design->strokes(snapshots);
    return bench::timedWhole([design] {
        design->model.StepThruHistory(0);
        design->model.StepThruHistory(1);
    });
}

// With the argument's snapshots before it, in pairs with the shortest
// history's.
void StrokeWithHistory(benchmark::State& state) {
    bench::runPaired(state, Pairs, strokeWithHistory(state.range(0)), strokeWithHistory(125), TurnSeconds);
}

void StepBackAndForth(benchmark::State& state) {
    bench::runPaired(state, Pairs, stepBackAndForth(state.range(0)), stepBackAndForth(125), TurnSeconds);
}

// Undo then Redo, each redrawing the view; "pair_ms" for the two.
template <typename Prepare>
void timeStepPairs(benchmark::State& state, LoadedDesign& design, Prepare prepare) {
    prepare();
    const auto start = Clock::now();
    for (auto _ : state) {
        design.model.StepThruHistory(0);
        design.model.StepThruHistory(1);
    }
    state.counters["pair_ms"] = std::chrono::duration<double>(Clock::now() - start).count() * 1000 / state.iterations();
}

// The step over a box that covers the whole distinct design: every cell
// comes back.
void StepOverWholeChange(benchmark::State& state) {
    LoadedDesign design(DistinctColours);
    timeStepPairs(state, design, [&] {
        GridDesign& model = design.model;
        const double cell = model.GridCellSize();
        model.ToolLeftSelect(GridDesign::BoxTool);
        model.SetColor(0x123456);
        model.MouseDown(GridDesign::LeftButton, 0, cell / 2, cell / 2);
        model.MouseMove(GridDesign::LeftButton, 0, (Side - 0.5) * cell, (Side - 0.5) * cell);
        model.MouseUp(GridDesign::LeftButton, 0, (Side - 0.5) * cell, (Side - 0.5) * cell);
    });
}

void kinds(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgName("kind")->Arg(EightColours)->Arg(Areas)->Arg(DistinctColours)->Unit(benchmark::kMicrosecond);
}

void pairedKinds(benchmark::internal::Benchmark* benchmark) { kinds(benchmark->Iterations(1)); }

void longerHistories(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgName("snapshots")->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond)->Iterations(1);
}

} // namespace

BENCHMARK(FullRedraw)->Apply(pairedKinds);
BENCHMARK(StoringSnapshot)->Apply(pairedKinds);
BENCHMARK(UnchangedSnapshot)->Apply(pairedKinds);
BENCHMARK(StrokeMemory)->Apply(kinds)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(StrokeWithHistory)->Apply(longerHistories);
BENCHMARK(StepBackAndForth)->Apply(longerHistories);
BENCHMARK(StepOverWholeChange)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char* kindNames[] = {"8 colours", "areas", "distinct colours"};
    for (int kind = EightColours; kind <= DistinctColours; ++kind) {
        const std::string arg = "/kind:" + std::to_string(kind);
        const std::string of = std::string(", 150x150 ") + kindNames[kind];
        reporter.atMost("Full view redraw with grid lines, over one blit" + of,
                        reporter.pairedRatio("FullRedraw" + arg), 4);
        reporter.atMost("Pen stroke and its snapshot, over one blit" + of,
                        reporter.pairedRatio("StoringSnapshot" + arg), 10);
        reporter.atMost("Snapshot finding nothing changed, over one blit" + of,
                        reporter.pairedRatio("UnchangedSnapshot" + arg), 1);
        reporter.atMost("Heap per stored one-cell stroke, over the raw grid (4 bytes a cell)" + of,
                        reporter.counter("StrokeMemory" + arg + "/iterations:3", "stroke_ratio"), 0.05);
    }
    reporter.atMost("Heap of 1,000 stored one-cell strokes, 150x150 distinct colours",
                    reporter.counter("StrokeMemory/kind:2/iterations:3", "history_mb"), 10, " MB");
    reporter.atMost("Stroke and snapshot with 2,000 snapshots before it, over with 125",
                    reporter.pairedRatio("StrokeWithHistory/snapshots:2000"), 1.3);
    reporter.atMost("Undo and Redo with 2,000 snapshots before them, over with 125",
                    reporter.pairedRatio("StepBackAndForth/snapshots:2000"), 1.3);
    reporter.atMost("Undo and Redo of a one-cell stroke, 150x150 distinct colours, 2,000 snapshots",
                    reporter.counter("StepBackAndForth/snapshots:2000/iterations:1", "measured_ms"), 16, " ms");
    reporter.atMost("Undo and Redo of a change of every cell, 150x150 distinct colours",
                    reporter.counter("StepOverWholeChange", "pair_ms"), 16, " ms");
    benchmark::Shutdown();
    return reporter.exitCode();
}
