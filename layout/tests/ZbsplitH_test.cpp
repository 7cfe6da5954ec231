/*
 * Checks a pane split into an upper and a lower half by a bar that the user drags or code
 * positions. The set-up, run from the event loop, binds at most one control to each half by its
 * vertical place, and after that each layout pass sizes the bar and both panes from Position.
 * Position, Thickness and MinimumHeight are in twips while the widgets are checked in pixels, at
 * 15 twips a pixel. Mouse events are sent to the bar itself, so the tests go through the same path
 * as a real drag, with its MoveStart, Move and MoveEnd signals.
 */
#include "layout/ZbsplitH.h"

#include "core/model/ControlError.h"
#include "platform/RunTimeError.h"
#include "platform/gui/Screen.h"

#include "testsupport/RunTimeErrors.h"
#include <QCoreApplication>
#include <QFrame>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The control's own errors are numbered from a common base; the tests name only the small code
// added to it.
int controlError(int code) { return modMain::ObjectErrorBase + code; }

// A shown host holding a 300 by 200 pixel split pane (3000 twips high) with
// a button in each half, set up.
class SplitHTest : public testing::Test {
protected:
    void SetUp() override {
        platform::gui::setTwipsPerPixel(15);
        host = std::make_unique<QWidget>();
        host->resize(600, 400);
        split = new ZbsplitH(host.get());
        split->setGeometry(0, 0, 300, 200);
        top = button("cmdTop", 10);
        // The place decides the binding: y 10 falls in the upper half of the 200 pixels and y 150
        // in the lower. The buttons must exist before the events are processed below, as that is
        // when they are bound.
        bottom = button("cmdBottom", 150);
        host->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override { platform::gui::setTwipsPerPixel(0); }

    QPushButton* button(const char* name, int y, QWidget* parent = nullptr) {
        auto* widget = new QPushButton(parent ? parent : split);
        widget->setObjectName(QString::fromLatin1(name));
        widget->setGeometry(10, y, 20, 20);
        return widget;
    }
    QFrame& bar() const { return *split->findChild<QFrame*>("Zb_SplitH"); }
    QFrame& lowerBox() const { return *split->findChild<QFrame*>("Zb_picBottom"); }
    // Asks for isHidden, which looks at the marker's own state, so the answer does not depend on
    // whether its parents are shown.
    bool markerShown() const { return !split->findChild<QFrame*>("Zb_lineSplit")->isHidden(); }
    // Drags the bar by dy pixels: press at its top edge, one move, release
    // where the mouse then is (the bar's top edge once more).
    void drag(int dy) {
        // Positions are relative to the bar, which moves along with the drag. After a move by -37
        // the point (50, 0) is 37 pixels higher on the screen than at the press, so the release
        // adds no movement.
        QTest::mousePress(&bar(), Qt::LeftButton, {}, QPoint(50, 0));
        QTest::mouseMove(&bar(), QPoint(50, dy));
        QTest::mouseRelease(&bar(), Qt::LeftButton, {}, QPoint(50, 0));
    }

    std::unique_ptr<QWidget> host;
    ZbsplitH* split = nullptr;
    QPushButton* top = nullptr;
    QPushButton* bottom = nullptr;
};

TEST_F(SplitHTest, TheSetUpBindsOneControlPerHalfAndPutsTheBarInTheMiddle) {
    EXPECT_EQ(split->UpperPaneControl(), top);
    EXPECT_EQ(split->LowerPaneControl(), bottom);
    EXPECT_EQ(split->Thickness(), 90);  // six pixels
    // 1455 twips are 97 pixels, and 97 + 6 + 97 fills the height of 200.
    EXPECT_EQ(split->Position(), 1455); // (3000 - 90) / 2
    EXPECT_EQ(bar().geometry(), QRect(0, 97, 300, 6));
    EXPECT_EQ(top->geometry(), QRect(0, 0, 300, 97));
    EXPECT_EQ(bottom->geometry(), QRect(0, 103, 300, 97));
}

TEST_F(SplitHTest, DraggingRaisesMoveStartMoveAndMoveEndAndMovesThePanes) {
    int starts = 0, moves = 0, ends = 0;
    QObject::connect(split, &SplitPane::MoveStart, [&](bool&) { ++starts; });
    QObject::connect(split, &SplitPane::Move, [&](bool&) { ++moves; });
    QObject::connect(split, &SplitPane::MoveEnd, [&] {
        ++ends;
        // Checked inside the handler, since afterwards it could not be told whether the panes were
        // sized before or after the signal.
        EXPECT_EQ(top->height(), 60); // laid out before MoveEnd
    });
    drag(-37);
    EXPECT_EQ(std::tuple(starts, moves, ends), std::tuple(1, 1, 1));
    // The bar goes from 97 to 60 pixels, which is 900 twips. The lower pane starts at 60 + 6 = 66
    // and keeps the remaining 134.
    EXPECT_EQ(split->Position(), 900);
    EXPECT_EQ(bar().y(), 60);
    EXPECT_EQ(bottom->geometry(), QRect(0, 66, 300, 134));
}

TEST_F(SplitHTest, ACancelledStartOrMoveLeavesTheBarInPlace) {
    bool cancelStart = true;
    // The handler captures the flag by reference, so clearing it further down lets the next press
    // start a drag without a new connection.
    QObject::connect(split, &SplitPane::MoveStart, [&](bool& cancel) { cancel = cancelStart; });
    int ends = 0;
    QObject::connect(split, &SplitPane::MoveEnd, [&] { ++ends; });
    drag(-37);
    EXPECT_EQ(split->Position(), 1455);
    // A drag refused at its start never began, so it has no end to report either.
    EXPECT_EQ(ends, 0);

    cancelStart = false;
    int moves = 0;
    // Cancels the first move only. A cancelled move does not end the drag: the next one is still
    // followed.
    QObject::connect(split, &SplitPane::Move, [&](bool& cancel) { cancel = ++moves == 1; });
    QTest::mousePress(&bar(), Qt::LeftButton, {}, QPoint(50, 0));
    QTest::mouseMove(&bar(), QPoint(50, -20)); // cancelled
    EXPECT_EQ(bar().y(), 97);
    QTest::mouseMove(&bar(), QPoint(50, -30)); // the bar's top goes to the mouse
    // 97 - 30 = 67. Had the cancelled move left a trace of its 20 pixels, the bar would stand
    // elsewhere.
    EXPECT_EQ(bar().y(), 67);
    QTest::mouseRelease(&bar(), Qt::LeftButton, {}, QPoint(50, 0));
    EXPECT_EQ(ends, 1);
}

TEST_F(SplitHTest, WithoutVisibleWhileMovingTheBlackBarMovesAlone) {
    split->setVisibleWhileMoving(false);
    const QColor own = bar().palette().color(QPalette::Window);
    QTest::mousePress(&bar(), Qt::LeftButton, {}, QPoint(50, 0));
    QTest::mouseMove(&bar(), QPoint(50, 40));
    EXPECT_EQ(bar().palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(bar().y(), 137);
    // The bar is already at 137 but the upper pane keeps its 97 pixels: the panes wait for the
    // release, which also gives the bar its own colour back.
    EXPECT_EQ(top->height(), 97);
    QTest::mouseRelease(&bar(), Qt::LeftButton, {}, QPoint(50, 0));
    EXPECT_EQ(bar().palette().color(QPalette::Window), own);
    EXPECT_EQ(top->height(), 137);
}

TEST_F(SplitHTest, AtTheTopLimitTheEventAndTheMarkerComeWithEveryPass) {
    int atTop = 0;
    QObject::connect(split, &ZbsplitH::IsAtTop, [&] { ++atTop; });
    // 97 - 150 would be -53, so the bar is held at 0.
    drag(-150);
    EXPECT_EQ(split->Position(), 0);
    EXPECT_TRUE(split->AtTop());
    EXPECT_EQ(top->height(), 0);
    EXPECT_TRUE(markerShown());
    const int afterDrag = atTop;
    EXPECT_GE(afterDrag, 1);
    split->Refresh();
    // The signal reports each pass that finds the bar at the top, not just its arrival there, so a
    // plain Refresh raises it again.
    EXPECT_EQ(atTop, afterDrag + 1);

    split->setPosition(3000);
    EXPECT_TRUE(split->AtBottom());
    // The bar itself has to fit: 3000 - 90 = 2910 is the lowest top edge. The lower box then
    // starts at 194 + 6 = 200 with no height left.
    EXPECT_EQ(split->Position(), 2910);
    EXPECT_EQ(lowerBox().geometry(), QRect(0, 200, 300, 0));
    split->setPosition(1000);
    EXPECT_FALSE(markerShown());
}

TEST_F(SplitHTest, SettingAtTopInTheMiddleLeavesTheBarWhereItIs) {
    split->setAtTop(true);
    // Assigning the property does not move the bar, and reading it still tells where the bar
    // stands.
    EXPECT_FALSE(split->AtTop());
    EXPECT_EQ(split->Position(), 1455);
}

TEST_F(SplitHTest, PositionIsRoundedAndHeldByTheMinimum) {
    split->setPosition(1234.5f);
    // The half goes down to 1234; rounding halves up would give 1235.
    EXPECT_EQ(split->Position(), 1234);
    split->setMinimumHeight(500);
    split->setPosition(100);
    EXPECT_EQ(split->Position(), 500);
    split->setPosition(2800);
    // The lower limit is 3000 - 500 = 2500, without taking off the bar's thickness, so the pane
    // under the bar gets less than the minimum.
    EXPECT_EQ(split->Position(), 2500);
}

TEST_F(SplitHTest, ResizingKeepsTheProportionUnlessTooSmall) {
    split->setPosition(500);
    split->resize(300, 400);
    // The height doubles from 3000 to 6000 twips, and the position with it from 500 to 1000.
    EXPECT_EQ(split->Position(), 1000);
    split->setMaintainProportions(false);
    split->resize(300, 300);
    EXPECT_EQ(split->Position(), 1000);
    // 1000 / 15 is 66.67, so the bar stands at pixel 67 and the lower pane starts at 67 + 6 = 73,
    // leaving 227 of 300.
    EXPECT_EQ(bottom->geometry(), QRect(0, 73, 300, 227));
    split->setMaintainProportions(true);
    split->resize(300, 6); // 90 twips: nothing is laid out
    // Scaling down to 90 twips would lose the proportion for later sizes, so the position is kept,
    // although the inner parent box still takes the new height.
    EXPECT_EQ(split->Position(), 1000);
    EXPECT_EQ(split->findChild<QWidget*>("Zb_picParent")->height(), 6);
}

TEST_F(SplitHTest, ThicknessAndMinimumRefuseNegativeValues) {
    split->setThickness(120);
    EXPECT_EQ(bar().height(), 8);
    EXPECT_EQ(lowerBox().y(), split->Position() / 15 + 8);
    try {
        split->setThickness(-1);
        // Reached only when nothing was thrown. The error is caught by hand here because its
        // source is checked as well as its number.
        ADD_FAILURE();
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.number(), 380);
        EXPECT_EQ(error.source(), "ZbsplitH");
    }
    EXPECT_EQ(testsupport::errorNumberOf([&] { split->setMinimumHeight(-1); }), 380);
    // A refused value leaves the earlier one in force.
    EXPECT_EQ(split->Thickness(), 120);
    EXPECT_EQ(split->MinimumHeight(), 0);
}

TEST_F(SplitHTest, TurningSplitOffEndsADragWithoutMoveEnd) {
    int ends = 0;
    QObject::connect(split, &SplitPane::MoveEnd, [&] { ++ends; });
    QTest::mousePress(&bar(), Qt::LeftButton, {}, QPoint(50, 0));
    // The button is still down here. The drag is dropped at once, so the move and release that
    // follow find nothing to act on.
    split->setSplitEnabled(false);
    QTest::mouseMove(&bar(), QPoint(50, 30));
    QTest::mouseRelease(&bar(), Qt::LeftButton, {}, QPoint(50, 0));
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(split->Position(), 1455);
}

TEST_F(SplitHTest, AHandlerThatSetsThePositionDoesNotReenterThePass) {
    int atTop = 0;
    QObject::connect(split, &ZbsplitH::IsAtTop, [&] {
        ++atTop;
        split->setPosition(0); // would run a pass inside the pass
    });
    // This position is set in the middle of a move, and the drag's own place still wins: the bar
    // ends at 0, not at 600.
    QObject::connect(split, &SplitPane::Move, [&](bool&) { split->setPosition(600); });
    drag(-150);
    EXPECT_EQ(split->Position(), 0);
    EXPECT_EQ(top->height(), 0);
    EXPECT_EQ(atTop, 2); // one per full pass: the move and the release
}

TEST_F(SplitHTest, PaneMethodsBindNewControlsAndKeepTheOldOnAnError) {
    split->UpperPane("VB.CommandButton", "cmdNew");
    auto* made = split->findChild<QWidget*>("cmdNew");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(split->UpperPaneControl(), made);
    EXPECT_TRUE(made->isVisible());
    EXPECT_EQ(made->geometry(), QRect(0, 0, 300, 97));

    EXPECT_EQ(testsupport::errorNumberOf([&] { split->LowerPane("VB.Timer", "tmrNew"); }), controlError(11));
    // The timer has been made and stays although it cannot be bound, so the error comes after the
    // creation, and the pane keeps the control it had.
    EXPECT_NE(split->findChild<QObject*>("tmrNew"), nullptr);
    EXPECT_EQ(split->LowerPaneControl(), bottom);
    EXPECT_EQ(testsupport::errorNumberOf([&] { split->UpperPane("VB.Timer", "tmrOther"); }), controlError(11));
    EXPECT_EQ(split->UpperPaneControl(), made);

    // Names beginning like the control's inner parts are refused whatever their case, and no
    // control is left behind.
    EXPECT_EQ(testsupport::errorNumberOf([&] { split->UpperPane("VB.CommandButton", "zb_Button"); }), controlError(14));
    EXPECT_EQ(split->findChild<QObject*>("zb_Button"), nullptr);
}

TEST(SplitH, BindingErrorsOfTheSetUpComeWithThePaneMethods) {
    platform::gui::setTwipsPerPixel(15);
    QWidget host;
    auto* three = new ZbsplitH(&host);
    three->setGeometry(0, 0, 300, 200);
    // All three stay where Qt puts a new child, at the top. The count is what fails for this pane;
    // for the next one it is two controls in the same half.
    for (const char* name : {"cmdA", "cmdB", "cmdC"})
        (new QPushButton(three))->setObjectName(name);
    auto* twoAtTop = new ZbsplitH(&host);
    twoAtTop->setGeometry(0, 0, 300, 200);
    for (const char* name : {"cmdA", "cmdB"})
        (new QPushButton(twoAtTop))->setObjectName(name);
    QCoreApplication::processEvents(); // the set-up: no error escapes it

    std::string text;
    EXPECT_EQ(testsupport::errorNumberOf([&] { three->UpperPane("VB.CommandButton", "cmdD"); }, &text),
              controlError(10));
    // The list holds the controls found by the set-up. The cmdD asked for now is not among them,
    // so the stored error is raised before it is made.
    EXPECT_EQ(text, "There are too many controls to be bound. Contained bindable controls are: \rcmdA\rcmdB\rcmdC");
    EXPECT_EQ(three->findChild<QFrame*>("Zb_SplitH"), nullptr);
    EXPECT_EQ(testsupport::errorNumberOf([&] { twoAtTop->LowerPane("VB.CommandButton", "cmdD"); }), controlError(12));
    // Without a fixture each test resets the scale itself on its last line, so an assertion that
    // returns early would leave it at 15.
    platform::gui::setTwipsPerPixel(0);
}

TEST(SplitH, AOneSidedBindingNamesOnlyItsPane) {
    platform::gui::setTwipsPerPixel(15);
    QWidget host;
    auto* split = new ZbsplitH(&host);
    split->setGeometry(0, 0, 300, 200);
    auto* lower = new QPushButton(split);
    lower->setObjectName("cmdLower");
    lower->move(0, 150);
    QCoreApplication::processEvents();
    EXPECT_EQ(split->LowerPaneControlName(), "cmdLower");
    EXPECT_EQ(split->UpperPaneControlName(), "");
    platform::gui::setTwipsPerPixel(0);
}

TEST(SplitH, PropertiesPersistAndAMissingPositionIsTheMiddle) {
    platform::gui::setTwipsPerPixel(15);
    ZbsplitH split;
    split.resize(300, 200);
    split.setMinimumHeight(200);
    split.setThickness(60);
    split.setPosition(700);
    split.setVisibleWhileMoving(false);
    platform::gui::PropertyBag bag;
    split.WriteProperties(bag);
    EXPECT_EQ(bag.names(), (std::vector<QString>{"MinimumHeight", "MaintainProportions", "SplitEnabled", "Appearance",
                                                 "BorderStyle", "BackColor", "Thickness", "Position", "AtTop",
                                                 "AtBottom", "VisibleWhileMoving", "KeyPreview"}));
    ZbsplitH copy;
    // The size comes first because the position depends on the height: it is held within it, and
    // the middle is worked out from it.
    copy.resize(300, 200);
    copy.ReadProperties(bag);
    EXPECT_EQ(copy.MinimumHeight(), 200);
    EXPECT_EQ(copy.Thickness(), 60);
    EXPECT_EQ(copy.Position(), 700);
    EXPECT_FALSE(copy.VisibleWhileMoving());

    ZbsplitH saved;
    saved.resize(300, 200);
    saved.ReadProperties({});
    // The default for a missing Thickness is 50, while a newly made pane has 90, so the middle
    // differs too: 1475 instead of 1455.
    EXPECT_EQ(saved.Thickness(), 50);
    EXPECT_EQ(saved.Position(), 1475); // (3000 - 50) / 2
    platform::gui::setTwipsPerPixel(0);
}

} // namespace
