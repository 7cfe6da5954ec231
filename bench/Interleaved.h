#pragma once

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace bench {

// Initialises Google Benchmark with the repetitions of every benchmark run
// in random order among one another's, so that a spell of load on a shared
// machine, or a heap grown by what ran before, falls on a figure's measure
// and its baseline alike (a flag given on the command line still decides).
inline void initializeInterleaved(int argc, char** argv) {
    static std::string interleaved = "--benchmark_enable_random_interleaving=true";
    static std::vector<char*> arguments;
    arguments.assign(argv, argv + argc);
    arguments.insert(arguments.begin() + 1, interleaved.data());
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
}

} // namespace bench
