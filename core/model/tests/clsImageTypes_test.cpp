/*
 * A fixed table of image types, indexed 0 to 50, is asked for names and flags by index and for an
 * index by name. An index outside the table gives an empty name and counts as read-only, and an
 * unknown name gives -1, itself such an index.
 */
#include "core/model/clsImageTypes.h"

#include <gtest/gtest.h>

TEST(ImageTypes, AnswersByIndex) {
    clsImageTypes types;
    EXPECT_EQ(types.TypeName(0), "BMP");
    EXPECT_EQ(types.TypeName(5), "DIB");
    EXPECT_EQ(types.TypeName(42), "TIFF");
    EXPECT_EQ(types.TypeName(50), "XWD");
    EXPECT_TRUE(types.ReadOnly(3));
    EXPECT_FALSE(types.ReadOnly(17));
    EXPECT_TRUE(types.UseWindows(13));
    EXPECT_FALSE(types.UseWindows(17));
    for (int32_t missing : {-1, 51, 100}) {
        EXPECT_EQ(types.TypeName(missing), "") << missing;
        EXPECT_TRUE(types.ReadOnly(missing)) << missing;
        EXPECT_FALSE(types.UseWindows(missing)) << missing;
    }
}

TEST(ImageTypes, TwelveReadOnlyAndSixWindowsTypesNeverBoth) {
    clsImageTypes types;
    int readOnly = 0, windows = 0;
    for (int32_t i = 0; i <= 50; ++i) {
        EXPECT_FALSE(types.TypeName(i).empty()) << i;
        // Each true adds one. As no type has both flags, totals of 12 and 6 leave 33 of the 51
        // types with neither.
        readOnly += types.ReadOnly(i);
        windows += types.UseWindows(i);
        EXPECT_FALSE(types.ReadOnly(i) && types.UseWindows(i)) << i;
    }
    EXPECT_EQ(readOnly, 12);
    EXPECT_EQ(windows, 6);
}

TEST(ImageTypes, NameTypeComparesUpperCasedAndUntrimmed) {
    clsImageTypes types;
    EXPECT_EQ(types.NameType("tiff"), 42);
    EXPECT_EQ(types.NameType("Jpg"), 17);
    EXPECT_EQ(types.NameType("gif87"), 11);
    EXPECT_EQ(types.NameType("P7"), 35);
    // Only case is forgiven: TIF does not stand for TIFF, and a space on either side prevents a
    // match.
    for (const char* unknown : {"TIF", "JPEG", "", " PNG", "PNG "})
        EXPECT_EQ(types.NameType(unknown), -1) << unknown;
}
