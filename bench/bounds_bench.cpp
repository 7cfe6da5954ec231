// Hostile pictures against the image server's bounds: each picture of the
// table of imageserver/tests/HostilePictures.h (dashes, glyphs, joins and
// arcs of drawings, text chunks, profiles, comments, layers), converted as
// the program converts image data (a file, for the layers), with a new
// server object and no cancel flag. Each is refused, with its reason; its
// figures are the call's time on the wall clock and the most memory the
// process held while the call ran (the benchmark's own and the picture's
// bytes among it).
//
// Goals: each at most 1 s and 256 MiB; before the bounds, such pictures
// took up to hundreds of seconds and gigabytes.

#include "bench/FigureReporter.h"
#include "bench/FreshServerObject.h"
#include "bench/SmokeRun.h"
#include "imageserver/tests/HostilePictures.h"
#include "imageserver/tests/PictureFixtures.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// A figure of /proc/self/status in MiB ("VmHWM": the peak memory).
double statusMiB(const char* field) {
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(field) + ":";
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(prefix))
            return std::stod(line.substr(prefix.size())) / 1024;
    return 0;
}

// Makes the process's peak memory its memory now; false where the system
// does not let it.
bool resetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

void Refuse(benchmark::State& state, const lumexatest::HostilePicture& hostile) {
    const std::string bytes = hostile.make();
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("bench-bounds-" + std::to_string(getpid()) + "." + std::string(hostile.extension));
    if (hostile.fileOnly)
        std::ofstream(file, std::ios::binary) << bytes;
    for (auto _ : state) {
        if (!resetPeak()) {
            state.SkipWithError("the system keeps no resettable peak memory");
            break;
        }
        const Clock::time_point start = Clock::now();
        core::ImageServer server = bench::programImageServer();
        const auto outcome = hostile.fileOnly ? server.readFile(file.string(), "PNG") : server.convert(100, "PNG", bytes);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        state.counters["peak_MiB"] = statusMiB("VmHWM");
        state.counters["refused"] =
            !outcome && outcome.Reason().find(hostile.reason) != std::string::npos ? 1 : 0;
    }
    std::filesystem::remove(file);
}

std::string nameOf(size_t index) { return "Refuse/" + std::to_string(index); }

[[maybe_unused]] const bool registered = [] {
    const auto pictures = lumexatest::hostilePictures();
    for (size_t i = 0; i < pictures.size(); ++i)
        benchmark::RegisterBenchmark(nameOf(i).c_str(), Refuse, pictures[i])
            ->Unit(benchmark::kSecond)
            ->UseManualTime()
            ->Iterations(1);
    return true;
}();

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The server loaded and ImageMagick started before the first figure.
    bench::doneValue(bench::programImageServer().imageInfo(lumexatest::png(2, 2)));
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto pictures = lumexatest::hostilePictures();
    // (The smoke run converts the first picture alone.)
    for (size_t i = 0; i < (bench::smokeRun() ? 1 : pictures.size()); ++i) {
        const std::string name = nameOf(i) + "/iterations:1/manual_time";
        const bool refused = reporter.counter(name, "refused").has_value();
        const auto seconds = reporter.seconds.find(name);
        const std::string what = std::string("hostile picture, ") + pictures[i].name;
        reporter.atMost(what + ": seconds",
                        refused && seconds != reporter.seconds.end() ? std::optional(seconds->second) : std::nullopt,
                        1, " s");
        reporter.atMost(what + ": peak memory", refused ? reporter.counter(name, "peak_MiB") : std::nullopt, 256,
                        " MiB");
    }
    benchmark::Shutdown();
    return 0;
}
