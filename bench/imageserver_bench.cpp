// The image server called in process, against the same work done by
// starting ImageMagick's convert program, as ratios measured in one run:
// - imh07: a 150x150 design PNG to BMP (goal: at least 8 times faster);
// - imh08 mode 10 (plain scaling): the design magnified to 1200x1200, as
//   the program passes it (the BMP file a picture object saves; goal: at
//   least 2 times faster) and as a PNG for comparison.
// - imh10 of a 1000x1000 picture of 16-bit samples, every pixel a different
//   colour, against one decoding of the same bytes by ImageMagick in this
//   process (goal: at most 3 times as long).
// Also prints the time per call of the effects the art-work chain uses
// (imh15 on a 600x600 picture).
#include "bench/FigureReporter.h"
#include "core/services/ImageServer.h"
#include "platform/AutomationClient.h"

#include <Magick++.h>
#include <QBuffer>
#include <QImage>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kConvertProgram = "/usr/bin/convert-im6.q16";
// The ratios compare medians of repeated runs, so that a moment of load on
// a shared machine does not decide them.
constexpr int kRepetitions = 5;

// The program's client on one server object, loaded from the build's folder
// once, so that the times are those of the calls alone.
class KeptServerObject : public core::ImageServerConnection {
public:
    std::string call(std::string_view method, std::span<const platform::AutomationValue> arguments) override {
        static const platform::AutomationObjectRef object = [] {
            auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
            return platform::createObjectFromLibrary((folder / "liblumexa.so").string(),
                                                     "{A7C05E12-4B9D-4E36-8F21-6D0B93E5C74A}");
        }();
        return object.call(method, arguments);
    }
};

core::ImageServer& server() {
    static core::ImageServer client(std::make_shared<KeptServerObject>());
    return client;
}

// A design-like picture: 150x150 cells of a few colours.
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
    static const std::string bytes = [] { return server().imh07(100, "BMP", designPng()); }();
    return bytes;
}

// Art work as the effect chain gets it: the design smoothly enlarged to
// 600x600, as a picture object's BMP bytes.
const std::string& artWorkBmp() {
    static const std::string bytes = [] {
        const std::string large = server().imh08(designPng(), {.width = 600, .height = 600, .mode = 1});
        return server().imh07(100, "BMP", large);
    }();
    return bytes;
}

// Runs convert on `input` (a file named `inputName`) with `arguments`
// before the output file's name, and reads the result back, as the
// program would.
void RunConvert(benchmark::State& state, const std::string& input, const char* inputName,
                const std::vector<std::string>& arguments, const char* outputName) {
    if (access(kConvertProgram, X_OK) != 0) {
        state.SkipWithError("convert-im6.q16 is not installed");
        return;
    }
    auto folder = std::filesystem::temp_directory_path() / ("imageserver-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string inputPath = (folder / inputName).string(), output = (folder / outputName).string();
    std::ofstream(inputPath, std::ios::binary) << input;
    std::vector<const char*> argv{kConvertProgram, inputPath.c_str()};
    for (const auto& argument : arguments)
        argv.push_back(argument.c_str());
    argv.push_back(output.c_str());
    argv.push_back(nullptr);
    for (auto _ : state) {
        pid_t pid = 0;
        int status = -1;
        if (posix_spawn(&pid, kConvertProgram, nullptr, nullptr, const_cast<char**>(argv.data()), environ) != 0 ||
            waitpid(pid, &status, 0) < 0 || status != 0)
            state.SkipWithError("convert failed");
        std::ifstream in(output, std::ios::binary);
        std::string result((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        benchmark::DoNotOptimize(result);
    }
    std::filesystem::remove_all(folder);
}

void ConvertInProcess(benchmark::State& state) {
    const std::string& png = designPng();
    for (auto _ : state) {
        std::string bmp = server().imh07(100, "BMP", png);
        if (bmp.rfind("BM", 0) != 0)
            state.SkipWithError("imh07 gave no BMP");
        benchmark::DoNotOptimize(bmp);
    }
}
BENCHMARK(ConvertInProcess)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);

void ConvertProgram(benchmark::State& state) { RunConvert(state, designPng(), "in.png", {}, "out.bmp"); }
BENCHMARK(ConvertProgram)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);

void MagnifyInProcess(benchmark::State& state, const std::string& (*design)()) {
    const std::string& input = design();
    for (auto _ : state) {
        std::string large = server().imh08(input, {.width = 1200, .height = 1200, .mode = 10});
        if (large.size() < 1200 || large.compare(0, 2, input, 0, 2) != 0)
            state.SkipWithError("imh08 gave no picture in the input's format");
        benchmark::DoNotOptimize(large);
    }
}
BENCHMARK_CAPTURE(MagnifyInProcess, BMP, &designBmp)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK_CAPTURE(MagnifyInProcess, PNG, &designPng)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);

// The same scaling, written as the server writes it: in the input's
// format at quality 100.
void MagnifyProgram(benchmark::State& state, const std::string& (*design)(), const char* extension) {
    const std::string input = std::string("in.") + extension, output = std::string("out.") + extension;
    RunConvert(state, design(), input.c_str(), {"-scale", "1200x1200", "-quality", "100"}, output.c_str());
}
BENCHMARK_CAPTURE(MagnifyProgram, BMP, &designBmp, "bmp")->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK_CAPTURE(MagnifyProgram, PNG, &designPng, "png")->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);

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
        image.magick("PNG");
        Magick::Blob blob;
        image.write(&blob);
        return std::string(static_cast<const char*>(blob.data()), blob.length());
    }();
    return bytes;
}

void ColourCount(benchmark::State& state) {
    const std::string& png = sixteenBitPng();
    for (auto _ : state) {
        std::string info = server().imh10(png);
        if (info.find("|colors=1000000|") == std::string::npos)
            state.SkipWithError(("imh10 did not count a million colours: " + info).c_str());
        benchmark::DoNotOptimize(info);
    }
}
BENCHMARK(ColourCount)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);

void Decode(benchmark::State& state) {
    const Magick::Blob blob(sixteenBitPng().data(), sixteenBitPng().size());
    for (auto _ : state) {
        Magick::Image image;
        image.read(blob);
        benchmark::DoNotOptimize(image.columns());
    }
}
BENCHMARK(Decode)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);

// The art-work chain's effects with the amounts its sliders give.
void Effect(benchmark::State& state, const char* operation, int32_t amount) {
    const std::string& bmp = artWorkBmp();
    for (auto _ : state) {
        std::string result = server().imh15(bmp, operation, amount, 0);
        if (result.rfind("BM", 0) != 0)
            state.SkipWithError(result.substr(0, 200).c_str());
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK_CAPTURE(Effect, swirl, "swirl", 360)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Effect, implode, "implode", 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Effect, oil, "oil", 5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Effect, charcoal, "coal", 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Effect, emboss, "emboss", 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Effect, blur, "blur", 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Effect, median, "median", 4)->Unit(benchmark::kMillisecond);
// The effect-free round trip through the server, for comparison.
BENCHMARK_CAPTURE(Effect, none, "", 0)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto speedUp = [&reporter](const char* inProcess, const char* program, const std::string& what, double goal) {
        reporter.atLeast(what + " in process, speed-up over starting convert", reporter.ratio(program, inProcess), goal);
    };
    speedUp("ConvertInProcess", "ConvertProgram", "imh07 150x150 PNG to BMP", 8);
    speedUp("MagnifyInProcess/BMP", "MagnifyProgram/BMP", "imh08 mode 10, 150x150 BMP to 1200x1200", 2);
    speedUp("MagnifyInProcess/PNG", "MagnifyProgram/PNG", "imh08 mode 10, 150x150 PNG to 1200x1200", 2);
    reporter.atMost("imh10 of a 1000x1000 16-bit PNG, against decoding it", reporter.ratio("ColourCount", "Decode"), 3);
    std::printf("imh15 on a 600x600 BMP, time per call:");
    for (const auto& [name, time] : reporter.seconds)
        if (name.rfind("Effect/", 0) == 0)
            std::printf(" %s %.0f ms;", name.c_str() + 7, time);
    std::printf("\n");
    benchmark::Shutdown();
    return 0;
}
