/*
 * Writes name=value text and single values to a picture box and checks lookup, merging, refusal
 * and clearing on that one box.
 */
#include "PictureBoxFixture.h"

#include "testsupport/RunTimeErrors.h"

using pictureboxtest::PictureBoxTest;

TEST_F(PictureBoxTest, ValuesAreKeptByNameWithoutRegardToCase) {
    EXPECT_EQ(box->AllValues(), "");
    EXPECT_EQ(box->Values("missing"), "");
    box->setAllValues("ID=000001;AsArtWork=True");
    EXPECT_EQ(box->Values("asartwork"), "True");
    EXPECT_EQ(box->AllValues(), "AsArtWork=True;ID=000001");

    box->setValues("Design", "pattern");
    box->setValues("id", "000002");
    EXPECT_EQ(box->AllValues(), "AsArtWork=True;Design=pattern;ID=000002");

    // The trailing semicolon leaves an empty last part, which refuses the whole text, so a=1 is
    // not stored either.
    EXPECT_EQ(testsupport::errorNumberOf([&] { box->setAllValues("a=1;b=2;"); }), 9);
    EXPECT_EQ(box->AllValues(), "AsArtWork=True;Design=pattern;ID=000002");

    box->ResetValues();
    EXPECT_EQ(box->AllValues(), "");
}
