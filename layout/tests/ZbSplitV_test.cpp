/*
 * Runs a vertical split pane as a real widget and checks the pixels of its bar, boxes and controls
 * against positions in twips. The tests on the fixture place their buttons first, then let the
 * waiting events run so that the pane takes the buttons as its panes, and only then move the bar
 * or change a property. The last test needs no host and checks the names and defaults used for
 * saving.
 */
#include "layout/ZbSplitV.h"

#include "core/model/ControlError.h"
#include "platform/RunTimeError.h"
#include "platform/gui/Screen.h"

#include <QCoreApplication>
#include <QFrame>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A shown host holding a 200 by 300 pixel vertical split pane (3000 twips
// wide), set up with the controls each test places first.
class SplitVTest : public testing::Test {
protected:
    void SetUp() override {
        platform::gui::setTwipsPerPixel(15);
        host = std::make_unique<QWidget>();
        host->resize(400, 400);
        split = new ZbSplitV(host.get());
        split->setGeometry(0, 0, 200, 300);
        host->show();
    }
    // Takes back the program-wide scale, so the 15 does not reach tests that follow.
    void TearDown() override { platform::gui::setTwipsPerPixel(0); }

    // The x decides the side in these tests: a button at 10 becomes the left pane and one at 150
    // the right, even when it is the only one.
    QPushButton* button(const char* name, int x) {
        auto* widget = new QPushButton(split);
        widget->setObjectName(QString::fromLatin1(name));
        widget->setGeometry(x, 10, 20, 20);
        return widget;
    }
    // Runs the events waiting in the queue, in which the pane finds its controls. It must come
    // after the buttons are made and before any check. It is not the fixture's SetUp, which
    // differs only in case.
    void setUp() { QCoreApplication::processEvents(); }
    // The inner parts are reached by object name; a renamed part would make findChild return null
    // and this dereference fail.
    QFrame& bar() const { return *split->findChild<QFrame*>("Zb_SplitV"); }
    QFrame& leftBox() const { return *split->findChild<QFrame*>("Zb_picLeft"); }
    QFrame& rightBox() const { return *split->findChild<QFrame*>("Zb_picRight"); }

    std::unique_ptr<QWidget> host;
    ZbSplitV* split = nullptr;
};

// The bar starts in the middle: (3000 - 90) / 2 = 1455 twips, or 97 pixels, and is 6 pixels thick.
TEST_F(SplitVTest, TheBarDividesLeftFromRightAndDragsSideways) {
    QPushButton* left = button("cmdLeft", 10);
    QPushButton* right = button("cmdRight", 150);
    setUp();
    EXPECT_EQ(split->LeftPaneControl(), left);
    EXPECT_EQ(split->RightPaneControl(), right);
    EXPECT_EQ(bar().geometry(), QRect(97, 0, 6, 300));
    EXPECT_EQ(right->geometry(), QRect(103, 0, 97, 300));

    // The points are in the bar's own coordinates. Moving 40 pixels from the press point takes it
    // from 97 to 137, which is 2055 twips; the release at x 0 adds no further move.
    QTest::mousePress(&bar(), Qt::LeftButton, {}, QPoint(0, 50));
    QTest::mouseMove(&bar(), QPoint(40, 50));
    QTest::mouseRelease(&bar(), Qt::LeftButton, {}, QPoint(0, 50));
    EXPECT_EQ(split->Position(), 2055);
    EXPECT_EQ(left->geometry(), QRect(0, 0, 137, 300));
    EXPECT_EQ(right->geometry(), QRect(143, 0, 57, 300));
}

// At the limit the left box shrinks to 0 and is moved out past the edge by at least the control's
// width, while the control's own x stays 0. One change of position raises IsAtLeft once.
TEST_F(SplitVTest, AtTheLeftEdgeTheLeftPaneGoesOutOfSight) {
    QPushButton* left = button("cmdLeft", 10);
    QPushButton* right = button("cmdRight", 150);
    setUp();
    int atLeft = 0;
    QObject::connect(split, &ZbSplitV::IsAtLeft, [&] { ++atLeft; });
    split->setPosition(-40);
    EXPECT_EQ(split->Position(), 0);
    EXPECT_TRUE(split->AtLeft());
    EXPECT_EQ(leftBox().width(), 0);
    EXPECT_LE(leftBox().x(), -left->width());
    EXPECT_EQ(left->x(), 0);
    EXPECT_EQ(right->geometry(), QRect(6, 0, 194, 300));
    EXPECT_EQ(atLeft, 1);
    EXPECT_FALSE(split->findChild<QFrame*>("Zb_lineSplit")->isHidden());
}

// An empty left side must not cut the layout short: the right pane still gets the 194 pixels
// beside the bar, and the event is still raised.
TEST_F(SplitVTest, WithoutALeftControlTheLeftEdgeStillLaysOutTheRightPane) {
    QPushButton* right = button("cmdRight", 150);
    setUp();
    EXPECT_EQ(split->RightPaneControlName(), "cmdRight");
    EXPECT_EQ(split->LeftPaneControlName(), "");
    int atLeft = 0;
    QObject::connect(split, &ZbSplitV::IsAtLeft, [&] { ++atLeft; });
    split->setPosition(0);
    EXPECT_TRUE(split->AtLeft());
    EXPECT_EQ(rightBox().geometry(), QRect(6, 0, 194, 300));
    EXPECT_EQ(right->geometry(), QRect(6, 0, 194, 300));
    EXPECT_EQ(atLeft, 1);
}

// 120 twips make 8 pixels. The bar's left edge stays at 97, so the right box alone gives way.
TEST_F(SplitVTest, ThicknessWidensTheBarAndMovesTheRightPane) {
    button("cmdLeft", 10);
    button("cmdRight", 150);
    setUp();
    split->setThickness(120);
    EXPECT_EQ(bar().width(), 8);
    EXPECT_EQ(rightBox().x(), 97 + 8);
    EXPECT_EQ(split->MinimumWidth(), 0);
}

// A timer has no place on the screen and is refused with code 11. The refusal must leave the
// pane's present control in place.
TEST_F(SplitVTest, RightPaneWithoutAPositionKeepsTheEarlierControl) {
    button("cmdLeft", 10);
    QPushButton* right = button("cmdRight", 150);
    setUp();
    try {
        split->RightPane("VB.Timer", "tmrRight");
        ADD_FAILURE();
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.number(), modMain::ObjectErrorBase + 11);
    }
    EXPECT_EQ(split->RightPaneControl(), right);
}

// Stands outside the fixture, so it sets and takes back the scale itself. An empty bag gives a
// thickness of 50, not a new pane's 90, which puts the bar at 1475 instead of 1455.
TEST(SplitV, PersistsUnderItsOwnNames) {
    platform::gui::setTwipsPerPixel(15);
    ZbSplitV split;
    split.resize(200, 300);
    platform::gui::PropertyBag bag;
    split.WriteProperties(bag);
    EXPECT_TRUE(bag.contains("MinimumWidth"));
    EXPECT_TRUE(bag.contains("AtLeft"));
    EXPECT_TRUE(bag.contains("AtRight"));
    EXPECT_FALSE(bag.contains("AtTop"));
    ZbSplitV saved;
    saved.resize(200, 300);
    saved.ReadProperties({});
    EXPECT_EQ(saved.Position(), 1475); // (3000 - 50) / 2 across
    platform::gui::setTwipsPerPixel(0);
}

} // namespace
