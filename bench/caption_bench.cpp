// Long captions, measured in one run against baselines of the same run.
//
// - FitLongCaption/n: fitting a caption of n characters under a thumbnail
//   120 pixels wide, at 1x, 4x and 16x the length (100, 400 and 1600
//   characters); baseline MeasureCaption/100: measuring a caption of 100
//   characters once in the same font, a baseline that does not grow with
//   the length. Fitting measures only what can fit, so it costs about as
//   much as measuring a short text, whatever the caption's length. Figures:
//   at each length at most 5x the one measurement; from 1x to 16x the
//   length, the fitting's time grows at most 2x.
// - OpenPresentation/n and OpenPortfolio/n: a presentation file, and a
//   portfolio file of one item, whose caption holds n characters, opened on
//   the page with the image server as built (the portfolio file read by the
//   page, as the window's Open has it read), at 1x, 4x and 16x a caption of a
//   million characters; baseline: the same document with a caption of 16
//   characters. Figures: each opens in at most 1 s more than its baseline.
//   Both count the time the user waits (wall time: the portfolio reads its
//   items on a worker thread while the window waits).
// - BeginCaptionEdit/n: beginning an in-place edit of a caption of n
//   characters on a portfolio item's picture box (its caption box takes 64
//   characters), at 3,000,000 characters; baseline BeginCaptionEdit/16.
//   TypeInCaptionEdit/n: End, a letter and Return in such an edit, against
//   the same with a caption of 16 characters. The box is given only the
//   beginning it can hold, so both cost about what a short caption's do
//   (they took seconds when the box was given the whole caption). Figures:
//   each at most 3x its baseline, in processor time (the long caption's box
//   lays out the 64 characters it holds, the short one's 16).
#include "artwork/presentation/Presentation.h"
#include "bench/FigureReporter.h"
#include "bench/FreshServerObject.h"
#include "bench/ProcessTime.h"
#include "core/model/clsMemMan.h"
#include "core/ui/tests/FakePageContext.h"
#include "imaging/CaptionFitting.h"
#include "imaging/CaptionSurface.h"
#include "imaging/picturebox/ZbpictureBox.h"
#include "mosaic/portfolio/Portfolio.h"
#include "mosaic/portfolio/model/tests/PortfolioTestDocuments.h"
#include "mosaic/portfolio/tests/PortfolioOnFakeWindow.h"
#include "platform/Files.h"
#include "platform/gui/Screen.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QKeyEvent>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

namespace {

constexpr int kRepetitions = 5;
constexpr int kLengths[] = {100, 400, 1600};
constexpr double kBoxWidth = 120;
constexpr int64_t kShortCaption = 16;
constexpr int64_t kLongCaptions[] = {1'000'000, 4'000'000, 16'000'000};
constexpr int64_t kEditedCaption = 3'000'000;

// The caption font of a thumbnail, on a surface to measure with.
imaging::CaptionSurface surface() { return imaging::CaptionSurface(QFont("Arial", 14)); }

std::string caption(int64_t characters) {
    const std::string words = "Harbour at dusk, boats and gulls over the grey water ";
    std::string text;
    text.reserve(static_cast<size_t>(characters) + words.size());
    while (text.size() < static_cast<size_t>(characters))
        text += words;
    return text.substr(0, static_cast<size_t>(characters));
}

void FitLongCaption(benchmark::State& state) {
    const imaging::CaptionSurface measure = surface();
    const std::string text = caption(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            imaging::FitCaption(text, kBoxWidth, [&](const std::string& t) { return measure.textWidth(t); }));
}

// The baseline: a caption of the shortest length measured once.
void MeasureCaption(benchmark::State& state) {
    const imaging::CaptionSurface measure = surface();
    const std::string text = caption(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(measure.textWidth(text));
}

// ---- Documents with a long caption

// A file in the temporary folder, removed with the object.
struct TemporaryFile {
    explicit TemporaryFile(const char* suffix)
        : path(platform::createUniqueFile(std::filesystem::temp_directory_path(), "caption-bench-", suffix)
                   .value_or(std::filesystem::temp_directory_path() / (std::string("caption-bench") + suffix))
                   .string()) {}
    ~TemporaryFile() {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    std::string path;
};

core::ImageServer realServer() { return bench::programImageServer(); }

// A photograph-sized source as a presentation keeps it: a BMP file.
std::string sourceBitmap() {
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(QColor(70, 120, 160));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes.toStdString();
}

void OpenPresentation(benchmark::State& state) {
    FakeMainWindow window;
    FakePageContext context(window);
    context.context.imageServers.perCall = realServer();
    PresentationServices services;
    services.reportError = [&state](int16_t code, const std::vector<core::Variant>&) {
        state.SkipWithError(("message " + std::to_string(code)).c_str());
    };
    const auto page = MakePresentationPage(context.context, services);
    page->resize(1200, 800);
    page->show();
    page->Initialize();

    artwork::PresentationValues values = page->Model().Settings();
    values.sourceImage = sourceBitmap();
    values.caption = caption(state.range(0));
    const TemporaryFile file(".vjPres");
    if (!artwork::PresentationStore(values, core::Date{45000}).Cache(file.path))
        state.SkipWithError("the presentation file cannot be written");
    for (auto _ : state) {
        const double start = bench::wallSeconds();
        if (!page->OpenPresentation(file.path))
            state.SkipWithError("the presentation did not open");
        state.SetIterationTime(bench::wallSeconds() - start);
    }
}

void OpenPortfolio(benchmark::State& state) {
    portfoliotest::PortfolioOnFakeWindow shown(realServer());
    const TemporaryFile file(".vjPort");
    if (!portfoliotest::portfolioDocument(
             {{portfoliotest::colourPng(0x336699, 150, 113), caption(state.range(0)), "VJdes1.0"}})
             ->Cache(file.path))
        state.SkipWithError("the portfolio file cannot be written");
    for (auto _ : state) {
        const double start = bench::wallSeconds();
        if (!shown.page->OpenPortfolioFile(file.path, false) || shown.page->Items() != 1)
            state.SkipWithError("the portfolio did not open");
        state.SetIterationTime(bench::wallSeconds() - start);
    }
}

void lengths(benchmark::internal::Benchmark* benchmark) {
    for (const int length : kLengths)
        benchmark->Arg(length);
    benchmark->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);
}

void captionsOfDocuments(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(kShortCaption);
    for (const int64_t length : kLongCaptions)
        benchmark->Arg(length);
    // In seconds, so that the figures below take the times as they come.
    benchmark->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3)->UseManualTime();
}

// ---- An in-place edit of a long caption

// A portfolio item's picture box with a caption of the length given, shown
// on a window of its own; keys go to its caption box as the user's do.
class CaptionedBox {
public:
    explicit CaptionedBox(int64_t characters) : box_(new ZbpictureBox(&window_)) {
        box_->setShowCaption(true);
        box_->setEditable(true);
        box_->setMaxCaptionLength(kCaptionBoxCharacters);
        QImage picture(150, 113, QImage::Format_RGB32);
        picture.fill(QColor(70, 120, 160));
        box_->setPicture(platform::gui::Picture(picture));
        box_->setCaption(caption(characters));
        window_.resize(400, 400);
        window_.show();
        text_ = box_->findChild<QWidget*>(QStringLiteral("txtCaption"));
    }

    void beginEdit() { box_->EditCaption(); }
    void press(Qt::Key key, const QString& typed = {}) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, typed);
        QApplication::sendEvent(text_, &event);
    }
    bool whole(int64_t characters) const { return box_->Caption().size() == static_cast<size_t>(characters); }

private:
    static constexpr int16_t kCaptionBoxCharacters = 64;
    QWidget window_;
    ZbpictureBox* box_;
    QWidget* text_ = nullptr;
};

void BeginCaptionEdit(benchmark::State& state) {
    CaptionedBox shown(state.range(0));
    for (auto _ : state) {
        const double start = bench::processSeconds();
        shown.beginEdit();
        state.SetIterationTime(bench::processSeconds() - start);
        shown.press(Qt::Key_Return); // ended unchanged, outside the time
    }
    if (!shown.whole(state.range(0)))
        state.SkipWithError("the caption was not kept whole");
}

void TypeInCaptionEdit(benchmark::State& state) {
    CaptionedBox shown(state.range(0));
    for (auto _ : state) {
        shown.beginEdit();
        const double start = bench::processSeconds();
        shown.press(Qt::Key_End);
        shown.press(Qt::Key_X, QStringLiteral("x"));
        shown.press(Qt::Key_Return);
        state.SetIterationTime(bench::processSeconds() - start);
    }
}

void editedCaptions(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(kShortCaption)->Arg(kEditedCaption);
    benchmark->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->UseManualTime();
}

BENCHMARK(FitLongCaption)->Apply(lengths);
BENCHMARK(MeasureCaption)->Arg(kLengths[0])->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);
BENCHMARK(OpenPresentation)->Apply(captionsOfDocuments);
BENCHMARK(OpenPortfolio)->Apply(captionsOfDocuments);
BENCHMARK(BeginCaptionEdit)->Apply(editedCaptions);
BENCHMARK(TypeInCaptionEdit)->Apply(editedCaptions);

} // namespace

int main(int argc, char** argv) {
    // The application goes before the statics of Qt do.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    platform::gui::setTwipsPerPixel(15);
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::string shortest = std::to_string(kLengths[0]);
    for (const int length : kLengths)
        reporter.atMost("Fitting a caption of " + std::to_string(length) +
                            " characters into 120 pixels, against measuring one of " + shortest + " once",
                        reporter.ratio("FitLongCaption/" + std::to_string(length), "MeasureCaption/" + shortest), 5);
    reporter.atMost("Fitting a caption into 120 pixels, growth from 1x to 16x its length",
                    reporter.ratio("FitLongCaption/" + std::to_string(kLengths[2]), "FitLongCaption/" + shortest), 2);
    for (const char* document : {"OpenPresentation", "OpenPortfolio"}) {
        const auto base = reporter.seconds.find(std::string(document) + "/" + std::to_string(kShortCaption));
        for (const int64_t length : kLongCaptions) {
            const auto measured = reporter.seconds.find(std::string(document) + "/" + std::to_string(length));
            const bool both = base != reporter.seconds.end() && measured != reporter.seconds.end();
            reporter.atMost(std::string(document) + " with a caption of " + std::to_string(length) +
                                " characters, more than with one of 16",
                            both ? std::optional<double>(measured->second - base->second) : std::nullopt, 1, " s");
        }
    }
    for (const char* edit : {"BeginCaptionEdit", "TypeInCaptionEdit"}) {
        const std::string name(edit);
        reporter.atMost(
            name + " with a caption of " + std::to_string(kEditedCaption) + " characters, against one of 16",
            reporter.ratio(name + "/" + std::to_string(kEditedCaption), name + "/" + std::to_string(kShortCaption)), 3);
    }
    benchmark::Shutdown();
    return 0;
}
