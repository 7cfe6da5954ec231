// Large pictures: the conversions and every effect of the image server on a
// 6000x4000 photo (24 megapixels, the size of a camera's picture), whole
// process against whole process. This program, started again as a child,
// reads the photo's JPEG file, makes one server call and writes the result
// to a file, as the program would; ImageMagick's convert does the same work
// (the same operations, so that both give the same picture) from the same
// file. The two run in pairs, the order turning from pair to pair
// (bench/Paired.h); each pair gives the ratio of their times and of their
// peak memories, and each figure is the median of those ratios.
// The child calls as the program calls: a conversion through the program's
// conversion of image text (modImgUtils::ConvertImageData), an effect as a
// step of the art work's chain does, each result taken over where the
// server left it, as those callers take it, instead of copied into fresh
// memory.
// Every case runs twice: with the system's transparent huge pages as they
// are, and with them off for both sides (as many systems have them), where
// every 4 KiB first written costs a page fault.
// Goals: at most 1.2 times convert's time, at most 1.1 times its peak memory.
//
// Slow: about eighty minutes, most of it the charcoal drawing, which holds
// the photo four times over. A smoke run (bench/SmokeRun.h) works on a 60x40
// photo.
#include "bench/FigureReporter.h"
#include "bench/ImageServerBench.h"
#include "bench/Paired.h"
#include "bench/SmokeRun.h"
#include "core/services/modImgFiles.h"
#include "platform/HeapReuse.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <sys/prctl.h>

using namespace imageserverbench;

namespace {

// The child process of every server run: the case's server call on the
// photo's file, its result written to the output file.
constexpr const char* kThroughServer = "--through-server";
// The child that makes the photo, so that this program holds nothing large
// while it measures its children.
constexpr const char* kMakePhoto = "--make-photo";
// Runs the rest of its command line as a program of its own, with
// transparent huge pages switched off for it and its children.
constexpr const char* kWithoutHugePages = "--without-huge-pages";

const int32_t kPhotoWidth = bench::smokeRun() ? 60 : 6000, kPhotoHeight = bench::smokeRun() ? 40 : 4000;
const int32_t kEdge = std::max(1, kPhotoHeight / 400);

// Half the photo, 1/60 of its width and 1/40 of its height from its corner.
std::string halfGeometry(bool withOffset) {
    std::string text = std::to_string(kPhotoWidth / 2) + "x" + std::to_string(kPhotoHeight / 2);
    return withOffset ? text + "+" + std::to_string(kPhotoWidth / 60) + "+" + std::to_string(kPhotoHeight / 40) : text;
}

const std::string& self() {
    static const std::string path = std::filesystem::read_symlink("/proc/self/exe").string();
    return path;
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string bytes(static_cast<size_t>(std::max<std::streamoff>(0, in.tellg())), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

const std::string& photoFile() {
    static const std::string path = [] {
        const std::string file = (benchFolder() / "photo.jpg").string();
        runProgram({self(), kMakePhoto, file});
        return file;
    }();
    return path;
}

// One server call on the photo's bytes and the convert arguments that do
// the same, writing a file of the extension.
struct LargeCase {
    const char* name;
    std::function<platform::Outcome<core::ImageBytes>(const std::string& photo)> call;
    std::vector<std::string> convert;
    const char* extension = "jpg";
    // A conversion's time moves with the disk's writing of its file, by
    // several times from one run to the next under load: the median of five
    // pairs is not moved by one or two such runs.
    int pairs = 5;
};

// The effects are written at quality 100, as the server writes them.
std::function<platform::Outcome<core::ImageBytes>(const std::string&)> effect(const char* operation, int32_t amount1,
                                                                              int32_t amount2 = 0) {
    return
        [=](const std::string& photo) { return server().effect<core::ImageBytes>(photo, operation, amount1, amount2); };
}

std::function<platform::Outcome<core::ImageBytes>(const std::string&)>
adjustment(const char* operation, std::string text, double v1, double v2, double v3) {
    return [=](const std::string& photo) {
        return server().effectWithArguments<core::ImageBytes>(photo, operation, text, v1, v2, v3);
    };
}

// At quality 100, as the program asks for a picture's bitmap.
std::function<platform::Outcome<core::ImageBytes>(const std::string&)> conversion(const char* format) {
    return [=](const std::string& photo) {
        return modImgUtils::ConvertImageData<core::ImageBytes>(photo, 100, format, 0, server());
    };
}

const std::vector<LargeCase>& largeCases() {
    static const std::vector<LargeCase> cases = [] {
        // The server makes every effect's result true colour in sRGB, which
        // convert does only when told.
        const std::string trueColour[] = {"-type", "TrueColor", "-colorspace", "sRGB"};
        auto inTrueColour = [&](std::vector<std::string> arguments) {
            arguments.insert(arguments.end(), std::begin(trueColour), std::end(trueColour));
            return arguments;
        };
        const std::vector<std::string> best{"-quality", "100"};
        auto atBest = [&](std::vector<std::string> arguments) {
            arguments.insert(arguments.end(), best.begin(), best.end());
            return arguments;
        };
        return std::vector<LargeCase>{
            // A conversion's bytes are its second encoding's, with the
            // encoder's default settings: convert's plain writing.
            {"to BMP", conversion("BMP"), {}, "bmp"},
            {"to PNG", conversion("PNG"), {}, "png"},
            {"to GIF", conversion("GIF"), {}, "gif"},
            {"to TIFF", conversion("TIFF"), {}, "tif"},
            {"to PPM", conversion("PPM"), {}, "ppm"},
            {"to TGA", conversion("TGA"), {}, "tga"},
            {"to PCX", conversion("PCX"), {}, "pcx"},
            {"flop", effect("flop", 0), atBest({"-flop"})},
            {"flip", effect("flip", 0), atBest({"-flip"})},
            {"rotate", effect("rotate", 90), atBest({"-rotate", "90"})},
            {"oil", effect("oil", 5), atBest({"-paint", "5"})},
            {"sun", effect("sun", 128), atBest({"-solarize", "32896"})},
            {"shade", effect("shade", 30, 30), atBest({"+shade", "30x30"})},
            {"emboss", effect("emboss", 2), atBest({"-emboss", "2x0.5"})},
            {"grayscale", effect("grayscale", 0), atBest(inTrueColour({"-type", "Grayscale"}))},
            {"red", effect("red", 0), atBest(inTrueColour({"-channel", "R", "-separate", "+channel"}))},
            {"contrast", effect("contrast", 1), atBest({"-contrast"})},
            {"enhance", effect("enhance", 0), atBest({"-enhance"})},
            {"equalize", effect("equalize", 0), atBest({"-equalize"})},
            {"median", effect("median", 4), atBest({"-median", "4"})},
            {"negate", effect("negate", 0), atBest({"-negate"})},
            {"spread", effect("spread", 5), atBest({"-spread", "5"})},
            {"normalize", effect("normalize", 0), atBest({"-normalize"})},
            {"blur", effect("blur", 2), atBest({"-blur", "2x0.5"})},
            {"edge", effect("edge", 0), atBest({"-edge", "0"})},
            {"swirl", effect("swirl", 360), atBest({"-swirl", "360"})},
            {"implode", effect("implode", 1), atBest({"-implode", "1"})},
            {"modulate", adjustment("modulate", "", 90, 80, 100), atBest({"-modulate", "90,80,100"})},
            {"colorize", adjustment("colorize", "#ff0000", 30, 0, 0), atBest({"-fill", "#ff0000", "-colorize", "30"})},
            {"crop", adjustment("crop", halfGeometry(true), 0, 0, 0), atBest({"-crop", halfGeometry(true)})},
            {"raise", adjustment("raise", "", 10, 10, 1), atBest({"-raise", "10x10"})},
            {"resize and effects",
             [](const std::string& photo) {
                 return server().resizeWithEffects<core::ImageBytes>(photo, {.width = kPhotoWidth / 2,
                                                                             .height = kPhotoHeight / 2,
                                                                             .mode = 1,
                                                                             .swirl = true,
                                                                             .swirlDegrees = 90,
                                                                             .implode = true,
                                                                             .negate = true,
                                                                             .edge = true,
                                                                             .edgeSize = kEdge,
                                                                             .edgeRaised = true});
             },
             atBest({"-type", "TrueColor", "-resize", halfGeometry(false) + "!", "-swirl", "90", "-implode", "1",
                     "-negate", "-raise", std::to_string(kEdge) + "x" + std::to_string(kEdge)})},
            {"coal", effect("coal", 1), atBest(inTrueColour({"-charcoal", "1x0.5"})), "jpg", 3},
        };
    }();
    return cases;
}

const LargeCase* caseNamed(std::string_view name) {
    for (const LargeCase& each : largeCases())
        if (name == each.name)
            return &each;
    return nullptr;
}

// The child: the photo's file through the server into the output file, in
// a process whose heap is set up as the program's.
int throughServer(const char* name, const char* input, const char* output) {
    platform::KeepLargeBuffersForReuse();
    const LargeCase* largeCase = caseNamed(name);
    if (!largeCase)
        return 2;
    const platform::Outcome<core::ImageBytes> result = largeCase->call(fileBytes(input));
    if (!result) {
        std::fprintf(stderr, "%s\n", result.IsCancelled() ? "cancelled" : result.Reason().c_str());
        return 1;
    }
    std::ofstream(output, std::ios::binary) << result->bytes();
    return 0;
}

// A whole run of a program: its time and its peak memory.
struct Run {
    double seconds = 0;
    double peakBytes = 0;
};

std::optional<Run> timedRun(const std::vector<std::string>& command) {
    const auto start = std::chrono::steady_clock::now();
    const std::optional<rusage> used = runProgram(command);
    if (!used)
        return std::nullopt;
    return Run{std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
               static_cast<double>(used->ru_maxrss) * 1024};
}

// The server's child and convert in pairs: the counters "ratio" and
// "memory" are the medians of the pairs' ratios of the server's time and
// peak memory over convert's. Without huge pages, both run so.
void AgainstConvert(benchmark::State& state, const LargeCase& largeCase, bool hugePages) {
    if (access(kConvertProgram, X_OK) != 0) {
        state.SkipWithError("convert-im6.q16 is not installed");
        return;
    }
    const std::string output = std::string("out.") + largeCase.extension;
    const std::vector<std::string> pages =
        hugePages ? std::vector<std::string>{} : std::vector<std::string>{self(), kWithoutHugePages};
    std::vector<std::string> convert = pages;
    convert.insert(convert.end(), {kConvertProgram, photoFile()});
    convert.insert(convert.end(), largeCase.convert.begin(), largeCase.convert.end());
    convert.push_back((benchFolder() / ("convert-" + output)).string());
    std::vector<std::string> server = pages;
    server.insert(server.end(), {self(), kThroughServer, largeCase.name, photoFile(),
                                 (benchFolder() / ("server-" + output)).string()});
    // Each side's peak memories, pair by pair (a turn is one run).
    std::vector<double> serverPeaks, convertPeaks;
    const auto side = [](const std::vector<std::string>& command, std::vector<double>& peaks) -> bench::TimedWork {
        return [&command, &peaks] {
            const std::optional<Run> run = timedRun(command);
            if (!run)
                throw std::runtime_error(command[0] + " failed");
            peaks.push_back(run->peakBytes);
            return run->seconds;
        };
    };
    bench::runPaired(state, largeCase.pairs, side(server, serverPeaks), side(convert, convertPeaks));
    std::vector<double> memory;
    for (size_t pair = 0; pair < std::min(serverPeaks.size(), convertPeaks.size()); ++pair)
        memory.push_back(convertPeaks[pair] > 0 ? serverPeaks[pair] / convertPeaks[pair] : 0);
    state.counters["memory"] = bench::median(memory);
    state.counters["server_MiB"] = bench::median(serverPeaks) / (1 << 20);
    state.counters["convert_MiB"] = bench::median(convertPeaks) / (1 << 20);
}

// The benchmark of a case, with the system's huge pages or without.
std::string benchmarkName(const LargeCase& largeCase, bool hugePages) {
    return std::string(hugePages ? "Photo/" : "PhotoSmallPages/") + largeCase.name;
}

[[maybe_unused]] const bool casesRegistered = [] {
    for (const bool hugePages : {true, false})
        for (const LargeCase& largeCase : largeCases())
            benchmark::RegisterBenchmark(benchmarkName(largeCase, hugePages).c_str(), AgainstConvert, largeCase,
                                         hugePages)
                ->Unit(benchmark::kSecond)
                ->Iterations(1);
    return true;
}();

// Runs the command with transparent huge pages off (the setting goes on
// through exec); the exit code of a command that cannot start is 127.
int withoutHugePages(char** command) {
    if (prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0) != 0) {
        std::perror("PR_SET_THP_DISABLE");
        return 127;
    }
    execv(command[0], command);
    std::perror(command[0]);
    return 127;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], kMakePhoto) == 0) {
        std::ofstream(argv[2], std::ios::binary) << encoded(photo(kPhotoWidth, kPhotoHeight), "JPEG", 90);
        return 0;
    }
    if (argc == 5 && std::strcmp(argv[1], kThroughServer) == 0)
        return throughServer(argv[2], argv[3], argv[4]);
    if (argc >= 3 && std::strcmp(argv[1], kWithoutHugePages) == 0)
        return withoutHugePages(argv + 2);
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::string photo = "a " + std::to_string(kPhotoWidth) + "x" + std::to_string(kPhotoHeight) + " photo";
    for (const bool hugePages : {true, false})
        for (const LargeCase& largeCase : largeCases()) {
            const std::string name = benchmarkName(largeCase, hugePages);
            const std::string what = std::string(largeCase.name) + " on " + photo +
                                     (hugePages ? "" : " without huge pages") + ", whole process against convert's";
            reporter.atMost(what + ": time", reporter.pairedRatio(name), 1.2);
            reporter.atMost(what + ": peak memory", reporter.counter(name + "/iterations:1", "memory"), 1.1);
        }
    benchmark::Shutdown();
    return reporter.exitCode();
}
