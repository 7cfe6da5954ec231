// Composing a mosaic of 100 x 100 tiles of 16 x 16 pixels on a 1600 x 1600
// canvas, stacked in shuffled order, into one picture (Workpicture), against
// one fill and one draw of a 1600 x 1600 picture in the same run: the
// least any composition of that canvas costs. Goal: x_baseline (mosaic time
// over baseline time) at most 10.
#include "core/ui/MainWindowRoles.h"
#include "mosaic/model/MosaicModel.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/Screen.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <numeric>
#include <random>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int TilesPerSide = 100;
constexpr int TilePixels = 16;
constexpr int CanvasPixels = TilesPerSide * TilePixels;

QGuiApplication& application() {
    static int argc = 1;
    static char name[] = "bench_mosaic";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(argc, argv);
    return app;
}

// A window that is never busy and shows no status.
class NoWindow : public modMain::MainWindowBusy, public modMain::MainWindowStatus {
public:
    bool Enabled() const override { return true; }
    void SetEnabled(bool) override {}
    int16_t MousePointer() const override { return 0; }
    void SetMousePointer(int16_t) override {}
    std::string StatusText() const override { return {}; }
    void SetStatusText(const std::string&) override {}
};

// An image server that answers every call with the same small picture, so
// every tile renders to it.
class OnePictureServer : public core::ImageServerConnection {
public:
    explicit OnePictureServer(std::string picture) : picture_(std::move(picture)) {}
    std::string call(std::string_view, std::span<const platform::AutomationValue>) override { return picture_; }

private:
    std::string picture_;
};

std::string bitmapBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes.toStdString();
}

// The mosaic, built once: a tile per grid cell, each with its own colour
// and a stacking number from a shuffled run.
MosaicModel& mosaic() {
    static NoWindow window;
    static MosaicModel model = [] {
        QImage tile(TilePixels, TilePixels, QImage::Format_RGB32);
        tile.fill(Qt::darkCyan);
        const auto server = std::make_shared<OnePictureServer>(bitmapBytes(tile));
        return MosaicModel(MosaicServices{.busy = window,
                                          .status = window,
                                          .reportError = [](int16_t, const std::vector<core::Variant>&) {},
                                          .imageServer = core::ImageServer(server)});
    }();
    if (model.Children() > 0)
        return model;
    model.MosaicSize(float(platform::gui::pixelsToTwipsX(CanvasPixels)),
                     float(platform::gui::pixelsToTwipsY(CanvasPixels)));
    model.AddItem(platform::gui::Picture(QImage(TilePixels, TilePixels, QImage::Format_RGB32)), false);
    std::vector<int32_t> orders(TilesPerSide * TilesPerSide);
    std::iota(orders.begin(), orders.end(), MosaicModel::StackingBase + 1);
    std::shuffle(orders.begin(), orders.end(), std::mt19937(7));
    for (int row = 0; row < TilesPerSide; ++row)
        for (int column = 0; column < TilesPerSide; ++column)
            model.AddTile("000000",
                          "Flip=False;Flop=False;ID=000000;Left=" +
                              std::to_string(platform::gui::pixelsToTwipsX(column * TilePixels)) + ";Order=" +
                              std::to_string(orders[size_t(row * TilesPerSide + column)]) + ";Rotate=0;Size=100;Top=" +
                              std::to_string(platform::gui::pixelsToTwipsY(row * TilePixels)) + ";UID=000001");
    return model;
}

// Seconds for one fill and one draw of the whole canvas, the best of many.
double baselineSeconds() {
    QImage picture(CanvasPixels, CanvasPixels, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    double best = 1e9;
    for (int round = 0; round < 50; ++round) {
        const auto start = Clock::now();
        QImage drawing(CanvasPixels, CanvasPixels, QImage::Format_RGB32);
        drawing.fill(platform::gui::toQColor(platform::gui::SystemColorWindow));
        QPainter painter(&drawing);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, picture);
        painter.end();
        benchmark::DoNotOptimize(drawing.constBits());
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

void ComposeMosaic(benchmark::State& state) {
    application();
    platform::gui::setTwipsPerPixel(15);
    MosaicModel& model = mosaic();
    if (model.Children() != TilesPerSide * TilesPerSide) {
        state.SkipWithError("the mosaic was not built");
        return;
    }
    // Both sides count their best run, so other work on the machine does not
    // tip the ratio.
    const double baseline = baselineSeconds();
    double best = 1e9;
    for (auto _ : state) {
        const auto start = Clock::now();
        const platform::gui::Picture picture = model.Workpicture();
        benchmark::DoNotOptimize(picture.image().constBits());
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["x_baseline"] = best / baseline;
}

} // namespace

BENCHMARK(ComposeMosaic)->Unit(benchmark::kMillisecond);
