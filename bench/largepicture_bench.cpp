// Large pictures: the conversions and every effect of the image server on a
// 6000x4000 photo (24 megapixels, the size of a camera's picture, with a
// camera's grain: its JPEG is about 12 MB), whole process against whole
// process (bench/WholeProcess.h). This program, started again as a child,
// reads the photo's JPEG file, makes one server call and writes the result
// to a file, as the program would; ImageMagick's convert does the same work
// (the same operations, so that both give the same picture) from the same
// file. The two run in pairs, the order turning from pair to pair
// (bench/Paired.h); each pair gives the ratio of their times and of their
// peak memories, and each figure is the median of those ratios.
// The child calls through the program's own callers:
// - a conversion by each caller the program has for one: the picture
//   objects' hand-out of their pictures (ImageObject::Image, OutputImage),
//   which keep the picture they hold through the call, and the picture
//   box's (ZbpictureBox::Image), which hands over the file bytes it makes
//   of its picture (modImgUtils::ConvertPictureData; here from the file
//   bytes on, as the box has read its picture long before);
// - an effect as a step of the art work's chain makes it;
// each result taken over where the server left it, as those callers take
// it, instead of copied into fresh memory.
// Every case runs twice: with the system's transparent huge pages as they
// are, and with them off for both sides (as many systems have them), where
// every 4 KiB first written costs a page fault.
// Goals: at most 1.2 times convert's time, at most 1.1 times its peak memory.
//
// Slow: about eighty minutes, most of it the charcoal drawing, which holds
// the photo four times over. A smoke run (bench/SmokeRun.h) works on a 60x40
// photo.
#include "bench/FigureReporter.h"
#include "bench/SmokeRun.h"
#include "bench/WholeProcess.h"
#include "core/model/clsImageTypes.h"
#include "core/services/modImgFiles.h"
#include "imaging/clsZbimageThumb.h"
#include "platform/HeapReuse.h"

#include <cstdio>
#include <cstring>

using namespace imageserverbench;

namespace {

// The child process of every server run: the case's server call on the
// photo's file, its result written to the output file.
constexpr const char* kThroughServer = "--through-server";

const int32_t kPhotoWidth = bench::smokeRun() ? 60 : 6000, kPhotoHeight = bench::smokeRun() ? 40 : 4000;
const int32_t kEdge = std::max(1, kPhotoHeight / 400);

// Half the photo, 1/60 of its width and 1/40 of its height from its corner.
std::string halfGeometry(bool withOffset) {
    std::string text = std::to_string(kPhotoWidth / 2) + "x" + std::to_string(kPhotoHeight / 2);
    return withOffset ? text + "+" + std::to_string(kPhotoWidth / 60) + "+" + std::to_string(kPhotoHeight / 40) : text;
}

const std::string& photoFile() { return imageserverbench::photoFile(kPhotoWidth, kPhotoHeight); }

// One server call on the photo's bytes (the caller's to keep or hand over)
// and the convert arguments that do the same, writing a file of the
// extension.
using ServerCall = std::function<platform::Outcome<core::ImageBytes>(std::string photo)>;
struct LargeCase {
    std::string name;
    ServerCall call;
    std::vector<std::string> convert;
    const char* extension = "jpg";
    // A conversion's time moves with the disk's writing of its file, by
    // several times from one run to the next under load: the median of five
    // pairs is not moved by one or two such runs.
    int pairs = 5;
};

// The effects are written at quality 100, as the server writes them.
ServerCall effect(const char* operation, int32_t amount1, int32_t amount2 = 0) {
    return [=](std::string photo) { return server().effect<core::ImageBytes>(photo, operation, amount1, amount2); };
}

ServerCall adjustment(const char* operation, std::string text, double v1, double v2, double v3) {
    return [=](std::string photo) {
        return server().effectWithArguments<core::ImageBytes>(photo, operation, text, v1, v2, v3);
    };
}

// A picture object's hand-out of the picture it holds, in the type of the
// format's name, at quality 100 (as the program asks for a bitmap).
ServerCall objectConversion(const char* format) {
    return [=](std::string photo) {
        clsZbimageThumb thumb(server());
        thumb.RaiseErrors = false;
        thumb.setImage(std::move(photo));
        thumb.setBlobType(clsImageTypes().NameType(format));
        thumb.setQuality(100);
        core::ImageBytes converted = thumb.Image();
        if (thumb.Error() != 0)
            return platform::Outcome<core::ImageBytes>::Failed(thumb.ErrorText());
        return platform::Outcome<core::ImageBytes>::Done(std::move(converted));
    };
}

// The picture box's conversion of its picture's file bytes, which it makes
// for the call and hands over.
ServerCall boxConversion(const char* format) {
    return [=](std::string photo) {
        return modImgUtils::ConvertImageData<core::ImageBytes>(core::ImageBytes(std::move(photo)), 100, format, 0,
                                                               server());
    };
}

// A conversion's bytes are its second encoding's, with the encoder's
// default settings: convert's plain writing. Each by both callers.
std::vector<LargeCase> conversions() {
    const struct {
        const char* format;
        const char* extension;
    } formats[] = {{"BMP", "bmp"}, {"PNG", "png"}, {"GIF", "gif"}, {"TIFF", "tif"},
                   {"PPM", "ppm"}, {"TGA", "tga"}, {"PCX", "pcx"}};
    std::vector<LargeCase> cases;
    for (const auto& f : formats) {
        cases.push_back({std::string("object to ") + f.format, objectConversion(f.format), {}, f.extension});
        cases.push_back({std::string("box to ") + f.format, boxConversion(f.format), {}, f.extension});
    }
    return cases;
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
        std::vector<LargeCase> cases = conversions();
        std::vector<LargeCase> effects{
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
             [](std::string photo) {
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
        cases.insert(cases.end(), std::make_move_iterator(effects.begin()), std::make_move_iterator(effects.end()));
        return cases;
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

// The server's child and convert in pairs (WholeProcess.h). Without huge
// pages, both run so.
void AgainstConvert(benchmark::State& state, const LargeCase& largeCase, bool hugePages) {
    const std::string output = std::string("out.") + largeCase.extension;
    std::vector<std::string> convert{kConvertProgram, photoFile()};
    convert.insert(convert.end(), largeCase.convert.begin(), largeCase.convert.end());
    convert.push_back((benchFolder() / ("convert-" + output)).string());
    serverAgainstConvert(state, largeCase.pairs,
                         withPages(hugePages, {self(), kThroughServer, largeCase.name, photoFile(),
                                               (benchFolder() / ("server-" + output)).string()}),
                         withPages(hugePages, convert));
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

} // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> exitCode = childRole(argc, argv))
        return *exitCode;
    if (argc == 5 && std::strcmp(argv[1], kThroughServer) == 0)
        return throughServer(argv[2], argv[3], argv[4]);
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::string photo = "a " + std::to_string(kPhotoWidth) + "x" + std::to_string(kPhotoHeight) + " photo";
    for (const bool hugePages : {true, false})
        for (const LargeCase& largeCase : largeCases()) {
            const std::string name = benchmarkName(largeCase, hugePages);
            const std::string what = largeCase.name + " on " + photo +
                                     (hugePages ? "" : " without huge pages") + ", whole process against convert's";
            reporter.atMost(what + ": time", reporter.pairedRatio(name), 1.2);
            reporter.atMost(what + ": peak memory", reporter.counter(name + "/iterations:1", "memory"), 1.1);
        }
    benchmark::Shutdown();
    return reporter.exitCode();
}
