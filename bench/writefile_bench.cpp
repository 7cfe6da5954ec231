// A picture written to a file by the image server, in every format File >
// Export hands to the server (those its dialog offers but the Windows types,
// which the program writes itself), whole process against whole process
// (bench/WholeProcess.h): this program, started again as a child, reads a
// 6000x4000 photo's JPEG file (a camera's picture) and saves its bytes to a
// file as a picture object saves them (modImgFetch::SaveImageFile, at the
// picture object's quality); ImageMagick's convert writes the same file from
// the same photo at that quality. Both run with transparent huge pages off.
// Goals: at most 1.2 times convert's time, at most 1.1 times its peak memory.
//
// A smoke run (bench/SmokeRun.h) works on a 60x40 photo.
#include "bench/FigureReporter.h"
#include "bench/SmokeRun.h"
#include "bench/WholeProcess.h"
#include "core/services/modImgFiles.h"
#include "platform/HeapReuse.h"

#include <cstdio>
#include <cstring>

using namespace imageserverbench;

namespace {

// The child process of every server run: the photo's file saved through the
// server into the output file.
constexpr const char* kThroughServer = "--through-server";

const int32_t kPhotoWidth = bench::smokeRun() ? 60 : 6000, kPhotoHeight = bench::smokeRun() ? 40 : 4000;

// A picture object's quality when none is set (imaging::ImageObject).
constexpr uint8_t kQuality = 85;

// The extensions of the export dialog's server formats.
constexpr const char* kExtensions[] = {"gif", "jpg", "jp2", "pcx", "png", "psd", "tif"};

int throughServer(const char* input, const char* output) {
    platform::KeepLargeBuffersForReuse();
    const platform::Outcome<> saved = modImgFetch::SaveImageFile(fileBytes(input), output, kQuality, 0, server());
    if (!saved) {
        std::fprintf(stderr, "%s\n", saved.IsCancelled() ? "cancelled" : saved.Reason().c_str());
        return 1;
    }
    return 0;
}

std::string benchmarkName(const char* extension) { return std::string("WriteFile/") + extension; }

void AgainstConvert(benchmark::State& state, const char* extension) {
    const std::string photo = photoFile(kPhotoWidth, kPhotoHeight);
    const std::string output = std::string("out.") + extension;
    // A file's time moves with the disk's writing of it, by several times
    // from one run to the next under load: the median of five pairs is not
    // moved by one or two such runs.
    serverAgainstConvert(
        state, 5,
        withPages(false, {self(), kThroughServer, photo, (benchFolder() / ("server-" + output)).string()}),
        withPages(false, {kConvertProgram, photo, "-quality", std::to_string(kQuality),
                          (benchFolder() / ("convert-" + output)).string()}));
}

[[maybe_unused]] const bool casesRegistered = [] {
    for (const char* extension : kExtensions)
        benchmark::RegisterBenchmark(benchmarkName(extension).c_str(), AgainstConvert, extension)
            ->Unit(benchmark::kSecond)
            ->Iterations(1);
    return true;
}();

} // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> exitCode = childRole(argc, argv))
        return *exitCode;
    if (argc == 4 && std::strcmp(argv[1], kThroughServer) == 0)
        return throughServer(argv[2], argv[3]);
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::string photo = "a " + std::to_string(kPhotoWidth) + "x" + std::to_string(kPhotoHeight) + " photo";
    for (const char* extension : kExtensions) {
        const std::string name = benchmarkName(extension);
        const std::string what = std::string("writing ") + photo + " to a ." + extension +
                                 " file without huge pages, whole process against convert's";
        reporter.atMost(what + ": time", reporter.pairedRatio(name), 1.2);
        reporter.atMost(what + ": peak memory", reporter.counter(name + "/iterations:1", "memory"), 1.1);
    }
    benchmark::Shutdown();
    return reporter.exitCode();
}
