#pragma once

// The tests run every benchmark program once as a smoke run (the test
// BenchSmoke.<name>, bench/CMakeLists.txt), with TESSELO_BENCH_SMOKE=1: work
// a program does besides its benchmarks (figures measured in main(), child
// processes) then keeps to its smallest case, so the run takes seconds.

#include <cstdlib>
#include <string_view>

namespace bench {

inline bool smokeRun() {
    const char* const value = std::getenv("TESSELO_BENCH_SMOKE");
    return value && std::string_view(value) != "" && std::string_view(value) != "0";
}

} // namespace bench
