// Cache and Restore of a keyed store against writing and reading the same
// bytes as they are, the two run in pairs close in time (bench/Paired.h):
//   - stores of many small entries (a short name and a short text each), at
//     100,000, 400,000 and 1.6 million entries; goal: at most 4x;
//   - stores of 100 KB texts (pictures), at 50, 200 and 800 entries; goal:
//     at most 2x.
// The baseline writes its file as Cache does, through the program's atomic
// writer: in pieces, each handed to the disk as it goes, flushed and renamed
// over the old file (so a crash cannot leave an empty document). Each
// side's page faults are counted beside (a median of its runs).
//
// Peak memory of Restore for files of small cells, where each 2-byte cell of
// the file becomes a value of its own in memory: the most heap this program
// held at once during Restore, above what it held before, counted by
// bench/HeapCounter.h. Goal: at most 25 bytes a file byte (plus
// 4 MiB), for narrow rows at 62,500, 250,000 and 1 million rows, and for
// rows as wide as a table may be.
#include "bench/FigureReporter.h"
#include "bench/HeapCounter.h"
#include "bench/Paired.h"
#include "core/model/StoreFile.h"
#include "core/model/clsMemMan.h"
#include "platform/Files.h"
#include "platform/HeapReuse.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numeric>
#include <random>
#include <sys/resource.h>

namespace {

// Each figure's two sides run in pairs (bench/Paired.h); a turn of a side
// lasts at least kTurnSeconds, so that the smaller stores are timed over
// several runs.
constexpr int kPairs = 15;
constexpr double kTurnSeconds = 0.05;
constexpr double MiB = 1024.0 * 1024.0;
// The pieces the baseline writes: as large as Cache's.
constexpr size_t kPiece = 1 << 20;
const std::vector<int64_t> kSmallEntryCounts{100000, 400000, 1600000};
const std::vector<int64_t> kPictureCounts{50, 200, 800};
const std::vector<int64_t> kNarrowRowCounts{62500, 250000, 1000000};

std::filesystem::path newFile(const std::string& prefix) {
    auto path = platform::createUniqueFile(std::filesystem::temp_directory_path(), prefix, ".bin");
    if (!path)
        throw std::runtime_error("cannot create a file in the temporary folder");
    return *path;
}

// A file in the temporary folder for one benchmark, removed at its end.
struct ScratchFile {
    explicit ScratchFile(const std::string& prefix) : path(newFile(prefix)) {}
    ~ScratchFile() { std::filesystem::remove(path); }
    std::string name() const { return path.string(); }
    std::filesystem::path path;
};

// Entries named as tiles and pictures are, filled in random order, each
// with a short text.
std::unique_ptr<clsMemMan> storeOfSmallEntries(int64_t count) {
    std::vector<int64_t> numbers(static_cast<size_t>(count));
    std::iota(numbers.begin(), numbers.end(), 0);
    std::shuffle(numbers.begin(), numbers.end(), std::mt19937(5));
    auto store = std::make_unique<clsMemMan>();
    for (int64_t number : numbers)
        store->SetVariableEx("Tile " + std::to_string(number), std::to_string(number % 1000));
    return store;
}

std::unique_ptr<clsMemMan> storeOfPictures(int64_t count) {
    auto store = std::make_unique<clsMemMan>();
    std::mt19937 random(3);
    for (int64_t i = 0; i < count; ++i) {
        std::string image(100 * 1024, '\0');
        for (char& c : image)
            c = static_cast<char>(random());
        store->SetVariableEx("Picture " + std::to_string(i), image);
    }
    return store;
}

// The store made once for each size, and the bytes of its file.
struct Sample {
    std::unique_ptr<clsMemMan> store;
    std::string bytes;
};

const Sample& sampleFor(const std::string& kind, int64_t count) {
    static std::map<std::pair<std::string, int64_t>, Sample> samples;
    auto [it, made] = samples.try_emplace({kind, count});
    if (made) {
        it->second.store = kind == "small" ? storeOfSmallEntries(count) : storeOfPictures(count);
        ScratchFile file("bench-sample-");
        if (!it->second.store->Cache(file.name()))
            throw std::runtime_error(it->second.store->ErrorText());
        it->second.bytes = *platform::readWholeFile(file.path);
    }
    return it->second;
}

// One Cache of the sample's store and one Restore of its file. The restored
// store goes after the time: closing a document is no part of saving or
// opening it.
bench::TimedWork cachingAndRestoring(const Sample& sample, const ScratchFile& file) {
    return [&sample, &file] {
        clsMemMan restored;
        const double start = bench::wallSeconds();
        const bool done = sample.store->Cache(file.name()) && restored.Restore(file.name());
        const double seconds = bench::wallSeconds() - start;
        if (!done || restored.VariableCount() != sample.store->VariableCount())
            throw std::runtime_error("Cache or Restore failed");
        return seconds;
    };
}

// The bytes written as Cache writes a file, through the atomic writer in
// pieces, then read back whole.
void plainWriteAndRead(const std::string& bytes, const ScratchFile& file) {
    platform::AtomicFileWriter writer(file.path);
    for (size_t at = 0; at < bytes.size(); at += kPiece)
        if (!writer.write(std::string_view(bytes).substr(at, kPiece)))
            throw std::runtime_error(writer.error());
    if (!writer.commit())
        throw std::runtime_error(writer.error());
    std::string back(bytes.size(), '\0');
    std::ifstream(file.path, std::ios::binary).read(back.data(), static_cast<std::streamsize>(back.size()));
    if (back != bytes)
        throw std::runtime_error("the bytes read back differ");
}

long minorFaults() {
    rusage used{};
    getrusage(RUSAGE_SELF, &used);
    return used.ru_minflt;
}

// The work, its page faults kept run by run.
bench::TimedWork countingFaults(bench::TimedWork work, std::vector<double>& faults) {
    return [work = std::move(work), &faults] {
        const long before = minorFaults();
        const double seconds = work();
        faults.push_back(static_cast<double>(minorFaults() - before));
        return seconds;
    };
}

// Cache and Restore against the same bytes written and read as they are.
void StoreAgainstPlain(benchmark::State& state, const std::string& kind) {
    const Sample& sample = sampleFor(kind, state.range(0));
    const ScratchFile storeFile("bench-store-"), plainFile("bench-plain-");
    std::vector<double> storeFaults, plainFaults;
    bench::runPaired(
        state, kPairs, countingFaults(cachingAndRestoring(sample, storeFile), storeFaults),
        countingFaults(bench::timedWhole([&] { plainWriteAndRead(sample.bytes, plainFile); }), plainFaults),
        kTurnSeconds);
    state.counters["measured_faults"] = bench::median(storeFaults);
    state.counters["baseline_faults"] = bench::median(plainFaults);
}

void paired(benchmark::internal::Benchmark* b, const std::vector<int64_t>& counts) {
    for (int64_t count : counts)
        b->Arg(count);
    b->Unit(benchmark::kMillisecond)->Iterations(1);
}

BENCHMARK_CAPTURE(StoreAgainstPlain, small, "small")->Apply([](auto* b) { paired(b, kSmallEntryCounts); });
BENCHMARK_CAPTURE(StoreAgainstPlain, pictures, "pictures")->Apply([](auto* b) { paired(b, kPictureCounts); });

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
    ScratchFile file("bench-cells-");
    if (!platform::writeFileAtomically(file.path, fileOfEmptyCells(rows, columns))) {
        state.SkipWithError("cannot write the store file");
        return;
    }
    const double fileBytes = static_cast<double>(std::filesystem::file_size(file.path));
    int64_t peak = 0;
    for (auto _ : state) {
        clsMemMan store;
        heapcounter::start();
        const bool restored = store.Restore(file.name());
        heapcounter::stop();
        peak = std::max(peak, heapcounter::count.peak);
        if (!restored || store.VariableCount() != static_cast<int32_t>(rows) - 1) {
            state.SkipWithError("Restore failed");
            break;
        }
    }
    state.counters["file_MiB"] = fileBytes / MiB;
    state.counters["peak_MiB"] = static_cast<double>(peak) / MiB;
    // What the goal allows beyond 25 bytes a file byte is left out.
    state.counters["peak_per_file_byte"] = std::max(0.0, static_cast<double>(peak) - 4 * MiB) / fileBytes;
}
// Rows as wide as a table may be, as in a damaged or hostile file; many
// narrow rows of distinct names, and rows of a name and one value, the
// common store, at growing sizes.
void peakMemoryCases(benchmark::internal::Benchmark* b) {
    b->Args({128, 32767})->Args({1000000, 1});
    for (int64_t rows : kNarrowRowCounts)
        b->Args({rows, 2});
    b->Unit(benchmark::kMillisecond)->Iterations(1);
}
BENCHMARK(RestorePeakMemory)->Apply(peakMemoryCases);

} // namespace

int main(int argc, char** argv) {
    // As the program does, so that its figures are the program's.
    platform::KeepLargeBuffersForReuse();
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto againstPlain = [&](const std::string& kind, const std::string& what, const std::vector<int64_t>& counts,
                                  double goal) {
        for (int64_t count : counts) {
            const std::string arg = "/" + std::to_string(count);
            reporter.atMost("Cache and Restore of " + std::to_string(count) + " " + what +
                                ", against writing and reading its bytes as they are",
                            reporter.pairedRatio("StoreAgainstPlain/" + kind + arg), goal);
        }
    };
    againstPlain("small", "small entries", kSmallEntryCounts, 4);
    againstPlain("pictures", "pictures of 100 KB", kPictureCounts, 2);
    std::vector<std::string> peakCases{"128/32767", "1000000/1"};
    for (int64_t rows : kNarrowRowCounts)
        peakCases.push_back(std::to_string(rows) + "/2");
    for (const std::string& args : peakCases)
        reporter.atMost("Restore peak heap per file byte, rows/columns " + args,
                        reporter.counter("RestorePeakMemory/" + args + "/iterations:1", "peak_per_file_byte"), 25,
                        " B");
    benchmark::Shutdown();
    return reporter.exitCode();
}
