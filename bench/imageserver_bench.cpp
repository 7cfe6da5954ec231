// The image server called in process as the program calls it (a new server
// object for every call), against the same Magick++ calls made directly in
// this process (the server's own cost: making its object, reading the
// arguments, its checks, handing the bytes back), as ratios of the two run
// in pairs close in time:
// - conversions: a 150x150 design PNG to BMP, a 1200x800 photo from JPEG
//   to PNG, BMP, GIF, PPM, TGA, PCX and TIFF (with imh18's LZW too), which
//   one encoding gives, against one decoding and one encoding; and to JPEG
//   from PNG and to JPG from JPEG, which are encoded, read back and encoded
//   again, against those two encodings; goal: each at most 1.15 times as
//   long;
// - imh08 mode 10 (plain scaling): the design magnified to 1200x1200, as
//   the BMP a picture object saves; goal: at most 1.15 times (as a PNG the
//   server writes the same bytes as ImageMagick's writer by a faster way
//   of its own, so Magick++ is no measure of its cost there);
// - imh15, the art-work chain's effects on a 600x600 BMP; goal: at most
//   1.15 times;
// - imh10 of a 1000x1000 picture of 16-bit samples, every pixel a different
//   colour, against one decoding of the same bytes (goal: at most 3 times).
// Large pictures, against ImageMagick's own command, are in
// largepicture_bench.cpp.
#include "bench/FigureReporter.h"
#include "bench/FreshServerObject.h"
#include "bench/ImageServerBench.h"
#include "bench/Paired.h"
#include "platform/HeapReuse.h"

#include <QBuffer>
#include <QImage>
#include <cstdio>

using namespace imageserverbench;

namespace {

// The server as the program calls it: a new server object for every call,
// so that the figures count what making one costs.
core::ImageServer& programServer() {
    static core::ImageServer client = bench::programImageServer();
    return client;
}

// The conversions and the effects run at one of two speeds from one spell
// of seconds to the next on this machine, by up to a third, on both sides
// alike: each ratio is the median of pairs' ratios.
constexpr int kPairs = 15;
constexpr double kTurnSeconds = 0.1;

// A design-like picture: 150x150 cells of a few colours, as Qt saves it.
const std::string& designPng() {
    static const std::string bytes = [] {
        QImage image(150, 150, QImage::Format_RGB32);
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 150; ++x)
                image.setPixelColor(x, y, QColor::fromHsv(((x / 10) * 37 + (y / 10) * 53) % 360, 200, 220));
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return data.toStdString();
    }();
    return bytes;
}

const std::string& designBmp() {
    static const std::string bytes = [] { return bench::doneValue(server().convert(100, "BMP", designPng())); }();
    return bytes;
}

const std::string& photoJpeg() {
    static const std::string bytes = encoded(photo(1200, 800), "JPEG", 90);
    return bytes;
}

const std::string& photoPng() {
    static const std::string bytes = encoded(photo(1200, 800), "PNG");
    return bytes;
}

// Art work as the effect chain gets it: the design smoothly enlarged to
// 600x600, as a picture object's BMP bytes.
const std::string& artWorkBmp() {
    static const std::string bytes = [] {
        const std::string large =
            bench::doneValue(server().resize(designPng(), {.width = 600, .height = 600, .mode = 1}));
        return bench::doneValue(server().convert(100, "BMP", large));
    }();
    return bytes;
}

Magick::Image decoded(const std::string& bytes) {
    Magick::Image image;
    image.read(Magick::Blob(bytes.data(), bytes.size()));
    return image;
}

void requireFormat(const std::string& bytes, std::string_view signature) {
    if (bytes.compare(0, signature.size(), signature) != 0)
        throw std::runtime_error("not the expected picture: " + bytes.substr(0, 200));
}

// The server's call against the same work in Magick++, in pairs close in
// time (bench/Paired.h); a turn of a side lasts at least kTurnSeconds.
void runPaired(benchmark::State& state, std::function<void()> inProcess, std::function<void()> withMagick) {
    bench::runPaired(state, kPairs, bench::timedWhole(std::move(inProcess)), bench::timedWhole(std::move(withMagick)),
                     kTurnSeconds);
}

void pairedRun(benchmark::internal::Benchmark* benchmark) { benchmark->Iterations(1)->Unit(benchmark::kMillisecond); }

// ---- imh07 and imh18

// The work the server's result takes in Magick++: for the formats whose
// second encoding gives the bytes of the first, one decoding and one
// encoding with the encoder's default settings (as the conversion's bytes
// are, but for GIF, TGA, PCX and PPM, whose writers ignore the quality);
// for JPEG, the two encodings themselves.
enum class Baseline { OneEncoding, TwoEncodings };

struct Conversion {
    const char* name;
    const std::string& (*input)();
    int32_t quality;
    const char* format;
    std::string_view signature; // "" for a format without one
    Baseline baseline = Baseline::OneEncoding;
    int32_t compression = -1; // imh18's, as the server's interface numbers it; -1: imh07
    MagickCore::CompressionType compressionType = MagickCore::UndefinedCompression;
};

// A 1200x800 photo from JPEG to every format the program asks for, and
// that others ask for most; JPEG from PNG.
const Conversion kConversions[] = {
    {"DesignToBmp", &designPng, 100, "BMP", "BM"},
    {"PhotoToPng", &photoJpeg, 100, "PNG", "\x89PNG"},
    {"PhotoToBmp", &photoJpeg, 100, "BMP", "BM"},
    {"PhotoToGif", &photoJpeg, 100, "GIF", "GIF8"},
    {"PhotoToPpm", &photoJpeg, 100, "PPM", "P6"},
    {"PhotoToTga", &photoJpeg, 100, "TGA", ""},
    {"PhotoToPcx", &photoJpeg, 100, "PCX", "\x0a"},
    {"PhotoToTiff", &photoJpeg, 100, "TIFF", "II*"},
    {"PhotoToTiffLzw", &photoJpeg, 100, "TIFF", "II*", Baseline::OneEncoding, 7, MagickCore::LZWCompression},
    {"PngPhotoToJpeg", &photoPng, 90, "JPEG", "\xFF\xD8", Baseline::TwoEncodings},
    {"PhotoToJpg", &photoJpeg, 90, "JPG", "\xFF\xD8", Baseline::TwoEncodings},
};

void convertInProcess(const Conversion& conversion) {
    const std::string& input = conversion.input();
    const std::string result = bench::doneValue(
        conversion.compression < 0
            ? programServer().convert(conversion.quality, conversion.format, input)
            : programServer().convertCompressed(conversion.quality, conversion.format, input, conversion.compression));
    requireFormat(result, conversion.signature);
}

void convertWithMagick(const Conversion& conversion) {
    Magick::Image image = decoded(conversion.input());
    image.quality(conversion.baseline == Baseline::TwoEncodings ? static_cast<size_t>(conversion.quality) : 0);
    image.magick(conversion.format);
    if (conversion.compression >= 0)
        image.compressType(conversion.compressionType);
    Magick::Blob bytes;
    image.write(&bytes);
    if (conversion.baseline == Baseline::TwoEncodings) {
        Magick::Image second;
        second.magick(conversion.format);
        second.read(bytes);
        second.write(&bytes);
    }
    benchmark::DoNotOptimize(bytes.data());
}

void Convert(benchmark::State& state, const Conversion& conversion) {
    runPaired(
        state, [&] { convertInProcess(conversion); }, [&] { convertWithMagick(conversion); });
}

[[maybe_unused]] const bool conversionsRegistered = [] {
    for (const Conversion& conversion : kConversions)
        pairedRun(
            benchmark::RegisterBenchmark((std::string("Convert/") + conversion.name).c_str(), Convert, conversion));
    return true;
}();

// ---- imh08

void magnifyInProcess(const std::string& input) {
    const std::string large =
        bench::doneValue(programServer().resize(input, {.width = 1200, .height = 1200, .mode = 10}));
    requireFormat(large, input.substr(0, 2));
}

void Magnify(benchmark::State& state, const std::string& (*design)()) {
    const std::string& input = design();
    runPaired(
        state, [&] { magnifyInProcess(input); },
        [&] {
            Magick::Image image = decoded(input);
            image.scale(Magick::Geometry(1200, 1200));
            image.quality(100);
            Magick::Blob bytes;
            image.write(&bytes);
            benchmark::DoNotOptimize(bytes.data());
        });
}
BENCHMARK_CAPTURE(Magnify, BMP, &designBmp)->Apply(pairedRun);

// ---- imh10

// 1000x1000, red the column and green the row on the 16-bit scale: a million
// colours in 17 KB of PNG.
const std::string& sixteenBitPng() {
    static const std::string bytes = [] {
        constexpr size_t side = 1000;
        std::vector<uint16_t> samples(side * side * 3);
        for (size_t y = 0; y < side; ++y)
            for (size_t x = 0; x < side; ++x) {
                samples[(y * side + x) * 3] = static_cast<uint16_t>(x);
                samples[(y * side + x) * 3 + 1] = static_cast<uint16_t>(y);
            }
        Magick::Image image(side, side, "RGB", Magick::ShortPixel, samples.data());
        image.depth(16);
        return encoded(image, "PNG");
    }();
    return bytes;
}

void ColourCount(benchmark::State& state) {
    const std::string& png = sixteenBitPng();
    runPaired(
        state,
        [&] {
            const std::string info = bench::doneValue(programServer().imageInfo(png));
            if (info.find("|colors=1000000|") == std::string::npos)
                throw std::runtime_error("imh10 did not count a million colours: " + info);
        },
        [&] { benchmark::DoNotOptimize(decoded(png).columns()); });
}
BENCHMARK(ColourCount)->Apply(pairedRun);

// ---- imh15

// The art-work chain's effects with the amounts its sliders give.
struct Effect {
    const char* operation;
    int32_t amount;
    void (*apply)(Magick::Image&);
};

const Effect kEffects[] = {
    {"swirl", 360, [](Magick::Image& image) { image.swirl(360); }},
    {"implode", 1, [](Magick::Image& image) { image.implode(1); }},
    {"oil", 5, [](Magick::Image& image) { image.oilPaint(5); }},
    {"coal", 1, [](Magick::Image& image) { image.charcoal(1.0, 0.5); }},
    {"emboss", 2, [](Magick::Image& image) { image.emboss(2, 0.5); }},
    {"blur", 2, [](Magick::Image& image) { image.blur(2, 0.5); }},
    {"median", 4, [](Magick::Image& image) { image.medianFilter(4); }},
    // The effect-free round trip through the server.
    {"none", 0, [](Magick::Image&) {}},
};

void ApplyEffect(benchmark::State& state, const Effect& effect) {
    const std::string& bmp = artWorkBmp();
    runPaired(
        state,
        [&] { requireFormat(bench::doneValue(programServer().effect(bmp, effect.operation, effect.amount, 0)), "BM"); },
        [&] {
            Magick::Image image = decoded(bmp);
            forceTrueColor(image);
            effect.apply(image);
            forceTrueColor(image);
            image.quality(100);
            Magick::Blob bytes;
            image.write(&bytes);
            benchmark::DoNotOptimize(bytes.data());
        });
}

[[maybe_unused]] const bool effectsRegistered = [] {
    for (const Effect& effect : kEffects)
        pairedRun(
            benchmark::RegisterBenchmark((std::string("Effect/") + effect.operation).c_str(), ApplyEffect, effect));
    return true;
}();

} // namespace

int main(int argc, char** argv) {
    // The heap as the program sets it, for both sides: freed buffers of a
    // picture's size are kept for the next one rather than mapped afresh,
    // whose first writes fault page by page.
    platform::KeepLargeBuffersForReuse();
    benchmark::Initialize(&argc, argv);
    server(); // ImageMagick's limits and policy, for the direct calls too
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto againstMagick = [&reporter](const std::string& kind, const std::string& name, const std::string& what) {
        reporter.atMost(what + ", against the same Magick++ calls", reporter.pairedRatio(kind + "/" + name), 1.15);
    };
    for (const Conversion& conversion : kConversions) {
        const std::string what =
            std::string(conversion.compression < 0 ? "imh07 " : "imh18 ") + conversion.name + " to " +
            conversion.format +
            (conversion.compression < 0 ? "" : " compression " + std::to_string(conversion.compression));
        reporter.atMost(what + (conversion.baseline == Baseline::OneEncoding
                                    ? ", against one decoding and one encoding in Magick++"
                                    : ", against its two encodings in Magick++"),
                        reporter.pairedRatio(std::string("Convert/") + conversion.name), 1.15);
    }
    againstMagick("Magnify", "BMP", "imh08 mode 10, 150x150 BMP to 1200x1200");
    for (const Effect& effect : kEffects)
        againstMagick("Effect", effect.operation, std::string("imh15 ") + effect.operation + " on a 600x600 BMP");
    reporter.atMost("imh10 of a 1000x1000 16-bit PNG, against decoding it", reporter.pairedRatio("ColourCount"), 3);
    benchmark::Shutdown();
    return reporter.exitCode();
}
