/*
 * Checks that the lowest free element is found whatever the order of freeing, and that freeing
 * twice or erasing an element that is not free changes nothing.
 */
#include "mosaic/model/FreeElements.h"

#include <gtest/gtest.h>

TEST(FreeElements, TheLowestFreeElementComesFirstWhateverTheOrderOfFreeing) {
    FreeElements free{0};
    EXPECT_EQ(free.lowest(), 0);
    free.erase(0);
    EXPECT_TRUE(free.empty());
    for (const int16_t index : {30000, 7, 12})
        free.insert(index);
    free.insert(7); // already free: counted once
    EXPECT_EQ(free.size(), 3u);
    EXPECT_EQ(free.lowest(), 7);
    free.erase(7);
    free.erase(7); // no longer free: nothing changes
    EXPECT_EQ(free.lowest(), 12);
    // Freed last but lower than the rest, so it goes ahead of them.
    free.insert(3);
    EXPECT_EQ(free.lowest(), 3);
    free.erase(3);
    free.erase(12);
    EXPECT_EQ(free.lowest(), 30000);
    free.erase(31000); // never loaded
    EXPECT_EQ(free.size(), 1u);
    free.erase(30000);
    EXPECT_TRUE(free.empty());
}
