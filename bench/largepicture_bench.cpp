// Large pictures: every effect of the image server on a 6000x4000 photo (24
// megapixels, the size of a camera's picture), called in process, against
// ImageMagick's convert program doing the same (the same operations, so
// that both give the same picture) on the same JPEG. The reference is the
// converter itself, since the server's memory limits are to let an effect
// run as fast as the converter lets it; the time of starting it is a small
// share of seconds. Each effect's figure is the median over runs of the
// server's time over convert's, the two run in turn; goal: at most 1.2.
// Also the peak memory of a process that converts the photo to BMP through
// the server, against convert doing so; goal: at most 1.1 times.
//
// Slow: about half an hour, most of it the charcoal drawing, which holds
// the photo four times over and so reads it from files in both. It is left
// out of the other image-server benchmark for that reason.
#include "bench/FigureReporter.h"
#include "bench/ImageServerBench.h"

#include <chrono>
#include <cstdio>
#include <cstring>

using namespace imageserverbench;

namespace {

// The child processes of this program. A child's peak memory counts what
// its parent held when it started, so this program makes the photo in a
// child too, and measures memory before it holds anything large.
constexpr const char* kMakePhoto = "--make-photo";
constexpr const char* kConvertThroughServer = "--convert-through-server";

const std::string& self() {
    static const std::string path = std::filesystem::read_symlink("/proc/self/exe").string();
    return path;
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const std::string& photoFile() {
    static const std::string path = [] {
        const std::string file = (benchFolder() / "photo.jpg").string();
        runProgram({self(), kMakePhoto, file});
        return file;
    }();
    return path;
}

const std::string& photoJpeg() {
    static const std::string bytes = fileBytes(photoFile());
    return bytes;
}

// One server call and the convert arguments that do the same.
struct LargeEffect {
    const char* name;
    std::function<std::string()> call;
    std::vector<std::string> convert;
    int repetitions = 3;
};

std::string effect(const char* operation, int32_t amount1, int32_t amount2 = 0) {
    return server().imh15(photoJpeg(), operation, amount1, amount2);
}

std::string adjustment(const char* operation, const char* text, double v1, double v2, double v3) {
    return server().imh19(photoJpeg(), operation, text, v1, v2, v3);
}

// The server makes every effect's result true colour in sRGB, which
// convert does only when told.
const std::vector<LargeEffect>& largeEffects() {
    static const std::vector<LargeEffect> effects = [] {
        const std::string trueColour[] = {"-type", "TrueColor", "-colorspace", "sRGB"};
        auto inTrueColour = [&](std::vector<std::string> arguments) {
            arguments.insert(arguments.end(), std::begin(trueColour), std::end(trueColour));
            return arguments;
        };
        return std::vector<LargeEffect>{
            {"flop", [] { return effect("flop", 0); }, {"-flop"}},
            {"flip", [] { return effect("flip", 0); }, {"-flip"}},
            {"rotate", [] { return effect("rotate", 90); }, {"-rotate", "90"}},
            {"oil", [] { return effect("oil", 5); }, {"-paint", "5"}},
            {"sun", [] { return effect("sun", 128); }, {"-solarize", "32896"}},
            {"shade", [] { return effect("shade", 30, 30); }, {"+shade", "30x30"}},
            {"emboss", [] { return effect("emboss", 2); }, {"-emboss", "2x0.5"}},
            {"grayscale", [] { return effect("grayscale", 0); }, inTrueColour({"-type", "Grayscale"})},
            {"red", [] { return effect("red", 0); }, inTrueColour({"-channel", "R", "-separate", "+channel"})},
            {"contrast", [] { return effect("contrast", 1); }, {"-contrast"}},
            {"enhance", [] { return effect("enhance", 0); }, {"-enhance"}},
            {"equalize", [] { return effect("equalize", 0); }, {"-equalize"}},
            {"median", [] { return effect("median", 4); }, {"-median", "4"}},
            {"negate", [] { return effect("negate", 0); }, {"-negate"}},
            {"spread", [] { return effect("spread", 5); }, {"-spread", "5"}},
            {"normalize", [] { return effect("normalize", 0); }, {"-normalize"}},
            {"blur", [] { return effect("blur", 2); }, {"-blur", "2x0.5"}},
            {"edge", [] { return effect("edge", 0); }, {"-edge", "0"}},
            {"swirl", [] { return effect("swirl", 360); }, {"-swirl", "360"}},
            {"implode", [] { return effect("implode", 1); }, {"-implode", "1"}},
            {"modulate", [] { return adjustment("modulate", "", 90, 80, 100); }, {"-modulate", "90,80,100"}},
            {"colorize",
             [] { return adjustment("colorize", "#ff0000", 30, 0, 0); },
             {"-fill", "#ff0000", "-colorize", "30"}},
            {"crop", [] { return adjustment("crop", "3000x2000+100+100", 0, 0, 0); }, {"-crop", "3000x2000+100+100"}},
            {"raise", [] { return adjustment("raise", "", 10, 10, 1); }, {"-raise", "10x10"}},
            {"resize and effects",
             [] {
                 return server().imh16(photoJpeg(), {.width = 3000,
                                                     .height = 2000,
                                                     .mode = 1,
                                                     .swirl = true,
                                                     .swirlDegrees = 90,
                                                     .implode = true,
                                                     .negate = true,
                                                     .edge = true,
                                                     .edgeSize = 10,
                                                     .edgeRaised = true});
             },
             {"-type", "TrueColor", "-resize", "3000x2000!", "-swirl", "90", "-implode", "1", "-negate", "-raise",
              "10x10"}},
            {"coal", [] { return effect("coal", 1); }, inTrueColour({"-charcoal", "1x0.5"}), 2},
        };
    }();
    return effects;
}

double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The server and convert in turn; the counter is the server's time over
// convert's.
void EffectAgainstConvert(benchmark::State& state, const LargeEffect& largeEffect) {
    if (access(kConvertProgram, X_OK) != 0) {
        state.SkipWithError("convert-im6.q16 is not installed");
        return;
    }
    std::vector<std::string> arguments = largeEffect.convert;
    arguments.insert(arguments.end(), {"-quality", "100"});
    double server = 0, convert = 0;
    for (auto _ : state) {
        std::string result;
        server = secondsOf([&] { result = largeEffect.call(); });
        if (result.compare(0, 2, "\xFF\xD8") != 0)
            state.SkipWithError(result.substr(0, 200).c_str());
        bool converted = false;
        convert = secondsOf([&] { converted = runConvertOnce(photoFile(), arguments, "out.jpg").has_value(); });
        if (!converted)
            state.SkipWithError("convert failed");
        state.SetIterationTime(server + convert);
    }
    state.counters["server_s"] = server;
    state.counters["convert_s"] = convert;
    state.counters["ratio"] = convert > 0 ? server / convert : 0;
}

[[maybe_unused]] const bool effectsRegistered = [] {
    for (const LargeEffect& largeEffect : largeEffects())
        benchmark::RegisterBenchmark((std::string("Effect24MP/") + largeEffect.name).c_str(), EffectAgainstConvert,
                                     largeEffect)
            ->Unit(benchmark::kSecond)
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(largeEffect.repetitions);
    return true;
}();

// The child process of the memory figure: the photo's file to BMP through
// the server, written to the given file.
int convertThroughServer(const char* input, const char* output) {
    const std::string bmp = server().imh07(100, "BMP", fileBytes(input));
    if (bmp.compare(0, 2, "BM") != 0)
        return 1;
    std::ofstream(output, std::ios::binary) << bmp;
    return 0;
}

// The peak memory of converting the photo to BMP through the server in a
// process of its own, over convert's.
std::optional<double> peakMemoryAgainstConvert() {
    const std::optional<rusage> server =
        runProgram({self(), kConvertThroughServer, photoFile(), (benchFolder() / "server.bmp").string()});
    const std::optional<rusage> convert = runConvertOnce(photoFile(), {}, "convert.bmp");
    if (!server || !convert || convert->ru_maxrss <= 0)
        return std::nullopt;
    std::printf("24-megapixel JPEG to BMP, peak memory: through the server %ld MiB, convert %ld MiB\n",
                server->ru_maxrss / 1024, convert->ru_maxrss / 1024);
    return static_cast<double>(server->ru_maxrss) / static_cast<double>(convert->ru_maxrss);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], kMakePhoto) == 0) {
        std::ofstream(argv[2], std::ios::binary) << encoded(photo(6000, 4000), "JPEG", 90);
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], kConvertThroughServer) == 0)
        return convertThroughServer(argv[2], argv[3]);
    benchmark::Initialize(&argc, argv);
    const std::optional<double> peakMemory = peakMemoryAgainstConvert();
    server(); // ImageMagick's limits and policy
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const LargeEffect& largeEffect : largeEffects())
        reporter.atMost(std::string(largeEffect.name) + " on a 24-megapixel photo, against convert doing the same",
                        reporter.counter(std::string("Effect24MP/") + largeEffect.name, "ratio"), 1.2);
    reporter.atMost("peak memory of a 24-megapixel JPEG to BMP through the server, against convert's", peakMemory, 1.1);
    benchmark::Shutdown();
    return 0;
}
