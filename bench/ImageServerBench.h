#pragma once

// What the image-server benchmarks share: the program's client on one server
// object, pictures to work on, the same work done with Magick++ directly, and
// ImageMagick's convert program started as the program once did.

#include "bench/FreshServerObject.h"
#include "core/services/ImageServer.h"

// (Google Benchmark before Magick++, whose headers take in assert.h inside
// a namespace of their own.)
#include <benchmark/benchmark.h>

#include <Magick++.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace imageserverbench {

inline constexpr const char* kConvertProgram = "/usr/bin/convert-im6.q16";

// The program's client on one server object, as a job's long run of calls
// keeps one (modMain::KeptImageServer), made once, so that the times are
// those of the calls alone. Loading the server also sets ImageMagick's
// limits for this whole process: the direct Magick++ calls work under the
// same.
inline core::ImageServer& server() {
    static core::ImageServer client = [] {
        bench::useBuiltImageServer();
        return core::ImageServer(std::make_shared<core::KeptLumexaConnection>());
    }();
    return client;
}

inline std::string bytesOf(const Magick::Blob& blob) {
    return std::string(static_cast<const char*>(blob.data()), blob.length());
}

inline std::string encoded(Magick::Image image, const std::string& format, size_t quality = 0) {
    image.magick(format);
    if (quality > 0)
        image.quality(quality);
    Magick::Blob blob;
    image.write(&blob);
    return bytesOf(blob);
}

// A photograph's worth of detail: light that changes slowly, colours that
// drift, and grain, so that encoders and filters meet what they meet in a
// camera's picture.
inline Magick::Image photo(size_t width, size_t height) {
    std::vector<unsigned char> rgb(width * height * 3);
    uint32_t grain = 12345;
    for (size_t y = 0; y < height; ++y)
        for (size_t x = 0; x < width; ++x) {
            const double light = 0.5 + 0.35 * std::sin(x * 6.0 / width) * std::cos(y * 4.0 / height);
            const double tint = 0.5 + 0.5 * std::sin((x + 2.0 * y) * 9.0 / width);
            unsigned char* pixel = &rgb[(y * width + x) * 3];
            for (int channel = 0; channel < 3; ++channel) {
                grain = grain * 1664525u + 1013904223u;
                const double value = 255 * light *
                                         (channel == 0   ? 0.6 + 0.4 * tint
                                          : channel == 1 ? 0.8
                                                         : 1.0 - 0.4 * tint) +
                                     static_cast<int>(grain >> 28) - 8;
                pixel[channel] = static_cast<unsigned char>(std::clamp(value, 0.0, 255.0));
            }
        }
    return Magick::Image(width, height, "RGB", MagickCore::CharPixel, rgb.data());
}

// The server's normalising step before and after each effect: direct
// class, true colour, non-linear RGB.
inline void forceTrueColor(Magick::Image& image) {
    image.classType(MagickCore::DirectClass);
    image.type(MagickCore::TrueColorType);
    if (image.colorSpace() != MagickCore::sRGBColorspace)
        image.colorSpace(MagickCore::sRGBColorspace);
}

// Starts a program and waits for it; its resource use (with its peak
// memory), or none when it could not be started or failed.
inline std::optional<rusage> runProgram(const std::vector<std::string>& arguments) {
    std::vector<const char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = -1;
    rusage used{};
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, const_cast<char**>(argv.data()), environ) != 0 ||
        wait4(pid, &status, 0, &used) < 0 || status != 0)
        return std::nullopt;
    return used;
}

// A folder of this process's own for the files convert reads and writes,
// removed when the process ends.
inline const std::filesystem::path& benchFolder() {
    struct Folder {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("imageserver-bench-" + std::to_string(getpid()));
        Folder() { std::filesystem::create_directories(path); }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    return folder.path;
}

inline std::string writeBenchFile(const std::string& name, const std::string& bytes) {
    const std::string path = (benchFolder() / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// convert with `arguments` on the file `input`, writing `outputName`, run
// once; the output is read back, as the program would. The time is the
// time of the whole run.
inline std::optional<rusage> runConvertOnce(const std::string& input, const std::vector<std::string>& arguments,
                                            const std::string& outputName, std::string* output = nullptr) {
    std::vector<std::string> command{kConvertProgram, input};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const std::string outputPath = (benchFolder() / outputName).string();
    command.push_back(outputPath);
    std::optional<rusage> used = runProgram(command);
    std::ifstream in(outputPath, std::ios::binary);
    std::string result((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (output)
        *output = std::move(result);
    return used;
}

// Runs convert on `input` (a file named `inputName`) with `arguments`
// before the output file's name, for every iteration.
inline void RunConvert(benchmark::State& state, const std::string& input, const std::string& inputName,
                       const std::vector<std::string>& arguments, const std::string& outputName) {
    if (access(kConvertProgram, X_OK) != 0) {
        state.SkipWithError("convert-im6.q16 is not installed");
        return;
    }
    const std::string inputPath = writeBenchFile(inputName, input);
    for (auto _ : state) {
        std::string result;
        if (!runConvertOnce(inputPath, arguments, outputName, &result))
            state.SkipWithError("convert failed");
        benchmark::DoNotOptimize(result);
    }
}

} // namespace imageserverbench
