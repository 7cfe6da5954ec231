// Writes seeds for fuzz_griddesign into the folder given: designs as the grid
// gives and takes them, with kept lines, keys in other cases, short and
// missing rows, sizes at and beyond the limits, plain and packed.
#include "core/model/DesignContainer.h"
#include "core/model/PatternText.h"
#include "fuzz/SeedCorpus.h"

#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    const std::filesystem::path folder = seeds::corpusFolder(argc, argv);

    const std::pair<const char*, std::string> designs[] = {
        {"blank-8x8", modMain::BlankPattern(8, 8, "lightsteelblue") + "\r\n"},
        {"kept-lines", "Width=2\r\nHeight=1\r\nRow1=red,blue\r\nSplatter=3\r\n\r\nno equals\r\n"},
        {"capitals", "WIDTH=3\r\nHEIGHT=1\r\nROW1=#FF0000,Navy,65280\r\nRowan=1\r\nwidthless"},
        {"short-rows", "Width=4\r\nHeight=3\r\nRow1=red\r\nRow3=blue,blue,blue,blue"},
        {"lone-breaks", "Width=1\r\nHeight=1\r\nRow1=red\rKept\nline\r\n\r"},
        {"no-final-break", "Width=1\r\nHeight=2\r\nRow1=red\r\nRow2=blue\r\nlast"},
        {"too-wide", "Width=151\r\nHeight=1\r\nRow1=red"},
        {"no-height", "Width=2\r\nRow1=red,red"},
        {"largest", modMain::BlankPattern(150, 150, "#123456")},
    };
    for (const auto& [name, text] : designs) {
        seeds::write(folder / name, text);
        seeds::write(folder / (std::string("packed-") + name), modMain::PackDesign(text));
    }
    return 0;
}
