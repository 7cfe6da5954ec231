// Packed colour sequences come back exactly, whatever their colours.
#include "grid/model/PackedColours.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Gives the same sequence for the same arguments, as the seed comes from count and colours. With
// stretches a colour holds for 16 places: with five colours, places 0 to 15 take pick 0 and place
// 80 is back at pick 0.
std::vector<QRgb> sequence(size_t count, int colours, bool stretches) {
    std::vector<QRgb> made;
    std::mt19937 random(static_cast<unsigned>(count * 1000 + colours));
    for (size_t i = 0; i < count; ++i) {
        const int pick = stretches ? static_cast<int>(i / 16) % colours : static_cast<int>(random() % colours);
        made.push_back(qRgb(pick * 37 % 256, pick / 7 % 256, pick % 251));
    }
    return made;
}

} // namespace

// The empty sequence still names one colour, which keeps the divisor above zero, and it must come
// back as an empty list with a count of 0.
TEST(PackedColours, EveryKindOfSequenceComesBackExactly) {
    const struct {
        const char* name;
        size_t count;
        int colours;
        bool stretches;
    } cases[] = {
        {"none", 0, 1, false},         {"one colour", 22500, 1, false},
        {"two colours", 21, 2, false}, {"eight colours", 22500, 8, false},
        {"stretches", 22500, 5, true}, {"many colours", 22500, 3000, false},
        {"one", 1, 1, false},          {"seventeen colours", 900, 17, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<QRgb> colours = sequence(c.count, c.colours, c.stretches);
        const PackedColours packed = PackedColours::pack(colours);
        EXPECT_EQ(packed.count(), c.count);
        EXPECT_EQ(packed.unpack(), colours);
    }
}

TEST(PackedColours, OnlyRedGreenAndBlueCount) {
    // The colours go in with alpha 40 and come out with alpha 255, which is what qRgb sets; the
    // alpha is not stored.
    const std::vector<QRgb> translucent(3, qRgba(10, 20, 30, 40));
    EXPECT_EQ(PackedColours::pack(translucent).unpack(), std::vector<QRgb>(3, qRgb(10, 20, 30)));
}
