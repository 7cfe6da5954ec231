/*
 * Checks a store that holds named text values and passes them in and out as one text of
 * "name=value" pieces joined by semicolons, and the conversions that turn texts into whole numbers
 * and pixel sides. The store tests write through setAllValues or setValues and read back through
 * AllValues or Values, so parsing, listing and lookup are held against each other. Text that
 * cannot be parsed raises RunTimeError, while an unknown name just reads as empty.
 */
#include "mosaic/model/MosaicNumbers.h"
#include "mosaic/model/MosaicValues.h"
#include "platform/RunTimeError.h"

#include <gtest/gtest.h>

namespace {

TEST(MosaicValues, AllValuesListsTheStoreSortedByLowerCasedName) {
    struct Case {
        const char* given;
        const char* listed;
    };
    const Case cases[] = {
        {"", ""},                    // nothing to store
        {"   ", ""},                 // blanks only
        {"b=2;A=1", "A=1;b=2"},      // sorted, each name as given
        {"a=b=c", "a=b"},            // text after a second "=" is dropped
        {"Size=1;size=2", "Size=2"}, // one name, first spelling kept
        {"ID=000000;Top=0", "ID=000000;Top=0"},
    };
    for (const Case& c : cases) {
        MosaicValues values;
        // The earlier value proves that setAllValues replaces the whole store: with "" the listing
        // must come out empty, not as "old=1".
        values.setAllValues("old=1");
        values.setAllValues(c.given);
        EXPECT_EQ(values.AllValues(), c.listed) << c.given;
    }
}

TEST(MosaicValues, NamesMatchWithoutRegardToCase) {
    MosaicValues values;
    values.setValues("Size", "150");
    EXPECT_EQ(values.Values("size"), "150");
    EXPECT_EQ(values.Values("Rotate"), "");
    values.ResetValues();
    EXPECT_TRUE(values.isEmpty());
}

TEST(MosaicValues, MalformedTextRaisesAndKeepsTheOldValues) {
    MosaicValues values;
    values.setAllValues("a=1");
    // A trailing ";" leaves an empty last piece, and "c" has no "=". The good "b=2" comes first in
    // two of the texts, so a store still reading "a=1" shows that nothing is taken over piece by
    // piece.
    for (const char* malformed : {"b=2;", "b=2;c", ";"}) {
        try {
            values.setAllValues(malformed);
            ADD_FAILURE() << malformed << " was taken";
        } catch (const RunTimeError& error) {
            EXPECT_EQ(error.number(), 9);
        }
        EXPECT_EQ(values.AllValues(), "a=1");
    }
}

TEST(MosaicValues, CopiesAreApartAndResetValuesAreNoneUntilStoredAgain) {
    MosaicValues values;
    values.setAllValues("Size=25;ID=000001");
    MosaicValues copy = values;
    copy.setValues("Size", "50");
    EXPECT_EQ(values.AllValues(), "ID=000001;Size=25");
    EXPECT_EQ(copy.AllValues(), "ID=000001;Size=50");

    values.ResetValues();
    EXPECT_TRUE(values.isEmpty());
    EXPECT_EQ(values.AllValues(), "");
    EXPECT_EQ(values.Values("Size"), "");
    copy = values;
    EXPECT_TRUE(copy.isEmpty());
    values.setValues("size", "75");
    // The spelling "Size" went with the reset, so the new one is listed.
    EXPECT_EQ(values.AllValues(), "size=75");
    EXPECT_TRUE(copy.isEmpty()) << "a copy of no values shares nothing";
    EXPECT_TRUE(MosaicValues().isEmpty());
    EXPECT_EQ(MosaicValues().Values("ID"), "");
}

TEST(MosaicValues, ImageValuesNameTheRenderingValuesInTheirOrder) {
    MosaicValues values;
    // All four names are written even when nothing is stored, and others such as Top are left out.
    EXPECT_EQ(TileImageValues(values), "Rotate=;Size=;Flip=;Flop=");
    values.setAllValues("Flip=True;Flop=False;Rotate=90;Size=150;Top=15");
    EXPECT_EQ(TileImageValues(values), "Rotate=90;Size=150;Flip=True;Flop=False");
}

TEST(MosaicNumbers, TileSidesFollowTheSizeWithinItsBounds) {
    struct Case {
        const char* size;
        int32_t side;
    };
    // The side is size * 1.28, rounded: 33 gives 42.24, so 42. Clamping comes first: 9 counts as
    // 10 and gives 12.8, so 13, where 9 itself would give 12.
    const Case cases[] = {
        {"100", 128}, {"10", 13},     {"33", 42},  {"800", 1024}, // the slider's range
        {"9", 13},    {"5000", 1024}, {"-40", 13},                // clamped to the nearer bound
        {"abc", 128}, {"", 128},                                  // no number: as 100
    };
    for (const Case& c : cases)
        EXPECT_EQ(mosaic::TileSide(c.size), c.side) << c.size;
}

TEST(MosaicNumbers, WholeNumbersFit32Bits) {
    EXPECT_EQ(mosaic::WholeNumber("240"), 240);
    EXPECT_EQ(mosaic::WholeNumber("-100"), -100);
    EXPECT_EQ(mosaic::WholeNumber("2.5"), 2); // half to even
    EXPECT_EQ(mosaic::WholeNumber("2147483647"), 2147483647);
    // 2147483648 is one past the largest value. Unusable text gives a result that tests false,
    // whereas Advanced raises when a sum passes that limit.
    for (const char* bad : {"", "x", "2147483648", "1e12", "-3e9"})
        EXPECT_FALSE(mosaic::WholeNumber(bad)) << bad;
    EXPECT_EQ(mosaic::SixDigits(1), "000001");
    EXPECT_EQ(mosaic::EightDigits(50000001), "50000001");
    EXPECT_THROW(mosaic::Advanced(2147483647, 1), RunTimeError);
}

} // namespace
