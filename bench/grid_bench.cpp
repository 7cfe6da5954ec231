// Speed and memory of the design grid's model on 150 x 150 designs, one of
// random cells in 8 colours and one of large single-colour areas. Times are
// reported as "x_blit": over the time of one QPainter blit of the design
// scaled onto the 451 x 451 view, measured in the same run. Goals: a full
// view redraw with grid lines at most 4, a snapshot that stores at most 10,
// one that finds nothing changed at most 1. "bytes_ratio" is what a
// snapshot holds over the cells' own four bytes each: at most 0.05 for the
// areas, 0.25 for the random cells.
#include "core/services/PatternPicture.h"
#include "grid/model/HeadlessGridServices.h"
#include "platform/gui/Screen.h"

#include <QGuiApplication>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <random>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Side = 150;

void startGui() {
    static int argc = 1;
    static char name[] = "bench_grid";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(argc, argv);
    platform::gui::setTwipsPerPixel(15);
}

constexpr int32_t Colours[] = {0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xAAAAAA};

// The pattern text of a design: random cells of the 8 colours, or nine
// square areas of 50 x 50 cells in four of them.
std::string designText(bool areas) {
    startGui();
    std::mt19937 random(Side);
    platform::gui::DrawSurface cells(Side, Side);
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
            cells.pset(x, y, Colours[areas ? (x / 50 + y / 50) % 4 : random() % 8]);
    return modMain::PictureToPattern(cells, Side, Side);
}

// A model showing the design with its grid lines, its history at the load.
struct LoadedDesign {
    explicit LoadedDesign(bool areas) : text(designText(areas)), model(services.services(), services) {
        model.SetShowGrid(true);
        reload();
    }
    void reload() {
        if (!model.SetPattern(text))
            std::abort();
    }

    std::string text;
    HeadlessGridServices services;
    GridDesign model;
};

// Seconds for one scaled blit of the design onto the view, the best of many.
double blitSeconds(const GridDesign& model) {
    const QImage& design = model.Design().image();
    QImage view(model.View().widthPixels(), model.View().heightPixels(), QImage::Format_RGB32);
    double best = 1e9;
    for (int round = 0; round < 300; ++round) {
        const auto start = Clock::now();
        QPainter painter(&view);
        painter.drawImage(view.rect(), design);
        painter.end();
        benchmark::DoNotOptimize(view.constBits());
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

template <typename Body>
void runAgainstBlit(benchmark::State& state, const GridDesign& model, Body body) {
    const double blit = blitSeconds(model);
    const auto start = Clock::now();
    for (auto _ : state)
        body();
    const double each = std::chrono::duration<double>(Clock::now() - start).count() / state.iterations();
    state.counters["x_blit"] = each / blit;
}

void FullRedraw(benchmark::State& state) {
    LoadedDesign design(state.range(0) != 0);
    runAgainstBlit(state, design.model, [&] { design.model.UpdateGrid(); });
}

// A pen stroke on a cell of the last row (so the comparison with the
// snapshot before runs through every cell), then the snapshot that stores
// it. The history starts again every so many strokes, outside the timing.
void StoringSnapshot(benchmark::State& state) {
    LoadedDesign design(state.range(0) != 0);
    GridDesign& model = design.model;
    const double cell = model.GridCellSize();
    int64_t strokes = 0;
    runAgainstBlit(state, model, [&] {
        const int column = static_cast<int>(strokes % Side);
        const double x = column * cell + cell / 2;
        const double y = (Side - 1) * cell + cell / 2;
        const int32_t now = model.Design().point(column, Side - 1);
        if (model.CurrentColor() == now)
            model.SetColor(now ^ 0x010101);
        model.MouseDown(GridDesign::LeftButton, 0, x, y);
        model.AddToHistory();
        if (++strokes % 256 == 0) {
            state.PauseTiming();
            design.reload();
            state.ResumeTiming();
        }
    });
}

void UnchangedSnapshot(benchmark::State& state) {
    LoadedDesign design(state.range(0) != 0);
    runAgainstBlit(state, design.model, [&] { design.model.AddToHistory(); });
}

void SnapshotBytes(benchmark::State& state) {
    LoadedDesign design(state.range(0) != 0);
    const QImage& cells = design.model.Design().image();
    size_t held = 0;
    for (auto _ : state) {
        const PackedCells packed = PackedCells::pack(cells);
        held = packed.bytesHeld();
        benchmark::DoNotOptimize(held);
    }
    state.counters["bytes_ratio"] = static_cast<double>(held) / (Side * Side * 4.0);
}

void designs(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgName("areas")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK(FullRedraw)->Apply(designs);
BENCHMARK(StoringSnapshot)->Apply(designs);
BENCHMARK(UnchangedSnapshot)->Apply(designs);
BENCHMARK(SnapshotBytes)->Apply(designs);
