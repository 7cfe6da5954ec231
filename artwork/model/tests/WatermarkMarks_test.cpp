// The watermark dialog's marks: portfolio items in name order, mark squares
// and the size slider's maximum.
#include "artwork/model/WatermarkMarks.h"

#include <gtest/gtest.h>

using core::Variant;

// The store gets its entries out of order, so the expected list proves both the sorting and the
// dropping of "$$Header$$".
TEST(WatermarkMarks, ItemsComeInNameOrderWithoutTheHeader) {
    clsMemMan portfolio;
    portfolio.Columns(5);
    const auto add = [&](const char* name, Variant image, Variant asArtWork) {
        portfolio.SetVariable(name, {image, Variant(), Variant(name), asArtWork, Variant()});
    };
    add("zebra", "Z", true);
    add("$$Header$$", "Portfolio", "1.0");
    add("Apple", "A", false);
    add("mango", Variant(core::Null{}), int16_t{0});
    const std::vector<artwork::WatermarkItem> items = artwork::WatermarkItems(portfolio);
    ASSERT_EQ(items.size(), 3u);
    // The third field is the flag's own text: a Boolean false reads "False", the int16_t 0 reads
    // "0". A Null image becomes the empty string and its item stays in the list.
    EXPECT_EQ(items[0], (artwork::WatermarkItem{"A", "Apple", "False"}));
    EXPECT_EQ(items[1], (artwork::WatermarkItem{"", "mango", "0"}));
    EXPECT_EQ(items[2], (artwork::WatermarkItem{"Z", "zebra", "True"}));
    EXPECT_TRUE(artwork::ReadsTrue("True"));
    EXPECT_TRUE(artwork::ReadsTrue("-1"));
    EXPECT_FALSE(artwork::ReadsTrue("False"));
    EXPECT_FALSE(artwork::ReadsTrue(""));

    clsMemMan empty;
    EXPECT_TRUE(artwork::WatermarkItems(empty).empty());
}

TEST(WatermarkMarks, MarkSquaresAndTheSizeSlidersMaximum) {
    // A square has 0.8 pixel per percent, rounded to the nearest: 26 gives 20.8, so 21, and 29
    // gives 23.2, so 23.
    const std::pair<int32_t, int32_t> squares[] = {{25, 20}, {100, 80}, {400, 320}, {26, 21}, {27, 22}, {29, 23}};
    for (const auto& [percent, pixels] : squares)
        EXPECT_EQ(artwork::MarkSquare(percent), pixels) << percent;
    // The longer side divided by 0.64: 400 gives 625 whichever way round, and 80 gives 125.
    EXPECT_EQ(artwork::SizeSliderMax(400, 300), 625);
    EXPECT_EQ(artwork::SizeSliderMax(300, 400), 625);
    EXPECT_EQ(artwork::SizeSliderMax(80, 80), 125);
}
