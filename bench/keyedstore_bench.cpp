// The keyed store against std::map, the most direct ordered table, in pairs
// close in time (bench/Paired.h): filling each with distinct names in random
// order and looking every name up, at 100,000, 400,000 and 1.6 million
// names. Goal: at most 1.3x std::map at every size, so that the store's
// cost grows no faster than the map's.
//
// The heap a small store takes, as a mosaic keeps one per tile: an empty
// store, one of five short values and one of the nine values a tile holds,
// counted by bench/HeapCounter.h. Goal: five short values well under 1 KB.
#include "bench/FigureReporter.h"
#include "bench/HeapCounter.h"
#include "bench/Paired.h"
#include "core/model/clsMemMan.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <map>
#include <random>

namespace {

using core::Variant;

// Pairs of each size (one of the largest takes some ten seconds on a busy
// machine).
int pairsFor(int64_t names) { return names >= 1600000 ? 5 : 9; }
const std::string kSmallStores = "SmallStoreBytes/iterations:1";
const std::vector<int64_t> kSizes{100000, 400000, 1600000};

// Distinct names of the kind a portfolio or mosaic holds, in random order.
std::vector<std::string> distinctNames(int64_t count, uint32_t seed) {
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i)
        names.push_back("Holiday picture " + std::to_string(i * 7919 % 10000019));
    std::shuffle(names.begin(), names.end(), std::mt19937(seed));
    return names;
}

struct NameSets {
    std::vector<std::string> inserted, lookedUp;
};

const NameSets& namesFor(int64_t count) {
    static std::map<int64_t, NameSets> sets;
    auto [it, made] = sets.try_emplace(count);
    if (made)
        it->second = {distinctNames(count, 1), distinctNames(count, 2)};
    return it->second;
}

void fillAndLookUpMap(const NameSets& names) {
    std::map<std::string, Variant> map;
    int32_t i = 0;
    for (const std::string& name : names.inserted)
        map.emplace(name, Variant(i++));
    int32_t found = 0;
    for (const std::string& name : names.lookedUp)
        found += map.find(name) != map.end();
    benchmark::DoNotOptimize(found);
}

void fillAndLookUpStore(const NameSets& names) {
    clsMemMan store;
    std::vector<Variant> values(1);
    int32_t i = 0;
    for (const std::string& name : names.inserted) {
        values[0] = Variant(i++);
        store.SetVariable(name, values);
    }
    int32_t found = 0;
    for (const std::string& name : names.lookedUp)
        found += store.GetVariable(name, values);
    benchmark::DoNotOptimize(found);
}

// The store in pairs with the map.
void KeyedStoreAgainstMap(benchmark::State& state) {
    const NameSets& names = namesFor(state.range(0));
    bench::runPaired(state, pairsFor(state.range(0)), bench::timedWhole([&] { fillAndLookUpStore(names); }),
                     bench::timedWhole([&] { fillAndLookUpMap(names); }));
}
BENCHMARK(KeyedStoreAgainstMap)
    ->Arg(kSizes[0])
    ->Arg(kSizes[1])
    ->Arg(kSizes[2])
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The heap one store holds after the names were stored with short texts.
int64_t storeBytes(std::initializer_list<const char*> names) {
    heapcounter::start();
    auto* store = new clsMemMan();
    for (const char* name : names)
        store->SetVariableEx(name, "100");
    const int64_t bytes = heapcounter::count.bytes;
    delete store;
    heapcounter::stop();
    return bytes;
}

void SmallStoreBytes(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(storeBytes({}));
    state.counters["empty"] = static_cast<double>(storeBytes({}));
    state.counters["five"] = static_cast<double>(storeBytes({"ID", "Top", "Left", "Size", "Rotate"}));
    state.counters["tile"] =
        static_cast<double>(storeBytes({"ID", "UID", "Order", "Top", "Left", "Size", "Rotate", "Flip", "Flop"}));
}
BENCHMARK(SmallStoreBytes)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (int64_t size : kSizes) {
        const std::string arg = "/" + std::to_string(size);
        reporter.atMost("Fill and look up " + std::to_string(size) + " names, against std::map",
                        reporter.pairedRatio("KeyedStoreAgainstMap" + arg), 1.3);
    }
    reporter.atMost("Heap of an empty store", reporter.counter(kSmallStores, "empty"), 400, " B");
    reporter.atMost("Heap of a store of five short values", reporter.counter(kSmallStores, "five"), 800, " B");
    reporter.atMost("Heap of a store of a tile's nine values", reporter.counter(kSmallStores, "tile"), 1200, " B");
    benchmark::Shutdown();
    return reporter.exitCode();
}
