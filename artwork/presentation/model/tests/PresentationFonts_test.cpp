// The caption's font list: its order and the entry it selects at first.
#include "artwork/presentation/model/PresentationFonts.h"

#include <gtest/gtest.h>

using Fonts = std::vector<std::string>;

TEST(PresentationFonts, SortsWithoutRegardToCase) {
    EXPECT_EQ(artwork::SortedFonts({"Noto Sans", "arial", "DejaVu Serif", "Arial", "bitstream"}),
              (Fonts{"arial", "Arial", "bitstream", "DejaVu Serif", "Noto Sans"}));
}

TEST(PresentationFonts, PrefersComicSansThenTahomaThenArialByExactName) {
    const std::pair<Fonts, std::string> cases[] = {
        {{"Arial", "Comic Sans MS", "Tahoma"}, "Comic Sans MS"},
        {{"Arial", "Tahoma", "Verdana"}, "Tahoma"},
        {{"Aardvark", "Arial"}, "Arial"},
        {{"arial", "comic sans ms", "DejaVu Sans", "tahoma"}, "arial"}, // no exact name: the first entry
        {{"DejaVu Sans", "Liberation Sans"}, "DejaVu Sans"},
        {{}, ""},
    };
    for (const auto& [fonts, expected] : cases)
        EXPECT_EQ(artwork::PreferredFont(fonts), expected) << expected;
}
