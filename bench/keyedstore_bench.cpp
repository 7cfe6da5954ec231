// Filling a keyed store with 100,000 distinct names and looking each up,
// against std::map with the same names in the same run.
// Goal: ratio_to_std_map within 2.
#include "core/model/clsMemMan.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <random>

using core::Variant;

namespace {

constexpr int32_t NameCount = 100000;

template <typename Action>
double secondsOf(Action&& action) {
    auto start = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Distinct names of the kind a portfolio or mosaic holds, in random order.
std::vector<std::string> distinctNames(uint32_t seed) {
    std::vector<std::string> names;
    names.reserve(NameCount);
    for (int32_t i = 0; i < NameCount; ++i)
        names.push_back("Holiday picture " + std::to_string(i * 7919 % 1000003));
    std::shuffle(names.begin(), names.end(), std::mt19937(seed));
    return names;
}

void KeyedStoreAgainstStdMap(benchmark::State& state) {
    const std::vector<std::string> inserted = distinctNames(1);
    const std::vector<std::string> lookedUp = distinctNames(2);
    double storeSeconds = 0, mapSeconds = 0;
    for (auto _ : state) {
        mapSeconds += secondsOf([&] {
            std::map<std::string, Variant> map;
            for (int32_t i = 0; i < NameCount; ++i)
                map.emplace(inserted[static_cast<size_t>(i)], Variant(i));
            int32_t found = 0;
            for (const std::string& name : lookedUp)
                found += map.find(name) != map.end();
            benchmark::DoNotOptimize(found);
        });
        const double seconds = secondsOf([&] {
            clsMemMan store;
            std::vector<Variant> values(1);
            for (int32_t i = 0; i < NameCount; ++i) {
                values[0] = Variant(i);
                store.SetVariable(inserted[static_cast<size_t>(i)], values);
            }
            int32_t found = 0;
            for (const std::string& name : lookedUp)
                found += store.GetVariable(name, values);
            benchmark::DoNotOptimize(found);
        });
        storeSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["store_ms"] = storeSeconds * 1000 / runs;
    state.counters["std_map_ms"] = mapSeconds * 1000 / runs;
    state.counters["ratio_to_std_map"] = storeSeconds / mapSeconds;
}
BENCHMARK(KeyedStoreAgainstStdMap)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
