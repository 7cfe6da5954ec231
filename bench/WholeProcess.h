#pragma once

// Whole process against whole process: a child of this program that makes
// one server call as the program would, and ImageMagick's convert doing the
// same work, each started fresh, run in pairs (bench/Paired.h). Each pair
// gives the ratio of their times and of their peak memories; each figure is
// the median of those ratios. A side may run with the system's transparent
// huge pages off (as many systems have them), where every 4 KiB first
// written costs a page fault: the program runs itself so, as a launcher
// (childRole), and the setting goes on through exec.

#include "bench/ImageServerBench.h"
#include "bench/Paired.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/prctl.h>
#include <vector>

namespace imageserverbench {

inline const std::string& self() {
    static const std::string path = std::filesystem::read_symlink("/proc/self/exe").string();
    return path;
}

inline std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string bytes(static_cast<size_t>(std::max<std::streamoff>(0, in.tellg())), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// The child that makes the photo, so that this program holds nothing large
// while it measures its children.
inline constexpr const char* kMakePhoto = "--make-photo";
// Runs the rest of its command line as a program of its own, with
// transparent huge pages switched off for it and its children.
inline constexpr const char* kWithoutHugePages = "--without-huge-pages";

// The photo (ImageServerBench.h's) with a camera's grain, the same in every
// run: at 6000x4000 its JPEG is about 12 MB, as a camera's is, where the
// smooth photo's is 5 MB and hides what a caller holds of its input through
// a call.
inline Magick::Image cameraPhoto(size_t width, size_t height) {
    Magick::Image image = photo(width, height);
    MagickCore::SetRandomSecretKey(1);
    image.attenuate(0.4);
    image.addNoise(MagickCore::GaussianNoise);
    return image;
}

// A JPEG file of a width x height photo with a camera's grain, made by a
// child of this program at the first call (a program works on one photo).
inline const std::string& photoFile(int32_t width, int32_t height) {
    static const std::string path = [&] {
        const std::string file = (benchFolder() / "photo.jpg").string();
        runProgram({self(), kMakePhoto, std::to_string(width), std::to_string(height), file});
        return file;
    }();
    return path;
}

// The command, run with huge pages off when not `hugePages`.
inline std::vector<std::string> withPages(bool hugePages, std::vector<std::string> command) {
    if (!hugePages)
        command.insert(command.begin(), {self(), kWithoutHugePages});
    return command;
}

// The child's part of a command line this header's helpers gave it (making
// the photo, running without huge pages): its exit code; none for any other
// command line. The exit code of a command that cannot start is 127.
inline std::optional<int> childRole(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], kMakePhoto) == 0) {
        std::ofstream(argv[4], std::ios::binary)
            << encoded(cameraPhoto(std::stoul(argv[2]), std::stoul(argv[3])), "JPEG", 90);
        return 0;
    }
    if (argc >= 3 && std::strcmp(argv[1], kWithoutHugePages) == 0) {
        if (prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0) != 0) {
            std::perror("PR_SET_THP_DISABLE");
            return 127;
        }
        execv(argv[2], argv + 2);
        std::perror(argv[2]);
        return 127;
    }
    return std::nullopt;
}

// A whole run of a program: its time and its peak memory.
struct Run {
    double seconds = 0;
    double peakBytes = 0;
};

inline std::optional<Run> timedRun(const std::vector<std::string>& command) {
    const auto start = std::chrono::steady_clock::now();
    const std::optional<rusage> used = runProgram(command);
    if (!used)
        return std::nullopt;
    return Run{std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
               static_cast<double>(used->ru_maxrss) * 1024};
}

// The server's child and convert in pairs: the counters "ratio" and
// "memory" are the medians of the pairs' ratios of the server's time and
// peak memory over convert's.
inline void serverAgainstConvert(benchmark::State& state, int pairs, const std::vector<std::string>& server,
                                 const std::vector<std::string>& convert) {
    if (access(kConvertProgram, X_OK) != 0) {
        state.SkipWithError("convert-im6.q16 is not installed");
        return;
    }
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
    bench::runPaired(state, pairs, side(server, serverPeaks), side(convert, convertPeaks));
    std::vector<double> memory;
    for (size_t pair = 0; pair < std::min(serverPeaks.size(), convertPeaks.size()); ++pair)
        memory.push_back(convertPeaks[pair] > 0 ? serverPeaks[pair] / convertPeaks[pair] : 0);
    state.counters["memory"] = bench::median(memory);
    state.counters["server_MiB"] = bench::median(serverPeaks) / (1 << 20);
    state.counters["convert_MiB"] = bench::median(convertPeaks) / (1 << 20);
}

} // namespace imageserverbench
