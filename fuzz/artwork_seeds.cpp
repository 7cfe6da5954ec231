// Writes seeds for fuzz_artwork into the folder given: the default art-work
// text, one with every setting changed, the reader's edge cases, plain and
// packed.
#include "artwork/model/ArtWorkDesign.h"
#include "core/model/DesignContainer.h"
#include "fuzz/SeedCorpus.h"

#include <filesystem>
#include <string>

// Each text becomes two seeds, so the nine texts below give 18 files.
int main(int argc, char** argv) {
    const std::filesystem::path folder = seeds::corpusFolder(argc, argv);
    const std::string design = modMain::BlankPattern(3, 2, "#C0C0C0");

    // Settings not named here keep their defaults, so this seed mixes changed and default values.
    artwork::EffectSettings changed;
    changed.Flip = changed.Explode = changed.Balance = changed.Median = true;
    changed.Swirl = 720;
    changed.SwirlOption = artwork::SwirlClockwise;
    changed.Rotate = 45;
    changed.ThreeDColorize = 2;
    changed.ColorizeRed = 50;
    changed.ColorizeColor = 0x123456;
    changed.Hue = 10;

    // The names become file names, so they must differ or a later seed overwrites an earlier one.
    // The fuzz target holds accepted sizes to 1 to 150: "sizes-refused" sits just outside at 0 and
    // 151, and the 99999 of "size-overflow" does not fit in 16 bits.
    const std::pair<const char*, std::string> texts[] = {
        {"default", artwork::ArtWorkText(design, {})},
        {"changed", artwork::ArtWorkText(design, changed)},
        {"grid-design", design},
        {"sizes-refused", "Width=0\r\nHeight=151\r\nRow1=red"},
        {"size-overflow", "Width=99999\r\nHeight=2"},
        {"edge-values", design + "\r\nSwirl direction=CLOCKWISE\r\nSolarize=-20\r\nSwirl=-20\r\nBorder=800\r\n"
                                 "Rotate=12.5\r\nSmudge=13.5\r\nMorph=1\r\nBoost=yes\r\nRowing=boats\r\n\r\n"
                                 "3D=-1.5\r\nHue=&H40\r\nSaturation=1e300\r\nColorizeColor=-1 grey\r\n"},
        {"blanks-before-keys", "  Width=2\r\n Height=1\r\n row1=red,red\r\n  Swirl = 30"},
        {"halves", "Width=1.5\r\nHeight=150.5\r\nRow1=red,red"},
        {"repeated-keys", design + "\r\nWidth=9\r\nSwirl=90\r\nSWIRL=45\r\n  rotate = 30 "},
    };
    for (const auto& [name, text] : texts) {
        seeds::write(folder / name, text);
        // The packed twin takes the same text through unpacking first. Its name needs the
        // std::string, as two C strings cannot be added.
        seeds::write(folder / (std::string("packed-") + name), modMain::PackDesign(text));
    }
    return 0;
}
