// One redraw of the print dialog's preview for a 640x480 art work (a fresh
// image-server object for each call, as the program makes them), against one
// smooth QImage::scaled of the same picture to the size the preview shows,
// measured in the same run. Prints the ratio; goal: at most 20x, so that
// dragging a size slider keeps the preview up with the pointer.
#include "app/frmPrint.h"
#include "bench/FigureReporter.h"
#include "bench/FreshServerObject.h"
#include "core/ui/tests/FakeMainWindow.h"
#include "platform/gui/Screen.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

constexpr int kRepetitions = 5;

QApplication& application() {
    static int argc = 1;
    static char name[] = "bench_print";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QApplication app(argc, argv);
    return app;
}

// A 640x480 picture of gradients, as art work looks.
const QImage& artWork() {
    static const QImage image = [] {
        QImage made(640, 480, QImage::Format_RGB32);
        QPainter painter(&made);
        QLinearGradient across(0, 0, 640, 480);
        across.setColorAt(0, QColor(200, 40, 90));
        across.setColorAt(0.5, QColor(30, 160, 220));
        across.setColorAt(1, QColor(240, 220, 60));
        painter.fillRect(made.rect(), across);
        painter.setPen(QPen(Qt::black, 6));
        for (int x = 0; x < 640; x += 40)
            painter.drawLine(x, 0, 640 - x, 480);
        return made;
    }();
    return image;
}

struct Dialog {
    FakeMainWindow window;
    frmPrint form{{window, window, window, window.printer, core::ImageServer(std::make_shared<FreshServerObject>())}};

    Dialog() {
        form.PrintPicture = platform::gui::Picture(artWork());
        form.AsArtWork = true;
        form.Load();
    }
};

Dialog& dialog() {
    application();
    platform::gui::setTwipsPerPixel(15);
    static Dialog made;
    return made;
}

void PreviewRedraw(benchmark::State& state) {
    Dialog& shown = dialog();
    for (auto _ : state) {
        shown.form.DrawPreview();
        benchmark::DoNotOptimize(shown.form.picPreview->pixmap().cacheKey());
    }
}
BENCHMARK(PreviewRedraw)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);

// The same picture scaled smoothly to the size the preview shows it at.
void SmoothScale(benchmark::State& state) {
    dialog();
    for (auto _ : state) {
        const QImage scaled = artWork().scaled(152, 114, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(scaled.constBits());
    }
}
BENCHMARK(SmoothScale)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.atMost("Print preview redraw, 640x480 art work, against one smooth QImage::scaled",
                    reporter.ratio("PreviewRedraw", "SmoothScale"), 20);
    benchmark::Shutdown();
    return 0;
}
