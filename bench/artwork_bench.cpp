// The art-work effect chain with every effect on, as the Art Work page runs
// it (each step sends the image text to the image server object kept for the
// run and takes its answer), against the same operations on one Magick++
// image kept in memory, on a 150x150 design enlarged to the working size of
// a square art work: 320x320 at 96 dots per inch, and 4 and 16 times the
// pixels for finer screens, the two run in pairs close in time
// (bench/Paired.h). Prints the ratio at each size; goal: at most 2x, so that
// passing the image text between steps stays a small share of the run as
// the picture grows.
#include "artwork/model/EffectChain.h"
#include "bench/FigureReporter.h"
#include "bench/ImageServerBench.h"
#include "bench/Paired.h"
#include "core/services/PatternPicture.h"
#include "platform/gui/Screen.h"

#include <Magick++.h>
#include <QColor>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <map>

namespace {

constexpr int kPairs = 7;
// The working image's side: the art work's 480 pixels at 96 dots per inch,
// two thirds of it, then twice and four times that.
constexpr int kSides[] = {320, 640, 1280};

using imageserverbench::server;

artwork::EffectSettings everyEffect() {
    artwork::EffectSettings s;
    s.Flip = s.Flop = s.Implode = s.Explode = s.Negative = s.Sketch = true;
    s.Equalize = s.Median = s.Normalize = s.Grayscale = s.Balance = true;
    s.Swirl = 360;
    s.Border = 10;
    s.ThreeDColorize = 2;
    s.Smudge = 3;
    s.Solarize = 50;
    s.Rotate = 30;
    s.Splatter = 3;
    s.ColorizeRed = 20;
    s.ColorizeGreen = 30;
    s.ColorizeBlue = 40;
    s.Hue = 80;
    s.Saturation = 90;
    s.Brightness = 95;
    return s;
}

artwork::WorkingSize working(int side) { return {static_cast<float>(side), static_cast<float>(side)}; }

// What the chain starts from: a 150x150 design of a few colours, drawn as
// the page draws it, enlarged smoothly to the working size, as BMP.
const std::string& startImage(int side) {
    static std::map<int, std::string> made;
    if (const auto found = made.find(side); found != made.end())
        return found->second;
    const std::string bmp = [side] {
        platform::gui::setTwipsPerPixel(15);
        std::string text = "Width=150\r\nHeight=150";
        for (int y = 0; y < 150; ++y) {
            text += "\r\nRow" + std::to_string(y + 1) + "=";
            for (int x = 0; x < 150; ++x)
                text += (x ? "," : "") +
                        QColor::fromHsv(((x / 10) * 37 + (y / 10) * 53) % 360, 200, 220).name().toStdString();
        }
        platform::gui::DrawSurface design;
        modMain::PatternToPicture(text, design);
        const std::string enlarged = bench::doneValue(server().resize(
            platform::gui::Picture(design.image()).fileBytes(), {.width = side, .height = side, .mode = 1}));
        return bench::doneValue(server().convert(85, "BMP", enlarged));
    }();
    return made.emplace(side, bmp).first->second;
}

void trueColor(Magick::Image& image) {
    image.classType(MagickCore::DirectClass);
    image.type(MagickCore::TrueColorType);
    if (image.colorSpace() != MagickCore::sRGBColorspace)
        image.colorSpace(MagickCore::sRGBColorspace);
}

// The server's work for each call, on an image in memory.
struct InMemory {
    Magick::Image& image;

    void operator()(const artwork::EffectCall& c) const {
        const std::string& op = c.operation;
        if (op == "flip")
            image.flip();
        else if (op == "flop")
            image.flop();
        else if (op == "swirl")
            image.swirl(c.amount);
        else if (op == "implode")
            image.implode(c.amount);
        else if (op == "negate")
            image.negate(false);
        else if (op == "emboss")
            image.emboss(c.amount, 0.5);
        else if (op == "coal")
            image.charcoal(1.0, 0.5);
        else if (op == "oil")
            image.oilPaint(c.amount);
        else if (op == "sun")
            image.solarize(c.amount * 257.0);
        else if (op == "rotate")
            image.rotate(c.amount);
        else if (op == "equalize")
            image.equalize();
        else if (op == "median")
            medianOnOneThread(c.amount);
        else if (op == "normalize")
            image.normalize();
        else if (op == "spread")
            image.spread(static_cast<size_t>(c.amount));
        else if (op == "grayscale")
            image.type(MagickCore::GrayscaleType);
    }
    void operator()(const artwork::AdjustCall& c) const {
        if (c.operation == "raise")
            image.raise(Magick::Geometry(static_cast<size_t>(c.value1), static_cast<size_t>(c.value2)), true);
        else if (c.operation == "Colorize")
            image.colorize(static_cast<unsigned>(c.value1), static_cast<unsigned>(c.value2),
                           static_cast<unsigned>(c.value3), Magick::Color(c.argText));
        else if (c.operation == "modulate")
            image.modulate(c.value1, c.value2, c.value3);
        else if (c.operation == "crop")
            image.crop(Magick::Geometry(c.argText));
    }
    void operator()(const artwork::ResizeCall& c) const {
        char geometry[40];
        std::snprintf(geometry, sizeof geometry, "!%.0fx!%.0f", c.width, c.height);
        image.transform(Magick::Geometry(geometry));
    }
    // As the server runs it: its list per thread costs more than the filter.
    void medianOnOneThread(int32_t radius) const {
        const MagickCore::MagickSizeType threads = Magick::ResourceLimits::thread();
        Magick::ResourceLimits::thread(1);
        image.medianFilter(radius);
        Magick::ResourceLimits::thread(threads);
    }
};

void chainThroughServer(const artwork::ChainPlan& plan, const std::string& start) {
    platform::Outcome<std::string> artWork = artwork::RunEffects(server(), plan, start, [] {});
    if (!artWork)
        throw std::runtime_error("a step failed: " + artWork.Reason());
    benchmark::DoNotOptimize(artWork);
}

void chainInMemory(const artwork::ChainPlan& plan, const Magick::Image& decoded) {
    Magick::Image image = decoded;
    for (const auto& step : plan)
        for (const artwork::ChainCall& call : step) {
            // The server's own work around every operation.
            trueColor(image);
            std::visit(InMemory{image}, call);
            trueColor(image);
            image.repage();
        }
    benchmark::DoNotOptimize(image.columns());
}

// The chain through the server in pairs with the same operations in memory.
void ChainAgainstMemory(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const artwork::ChainPlan plan = artwork::PlanEffects(everyEffect(), working(side));
    const std::string& start = startImage(side);
    const Magick::Image decoded(Magick::Blob(start.data(), start.size()));
    bench::runPaired(state, kPairs, bench::timedWhole([&] { chainThroughServer(plan, start); }),
                     bench::timedWhole([&] { chainInMemory(plan, decoded); }));
}
BENCHMARK(ChainAgainstMemory)
    ->ArgName("side")
    ->Arg(kSides[0])
    ->Arg(kSides[1])
    ->Arg(kSides[2])
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    Magick::InitializeMagick(*argv);
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const int side : kSides) {
        const std::string size = std::to_string(side) + "x" + std::to_string(side);
        const std::string arg = "/side:" + std::to_string(side);
        reporter.atMost("Effect chain, every effect, " + size + ", against the same operations in memory",
                        reporter.pairedRatio("ChainAgainstMemory" + arg), 2);
    }
    benchmark::Shutdown();
    return reporter.exitCode();
}
