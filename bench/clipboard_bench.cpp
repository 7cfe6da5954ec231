// What the window's thread does with a picture on the clipboard, with a
// picture of 16 x 16 pixels and of 6000 x 4000 (24 MP) offered as another
// program offers it: a PNG file that the platform's clipboard decodes only
// when a picture is asked for. Each figure's two sides run in pairs close in
// time (bench/Paired.h). Figures:
// - asking whether the clipboard holds a picture (every opening of the Edit
//   menu and of a page's pop-up menu asks) with the 24 MP picture against
//   the small one: at most 2x, whatever the picture's size;
// - taking the 24 MP picture off the clipboard for Paste, on the window's
//   thread before its job reads it, against decoding the picture: at most
//   0.05x.
#include "bench/FigureReporter.h"
#include "bench/Paired.h"
#include "bench/SmokeRun.h"
#include "core/ui/WindowServices.h"
#include "testsupport/LastingApplication.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <map>
#include <stdexcept>

namespace {

constexpr int kPairs = 15;
// The large picture's width (a smoke run's is small, bench/SmokeRun.h).
const int64_t kLargeWidth = bench::smokeRun() ? 60 : 6000;
// Asking is short: a turn asks this many times, and repeats that for at
// least kTurnSeconds.
constexpr int kQuestions = 100;
constexpr double kTurnSeconds = 0.02;

QGuiApplication& application() { return testsupport::lastingApplication<QGuiApplication>("bench_clipboard"); }

// A picture of many colours, whose PNG file is as large as a photo's.
QByteArray pngOf(int width, int height) {
    QImage made(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(made.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = qRgb((x * 7 + y) & 0xFF, (y * 5 + x * 3) & 0xFF, (x ^ y) & 0xFF);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    made.save(&buffer, "PNG", 100); // the fastest compression
    return png;
}

// The clipboard's data as the platform's holds another program's picture:
// its PNG file, decoded only when a picture is asked for.
class OfferedPicture : public QMimeData {
public:
    explicit OfferedPicture(QByteArray png) : png_(std::move(png)) {}

    QStringList formats() const override {
        return {QStringLiteral("image/png"), QStringLiteral("application/x-qt-image")};
    }
    bool hasFormat(const QString& type) const override { return formats().contains(type); }

protected:
    QVariant retrieveData(const QString& type, QMetaType) const override {
        if (type == QLatin1String("application/x-qt-image"))
            return QImage::fromData(png_, "PNG");
        if (type == QLatin1String("image/png"))
            return png_;
        return {};
    }

private:
    QByteArray png_;
};

const QByteArray& picture(int64_t width) {
    static std::map<int64_t, QByteArray> made;
    QByteArray& png = made[width];
    if (png.isEmpty())
        png = pngOf(static_cast<int>(width), static_cast<int>(width * 2 / 3));
    return png;
}

void offer(int64_t width) {
    application();
    QGuiApplication::clipboard()->setMimeData(new OfferedPicture(picture(width)));
}

// With the picture that wide offered (outside the time): asking whether the
// clipboard holds a picture, kQuestions times.
bench::TimedWork asking(int64_t width) {
    return [width] {
        offer(width);
        const double start = bench::wallSeconds();
        for (int question = 0; question < kQuestions; ++question)
            benchmark::DoNotOptimize(modMain::ClipboardHasPicture());
        return bench::wallSeconds() - start;
    };
}

// The large picture offered in pairs with one of 16 x 10 pixels.
void HasPicture(benchmark::State& state) {
    bench::runPaired(state, kPairs, asking(kLargeWidth), asking(16), kTurnSeconds);
}

// Taking the offered picture for Paste in pairs with decoding its PNG file.
void TakePicture(benchmark::State& state) {
    const QByteArray& png = picture(kLargeWidth);
    const bench::TimedWork taking = [] {
        offer(kLargeWidth);
        const double start = bench::wallSeconds();
        if (!modMain::TakeClipboardPicture())
            throw std::runtime_error("no picture taken off the clipboard");
        return bench::wallSeconds() - start;
    };
    bench::runPaired(state, kPairs, taking, bench::timedWhole([&] {
                         if (QImage::fromData(png, "PNG").isNull())
                             throw std::runtime_error("the picture was not decoded");
                     }));
}

BENCHMARK(HasPicture)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(TakePicture)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.atMost("Asking whether the clipboard holds a picture, 24 MP against 16x10 pixels",
                    reporter.pairedRatio("HasPicture"), 2);
    reporter.atMost("Taking a 24 MP picture off the clipboard for Paste, against decoding it",
                    reporter.pairedRatio("TakePicture"), 0.05);
    benchmark::Shutdown();
    return reporter.exitCode();
}
