// Writes seed store files for fuzz_storefile into the folder given:
// stores written by the keyed store itself (every value type, freed rows,
// several columns, a long text) and a few hand-made damaged ones.
#include "core/model/clsMemMan.h"
#include "fuzz/SeedCorpus.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

using core::Currency;
using core::Date;
using core::Null;
using core::Variant;

namespace {

// A store that cannot be written is reported on stderr and skipped, so the seeds after it are
// still made and main still returns 0.
void cache(clsMemMan& store, const std::filesystem::path& folder, const char* name) {
    if (!store.Cache((folder / name).string()))
        std::fprintf(stderr, "%s: %s\n", name, store.ErrorText().c_str());
}

} // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder = seeds::corpusFolder(argc, argv);

    clsMemMan store;
    cache(store, folder, "never-filled");
    store.SetVariableEx("a", "b");
    cache(store, folder, "one-text");

    store.Columns(11);
    store.SetVariable("$$Header$$",
                      {Variant("Portfolio"), Variant(Null{}), Variant(int16_t(-7)), Variant(int32_t(1) << 20),
                       Variant(0.5f), Variant(3.25), Variant(Currency{123456789}), Variant(Date{40000.5}),
                       Variant(true), Variant(uint8_t(9)), Variant()});
    // The texts are 0, 3, 6 and 9 characters long, so the first of these rows holds empty texts,
    // one in each of the 11 columns.
    for (int i = 0; i < 4; ++i)
        store.SetVariable("Tile " + std::to_string(i),
                          std::vector<Variant>(11, Variant(std::string(static_cast<size_t>(i) * 3, 'x'))));
    store.DeleteVariable("tile 1");
    cache(store, folder, "every-type-with-freed-row");

    store.Columns(1);
    // 70000 bytes is more than a 16-bit length can count (65535).
    store.SetVariableEx("image", std::string(70000, '\x89'));
    cache(store, folder, "long-text");

    // The explicit 4 keeps the final zero byte, at which the plain C-string constructor would
    // stop.
    const std::string header = std::string("\x0C\x20\x02\x00", 4);
    // The literal is split because \x00abc would be read as one hex escape; 4 bytes and 3 letters
    // make the 7.
    seeds::write(folder / "lone-text", std::string("\x08\x00\x03\x00"
                                                   "abc",
                                                   7));
    seeds::write(folder / "three-dimensions",
                 header.substr(0, 2) + std::string("\x03\x00", 2) + std::string(24, '\x01'));
    seeds::write(folder / "truncated", header + std::string("\x02\x00\x00\x00\x00\x00\x00\x00\x05", 9));
    return 0;
}
