// One redraw of the print dialog's preview for an art work, as a click on
// its size option makes it (a fresh image-server object for each call, as
// the program makes them), against one smooth QImage::scaled of the same
// picture to the size the preview shows, measured in the same run, for
// pictures of 320x240, 640x480 and 1280x960 pixels (1x, 4x and 16x the
// pixels), the two run in pairs close in time (bench/Paired.h). Figures: at
// each size at most 20x, so that dragging a size slider keeps the preview up
// with the pointer; from 1x to 16x the pixels the redraw's time grows at
// most 16x (the two sizes in pairs).
#include "app/frmPrint.h"
#include "bench/FigureReporter.h"
#include "bench/FreshServerObject.h"
#include "bench/Paired.h"
#include "core/ui/tests/FakeMainWindow.h"
#include "platform/gui/Screen.h"
#include "testsupport/LastingApplication.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QRadioButton>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

// A turn of a side repeats its work for at least kTurnSeconds.
constexpr int kPairs = 15;
constexpr double kTurnSeconds = 0.05;

QApplication& application() { return testsupport::lastingApplication<QApplication>("bench_print"); }

// The pictures' widths; each is 4:3.
constexpr int kWidths[] = {320, 640, 1280};

// A picture of gradients, as art work looks.
QImage artWork(int width) {
    const int height = width * 3 / 4;
    QImage made(width, height, QImage::Format_RGB32);
    QPainter painter(&made);
    QLinearGradient across(0, 0, width, height);
    across.setColorAt(0, QColor(200, 40, 90));
    across.setColorAt(0.5, QColor(30, 160, 220));
    across.setColorAt(1, QColor(240, 220, 60));
    painter.fillRect(made.rect(), across);
    painter.setPen(QPen(Qt::black, width / 100));
    for (int x = 0; x < width; x += width / 16)
        painter.drawLine(x, 0, width - x, height);
    return made;
}

struct Dialog {
    QImage picture;
    FakeMainWindow window;
    modMain::InlineJobs jobs;
    frmPrint form;

    explicit Dialog(int width)
        : picture(artWork(width)),
          form({window, window, window, window.printer, bench::programImageServer(), jobs},
               {.PrintPicture = platform::gui::Picture(picture), .AsArtWork = true}) {
        form.Load();
    }
};

// The loaded dialog of the picture that wide.
Dialog& dialog(int64_t width) {
    application();
    platform::gui::setTwipsPerPixel(15);
    static std::map<int64_t, std::unique_ptr<Dialog>> made;
    auto& one = made[width];
    if (!one)
        one = std::make_unique<Dialog>(static_cast<int>(width));
    return *one;
}

// The size chosen now, clicked again: the dialog redraws its preview.
std::function<void()> previewRedraw(int64_t width) {
    Dialog& shown = dialog(width);
    const auto* preview = shown.form.findChild<QLabel*>(QStringLiteral("picPreview"));
    QRadioButton* size = nullptr;
    for (QRadioButton* option : shown.form.findChildren<QRadioButton*>(QStringLiteral("optSize")))
        if (option->isChecked())
            size = option;
    return [size, preview] {
        size->click();
        benchmark::DoNotOptimize(preview->pixmap().cacheKey());
    };
}

// The same picture scaled smoothly to the size the preview shows it at.
std::function<void()> smoothScale(int64_t width) {
    const QImage& picture = dialog(width).picture;
    return [&picture] {
        const QImage scaled = picture.scaled(152, 114, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(scaled.constBits());
    };
}

void runPaired(benchmark::State& state, std::function<void()> measured, std::function<void()> baseline) {
    bench::runPaired(state, kPairs, bench::timedWhole(std::move(measured)), bench::timedWhole(std::move(baseline)),
                     kTurnSeconds);
}

void PreviewAgainstScale(benchmark::State& state) {
    runPaired(state, previewRedraw(state.range(0)), smoothScale(state.range(0)));
}

// The largest picture's redraw in pairs with the smallest's.
void PreviewGrowth(benchmark::State& state) { runPaired(state, previewRedraw(kWidths[2]), previewRedraw(kWidths[0])); }

BENCHMARK(PreviewAgainstScale)
    ->Arg(kWidths[0])
    ->Arg(kWidths[1])
    ->Arg(kWidths[2])
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(PreviewGrowth)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const int width : kWidths) {
        const std::string args = "/" + std::to_string(width);
        reporter.atMost("Print preview redraw, " + std::to_string(width) + "x" + std::to_string(width * 3 / 4) +
                            " art work, against one smooth QImage::scaled",
                        reporter.pairedRatio("PreviewAgainstScale" + args), 20);
    }
    reporter.atMost("Print preview redraw, growth from 1x to 16x the picture's pixels",
                    reporter.pairedRatio("PreviewGrowth"), 16);
    benchmark::Shutdown();
    return reporter.exitCode();
}
