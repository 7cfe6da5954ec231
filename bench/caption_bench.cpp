// Long captions, measured in one run against baselines of the same run, the
// two run in pairs close in time (bench/Paired.h).
//
// - FitAgainstMeasure/n: fitting a caption of n characters under a
//   thumbnail 120 pixels wide, at 1x, 4x and 16x the length (100, 400 and
//   1600 characters); baseline: measuring a caption of 100 characters once
//   in the same font, a baseline that does not grow with the length.
//   Fitting measures only what can fit, so it costs about as much as
//   measuring a short text, whatever the caption's length. Figures: at each
//   length at most 5x the one measurement; from 1x to 16x the length
//   (FitGrowth), the fitting's time grows at most 2x.
// - OpenPresentation/n and OpenPortfolio/n: a presentation file, and a
//   portfolio file of one item, whose caption holds n characters, opened on
//   the page with the image server as built (the portfolio file read by the
//   page, as the window's Open has it read), at 1x, 4x and 16x a caption of a
//   million characters; baseline: the same document with a caption of 16
//   characters on a page of its own. Figures: each opens in at most 1 s
//   more than its baseline (the median of the pairs' differences).
//   Both count the time the user waits (wall time: the portfolio reads its
//   items on a worker thread while the window waits).
// - BeginCaptionEdit: beginning an in-place edit of a caption of 3,000,000
//   characters on a portfolio item's picture box (its caption box takes 64
//   characters); baseline: the same with a caption of 16 characters.
//   TypeInCaptionEdit: End, a letter and Return in such an edit, against
//   the same with a caption of 16 characters. The box is given only the
//   beginning it can hold, so both cost about what a short caption's do
//   (they took seconds when the box was given the whole caption). Figures:
//   each at most 3x its baseline, in processor time (the long caption's box
//   lays out the 64 characters it holds, the short one's 16).
#include "artwork/presentation/Presentation.h"
#include "bench/FigureReporter.h"
#include "bench/FreshServerObject.h"
#include "bench/Paired.h"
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
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

constexpr int kPairs = 15;
constexpr int kOpeningPairs = 7;
// A turn of a short side repeats its work for at least kTurnSeconds.
constexpr double kTurnSeconds = 0.02;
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

std::function<void()> fitting(int64_t length) {
    auto text = std::make_shared<const std::string>(caption(length));
    return [text, measure = surface()] {
        benchmark::DoNotOptimize(
            imaging::FitCaption(*text, kBoxWidth, [&](const std::string& t) { return measure.textWidth(t); }));
    };
}

// The baseline: a caption of the shortest length measured once.
std::function<void()> measuring(int64_t length) {
    return [text = caption(length), measure = surface()] { benchmark::DoNotOptimize(measure.textWidth(text)); };
}

void runPaired(benchmark::State& state, std::function<void()> measured, std::function<void()> baseline) {
    bench::runPaired(state, kPairs, bench::timedWhole(std::move(measured)), bench::timedWhole(std::move(baseline)),
                     kTurnSeconds);
}

void FitAgainstMeasure(benchmark::State& state) { runPaired(state, fitting(state.range(0)), measuring(kLengths[0])); }

// The longest caption's fitting in pairs with the shortest's.
void FitGrowth(benchmark::State& state) { runPaired(state, fitting(kLengths[2]), fitting(kLengths[0])); }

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

// A presentation page that opens a file whose caption holds that many
// characters: each run is one opening of it.
class PresentationOpening {
public:
    explicit PresentationOpening(int64_t characters) : context_(window_), file_(".vjPres") {
        context_.context.imageServers.perCall = realServer();
        services_.reportError = [this](int16_t code, const std::vector<core::Variant>&) {
            failure_ = "message " + std::to_string(code);
        };
        page_ = MakePresentationPage(context_.context, services_);
        page_->resize(1200, 800);
        page_->show();
        page_->Initialize();
        artwork::PresentationValues values = page_->Model().Settings();
        values.sourceImage = sourceBitmap();
        values.caption = caption(characters);
        if (!artwork::PresentationStore(values, core::Date{45000}).Cache(file_.path))
            throw std::runtime_error("the presentation file cannot be written");
    }
    void operator()() {
        if (!page_->OpenPresentation(file_.path) || !failure_.empty())
            throw std::runtime_error("the presentation did not open " + failure_);
    }

private:
    FakeMainWindow window_;
    FakePageContext context_;
    PresentationServices services_;
    std::string failure_;
    std::unique_ptr<Presentation> page_;
    const TemporaryFile file_;
};

// A portfolio page that opens a file of one item captioned with that many
// characters, as the window's Open has it read.
class PortfolioOpening {
public:
    explicit PortfolioOpening(int64_t characters) : shown_(realServer()), file_(".vjPort") {
        if (!portfoliotest::portfolioDocument(
                 {{portfoliotest::colourPng(0x336699, 150, 113), caption(characters), "VJdes1.0"}})
                 ->Cache(file_.path))
            throw std::runtime_error("the portfolio file cannot be written");
    }
    void operator()() {
        if (!shown_.page->OpenPortfolioFile(file_.path, false) || shown_.page->Items() != 1)
            throw std::runtime_error("the portfolio did not open");
    }

private:
    portfoliotest::PortfolioOnFakeWindow shown_;
    const TemporaryFile file_;
};

// The document with the long caption in pairs with the one with the short
// caption, each on a page of its own; wall time, as the user waits.
template <typename Opening>
void OpenDocument(benchmark::State& state) {
    try {
        auto longCaption = std::make_shared<Opening>(state.range(0));
        auto shortCaption = std::make_shared<Opening>(kShortCaption);
        bench::runPaired(state, kOpeningPairs, bench::timedWhole([longCaption] { (*longCaption)(); }),
                         bench::timedWhole([shortCaption] { (*shortCaption)(); }));
    } catch (const std::exception& failure) {
        state.SkipWithError(failure.what());
    }
}

void lengths(benchmark::internal::Benchmark* benchmark) {
    for (const int length : kLengths)
        benchmark->Arg(length);
    benchmark->Unit(benchmark::kMicrosecond)->Iterations(1);
}

void captionsOfDocuments(benchmark::internal::Benchmark* benchmark) {
    for (const int64_t length : kLongCaptions)
        benchmark->Arg(length);
    benchmark->Unit(benchmark::kMillisecond)->Iterations(1);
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

// Beginning an edit, in processor time; it is ended unchanged outside the
// time.
bench::TimedWork beginningEdit(std::shared_ptr<CaptionedBox> shown) {
    return [shown] {
        const double start = bench::processSeconds();
        shown->beginEdit();
        const double seconds = bench::processSeconds() - start;
        shown->press(Qt::Key_Return);
        return seconds;
    };
}

// End, a letter and Return in an edit begun outside the time.
bench::TimedWork typingInEdit(std::shared_ptr<CaptionedBox> shown) {
    return [shown] {
        shown->beginEdit();
        const double start = bench::processSeconds();
        shown->press(Qt::Key_End);
        shown->press(Qt::Key_X, QStringLiteral("x"));
        shown->press(Qt::Key_Return);
        return bench::processSeconds() - start;
    };
}

// The long caption's box in pairs with the short caption's.
void BeginCaptionEdit(benchmark::State& state) {
    const auto longCaption = std::make_shared<CaptionedBox>(kEditedCaption);
    bench::runPaired(state, kPairs, beginningEdit(longCaption),
                     beginningEdit(std::make_shared<CaptionedBox>(kShortCaption)), kTurnSeconds);
    if (!longCaption->whole(kEditedCaption))
        state.SkipWithError("the caption was not kept whole");
}

void TypeInCaptionEdit(benchmark::State& state) {
    bench::runPaired(state, kPairs, typingInEdit(std::make_shared<CaptionedBox>(kEditedCaption)),
                     typingInEdit(std::make_shared<CaptionedBox>(kShortCaption)), kTurnSeconds);
}

void paired(benchmark::internal::Benchmark* benchmark) { benchmark->Unit(benchmark::kMicrosecond)->Iterations(1); }

BENCHMARK(FitAgainstMeasure)->Apply(lengths);
BENCHMARK(FitGrowth)->Apply(paired);
BENCHMARK_TEMPLATE(OpenDocument, PresentationOpening)->Name("OpenPresentation")->Apply(captionsOfDocuments);
BENCHMARK_TEMPLATE(OpenDocument, PortfolioOpening)->Name("OpenPortfolio")->Apply(captionsOfDocuments);
BENCHMARK(BeginCaptionEdit)->Apply(paired);
BENCHMARK(TypeInCaptionEdit)->Apply(paired);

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
                        reporter.pairedRatio("FitAgainstMeasure/" + std::to_string(length)), 5);
    reporter.atMost("Fitting a caption into 120 pixels, growth from 1x to 16x its length",
                    reporter.pairedRatio("FitGrowth"), 2);
    for (const char* document : {"OpenPresentation", "OpenPortfolio"})
        for (const int64_t length : kLongCaptions)
            reporter.atMost(std::string(document) + " with a caption of " + std::to_string(length) +
                                " characters, more than with one of 16",
                            reporter.pairedDifference(std::string(document) + "/" + std::to_string(length)), 1, " s");
    for (const char* edit : {"BeginCaptionEdit", "TypeInCaptionEdit"})
        reporter.atMost(std::string(edit) + " with a caption of " + std::to_string(kEditedCaption) +
                            " characters, against one of 16",
                        reporter.pairedRatio(edit), 3);
    benchmark::Shutdown();
    return reporter.exitCode();
}
