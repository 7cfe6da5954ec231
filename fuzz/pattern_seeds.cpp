// Writes seeds for fuzz_pattern into the folder given: pattern texts of
// several shapes as plain text and packed in design containers, and damaged
// containers.
#include "core/model/DesignContainer.h"
#include "core/model/PatternText.h"
#include "fuzz/SeedCorpus.h"

#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    const std::filesystem::path folder = seeds::corpusFolder(argc, argv);

    // The order matters: the damaged containers below are made from the entry at index 2,
    // colours-3x2, so a new entry belongs after it.
    const std::pair<const char*, std::string> patterns[] = {
        {"blank-2x1", modMain::BlankPattern(2, 1, "#FFFFFF")},
        {"grey-8x8", modMain::BlankPattern(8, 8, "#AAAAAA")},
        {"colours-3x2", "Width=3\r\nHeight=2\r\nRow1=#FF0000,red,65280\r\nRow2=#00ff00,black,&HFF"},
        {"artwork-2x2", "Width=2\r\nHeight=2\r\nRow1=navy,teal\r\nRow2=olive,maroon\r\nEffect1=Blur\r\nAmount=3"},
        {"odd-lines", "Width=3\r\nHeight = 2\r\na=b=c\r\nWidth=9\r\nRow1=#123456,#654321\nRow2=1,2,3"},
        {"short-rows", "Width=4\r\nHeight=3\r\nRow1=red\r\nRow3=-1,2.5,1e20,#"},
        {"too-wide", "Width=151\r\nHeight=1\r\nRow1=red"},
        {"not-numbers", "Width=abc\r\nHeight=1e9"},
        {"largest", modMain::BlankPattern(150, 150, "#0000FF")},
    };
    // Each name gives two files, such as blank-2x1 and packed-blank-2x1, so names must differ or a
    // later seed replaces an earlier one.
    for (const auto& [name, text] : patterns) {
        seeds::write(folder / name, text);
        seeds::write(folder / (std::string("packed-") + name), modMain::PackDesign(text));
    }

    const std::string packed = modMain::PackDesign(patterns[2].second);
    // Drops the first 16 characters, which the two made-up headers below replace with 16 of their
    // own, so the body keeps its offset. substr throws if the container is shorter.
    const std::string body = packed.substr(16);
    // Cannot wrap below zero, since the substr above has already required at least 16 characters.
    seeds::write(folder / "packed-cut-short", packed.substr(0, packed.size() - 6));
    seeds::write(folder / "packed-huge-length", "VJdes1.099999999" + body);
    seeds::write(folder / "packed-bad-length", "VJdes1.0 00000x1" + body);
    seeds::write(folder / "packed-empty", modMain::PackDesign(""));
    return 0;
}
