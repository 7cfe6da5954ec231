// Cache and Restore of a store of 200 entries each holding a 100 KB text,
// against one plain write and one plain read of the same bytes in the same
// run. Goal: speed_ratio (plain time / store time) at least 0.5.
// Cache flushes the new file to the disk before renaming it over the old one
// (so a crash cannot leave an empty document); speed_ratio_flushed compares
// with a plain write that flushes too, to show what the file form itself
// costs.
#include "core/model/clsMemMan.h"
#include "platform/Files.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

namespace {

template <typename Action>
double secondsOf(Action&& action) {
    auto start = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::filesystem::path newFile(const std::string& prefix) {
    auto path = platform::createUniqueFile(std::filesystem::temp_directory_path(), prefix, ".bin");
    if (!path)
        throw std::runtime_error("cannot create a file in the temporary folder");
    return *path;
}

// One write (flushed to the disk when asked) and one read of the bytes.
void plainWriteAndRead(const std::filesystem::path& path, const std::string& bytes, bool flush) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
              (!flush || ::fsync(fd) == 0);
    if (fd >= 0)
        ::close(fd);
    std::string back(bytes.size(), '\0');
    std::ifstream(path, std::ios::binary).read(back.data(), static_cast<std::streamsize>(back.size()));
    if (!ok || back != bytes)
        throw std::runtime_error("plain write and read failed");
}

void StoreFileAgainstPlainIo(benchmark::State& state) {
    clsMemMan store;
    std::mt19937 random(3);
    for (int i = 0; i < 200; ++i) {
        std::string image(100 * 1024, '\0');
        for (char& c : image)
            c = static_cast<char>(random());
        store.SetVariableEx("Picture " + std::to_string(i), image);
    }
    const std::filesystem::path storePath = newFile("bench-store-");
    const std::filesystem::path plainPath = newFile("bench-plain-");
    if (!store.Cache(storePath.string())) {
        state.SkipWithError(store.ErrorText().c_str());
        return;
    }
    const std::string bytes = *platform::readWholeFile(storePath);

    double storeSeconds = 0, plainSeconds = 0, flushedSeconds = 0;
    for (auto _ : state) {
        const double seconds = secondsOf([&] {
            store.Cache(storePath.string());
            clsMemMan restored;
            restored.Restore(storePath.string());
            benchmark::DoNotOptimize(restored.VariableCount());
        });
        storeSeconds += seconds;
        state.SetIterationTime(seconds);
        plainSeconds += secondsOf([&] { plainWriteAndRead(plainPath, bytes, false); });
        flushedSeconds += secondsOf([&] { plainWriteAndRead(plainPath, bytes, true); });
    }
    std::filesystem::remove(storePath);
    std::filesystem::remove(plainPath);
    const double runs = static_cast<double>(state.iterations());
    state.counters["store_ms"] = storeSeconds * 1000 / runs;
    state.counters["plain_ms"] = plainSeconds * 1000 / runs;
    state.counters["plain_flushed_ms"] = flushedSeconds * 1000 / runs;
    state.counters["speed_ratio"] = plainSeconds / storeSeconds;
    state.counters["speed_ratio_flushed"] = flushedSeconds / storeSeconds;
    state.SetBytesProcessed(static_cast<int64_t>(bytes.size()) * 2 * state.iterations());
}
BENCHMARK(StoreFileAgainstPlainIo)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
