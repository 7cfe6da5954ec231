// Designs through pattern text, picture and design container, for designs
// of 150 x 9, 150 x 36 and 150 x 144 cells of random colours, each against
// the same work done the most direct way, the two run in pairs close in
// time (bench/Paired.h):
//   - picture to pattern text, against printing the pixels straight into
//     the text as "#RRGGBB"; goal: at most 2.5x;
//   - packing and unpacking the design container, against zlib's compress()
//     and uncompress() of the same bytes; goal: at most 1.2x;
//   - pattern text to picture: its time a cell at 16x the cells over 1x,
//     the two sizes in pairs, at most 1.3 (the cost grows no faster than
//     the design). Reading the
//     "RowN=" lines straight into the pixels is measured beside it for
//     reference, with no goal: the program's reading finds the lines by
//     name, takes every colour form and draws each cell through the drawing
//     surface, and costs some twenty times as much.
#include "bench/FigureReporter.h"
#include "bench/GrowingSizes.h"
#include "bench/Paired.h"
#include "core/model/DesignContainer.h"
#include "core/services/PatternPicture.h"
#include "testsupport/LastingApplication.h"

#include <QGuiApplication>
#include <QImage>
#include <array>
#include <benchmark/benchmark.h>
#include <charconv>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <zlib.h>

namespace {

constexpr int kWidth = 150;
constexpr int kRepetitions = 5;
const std::vector<int64_t> kHeights{9, 36, 144};

QGuiApplication& application() { return testsupport::lastingApplication<QGuiApplication>("bench_pattern"); }

// A design of random colours, as the design grid writes it.
const std::string& designOf(int64_t height) {
    static std::map<int64_t, std::string> designs;
    auto [it, made] = designs.try_emplace(height);
    if (made) {
        application();
        std::mt19937 random(150);
        platform::gui::DrawSurface picture(kWidth, static_cast<int>(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < kWidth; ++x)
                picture.pset(x, y, static_cast<int32_t>(random() & 0xFFFFFF));
        it->second = modMain::PictureToPattern(picture, kWidth, static_cast<int16_t>(height));
    }
    return it->second;
}

// Looked up: the digits of random colours follow no pattern a branch could
// learn.
int hexDigit(char c) {
    static const auto digits = [] {
        std::array<uint8_t, 256> value{};
        for (int i = 0; i < 16; ++i)
            value[static_cast<unsigned char>("0123456789ABCDEF"[i])] = value["0123456789abcdef"[i]] =
                static_cast<uint8_t>(i);
        return value;
    }();
    return digits[static_cast<unsigned char>(c)];
}

int numberAfter(std::string_view text, std::string_view key) {
    const size_t at = text.find(key);
    int number = 0;
    if (at != std::string_view::npos)
        std::from_chars(text.data() + at + key.size(), text.data() + text.size(), number);
    return number;
}

// The pattern text read straight into pixels: the size, then every "RowN="
// line's "#RRGGBB" cells. The picture is kept from one run to the next when
// its size stays, as the program keeps its surface.
void parseDirectly(std::string_view text, QImage& image) {
    const QSize size(numberAfter(text, "Width="), numberAfter(text, "Height="));
    if (image.size() != size)
        image = QImage(size, QImage::Format_RGB32);
    for (size_t line = text.find("\r\nRow"); line != std::string_view::npos; line = text.find("\r\nRow", line + 2)) {
        int row = 0;
        const char* cell = std::from_chars(text.data() + line + 5, text.data() + text.size(), row).ptr + 1;
        auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(row - 1));
        for (int x = 0; x < image.width(); ++x, cell += 8) {
            const auto channel = [&](int i) { return hexDigit(cell[1 + 2 * i]) * 16 + hexDigit(cell[2 + 2 * i]); };
            pixels[x] = qRgb(channel(0), channel(1), channel(2));
        }
    }
}

// The pixels printed straight into pattern text.
std::string printDirectly(const QImage& image) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string text = "Width=" + std::to_string(image.width()) + "\r\nHeight=" + std::to_string(image.height());
    text.reserve(text.size() + static_cast<size_t>(image.height()) * (12 + 8 * static_cast<size_t>(image.width())));
    for (int y = 0; y < image.height(); ++y) {
        text += "\r\nRow" + std::to_string(y + 1) + "=";
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (x > 0)
                text += ',';
            text += '#';
            for (int channel : {qRed(pixels[x]), qGreen(pixels[x]), qBlue(pixels[x])}) {
                text += Digits[channel >> 4];
                text += Digits[channel & 0xF];
            }
        }
    }
    return text;
}

// The program's reading of pattern text, and the direct reading beside it
// for reference (no figure).
void PatternTextToPicture(benchmark::State& state) {
    const std::string& text = designOf(state.range(0));
    platform::gui::DrawSurface picture;
    for (auto _ : state)
        modMain::PatternToPicture(text, picture);
}

void PatternTextParsedDirectly(benchmark::State& state) {
    const std::string& text = designOf(state.range(0));
    QImage image;
    for (auto _ : state) {
        parseDirectly(text, image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void atEveryHeight(benchmark::internal::Benchmark* b) { atSizes(b, kHeights, benchmark::kMicrosecond, kRepetitions); }
BENCHMARK(PatternTextToPicture)->Apply(atEveryHeight);
BENCHMARK(PatternTextParsedDirectly)->Apply(atEveryHeight);

// Each figure's two sides run in pairs close in time (bench/Paired.h), a
// turn of a side repeating its work for at least kTurnSeconds.
constexpr int kPairs = 21;
constexpr double kTurnSeconds = 0.02;

void runPaired(benchmark::State& state, std::function<void()> measured, std::function<void()> baseline) {
    bench::runPaired(state, kPairs, bench::timedWhole(std::move(measured)), bench::timedWhole(std::move(baseline)),
                     kTurnSeconds);
}

// The program's picture to pattern text against the pixels printed directly.
void PictureToText(benchmark::State& state) {
    const int64_t height = state.range(0);
    platform::gui::DrawSurface picture;
    modMain::PatternToPicture(designOf(height), picture);
    QImage image;
    parseDirectly(designOf(height), image);
    runPaired(
        state,
        [&] { benchmark::DoNotOptimize(modMain::PictureToPattern(picture, kWidth, static_cast<int16_t>(height))); },
        [&] { benchmark::DoNotOptimize(printDirectly(image)); });
}

// Each baseline makes a new text of its result, as the container does.
void Pack(benchmark::State& state) {
    const std::string& text = designOf(state.range(0));
    runPaired(
        state, [&] { benchmark::DoNotOptimize(modMain::PackDesign(text)); },
        [&] {
            std::string packed(compressBound(text.size()), '\0');
            uLongf size = packed.size();
            compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                     text.size());
            packed.resize(size);
            benchmark::DoNotOptimize(packed.data());
        });
}

void Unpack(benchmark::State& state) {
    const std::string& text = designOf(state.range(0));
    const std::string container = modMain::PackDesign(text);
    std::string packed(compressBound(text.size()), '\0');
    uLongf packedSize = packed.size();
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(text.data()),
             text.size());
    runPaired(
        state, [&] { benchmark::DoNotOptimize(modMain::UnpackDesign(container)); },
        [&] {
            std::string plain(text.size(), '\0');
            uLongf size = plain.size();
            uncompress(reinterpret_cast<Bytef*>(plain.data()), &size, reinterpret_cast<const Bytef*>(packed.data()),
                       packedSize);
            benchmark::DoNotOptimize(plain.data());
        });
}

// The program's reading of the tallest design in pairs with the lowest.
void TextToPictureGrowth(benchmark::State& state) {
    const std::string &tallest = designOf(kHeights.back()), &lowest = designOf(kHeights.front());
    platform::gui::DrawSurface tall, low;
    runPaired(
        state, [&] { modMain::PatternToPicture(tallest, tall); }, [&] { modMain::PatternToPicture(lowest, low); });
}

void pairedAtEveryHeight(benchmark::internal::Benchmark* b) {
    for (int64_t height : kHeights)
        b->Arg(height);
    b->Unit(benchmark::kMicrosecond)->Iterations(1);
}
BENCHMARK(PictureToText)->Apply(pairedAtEveryHeight);
BENCHMARK(Pack)->Apply(pairedAtEveryHeight);
BENCHMARK(Unpack)->Apply(pairedAtEveryHeight);
BENCHMARK(TextToPictureGrowth)->Unit(benchmark::kMicrosecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const struct {
        const char *what, *benchmark;
        double goal;
    } figures[] = {
        {"picture to pattern text, against a direct print", "PictureToText", 2.5},
        {"packing, against zlib's compress()", "Pack", 1.2},
        {"unpacking, against zlib's uncompress()", "Unpack", 1.2},
    };
    for (const auto& figure : figures)
        for (int64_t height : kHeights)
            reporter.atMost(std::string("Design of 150 x ") + std::to_string(height) + ", " + figure.what,
                            reporter.pairedRatio(figure.benchmark + ("/" + std::to_string(height))), figure.goal);
    const std::string first = std::to_string(kHeights.front()), last = std::to_string(kHeights.back());
    const auto growth = reporter.pairedRatio("TextToPictureGrowth");
    reporter.atMost(
        "Pattern text to picture, time a cell at 150 x " + last + " over 150 x " + first,
        growth ? std::optional(*growth * static_cast<double>(kHeights.front()) / static_cast<double>(kHeights.back()))
               : std::nullopt,
        1.3);
    benchmark::Shutdown();
    return reporter.exitCode();
}
