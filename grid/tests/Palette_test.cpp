/*
 * Tests of the colour strip on real widgets: the fixture gives it the default palette through a
 * fake source, and each test changes that source or sends mouse events, then checks sizes, pixels
 * and signals. Changes to the source are followed by Show(), which lays out the cells again and
 * announces a current colour; spies that should miss that announcement are therefore created after
 * it. Positions are in pixels of the cell area, with cells 20 wide and ten to a row.
 */
#include "grid/Palette.h"

#include "grid/model/PaletteModel.h"
#include "testsupport/NamedControl.h"
#include "grid/tests/PaletteTestSupport.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/Screen.h"

#include <QApplication>
#include <QGroupBox>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using testsupport::named;
using testsupport::namedArray;

namespace {

// The scale of 15 twips per pixel is fixed before the strip is built, so that the pixel sizes
// expected below don't depend on the screen.
class PaletteStripTest : public testing::Test {
protected:
    void SetUp() override {
        platform::gui::setTwipsPerPixel(15);
        PaletteModel defaults;
        defaults.SetDefaultPalette();
        source.palette = defaults.CurrentPalette();
        strip = std::make_unique<Palette>(source);
        strip->CellSize = 20;
        strip->show();
    }
    void TearDown() override {
        strip.reset();
        platform::gui::setTwipsPerPixel(0);
    }

    // Equal bytes make each colour a grey that reads the same in either byte order: i = 0 gives
    // qRgb(1, 1, 1) and i = 10 gives 0x0B0B0B, which is qRgb(11, 11, 11). This works for up to 255
    // colours.
    void withColours(int count) {
        source.palette.clear();
        for (int i = 0; i < count; ++i)
            source.palette.emplace_back(0x010101 * (i + 1), "c" + std::to_string(i));
    }
    // The point is in picPal's own pixels, so the cell hit is x / 20 in the first row, as 90 / 20
    // = 4 is the fifth cell.
    void press(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {}) {
        QTest::mousePress(&picPal(), button, keys, at);
        QTest::mouseRelease(&picPal(), button, keys, at);
    }
    // Qt passes on a move without a button only to a widget that tracks the mouse, so the tests
    // that use this also rely on the tracking being on.
    void move(QWidget& widget, QPoint at) {
        QMouseEvent event(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }

    // Declared before the strip, which is built on a reference to it, so that it is destroyed
    // after the strip.
    FakePaletteSource source;
    // Controls by their names.
    QWidget& picPal() const { return *named<QWidget>(*strip, "picPal"); }
    QMenu& mnuPopup() const { return *named<QMenu>(*strip, "mnuPopup"); }
    QGroupBox& frPal() const { return *named<QGroupBox>(*strip, "frPal"); }
    std::unique_ptr<Palette> strip;
};

// The current colour starts as one that is not in the palette, so the change to black shows that
// Show() sets it. Eight cells of 20 give 160 x 20; the frame adds 20 and 30 to that, and the strip
// another 6 each way.
TEST_F(PaletteStripTest, ShowDrawsTheCellsCaptionsTheFrameAndAnnouncesTheSmallestColour) {
    QSignalSpy announced(strip.get(), &Palette::NewCurrentColor);
    strip->CurrentColor = 0x123456;
    strip->Show();
    EXPECT_EQ(frPal().title(), "Palette (Default)");
    EXPECT_EQ(picPal().size(), QSize(160, 20));
    EXPECT_EQ(frPal().size(), QSize(180, 50));
    EXPECT_EQ(strip->size(), QSize(186, 56));
    EXPECT_EQ(picPal().pos(), QPoint(8, 16));
    ASSERT_EQ(announced.count(), 1);
    EXPECT_EQ(announced[0][0].value<int32_t>(), 0);
    EXPECT_EQ(strip->CurrentColor, 0);
    EXPECT_EQ(strip->LastIndex(), 7);
}

TEST_F(PaletteStripTest, RowsOfTenWithTheEmptyCellsAndLinesInTheBackColour) {
    const std::pair<int, QSize> cases[] = {{8, {160, 20}}, {10, {200, 20}}, {11, {200, 40}}};
    for (const auto& [count, size] : cases) {
        withColours(count);
        strip->Show();
        EXPECT_EQ(picPal().size(), size) << count;
    }
    // The loop ended with eleven colours, so the image below has a full row and a second one with
    // a single colour in it.
    strip->setBackColor(platform::gui::colorValue(10, 20, 30));
    strip->Show();
    const QImage image = picPal().grab().toImage();
    const QRgb back = qRgb(10, 20, 30);
    EXPECT_EQ(image.pixel(0, 10), back);  // the line at the left of a row
    EXPECT_EQ(image.pixel(10, 0), back);  // the line at its top
    EXPECT_EQ(image.pixel(20, 10), back); // between two cells
    EXPECT_EQ(image.pixel(10, 20), back); // between two rows
    // A line lies at each multiple of 20 and the colour fills the 19 pixels after it, here 1 to
    // 19. No line closes the right edge: x = 199 is still the last column of the tenth cell.
    EXPECT_EQ(image.pixel(1, 1), qRgb(1, 1, 1));
    EXPECT_EQ(image.pixel(19, 19), qRgb(1, 1, 1));
    EXPECT_EQ(image.pixel(199, 19), qRgb(10, 10, 10));
    EXPECT_EQ(image.pixel(10, 30), qRgb(11, 11, 11)); // the eleventh colour
    EXPECT_EQ(image.pixel(30, 30), back);             // and nine empty cells
    EXPECT_EQ(image.pixel(199, 39), back);
}

// With no cell to choose from, white stands in as the announced colour, and LastIndex() is -1, one
// less than the count as always in these tests.
TEST_F(PaletteStripTest, AnEmptyPaletteShowsNoCellsAndAnnouncesWhite) {
    source.palette.clear();
    QSignalSpy announced(strip.get(), &Palette::NewCurrentColor);
    strip->Show();
    EXPECT_EQ(strip->LastIndex(), -1);
    EXPECT_EQ(picPal().size(), QSize(0, 0));
    ASSERT_EQ(announced.count(), 1);
    EXPECT_EQ(announced[0][0].value<int32_t>(), 0xFFFFFF);
}

TEST_F(PaletteStripTest, APressOnAnotherCellPicksItsColourOnce) {
    strip->Show();
    QSignalSpy announced(strip.get(), &Palette::NewCurrentColor);
    press({10, 10}); // black, the current colour
    EXPECT_EQ(announced.count(), 0);
    // 20 is a multiple of the cell size, so this is the line between the first two cells, and y =
    // 0 below is the line along the top. Neither belongs to a cell, so neither picks a colour.
    press({20, 10}); // on a line
    press({150, 0});
    EXPECT_EQ(announced.count(), 0);
    press({30, 10}); // the second cell: blue
    ASSERT_EQ(announced.count(), 1);
    EXPECT_EQ(announced[0][0].value<int32_t>(), 0xFF0000);
    EXPECT_EQ(strip->CurrentColor, 0xFF0000);
}

// A right press picks the colour as a left one does, whether or not a menu follows. The menu needs
// ShowPopups and no Shift key, and its entry just emits RemoveColor for the host to act on.
TEST_F(PaletteStripTest, ARightPressOffersRemovalOnlyWhereTheHostAllowsIt) {
    strip->Show();
    QSignalSpy removed(strip.get(), &Palette::RemoveColor);
    press({50, 10}, Qt::RightButton); // green, no pop-up
    EXPECT_EQ(strip->CurrentColor, 0x00FF00);
    EXPECT_FALSE(mnuPopup().isVisible());

    strip->ShowPopups = true;
    press({70, 10}, Qt::RightButton, Qt::ShiftModifier);
    EXPECT_FALSE(mnuPopup().isVisible());
    press({90, 10}, Qt::RightButton); // red
    EXPECT_TRUE(mnuPopup().isVisible());
    ASSERT_EQ(mnuPopup().actions().size(), 1);
    EXPECT_EQ(mnuPopup().actions()[0]->text(), "Remove color from palette");
    mnuPopup().actions()[0]->trigger();
    // trigger() runs the action without closing the menu, so it is hidden by hand.
    mnuPopup().hide();
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed[0][0].value<int32_t>(), 0x0000FF);
}

// x = 90 lies in the fifth cell, x = 100 on the line after it, and the last move is on the frame;
// the last two clear the status text.
TEST_F(PaletteStripTest, ThePointerShowsTheColourUnderItOnTheStatusLine) {
    strip->Show();
    QSignalSpy status(strip.get(), &Palette::StatusChange);
    move(picPal(), {90, 10});
    move(picPal(), {100, 10});
    move(frPal(), {2, 2});
    ASSERT_EQ(status.count(), 3);
    EXPECT_EQ(status[0][0].value<std::string>(), "Color: red");
    EXPECT_EQ(status[1][0].value<std::string>(), "");
    EXPECT_EQ(status[2][0].value<std::string>(), "");

    // The palette's own name for the colour is not used: without a known name it is shown in hex
    // with red first. 0x563412 holds red in its low byte, 0x12, so the text is #123456.
    source.palette = {{0x563412, "mine"}};
    strip->Show();
    move(picPal(), {5, 5});
    EXPECT_EQ(status.last()[0].value<std::string>(), "Color: #123456");
}

} // namespace
