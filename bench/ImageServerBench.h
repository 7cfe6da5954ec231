#pragma once

// What the image-server benchmarks share: the program's client on one server
// object, pictures to work on, the same work done with Magick++ directly, and
// ImageMagick's convert program started as the program once did.

#include "core/services/ImageServer.h"
#include "imageserver/LumexaIdentifiers.h"
#include "platform/AutomationClient.h"

// (Google Benchmark before Magick++, whose headers take in assert.h inside
// a namespace of their own.)
#include <benchmark/benchmark.h>

#include <Magick++.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace imageserverbench {

inline constexpr const char* kConvertProgram = "/usr/bin/convert-im6.q16";

// The program's client on one server object, loaded from the build's folder
// once, so that the times are those of the calls alone. Loading it also sets
// ImageMagick's limits for this whole process: the direct Magick++ calls
// work under the same.
inline core::ImageServer& server() {
    class KeptServerObject : public core::ImageServerConnection {
    public:
        KeptServerObject()
            : object_(platform::createObjectFromLibrary(
                  (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "liblumexa.so").string(),
                  lumexa::kClassId)) {}
        std::string call(std::string_view method, std::span<const platform::AutomationValue> arguments) override {
            return object_.call(method, arguments);
        }

    private:
        platform::AutomationObjectRef object_;
    };
    static core::ImageServer client(std::make_shared<KeptServerObject>());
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

// Runs convert on `input` (a file named `inputName`) with `arguments`
// before the output file's name, and reads the result back, as the
// program would. The rusage of the last run goes to *usage when given.
inline void RunConvert(benchmark::State& state, const std::string& input, const std::string& inputName,
                       const std::vector<std::string>& arguments, const std::string& outputName,
                       rusage* usage = nullptr) {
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
        rusage used{};
        if (posix_spawn(&pid, kConvertProgram, nullptr, nullptr, const_cast<char**>(argv.data()), environ) != 0 ||
            wait4(pid, &status, 0, &used) < 0 || status != 0)
            state.SkipWithError("convert failed");
        if (usage)
            *usage = used;
        std::ifstream in(output, std::ios::binary);
        std::string result((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        benchmark::DoNotOptimize(result);
    }
    std::filesystem::remove_all(folder);
}

} // namespace imageserverbench
