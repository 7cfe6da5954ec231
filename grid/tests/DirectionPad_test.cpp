// The direction pad: the buttons of both orders in their places, with their
// tags and arrows, and one click signal carrying the tag.
#include "grid/DirectionPad.h"

#include "testsupport/NamedControl.h"
#include "platform/gui/Screen.h"
#include "widgets/ShapeControl.h"

#include <QPushButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::named;
using testsupport::namedArray;

namespace {

// Fixes the scale at 15 twips to a pixel, on which the pixel geometry below depends, and puts it
// back to 0 so that it does not carry over into other tests.
class DirectionPadTest : public testing::Test {
protected:
    DirectionPadTest() { platform::gui::setTwipsPerPixel(15); }
    ~DirectionPadTest() override { platform::gui::setTwipsPerPixel(0); }
};

// One button as the pad should show it, with its place in pixels: at 15 twips to a pixel, 300
// twips are 20 pixels and 330 are 22. Three columns therefore end at 44 + 20 = 64, the pad's size.
struct Expected {
    const char* tag;
    const char16_t* arrow;
    QRect place; // 300 twips a side, 330 apart
};

void expectPad(const std::array<PadDirection, 8>& order, const std::vector<Expected>& expected) {
    DirectionPad pad(order);
    EXPECT_EQ(pad.size(), QSize(64, 64));
    // Centred in the pad: (64 - 16) / 2 = 24.
    EXPECT_EQ(named<ShapeControl>(pad, "shpMiddle")->geometry(), QRect(24, 24, 16, 16));
    EXPECT_EQ(named<ShapeControl>(pad, "shpMiddle")->FillColor(), 0x0080FFFF);
    std::vector<std::string> clicked;
    QObject::connect(&pad, &DirectionPad::Click, [&](const std::string& tag) { clicked.push_back(tag); });
    for (size_t index = 0; index < expected.size(); ++index) {
        const Expected& e = expected[index];
        SCOPED_TRACE(e.tag);
        // The index in the control array follows the order given to the pad, so the expected rows
        // must stand in that same order.
        QPushButton* button = namedArray<QPushButton>(pad, "cmdDirection")[index];
        EXPECT_EQ(button->property("Tag").toString(), e.tag);
        EXPECT_EQ(button->text(), QString::fromUtf16(e.arrow));
        EXPECT_EQ(button->geometry(), e.place);
        // The lookup by direction must reach the same button as the lookup by index. The result of
        // DirectionFromTag is used unchecked, so the tables may hold only tags it knows.
        EXPECT_EQ(pad.button(*DirectionFromTag(e.tag)), button);
        button->click();
        EXPECT_EQ(clicked.back(), e.tag);
    }
    // Comparing the last tag would not notice a click signalled twice; the total of eight does.
    EXPECT_EQ(clicked.size(), 8u);
}

} // namespace

TEST_F(DirectionPadTest, ClockwiseOrderOfTheSymmetryAndRollDialogs) {
    expectPad(ClockwisePadOrder, {{"TopLeft", u"↖", {0, 0, 20, 20}},
                                  {"Top", u"↑", {22, 0, 20, 20}},
                                  {"TopRight", u"↗", {44, 0, 20, 20}},
                                  {"Right", u"→", {44, 22, 20, 20}},
                                  {"BottomRight", u"↘", {44, 44, 20, 20}},
                                  {"Bottom", u"↓", {22, 44, 20, 20}},
                                  {"BottomLeft", u"↙", {0, 44, 20, 20}},
                                  {"Left", u"←", {0, 22, 20, 20}}});
}

// A direction keeps its place in both orders and only its index changes: index 3 is Right in the
// clockwise order but Left here, while Right stays at 44, 22.
TEST_F(DirectionPadTest, RowByRowOrderOfTheGradientDialog) {
    expectPad(RowByRowPadOrder, {{"TopLeft", u"↖", {0, 0, 20, 20}},
                                 {"Top", u"↑", {22, 0, 20, 20}},
                                 {"TopRight", u"↗", {44, 0, 20, 20}},
                                 {"Left", u"←", {0, 22, 20, 20}},
                                 {"Right", u"→", {44, 22, 20, 20}},
                                 {"BottomLeft", u"↙", {0, 44, 20, 20}},
                                 {"Bottom", u"↓", {22, 44, 20, 20}},
                                 {"BottomRight", u"↘", {44, 44, 20, 20}}});
}
