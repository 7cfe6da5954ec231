/*
 * Drives a tool bar through a real window: simulated mouse moves, presses and releases go to the
 * host, and the tests then check button geometry, painted pixels and the hover and click signals.
 * The fixture records each signal, and for a click also the geometry and current button as seen
 * from inside the handler, because their state at that moment is part of the contract. Tests
 * usually call fill() first to lay out a row of pictures and separators, then act on positions
 * taken from the buttons themselves. The image server counts calls, which shows when pictures are
 * made anew or reused.
 */
#include "widgets/ZbtoolBar.h"

#include "core/model/clsColorLookup.h"
#include "platform/RunTimeError.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/ControlArray.h"
#include "widgets/BarParts.h"
#include "widgets/tests/BarTestSupport.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using bartest::near;
using bartest::pixelColor;
using bartest::schemeColour;
using bartest::squarePicture;
using platform::gui::PropertyBag;

namespace {

class ToolBarTest : public testing::Test {
protected:
    void SetUp() override {
        platform::gui::setTwipsPerPixel(15);
        host.resize(640, 480);
        bar = makeBar(&host);
        bar->setGeometry(0, 0, 640, 44);
        host.show();
        // The window handle exists only once the host has been shown, so this has to follow
        // show(). Parking the pointer also keeps a position left by an earlier test from counting
        // as a hover.
        QTest::mouseMove(window(), {600, 300}); // away from the bar
        QObject::connect(bar, &ZbtoolBar::ButtonHover, [this](int16_t& index) { hovers.push_back(index); });
        // The geometry and current button are copied during the signal, since CurrentButton
        // changes once the handlers have run and a later look would miss the order.
        QObject::connect(bar, &ZbtoolBar::ButtonClick, [this](int16_t& index) {
            clicks.push_back(index);
            clickGeometry = {bar->ButtonLeft(), bar->ButtonTop(), bar->ButtonWidth(), bar->ButtonHeight(),
                             bar->ButtonBottom()};
            currentDuringClick = bar->CurrentButton();
        });
    }
    void TearDown() override { platform::gui::setTwipsPerPixel(0); }

    ZbtoolBar* makeBar(QWidget* parent) {
        return new ZbtoolBar(
            parent, [s = server] { return s; }, server);
    }

    // Buttons 0 to count - 1: the separators, and pictures on the others.
    void fill(int count, std::initializer_list<int> separators = {}) {
        // The count is set first, because the per-button setters fail for an index that does not
        // exist yet.
        bar->setButtons(static_cast<int16_t>(count));
        for (int16_t index = 0; index < count; ++index) {
            if (std::find(separators.begin(), separators.end(), index) != separators.end())
                bar->setButtonSeparator(index, true);
            else
                bar->setButtonPicture(index, squarePicture(Qt::red));
        }
    }

    // The buttons share the object name "tb" and are told apart by their control array index. An
    // index without a button gives nullptr, which centreOf() and most tests dereference, so they
    // must stay within the filled range.
    ToolButton* tb(int index) const {
        for (ToolButton* button : bar->findChildren<ToolButton*>("tb"))
            if (platform::gui::controlArrayIndex(*button) == index)
                return button;
        return nullptr;
    }
    std::vector<int> visibleButtons() const {
        std::vector<int> result;
        for (ToolButton* button : bar->findChildren<ToolButton*>("tb"))
            if (button->isVisible())
                result.push_back(*platform::gui::controlArrayIndex(*button));
        // The order of findChildren is not the order of the indexes, so the list is sorted before
        // tests compare it. Separators are buttons as well and appear in it.
        std::sort(result.begin(), result.end());
        return result;
    }
    QWidget& part(const char* name) const { return *bar->findChild<QWidget*>(name); }
    QPoint centreOf(int index) const { return tb(index)->geometry().center(); }

    // The pointer, through the window as a user moves it.
    QWindow* window() { return host.windowHandle(); }
    // Events are sent to the window in host coordinates, not to a button directly, so Qt decides
    // which widget receives them. The tests on disabled buttons and on dragging depend on that.
    void moveTo(QPoint inBar) { QTest::mouseMove(window(), bar->mapTo(&host, inBar)); }
    void press(QPoint inBar) { QTest::mousePress(window(), Qt::LeftButton, {}, bar->mapTo(&host, inBar)); }
    void release(QPoint inBar) { QTest::mouseRelease(window(), Qt::LeftButton, {}, bar->mapTo(&host, inBar)); }

    int32_t shownAt(QPoint inBar) { return pixelColor(*bar, inBar); }

    std::shared_ptr<testsupport::RecordingImageServer> server = bartest::paintingServer();
    QWidget host;
    ZbtoolBar* bar = nullptr;
    std::vector<int> hovers;
    std::vector<int> clicks;
    std::vector<float> clickGeometry;
    // 99 is neither -1 nor an index used here, so a click handler that never ran cannot pass for
    // one that saw "no button".
    int currentDuringClick = 99;
};

TEST_F(ToolBarTest, ASchemeSetsTheSevenPublicColoursAndOtherNumbersKeepThem) {
    for (int32_t scheme : {0, 1, 2}) {
        SCOPED_TRACE(scheme);
        bar->setColorScheme(scheme);
        EXPECT_EQ(bar->FadeStartColor(), schemeColour(scheme, 1));
        EXPECT_EQ(bar->FadeEndColor(), schemeColour(scheme, 2));
        EXPECT_EQ(bar->ButtonBackColor(), schemeColour(scheme, 4));
        // The pressed colour is the same scheme entry as the end of the fade, so seven properties
        // come from six entries.
        EXPECT_EQ(bar->ButtonBackColorDown(), schemeColour(scheme, 2));
        EXPECT_EQ(bar->ButtonBorderColor(), schemeColour(scheme, 3));
        EXPECT_EQ(bar->BackFillColor(), schemeColour(scheme, 5));
        EXPECT_EQ(bar->WindowBackColor(), schemeColour(scheme, 6));
    }
    bar->setColorScheme(1);
    // The colour keeps blue in the high byte and red in the low one, so the text "#DCD2D2" reads
    // backwards as 0xD2D2DC.
    EXPECT_EQ(bar->ButtonBackColor(), 0xD2D2DC); // "#DCD2D2"
    EXPECT_EQ(bar->ButtonBackColorDown(), 0xC0C0D3);

    // Scheme 2 is chosen before the unknown numbers so that keeping the colours can be told from
    // falling back to scheme 0.
    bar->setColorScheme(2);
    for (int32_t other : {7, -1}) {
        bar->setColorScheme(other);
        EXPECT_EQ(bar->ColorScheme(), other);
        EXPECT_EQ(bar->ButtonBackColor(), schemeColour(2, 4));
        EXPECT_TRUE(near(shownAt({600, 0}), schemeColour(2, 1), 3));
    }
}

TEST_F(ToolBarTest, AFirstLayoutSetsCurrentButtonToMinusOne) {
    ZbtoolBar fresh(
        nullptr, [s = server] { return s; }, server);
    EXPECT_EQ(fresh.ButtonBackColor(), schemeColour(0, 4));
    EXPECT_EQ(fresh.Buttons(), 1);
    EXPECT_EQ(fresh.height(), 44);
    EXPECT_EQ(bar->CurrentButton(), -1);
}

TEST_F(ToolBarTest, ZeroOrOneButtonShowsNoneAndTwoWithASeparatorShowALineAndAButton) {
    fill(2, {0});
    EXPECT_EQ(visibleButtons(), (std::vector<int>{0, 1}));
    EXPECT_EQ(tb(0)->geometry(), QRect(10, 10, 1, 24));
    // A separator is 1 pixel wide and the gap is 14, so the next button starts at 10 + 1 + 14 =
    // 25.
    EXPECT_EQ(tb(1)->geometry(), QRect(25, 10, 24, 24));
    EXPECT_EQ(shownAt({10, 20}), bar->FadeEndColor()); // the line
    for (int count : {0, 1}) {
        // Four buttons are shown first, so that the smaller count has something to take away.
        fill(4, {0});
        fill(count);
        EXPECT_EQ(bar->Buttons(), count);
        EXPECT_TRUE(visibleButtons().empty());
    }
}

TEST_F(ToolBarTest, ButtonsFollowEachOtherWithGapsAndASeparatorClosesTheRowUp) {
    fill(5);
    // Each step is a 24-pixel button plus a gap of 14, which makes 38: button 3 starts at 10 + 3 *
    // 38 = 124.
    for (int index = 0; index < 5; ++index)
        EXPECT_EQ(tb(index)->geometry(), QRect(10 + 38 * index, 10, 24, 24)) << index;
    const int before = tb(3)->x();
    bar->setButtonSeparator(2, true);
    // The separator takes 1 pixel instead of 24, so what follows moves left by 23. It also reports
    // itself as disabled.
    EXPECT_EQ(tb(3)->x(), before - 23);
    EXPECT_TRUE(bar->ButtonSeparator(2));
    EXPECT_TRUE(bar->ButtonDisabled(2));
}

TEST_F(ToolBarTest, AVerticalBarRunsDownAndIsPlainBackFillColour) {
    bar->setGoesDown(true);
    bar->resize(44, 400);
    EXPECT_EQ(bar->width(), 44);
    fill(3, {0});
    EXPECT_EQ(tb(0)->geometry(), QRect(10, 10, 24, 1));
    EXPECT_EQ(tb(1)->geometry(), QRect(10, 25, 24, 24));
    // Same steps as in a horizontal row, now along y: the separator ends at 11, the next button
    // starts at 25 and the one after at 25 + 38 = 63.
    EXPECT_EQ(tb(2)->geometry(), QRect(10, 63, 24, 24));
    for (int32_t direction : {1, 5}) {
        bar->setFromDirection(direction);
        // The cast is unchecked and relies on imgBack being a StretchedImage. An empty picture
        // lets the plain back colour through, whichever direction is set.
        EXPECT_TRUE(static_cast<StretchedImage&>(part("imgBack")).Picture().isEmpty());
        EXPECT_EQ(shownAt({2, 2}), bar->BackFillColor());
        EXPECT_EQ(shownAt({40, 390}), bar->BackFillColor());
    }
}

TEST_F(ToolBarTest, AHorizontalBarShowsTheGradientFromItsOnePixelStrip) {
    EXPECT_EQ(part("picFill").size(), QSize(1, 44));
    EXPECT_TRUE(near(shownAt({600, 0}), bar->FadeStartColor(), 3));
    EXPECT_TRUE(near(shownAt({600, 43}), bar->FadeEndColor(), 3));
    bar->setFromDirection(5);
    EXPECT_EQ(bar->FromDirection(), 5);
    EXPECT_TRUE(near(shownAt({3, 0}), bar->FadeEndColor(), 3));
    EXPECT_TRUE(near(shownAt({3, 43}), bar->FadeStartColor(), 3));

    // Read after the direction change, which may itself render, so that the comparison covers the
    // resize alone.
    const int renders = server->callsTo("imh16");
    bar->resize(300, 44);
    EXPECT_EQ(server->callsTo("imh16"), renders);
    EXPECT_EQ(part("imgBack").geometry(), QRect(0, 0, 300, 44));
}

TEST_F(ToolBarTest, TheHoverBoxWithItsShadowShowsThroughTheWhiteOfTheButton) {
    fill(4);
    moveTo(centreOf(2));
    EXPECT_EQ(hovers, (std::vector<int>{2}));
    const QRect box = part("shpBack").geometry();
    EXPECT_TRUE(part("shpBack").isVisible());
    // The box reaches 4 pixels beyond the 24-pixel button on each side: 24 + 2 * 4 = 32.
    EXPECT_EQ(box, QRect(tb(2)->pos() - QPoint(4, 4), QSize(32, 32)));
    EXPECT_EQ(part("shpShadow").geometry(), box.translated(3, 3));

    EXPECT_EQ(shownAt(tb(2)->pos() + QPoint(1, 1)),
              bar->ButtonBackColor());         // white of the picture
    EXPECT_EQ(shownAt(centreOf(2)), 0x0000FF); // its red square
    EXPECT_EQ(shownAt({box.center().x(), box.top()}), bar->ButtonBorderColor());
    // The shadow is offset by 3, so the row two below the box's last one belongs to the shadow
    // alone.
    EXPECT_EQ(shownAt({box.center().x(), box.bottom() + 2}),
              bar->ButtonBorderColor()); // the shadow

    moveTo({centreOf(2).x(), 40}); // the background below the button
    EXPECT_FALSE(part("shpBack").isVisible());
    EXPECT_FALSE(part("shpShadow").isVisible());
    EXPECT_FALSE(tb(2)->Hover());
}

TEST_F(ToolBarTest, PressMovesTheButtonAndAClickLeavesItsGeometryBeforeCurrentButtonChanges) {
    fill(4);
    const QPoint rest = tb(2)->pos();
    moveTo(centreOf(2));
    press(centreOf(2));
    EXPECT_EQ(tb(2)->pos(), rest + QPoint(1, 1));
    EXPECT_EQ(QApplication::focusWidget(), bar); // hosts close their menus on it
    EXPECT_FALSE(part("shpShadow").isVisible());
    // While pressed, the button sits one pixel further right and down, so rest + (2, 2) is its own
    // pixel (1, 1), in the white of the picture.
    EXPECT_EQ(shownAt(rest + QPoint(2, 2)), bar->ButtonBackColorDown());
    EXPECT_TRUE(clicks.empty());

    release(centreOf(2));
    EXPECT_EQ(tb(2)->pos(), rest);
    EXPECT_EQ(clicks, (std::vector<int>{2}));
    // Twips at 15 per pixel, measured at rest: left is 10 + 2 * 38 = 86 pixels, top 10 gives 150,
    // and a size of 24 gives 360. The bottom is top plus height, 150 + 360 = 510, not the last row
    // as in QRect::bottom().
    EXPECT_EQ(clickGeometry, (std::vector<float>{86 * 15, 150, 360, 360, 510}));
    // The handler still sees the previous button, so a host can compare the old choice with the
    // clicked one.
    EXPECT_EQ(currentDuringClick, -1);
    EXPECT_EQ(bar->CurrentButton(), 2);

    // The box of a released button, and of the next one hovered, is not
    // the pressed one.
    EXPECT_EQ(shownAt(rest + QPoint(1, 1)), bar->ButtonBackColor());
    // The pointer goes over the background first, because moving straight from button to button
    // leaves the earlier hover in place.
    moveTo({centreOf(3).x(), 40});
    moveTo(centreOf(3));
    EXPECT_EQ(shownAt(tb(3)->pos() + QPoint(1, 1)), bar->ButtonBackColor());
    press(centreOf(3));
    release(centreOf(3));
    EXPECT_EQ(currentDuringClick, 2);
}

TEST_F(ToolBarTest, DraggingOutTakesTheBoxAwayAndTheReleaseStillClicksAtRest) {
    fill(4);
    const QRect rest = tb(1)->geometry();
    moveTo(centreOf(1));
    press(centreOf(1));
    moveTo({300, 40});
    EXPECT_EQ(tb(1)->geometry(), rest);
    EXPECT_FALSE(part("shpBack").isVisible());
    // The press started on button 1, so the release belongs to it wherever the pointer is. The
    // click reports the rest position, without the one-pixel shift of a press.
    release({300, 40});
    EXPECT_EQ(clicks, (std::vector<int>{1}));
    EXPECT_EQ(clickGeometry[0], static_cast<float>(rest.x() * 15));
    EXPECT_EQ(clickGeometry[1], static_cast<float>(rest.y() * 15));
}

TEST_F(ToolBarTest, SeparatorsAndDisabledButtonsLeaveTheMouseToTheBar) {
    fill(4, {1});
    bar->setButtonDisabled(3, true);
    for (int index : {1, 3}) {
        SCOPED_TRACE(index);
        // The child found at the button's centre is the background behind it, so mouse events pass
        // through separators and disabled buttons.
        EXPECT_EQ(bar->childAt(centreOf(index)), &part("imgBack"));
        moveTo(centreOf(index));
        press(centreOf(index));
        release(centreOf(index));
        moveTo({600, 40});
    }
    EXPECT_TRUE(hovers.empty());
    EXPECT_TRUE(clicks.empty());
    // Had the separator taken the press, it could have been left shifted by a pixel. Its place is
    // one step from the start: 10 + 38 = 48.
    EXPECT_EQ(tb(1)->geometry(), QRect(48, 10, 1, 24));
}

TEST_F(ToolBarTest, APointerPassingStraightBetweenButtonsKeepsTheFirstHoverUntilTheBackground) {
    fill(4);
    moveTo(centreOf(1));
    moveTo(centreOf(3));
    EXPECT_EQ(hovers, (std::vector<int>{1, 3}));
    EXPECT_TRUE(tb(1)->Hover());
    moveTo(centreOf(1));
    // Button 1 still counts as hovered, so coming back to it raises no second signal.
    EXPECT_EQ(hovers, (std::vector<int>{1, 3}));

    moveTo({600, 40}); // clears the first hovered button only
    EXPECT_FALSE(tb(1)->Hover());
    EXPECT_TRUE(tb(3)->Hover());
    moveTo(centreOf(1));
    // Having lost its hover on the background, button 1 can signal again.
    EXPECT_EQ(hovers, (std::vector<int>{1, 3, 1}));
}

TEST_F(ToolBarTest, AMenuThatOpensTakesTheMouseAndTheHoverLookWithIt) {
    fill(4);
    moveTo(centreOf(2));
    ASSERT_TRUE(part("shpBack").isVisible());
    QMenu menu;
    menu.addAction(QStringLiteral("Item"));
    menu.popup(bar->mapToGlobal(centreOf(2) + QPoint(0, 30)));
    EXPECT_FALSE(part("shpBack").isVisible());
    EXPECT_FALSE(part("shpShadow").isVisible());
    EXPECT_FALSE(tb(2)->Hover());
    menu.close();

    // Back on the button, it lights up again; a tool tip is no popup.
    moveTo({centreOf(2).x(), 40});
    moveTo(centreOf(2));
    EXPECT_EQ(hovers, (std::vector<int>{2, 2}));
    QWidget tip(nullptr, Qt::ToolTip);
    tip.show();
    EXPECT_TRUE(part("shpBack").isVisible());
    EXPECT_TRUE(tb(2)->Hover());
}

TEST_F(ToolBarTest, DisablingTheBarRemembersEachButtonsOwnState) {
    fill(8);
    // Enabling must restore remembered states only after a real disabling. Otherwise the second
    // call below would wrongly bring button 5 back to life.
    bar->setDisabled(false); // never disabled: changes nothing
    bar->setButtonDisabled(5, true);
    bar->setDisabled(false);
    EXPECT_TRUE(bar->ButtonDisabled(5));

    bar->setDisabled(true);
    EXPECT_TRUE(bar->Disabled());
    for (int16_t index = 0; index < 8; ++index)
        EXPECT_TRUE(bar->ButtonDisabled(index)) << index;
    bar->setDisabled(false);
    // Button 5 was disabled by itself before the bar was, so it alone stays disabled.
    for (int16_t index = 0; index < 8; ++index)
        EXPECT_EQ(bar->ButtonDisabled(index), index == 5) << index;
}

TEST_F(ToolBarTest, TogglingAButtonMakesItsGreyCopyOnce) {
    fill(16, {0, 5, 11, 14});
    for (int i = 0; i < 10; ++i) {
        // Button 12 is disabled again and again while button 13 alternates between both states.
        // Two calls in total mean one grey copy per picture, kept when the button is enabled
        // again.
        bar->setButtonDisabled(12, true);
        bar->setButtonDisabled(13, i % 2 == 0);
    }
    EXPECT_EQ(server->callsTo("imh15"), 2);
    // Button 12 ends up disabled, so its picture is the grey copy: at the centre, where the red
    // square was, the three channels are equal.
    EXPECT_EQ(pixelColor(bar->ButtonPicture(12).image(), {12, 12}), 0x575757);
}

TEST_F(ToolBarTest, PerButtonPropertiesNameTheirButtonOrFailWith340) {
    fill(3);
    bar->setButtonToolTipText(1, "Open");
    EXPECT_EQ(bar->ButtonToolTipText(1), "Open");
    EXPECT_EQ(tb(1)->toolTip(), "Open");
    try {
        // Three buttons have the indexes 0 to 2, so 3 is the first that names none.
        bar->setButtonDisabled(3, true);
        FAIL() << "no error";
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.number(), 340);
    }
}

TEST_F(ToolBarTest, PropertiesAreSavedAndReadBackThroughTheirLets) {
    bar->setGoesDown(true);
    bar->setButtons(3);
    bar->setFromDirection(5);
    bar->setColorScheme(2);
    PropertyBag bag;
    bar->WriteProperties(bag);
    // The vector comparison fixes the order as well as the names.
    EXPECT_EQ(bag.names(), (std::vector<QString>{"GoesDown", "FromDirection", "Buttons", "ColorScheme"}));

    ZbtoolBar* copy = makeBar(&host);
    copy->ReadProperties(bag);
    EXPECT_TRUE(copy->GoesDown());
    // The width shows that reading goes through the setter and its layout, instead of merely
    // storing the flag.
    EXPECT_EQ(copy->width(), 44);
    EXPECT_EQ(copy->Buttons(), 3);
    EXPECT_EQ(copy->FromDirection(), 5);
    EXPECT_EQ(copy->ColorScheme(), 2);
    EXPECT_EQ(copy->ButtonBackColor(), schemeColour(2, 4));

    ZbtoolBar* odd = makeBar(&host);
    // Each property is read for itself: a count that is no number is skipped, while the unknown
    // scheme 5 is kept as a number and leaves the colours of scheme 0 in place.
    odd->ReadProperties(PropertyBag{{"Buttons", "many"}, {"ColorScheme", 5}});
    EXPECT_EQ(odd->Buttons(), 1); // as created
    EXPECT_EQ(odd->ColorScheme(), 5);
    EXPECT_EQ(odd->ButtonBackColor(), schemeColour(0, 4));
    EXPECT_FALSE(odd->GoesDown());
    EXPECT_EQ(odd->FromDirection(), 0);
}

} // namespace
