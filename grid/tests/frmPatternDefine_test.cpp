// The "New grid" dialog: sizes, preview, the slider debounce on a clock the
// test sets and a timer it ticks by hand, the palette strip, and the answers.
#include "grid/frmPatternDefine.h"

#include "core/model/modMainColorText.h"
#include "core/ui/tests/FakeMainWindow.h"
#include "grid/Palette.h"
#include "grid/model/tests/GridColours.h"
#include "grid/tests/PaletteTestSupport.h"
#include "imaging/picturebox/ZbpictureBoxParts.h"
#include "platform/gui/Screen.h"
#include "testsupport/NamedControl.h"
#include "widgets/Zbslider.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using testsupport::named;
using testsupport::namedArray;

using namespace gridcolors;

namespace {

// Runs the dialog without a real modal loop or real time: the clock reads now, and showing the
// dialog modally calls showModal.
class NewGridDialogTest : public testing::Test {
protected:
    // The callbacks read now and showModal when they are called, not when they are built, so a
    // test can change both later. showModal must be set before Ask, since calling an empty
    // std::function throws.
    NewGridDialogTest() {
        platform::gui::setTwipsPerPixel(15);
        source.palette = {{0x0000FF, "red"}, {0x00FF00, "lime"}, {0xFF0000, "blue"}};
        dialog = std::make_unique<frmPatternDefine>(frmPatternDefine::Services{
            source, window, GridLine, [this] { return now; }, [this](QDialog&) { showModal(); }});
    }
    // The dialog goes first, while the twips setting it was built with is still in force.
    ~NewGridDialogTest() override {
        dialog.reset();
        platform::gui::setTwipsPerPixel(0);
    }

    // Controls by their names.
    QTimer& Timer1() const { return *named<QTimer>(*dialog, "Timer1"); }
    Zbslider& sldWidth() const { return *named<Zbslider>(*dialog, "sldWidth"); }
    Zbslider& sldHeight() const { return *named<Zbslider>(*dialog, "sldHeight"); }
    QWidget& picPal() const { return *named<QWidget>(*dialog, "picPal"); }
    // Asks for the size and colour and leaves the dialog shown; nothing, as
    // nothing confirmed it.
    std::optional<NewGridChoice> opened(int16_t width, int16_t height, int32_t color = White) {
        // The replacement for modal showing returns at once without an answer, so Ask ends with
        // nothing and the visible dialog can be examined.
        showModal = [this] { dialog->show(); };
        return dialog->Ask({width, height, color});
    }
    // The clock counts in whole milliseconds held as ten-thousandths, so 250 ms is stored as
    // 2500000.
    void at(int64_t ms) { now.tenThousandths = ms * 10000; }
    // One tick of the timer, when it runs.
    void tick() {
        // A stopped timer would not tick, so none is made up for it. Otherwise the event carries
        // the timer's own id, and QTimer emits its timeout at once without any waiting.
        if (!Timer1().isActive())
            return;
        QTimerEvent event(Timer1().timerId());
        QApplication::sendEvent(&Timer1(), &event);
    }
    QSize preview() const { return dialog->Preview().image().size(); }
    // The colour of the palette strip's cell and a press on it.
    int32_t paletteColor(int index) const { return named<Palette>(*dialog, "Palette1")->Cells().ColorOf(index); }
    // Presses the middle of a cell in the first row. With cells of 14 pixels, index 1 is pressed
    // at (21, 7).
    void pressPalette(int index) {
        const int cell = frmPatternDefine::PaletteCellSize;
        QTest::mousePress(&picPal(), Qt::LeftButton, {}, QPoint(index * cell + cell / 2, cell / 2));
    }

    FakePaletteSource source;
    FakeMainWindow window;
    core::Currency now;
    // What showing the dialog modally does in the test.
    std::function<void()> showModal;
    // Declared last and so destroyed first among the fields, before the source, window and clock
    // it uses.
    std::unique_ptr<frmPatternDefine> dialog;
};

TEST_F(NewGridDialogTest, OpeningFitsThePreviewAndStartsTheSliders) {
    // The cell is 400 divided by the longer side, rounded down: 150 gives 2 and 32 gives 12. The
    // preview adds one pixel for the closing line, so 32 cells make 385. The sizes 0 and 200 are
    // outside the sliders' range and are both replaced by 32, not pulled to the nearest limit.
    const struct {
        int16_t width, height;
        int16_t cell;
        QSize preview;
        int16_t sliderWidth, sliderHeight;
    } cases[] = {
        {8, 8, 50, {401, 401}, 8, 8},     {150, 150, 2, {301, 301}, 150, 150}, {32, 32, 12, {385, 385}, 32, 32},
        {0, 200, 12, {385, 385}, 32, 32}, {12, 5, 33, {397, 166}, 12, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_FALSE(opened(c.width, c.height, 0x123456));
        EXPECT_EQ(dialog->PreviewCellSize(), c.cell);
        EXPECT_EQ(preview(), c.preview);
        EXPECT_EQ(named<imaging::PictureArea>(*dialog, "picTile")->size(), c.preview);
        EXPECT_EQ(sldWidth().Value(), c.sliderWidth);
        EXPECT_EQ(sldHeight().Value(), c.sliderHeight);
        EXPECT_EQ(sldWidth().Max(), 150);
        EXPECT_EQ(sldHeight().Max(), 150);
        // The colour inside the cells, the grid lines round them.
        const platform::gui::DrawSurface& picture = dialog->Preview();
        const int middle = c.cell / 2;
        EXPECT_EQ(picture.point(middle, middle), 0x123456);
        EXPECT_EQ(picture.point(0, middle), GridLine);
        // The pixel at c.cell is the line between the first and second cells, and the bottom right
        // pixel is the closing line of the last cell.
        EXPECT_EQ(picture.point(c.cell, middle), GridLine);
        EXPECT_EQ(picture.point(preview().width() - 1, preview().height() - 1), GridLine);
        // The strip's own colour, announced while it was shown, is not taken.
        EXPECT_EQ(dialog->CurrentColor(), 0x123456);
        EXPECT_EQ(named<Palette>(*dialog, "Palette1")->CellSize, 14);
        // Hidden again, as the next case asks the same dialog.
        dialog->hide();
    }
}

TEST_F(NewGridDialogTest, SliderMovesRedrawOnce250msAfterTheLast) {
    at(1000);
    opened(32, 32);
    // The timer runs from the opening (the sliders' layout counts as a
    // change): one more redraw, then it stops.
    EXPECT_TRUE(Timer1().isActive());
    // 300 ms after the opening, so the redraw left over from it is due and cannot disturb the
    // moves below.
    at(1300);
    tick();
    EXPECT_FALSE(Timer1().isActive());

    at(2000);
    sldWidth().setValue(8);
    at(2100);
    sldWidth().setValue(150);
    EXPECT_TRUE(Timer1().isActive());
    // The wait counts from the last move, at 2100. At 2300 only 200 ms have passed, and at 2350
    // exactly 250 ms, which is not yet enough; 2351 redraws. The size is then 150 x 32 with cells
    // of 2, so 301 x 65.
    const std::pair<int64_t, QSize> ticks[] = {{2300, {385, 385}}, {2350, {385, 385}}, {2351, {301, 65}}};
    for (const auto& [ms, size] : ticks) {
        SCOPED_TRACE(ms);
        at(ms);
        tick();
        EXPECT_EQ(preview(), size);
    }
    EXPECT_FALSE(Timer1().isActive());
    EXPECT_EQ(dialog->PreviewCellSize(), 2);
}

TEST_F(NewGridDialogTest, APaletteColourRedrawsAtOnceAndCancelsThePendingRedraw) {
    at(1000);
    opened(32, 32);
    at(5000);
    sldHeight().setValue(8);
    const int32_t chosen = paletteColor(1);
    // A palette colour equal to the opening colour would make the checks below pass without any
    // change.
    ASSERT_NE(chosen, White);
    pressPalette(1);
    EXPECT_FALSE(Timer1().isActive());
    EXPECT_EQ(dialog->CurrentColor(), chosen);
    // Redrawn with the sliders' sizes as they are.
    EXPECT_EQ(preview(), QSize(385, 97));
    EXPECT_EQ(dialog->Preview().point(6, 6), chosen);

    // Moves over (21, 7), the middle of cell 1, with no button held: the status text follows the
    // pointer and needs no press.
    QMouseEvent move(QEvent::MouseMove, QPointF(21, 7), picPal().mapToGlobal(QPointF(21, 7)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&picPal(), &move);
    EXPECT_EQ(window.statusText, "Color: " + modMain::ColorToText(chosen));
}

TEST_F(NewGridDialogTest, AskGivesTheChoiceOnOKAndNothingOtherwise) {
    // OK is clicked while the dialog counts as modally shown, so the answer is there when Ask goes
    // on.
    showModal = [&] {
        dialog->show();
        named<QPushButton>(*dialog, "cmdOK")->click();
    };
    std::optional<NewGridChoice> chosen = dialog->Ask({12, 7, 0x123456});
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->GridWidth, 12);
    EXPECT_EQ(chosen->GridHeight, 7);
    EXPECT_EQ(chosen->Color, 0x123456);
    EXPECT_FALSE(dialog->isVisible());

    showModal = [&] {
        dialog->show();
        sldWidth().setValue(40);
        pressPalette(2);
        named<QPushButton>(*dialog, "cmdOK")->click();
    };
    // The first answer is the new starting point. The height is not touched this time and must
    // come back as 7.
    chosen = dialog->Ask(*chosen);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->GridWidth, 40);
    EXPECT_EQ(chosen->GridHeight, 7);
    EXPECT_EQ(chosen->Color, paletteColor(2));

    const std::pair<const char*, std::function<void()>> refusals[] = {
        {"Cancel", [&] { named<QPushButton>(*dialog, "cmdCancel")->click(); }},
        {"Escape", [&] { QTest::keyClick(dialog.get(), Qt::Key_Escape); }},
        {"close box", [&] { dialog->close(); }},
    };
    for (const auto& [name, refuse] : refusals) {
        SCOPED_TRACE(name);
        // A slider is moved before each refusal, so there is a change that must not come back as a
        // choice.
        showModal = [&] {
            dialog->show();
            sldWidth().setValue(90);
            refuse();
        };
        EXPECT_FALSE(dialog->Ask({3, 4, 5}));
        EXPECT_FALSE(dialog->isVisible());
    }
}

} // namespace
