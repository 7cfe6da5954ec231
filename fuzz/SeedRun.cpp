// A fuzz target's entry point without libFuzzer: every file of the folder
// given (its seed corpus) goes through LLVMFuzzerTestOneInput once, in name
// order, after LLVMFuzzerInitialize when the target has one. Linked with one
// target's <name>_fuzz.cpp by the ordinary build, so the tests run every
// target's seeds (FuzzSeeds.<name>); a target's broken promise aborts, as
// under the fuzzer.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
        return 2;
    }
    std::vector<std::filesystem::path> seeds;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1], error))
        if (entry.is_regular_file())
            seeds.push_back(entry.path());
    if (seeds.empty()) {
        std::fprintf(stderr, "%s: no seeds in %s\n", argv[0], argv[1]);
        return 1;
    }
    std::sort(seeds.begin(), seeds.end());
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    for (const std::filesystem::path& seed : seeds) {
        // Exactly the file's bytes on the heap (never a null pointer, as
        // from the fuzzer), so that the sanitizers see a read past their end.
        const auto size = static_cast<size_t>(std::filesystem::file_size(seed));
        const std::unique_ptr<uint8_t[]> bytes(new uint8_t[size]);
        std::ifstream(seed, std::ios::binary).read(reinterpret_cast<char*>(bytes.get()), static_cast<std::streamsize>(size));
        std::fprintf(stderr, "%s\n", seed.filename().c_str());
        LLVMFuzzerTestOneInput(bytes.get(), size);
    }
    std::printf("%zu seeds ran\n", seeds.size());
    return 0;
}
