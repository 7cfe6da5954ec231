// imh07 (a 150x150 PNG to BMP) called in process on the image server, against
// the same conversion by starting ImageMagick's convert program. Prints the
// ratio of the two (goal: the in-process call at least 8 times faster).
#include "platform/AutomationClient.h"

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

extern char** environ;

namespace {

constexpr const char* kConvertProgram = "/usr/bin/convert-im6.q16";

const platform::AutomationObjectRef& server() {
    static const platform::AutomationObjectRef object = [] {
        auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
        return platform::createObjectFromLibrary((folder / "liblumexa.so").string(),
                                                 "{A7C05E12-4B9D-4E36-8F21-6D0B93E5C74A}");
    }();
    return object;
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

void InProcess(benchmark::State& state) {
    const std::string& png = designPng();
    for (auto _ : state) {
        std::string bmp = server().call(
            "imh07", {100, static_cast<int32_t>(png.size()), std::string_view("BMP"), std::string_view(png)});
        if (bmp.rfind("BM", 0) != 0)
            state.SkipWithError("imh07 gave no BMP");
        benchmark::DoNotOptimize(bmp);
    }
}
BENCHMARK(InProcess)->Unit(benchmark::kMillisecond);

void ConvertProgram(benchmark::State& state) {
    if (access(kConvertProgram, X_OK) != 0) {
        state.SkipWithError("convert-im6.q16 is not installed");
        return;
    }
    auto folder = std::filesystem::temp_directory_path() / ("imageserver-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string input = (folder / "in.png").string(), output = (folder / "out.bmp").string();
    std::ofstream(input, std::ios::binary) << designPng();
    for (auto _ : state) {
        const char* argv[] = {kConvertProgram, input.c_str(), output.c_str(), nullptr};
        pid_t pid = 0;
        int status = -1;
        if (posix_spawn(&pid, kConvertProgram, nullptr, nullptr, const_cast<char**>(argv), environ) != 0 ||
            waitpid(pid, &status, 0) < 0 || status != 0)
            state.SkipWithError("convert failed");
        // The caller reads the result back, as the program would.
        std::ifstream in(output, std::ios::binary);
        std::string bmp((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        benchmark::DoNotOptimize(bmp);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(ConvertProgram)->Unit(benchmark::kMillisecond);

// Prints as usual and keeps each benchmark's time per iteration.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs)
            if (!run.error_occurred)
                seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto inProcess = reporter.seconds.find("InProcess"), program = reporter.seconds.find("ConvertProgram");
    if (inProcess != reporter.seconds.end() && program != reporter.seconds.end() && inProcess->second > 0)
        std::printf("imh07 150x150 PNG to BMP in process: %.1fx faster than starting convert (goal: at least 8x)\n",
                    program->second / inProcess->second);
    benchmark::Shutdown();
    return 0;
}
