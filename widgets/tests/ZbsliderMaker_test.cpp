/*
 * Checks that makeSlider turns a set of named settings and a rectangle in twips into a ready
 * slider on a form. One test gives nearly every setting, the other leaves most out to see what the
 * slider falls back on.
 */
#include "widgets/ZbsliderMaker.h"

#include "platform/gui/Screen.h"
#include "widgets/Zbslider.h"

#include <gtest/gtest.h>

namespace {

class SliderMakerTest : public testing::Test {
protected:
    // Fixes the scale so that the pixel results do not depend on the screen.
    void SetUp() override { platform::gui::setTwipsPerPixel(15); }
    void TearDown() override { platform::gui::setTwipsPerPixel(0); }

    // Parent of the sliders, which it deletes with itself; the tests hold plain pointers and
    // delete nothing.
    QWidget form;
};

} // namespace

TEST_F(SliderMakerTest, TheSliderIsSetUpInItsRangeAndPlacedInTwips) {
    // A value outside the slider's first range (0 to 32767) is taken only
    // once the range is set.
    Zbslider* slider = makeSlider(&form,
                                  {.name = "sldOffset",
                                   .caption = "Offset",
                                   .toolTip = "Offset the shadow",
                                   .min = -50,
                                   .max = 50,
                                   .value = -10,
                                   .smallChange = 2,
                                   .largeChange = 8},
                                  {150, 300, 1500, 720});
    EXPECT_EQ(slider->parentWidget(), &form);
    EXPECT_EQ(slider->objectName(), QStringLiteral("sldOffset"));
    EXPECT_EQ(slider->Caption(), "Offset");
    EXPECT_EQ(slider->toolTip(), QStringLiteral("Offset the shadow"));
    EXPECT_EQ(slider->Min(), -50);
    EXPECT_EQ(slider->Max(), 50);
    EXPECT_EQ(slider->Value(), -10);
    EXPECT_EQ(slider->SmallChange(), 2);
    EXPECT_EQ(slider->LargeChange(), 8);
    // At 15 twips to the pixel, 150 and 300 give 10 and 20, and the width of 1500 gives 100.
    EXPECT_EQ(slider->geometry().topLeft(), QPoint(10, 20));
    EXPECT_EQ(slider->width(), 100);
}

TEST_F(SliderMakerTest, WithoutAValueTheRangeDecidesIt) {
    Zbslider* slider = makeSlider(&form, {.min = 1, .largeChange = 4}, {0, 0, 1500, 720});
    EXPECT_EQ(slider->Max(), 32767);
    // No value was given, so raising the minimum to 1 carries the value up with it.
    EXPECT_EQ(slider->Value(), 1);
    EXPECT_TRUE(slider->toolTip().isEmpty());
    EXPECT_TRUE(slider->objectName().isEmpty());
}
