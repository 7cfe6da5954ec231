/*
 * Checks that the scroll panel fits its bars to the controls inside it and moves those controls by
 * the distance scrolled. Controls are placed in pixels while the bars count twips, so expectations
 * convert at 15 twips a pixel. A test usually adds its controls first and then calls Reset or
 * Refresh, because the bars are measured there and not when a control arrives. The panel's inner
 * parts are found by their object names, which the tests therefore depend on.
 */
#include "layout/ZbscrollPanel.h"

#include "platform/RunTimeError.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/ControlArray.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A line control: its end points in twips.
class TestLine : public QObject {
    Q_OBJECT
    Q_PROPERTY(double X1 MEMBER x1)
    Q_PROPERTY(double Y1 MEMBER y1)
    Q_PROPERTY(double X2 MEMBER x2)
    Q_PROPERTY(double Y2 MEMBER y2)
public:
    using QObject::QObject;
    // The panel cannot know this local class, so it reaches the ends only by property name. MEMBER
    // ties each property to its field, which lets a test read back what scrolling wrote.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// A shown host holding a flat 200 by 200 pixel panel (3000 twips).
class ScrollPanelTest : public testing::Test {
protected:
    void SetUp() override {
        platform::gui::setTwipsPerPixel(15);
        host = std::make_unique<QWidget>();
        host->resize(600, 600);
        panel = new ZbscrollPanel(host.get());
        // Reading an empty bag does not count as the first-time set-up: Initialised() is still
        // false after it.
        panel->ReadProperties({}); // flat, no border, as every host keeps it
        panel->setGeometry(0, 0, 200, 200);
        host->show();
    }
    void TearDown() override { platform::gui::setTwipsPerPixel(0); }

    QLabel* label(const char* name, QRect geometry, QWidget* parent = nullptr) {
        auto* widget = new QLabel(parent ? parent : panel);
        widget->setObjectName(QString::fromLatin1(name));
        widget->setGeometry(geometry);
        widget->show();
        return widget;
    }
    // The helpers dereference the found child, so they may be used only when the panel has already
    // made its bars and corner box.
    QScrollBar& vBar() const { return *panel->findChild<QScrollBar*>("Zb_VScroll1"); }
    QScrollBar& hBar() const { return *panel->findChild<QScrollBar*>("Zb_HScroll1"); }
    QWidget& corner() const { return *panel->findChild<QWidget*>("Zb_picHider"); }

    std::unique_ptr<QWidget> host;
    ZbscrollPanel* panel = nullptr;
};

TEST_F(ScrollPanelTest, ResetAfterScrollingPutsEveryControlBack) {
    QLabel* near = label("lblNear", {10, 10, 50, 50});
    QLabel* far = label("lblFar", {300, 500, 40, 40});
    panel->Reset();
    ASSERT_FALSE(vBar().isHidden());
    ASSERT_FALSE(hBar().isHidden());

    vBar().setValue(300); // 20 pixels
    // 157 / 15 is 10.47, and the fraction is dropped: near goes from x 10 to 0 and far from 300 to
    // 290.
    hBar().setValue(157); // not a whole pixel: the contents move 10
    EXPECT_EQ(near->pos(), QPoint(0, -10));
    EXPECT_EQ(far->pos(), QPoint(290, 480));

    panel->Reset();
    EXPECT_EQ(near->pos(), QPoint(10, 10));
    EXPECT_EQ(far->pos(), QPoint(300, 500));
    EXPECT_EQ(vBar().value(), 0);
    EXPECT_EQ(hBar().value(), 0);

    panel->Reset(); // at 0 already: nothing moves
    EXPECT_EQ(far->pos(), QPoint(300, 500));
}

TEST_F(ScrollPanelTest, ResetPutsControlsBackAfterTheRangeWasRefittedWhileScrolled) {
    QLabel* tall = label("lblTall", {0, 0, 300, 400});
    panel->Reset();
    vBar().setValue(600);
    EXPECT_EQ(tall->y(), -40);
    // From here the thumb and the distance really scrolled differ: the contents are still moved by
    // 40 pixels while the bar's value has grown past 600. Reset must undo the 40 pixels, so
    // working back from the bar's value would miss (0, 0).
    tall->resize(300, 800); // the contents grow while scrolled
    panel->Refresh();
    EXPECT_GT(vBar().value(), 600); // the thumb keeps its place in the longer range
    EXPECT_EQ(tall->y(), -40);      // the contents follow at the next vertical pass
    hBar().setValue(150);
    panel->Reset();
    EXPECT_EQ(tall->pos(), QPoint(0, 0));
}

TEST_F(ScrollPanelTest, ControlArrayMembersMoveByExactlyTheScrolledDistance) {
    platform::gui::ControlArray<QLabel> picTile(
        "picTile", [](QWidget* container, const QLabel&) { return new QLabel(container); });
    picTile.Place(0, label("", {0, 0, 30, 30}));
    picTile.Load(1).move(0, 100);
    picTile.Load(2).move(0, 400);
    picTile(1).show();
    picTile(2).show();
    // A control of the same name outside the panel stays where it is.
    QLabel* outside = label("picTile", {250, 50, 30, 30}, host.get());
    panel->Refresh();

    // 300 twips are 20 pixels, so the members at 0, 100 and 400 go to -20, 80 and 380. Members of
    // an array share one name, and none may be moved twice or left out.
    vBar().setValue(300);
    EXPECT_EQ(picTile(0).y(), -20);
    EXPECT_EQ(picTile(1).y(), 80);
    EXPECT_EQ(picTile(2).y(), 380);
    EXPECT_EQ(outside->pos(), QPoint(250, 50));
}

TEST_F(ScrollPanelTest, BackColorReachesTheCornerBox) {
    label("lblBig", {0, 0, 400, 400});
    panel->Reset();
    ASSERT_FALSE(corner().isHidden());
    // Both bars are 19 pixels thick, and 200 - 19 = 181 is where they and the corner box begin.
    EXPECT_EQ(corner().geometry(), QRect(181, 181, 19, 19));
    EXPECT_EQ(vBar().geometry(), QRect(181, 0, 19, 181));
    EXPECT_EQ(hBar().geometry(), QRect(0, 181, 181, 19));

    panel->setBackColor(platform::gui::colorValue(255, 0, 0));
    EXPECT_EQ(corner().grab().toImage().pixelColor(9, 9), QColor(255, 0, 0));
    EXPECT_EQ(panel->BackColor(), platform::gui::colorValue(255, 0, 0));
}

TEST_F(ScrollPanelTest, RefreshDrawsTheBarsAboveANewMember) {
    label("lblBig", {0, 0, 400, 400});
    panel->Reset();
    QLabel* added = label("lblAdded", {0, 0, 400, 400});
    // Qt keeps sibling widgets in stacking order in children(), the topmost last, so a higher
    // index means drawn above.
    const auto order = [&](const QObject& child) { return panel->children().indexOf(const_cast<QObject*>(&child)); };
    EXPECT_GT(order(*added), order(vBar()));

    panel->Refresh();
    EXPECT_GT(order(hBar()), order(*added));
    EXPECT_GT(order(vBar()), order(hBar()));
    EXPECT_GT(order(corner()), order(vBar()));
}

TEST_F(ScrollPanelTest, AdoptedControlsWaitForTheNextRefresh) {
    panel->Reset();
    QLabel* adopted = label("lblAdopted", {0, 1000, 20, 20}, host.get());
    panel->AdoptControl(adopted);
    EXPECT_EQ(adopted->parentWidget(), panel);
    // Qt hides a widget when its parent changes, so adopting has to show it again.
    EXPECT_TRUE(adopted->isVisible());
    EXPECT_TRUE(vBar().isHidden());
    panel->Refresh();
    EXPECT_FALSE(vBar().isHidden());
}

TEST_F(ScrollPanelTest, HiddenControlsCountAndObjectsWithoutAPlaceAreSkipped) {
    label("lblHidden", {0, 900, 20, 20})->hide();
    auto* timer = new QTimer(panel);
    timer->setObjectName("timTick");
    panel->Reset();
    EXPECT_FALSE(vBar().isHidden());
    // The hidden label ends at 900 + 20 = 920 pixels. With a margin of 6 pixels that is 13890
    // twips, less the 3000 in view: 10890.
    EXPECT_EQ(vBar().maximum(), (920 + 6) * 15 - 3000);
    EXPECT_EQ(panel->UserControlNames(), "lblHidden timTick");
}

TEST_F(ScrollPanelTest, ALineIsMeasuredBetweenItsEndsWhicheverWayItRuns) {
    auto* line = new TestLine(panel);
    line->setObjectName("linRule");
    line->x1 = 9000; // drawn from right to left
    line->x2 = 100;
    line->y1 = line->y2 = 100;
    panel->Reset();
    ASSERT_FALSE(hBar().isHidden());
    // The end farther right counts, here X1, so the range is 9000 twips plus the 90 of margin less
    // the 3000 in view.
    EXPECT_EQ(hBar().maximum(), 9000 + 90 - 3000);

    hBar().setValue(300);
    EXPECT_EQ(line->x1, 8700);
    EXPECT_EQ(line->x2, -200);
    EXPECT_EQ(line->y1, 100);
}

TEST_F(ScrollPanelTest, ResizingThePanelRaisesResizeThenLaysOut) {
    label("lblWide", {0, 0, 150, 20});
    panel->Reset();
    int resizes = 0;
    // Starts as true so that the check below also fails if the handler never ran.
    bool barWhenRaised = true;
    QObject::connect(panel, &ZblayoutFrame::Resize, [&] {
        ++resizes;
        barWhenRaised = !hBar().isHidden();
    });
    panel->resize(100, 200);
    QApplication::processEvents();
    EXPECT_EQ(resizes, 1);
    EXPECT_FALSE(barWhenRaised);
    EXPECT_FALSE(hBar().isHidden());
}

TEST_F(ScrollPanelTest, FirstTimeSetUpRunsWhenFirstNeededWithoutWaiting) {
    EXPECT_FALSE(panel->Initialised());
    // No events have been processed yet, so it is this call that forces the set-up, before its
    // timer ticks.
    QObject* added = panel->AddControl("VB.Label", "lblNew");
    EXPECT_TRUE(panel->Initialised());
    EXPECT_NE(qobject_cast<QLabel*>(added), nullptr);
    EXPECT_EQ(panel->UserControlNames(), "lblNew");

    // A local with a parent: it is destroyed at the end of the test, before the host, and takes
    // itself off the host's children.
    ZbscrollPanel other(host.get());
    EXPECT_FALSE(other.Initialised());
    QApplication::processEvents(); // the set-up timer's tick
    EXPECT_TRUE(other.Initialised());
}

TEST_F(ScrollPanelTest, ScrollIntoViewClampsToTheBarsRange) {
    QLabel* far = label("lblFar", {20, 1000, 10, 10});
    panel->Reset();
    ASSERT_EQ(vBar().maximum(), (1010 + 6) * 15 - 3000);

    EXPECT_NO_THROW(panel->ScrollIntoView("LBLFAR"));
    EXPECT_EQ(vBar().value(), vBar().maximum());
    // The maximum is 15240 - 3000 = 12240 twips, or 816 pixels, which brings the label to y 184
    // inside the 200 pixel panel. The name was matched without regard to case.
    EXPECT_EQ(far->y(), 1000 - vBar().maximum() / 15);
    EXPECT_EQ(hBar().value(), 0);

    panel->ScrollIntoView("nothing by that name");
    EXPECT_EQ(vBar().value(), vBar().maximum());
}

TEST_F(ScrollPanelTest, DisplayControlKeepsWhatWasSet) {
    EXPECT_EQ(panel->DisplayControl(), nullptr);
    panel->setDisplayControl(host.get());
    EXPECT_EQ(panel->DisplayControl(), host.get());
}

} // namespace

#include "ZbscrollPanel_test.moc"
