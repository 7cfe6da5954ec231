// Cache and Restore of a store of 200 entries each holding a 100 KB text,
// against one plain write and one plain read of the same bytes in the same
// run. Goal: speed_ratio (plain time / store time) at least 0.5.
// Cache flushes the new file to the disk before renaming it over the old one
// (so a crash cannot leave an empty document); speed_ratio_flushed compares
// with a plain write that flushes too, to show what the file form itself
// costs.
//
// Peak memory of Restore for files of small cells, where each 2-byte cell of
// the file becomes a value of its own in memory. Goal: peak_MiB at most 25
// times file_MiB plus 4 MiB (the run reports an error otherwise). The peak
// is the most heap this program held at once during Restore, above what it
// held before, counted by the allocation functions below.
#include "core/model/StoreFile.h"
#include "core/model/clsMemMan.h"
#include "platform/Files.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <new>
#include <random>
#include <unistd.h>

namespace {

std::atomic<int64_t> heapBytes{0};
std::atomic<int64_t> heapPeak{0};

void* counted(size_t size) {
    void* block = std::malloc(size ? size : 1);
    if (!block)
        throw std::bad_alloc();
    const int64_t now = heapBytes += static_cast<int64_t>(malloc_usable_size(block));
    for (int64_t peak = heapPeak; now > peak && !heapPeak.compare_exchange_weak(peak, now);) {
    }
    return block;
}

void uncounted(void* block) {
    if (!block)
        return;
    heapBytes -= static_cast<int64_t>(malloc_usable_size(block));
    std::free(block);
}

} // namespace

void* operator new(size_t size) { return counted(size); }
void* operator new[](size_t size) { return counted(size); }
void operator delete(void* block) noexcept { uncounted(block); }
void operator delete[](void* block) noexcept { uncounted(block); }
void operator delete(void* block, size_t) noexcept { uncounted(block); }
void operator delete[](void* block, size_t) noexcept { uncounted(block); }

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

namespace {

// The r-th of the shortest distinct names made of digits and small letters.
std::string shortName(uint32_t r) {
    static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string name;
    do {
        name += digits[r % 36];
        r /= 36;
    } while (r > 0);
    return name;
}

// A store file of `rows` rows of `columns` cells: a distinct short name, then
// empty cells.
std::string fileOfEmptyCells(uint32_t rows, uint32_t columns) {
    std::vector<core::Variant> cells;
    cells.reserve(size_t{rows} * columns);
    for (uint32_t r = 0; r < rows; ++r) {
        cells.emplace_back(shortName(r));
        cells.resize(cells.size() + columns - 1);
    }
    return storefile::write(cells, columns);
}

void RestorePeakMemory(benchmark::State& state) {
    const auto rows = static_cast<uint32_t>(state.range(0));
    const auto columns = static_cast<uint32_t>(state.range(1));
    const std::filesystem::path path = newFile("bench-cells-");
    if (!platform::writeFileAtomically(path, fileOfEmptyCells(rows, columns))) {
        state.SkipWithError("cannot write the store file");
        return;
    }
    const double fileBytes = static_cast<double>(std::filesystem::file_size(path));
    int64_t peak = 0;
    for (auto _ : state) {
        clsMemMan store;
        const int64_t before = heapBytes;
        heapPeak = before;
        const bool restored = store.Restore(path.string());
        peak = std::max(peak, heapPeak - before);
        if (!restored || store.VariableCount() != static_cast<int32_t>(rows) - 1) {
            state.SkipWithError("Restore failed");
            break;
        }
    }
    std::filesystem::remove(path);
    constexpr double MiB = 1024.0 * 1024.0;
    state.counters["file_MiB"] = fileBytes / MiB;
    state.counters["peak_MiB"] = static_cast<double>(peak) / MiB;
    state.counters["peak_per_file_byte"] = static_cast<double>(peak) / fileBytes;
    if (static_cast<double>(peak) > 25 * fileBytes + 4 * MiB)
        state.SkipWithError(("Restore held " + std::to_string(peak / (1024 * 1024)) + " MiB for a file of " +
                             std::to_string(static_cast<int64_t>(fileBytes / MiB)) +
                             " MiB: more than 25 times its size plus 4 MiB")
                                .c_str());
}
// Rows as wide as a table may be, as in a damaged or hostile file; many
// narrow rows of distinct names; and rows of a name and one value, the
// common store.
BENCHMARK(RestorePeakMemory)
    ->Args({128, 32767})
    ->Args({1000000, 1})
    ->Args({1000000, 2})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
