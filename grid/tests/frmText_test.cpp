/*
 * Exercises the dialog that stamps a text into a grid design: the text is previewed enlarged over
 * the design, moved by mouse or arrow keys, and printed into the design on OK. Most tests call the
 * fixture's open, work the controls by name and then look at the writes the fake design recorded.
 * The control accessors search the current form, so open has to come first. Stamped pictures are
 * compared with one printed directly on a surface of the design's size. The last test goes through
 * the launcher, which shows the dialog modally and hands text and font back.
 */
#include "grid/frmText.h"

#include "core/model/modMainColorText.h"
#include "core/ui/tests/FakeMainWindow.h"
#include "grid/Palette.h"
#include "grid/TextDisplay.h"
#include "grid/model/tests/GridColours.h"
#include "grid/tests/StampDialogTestSupport.h"
#include "imaging/picturebox/ZbpictureBoxParts.h"
#include "platform/gui/Screen.h"
#include "testsupport/NamedControl.h"
#include "widgets/Zbslider.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using testsupport::named;
using testsupport::namedArray;

using namespace gridcolors;

namespace {

// The design as the stamp should leave it: the text printed without
// smoothing at the cell, in the colour.
QImage expectedStamp(const FakeDesignPicture& design, const GridFont& font, const std::string& text, int32_t color,
                     int column, int row) {
    // One pixel stands for one cell here, so column and row serve directly as the print position
    // and the font keeps its own size, without the preview's enlargement.
    platform::gui::DrawSurface surface(design.width, design.height);
    surface.paintPicture(design.picture, 0, 0);
    surface.setFont(QFontOf(font));
    // Smoothed letters would have edge pixels of mixed colours, and the stamp may hold only the
    // chosen one.
    surface.setSmoothText(false);
    surface.setForeColor(color);
    surface.currentX = column;
    surface.currentY = row;
    surface.print(text);
    return surface.image();
}

// Keeps the design and the form on the heap, so that a test can open several dialogs one after
// another, each with a design of its own.
class frmTextTest : public testing::Test {
protected:
    void SetUp() override { platform::gui::setTwipsPerPixel(15); }
    void TearDown() override {
        // The form is destroyed while the twips setting is still in force and the design it refers
        // to still exists.
        form.reset();
        platform::gui::setTwipsPerPixel(0);
    }

    // Controls by their names.
    TextDisplay& TextDisplay1() const { return *named<TextDisplay>(*form, "TextDisplay1"); }
    QComboBox& cmbFont() const { return *named<QComboBox>(*form, "cmbFont"); }
    Zbslider& sldSize() const { return *named<Zbslider>(*form, "sldSize"); }
    QPushButton& cmdOK() const { return *named<QPushButton>(*form, "cmdOK"); }
    QLineEdit& txtText() const { return *named<QLineEdit>(*form, "txtText"); }
    Palette& Palette1() const { return *named<Palette>(*form, "Palette1"); }
    void open(int16_t width, int16_t height, const GridFont& font, const std::string& text, bool show = true) {
        design = std::make_unique<FakeDesignPicture>(width, height, White);
        form = std::make_unique<frmText>(palette, window, InstalledFontCatalogue(), *design,
                                         GridTextStamp{Red, width, height, text, font});
        // Without showing, a test can look at the form's state before its first show.
        if (show)
            form->show();
    }

    // Drags the preview by a letter so that its corner lands at the point.
    void dragPreviewTo(QPoint corner) {
        TextDisplay& preview = TextDisplay1();
        // The pixel in the top right corner is taken as background, and the first pixel that
        // differs belongs to a letter. A negative position means that no such pixel was found.
        const QPoint grab = firstPixelNot(preview.image(), preview.image().pixel(preview.width() - 1, 0));
        ASSERT_GE(grab.x(), 0) << "the preview shows no letter";
        QTest::mousePress(&preview, Qt::LeftButton, {}, grab);
        // Mouse positions are relative to the preview, so the move is the grab point plus the
        // distance still to go. From (0, -3) to (40, 37) that is 40 pixels each way.
        QTest::mouseMove(&preview, grab + corner - preview.pos());
        // The preview has moved along with the pointer, so the pointer is over the same spot of it
        // as at the press.
        QTest::mouseRelease(&preview, Qt::LeftButton, {}, grab);
    }

    // Looks the colour up in the strip's own cells and clicks the first match, so tests need not
    // know where a colour lies.
    void clickPaletteColour(int32_t color) {
        const PaletteStripModel& cells = Palette1().Cells();
        for (int32_t i = 0; i < cells.Count(); ++i)
            if (cells.ColorOf(i) == color) {
                const int16_t size = Palette1().CellSize;
                // The strip has ten cells to a row. Index 13 is column 3 of row 1, and with cells
                // of 14 pixels its middle is at (49, 21).
                QTest::mouseClick(named<QWidget>(*form, "picPal"), Qt::LeftButton, {},
                                  QPoint(i % 10 * size + size / 2, i / 10 * size + size / 2));
                return;
            }
        // Reached only when no cell matched; without it the test would go on with the old colour.
        FAIL() << "no cell of that colour";
    }

    FakePaletteSource palette = defaultPaletteSource();
    FakeMainWindow window;
    std::unique_ptr<FakeDesignPicture> design;
    std::unique_ptr<frmText> form;
    const GridFont dejaVu{"DejaVu Sans", 8, false, false};
};

TEST_F(frmTextTest, ShowingFitsTheDesignAndPutsThePreviewAtItsCornerInTheStartingColour) {
    open(10, 10, {"DejaVu Sans", 12, false, false}, "Ag", false);
    // Nothing is drawn until the dialog shows.
    EXPECT_EQ(form->PreviewCellSize(), 0);
    EXPECT_EQ(TextDisplay1().Text(), "");
    form->show();
    EXPECT_EQ(form->windowTitle(), "Text Wondra!");
    EXPECT_NE(form->result(), QDialog::Accepted);
    // Ten cells of 40 pixels and one closing pixel make the 401 of the picture.
    EXPECT_EQ(form->PreviewCellSize(), 40);
    EXPECT_EQ(named<imaging::PictureArea>(*form, "picTile")->size(), QSize(401, 401));
    // The point (200, 200) is on a cell border, 5 x 40, and still shows the design's white: this
    // picture has no grid lines.
    EXPECT_EQ(named<imaging::PictureArea>(*form, "picTile")->surface().point(200, 200), White);
    EXPECT_EQ(TextDisplay1().pos(), QPoint(0, 0));
    // The preview font is enlarged like the cells: 12 points x 40.
    EXPECT_EQ(TextDisplay1().font().pointSizeF(), 480);
    EXPECT_EQ(TextDisplay1().Text(), "Ag");
    EXPECT_EQ(sldSize().Max(), 15);
    EXPECT_EQ(sldSize().Value(), 12);
    EXPECT_EQ(form->TextFont().Size, 12);
    EXPECT_EQ(Palette1().CellSize, 14);
    EXPECT_EQ(form->focusWidget(), &txtText());
    // Taking the focus selects the whole text.
    txtText().deselect();
    // Focus arrives through the event loop, so the window is activated and the events are
    // processed before the selection is read.
    form->activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(txtText().selectedText(), "Ag");
    // The strip announces its own first colour (black) as it shows; the
    // swatch, the preview and so the stamp keep the starting colour.
    EXPECT_EQ(form->SwatchColor(), Red);
    EXPECT_EQ(named<imaging::PictureArea>(*form, "picCurrentColor")->toolTip().toStdString(),
              modMain::ColorToText(Red));
    EXPECT_EQ(TextDisplay1().ForeColor(), Red);
    EXPECT_EQ(TextDisplay1().BackColor(), modMain::ContrastColor(Red));
}

TEST_F(frmTextTest, OKStampsAtTheCellUnderThePreviewsCornerInExactlyTheColour) {
    open(10, 10, dejaVu, "Ag");
    // The corner need not be on a cell border: 85 / 40 gives column 2 and 42 / 40 gives row 1,
    // both rounded down.
    dragPreviewTo({85, 42});
    EXPECT_EQ(TextDisplay1().pos(), QPoint(85, 42));
    cmdOK().click();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_FALSE(form->isVisible());
    ASSERT_EQ(design->writes.size(), 1u);
    // Brought to one format first, since QImage equality also depends on the format.
    const QImage stamped = design->writes[0].image().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(stamped, expectedStamp(*design, dejaVu, "Ag", Red, 2, 1));
    const std::vector<QRgb> changed = changedPixels(design->picture.image(), stamped);
    EXPECT_FALSE(changed.empty());
    for (QRgb pixel : changed)
        ASSERT_EQ(pixel, qRgb(255, 0, 0));
}

TEST_F(frmTextTest, ArrowKeysMoveThePreviewAndADragContinuesFromThere) {
    open(10, 10, dejaVu, "Ag");
    // The Shift step right and the Alt step left are equally long and cancel out. The two plain
    // steps down are one pixel each, which leaves (0, 2).
    QTest::keyClick(&TextDisplay1(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&TextDisplay1(), Qt::Key_Down);
    QTest::keyClick(&TextDisplay1(), Qt::Key_Left, Qt::AltModifier);
    QTest::keyClick(&TextDisplay1(), Qt::Key_Down);
    EXPECT_EQ(TextDisplay1().pos(), QPoint(0, 2));
    // With Control the step is five pixels, so 2 - 5 puts the preview at -3, above the picture's
    // edge. The letter key moves nothing.
    QTest::keyClick(&TextDisplay1(), Qt::Key_Up, Qt::ControlModifier);
    QTest::keyClick(&TextDisplay1(), Qt::Key_A);
    EXPECT_EQ(TextDisplay1().pos(), QPoint(0, -3));
    dragPreviewTo({40, 37});
    EXPECT_EQ(TextDisplay1().pos(), QPoint(40, 37));
    cmdOK().click();
    ASSERT_EQ(design->writes.size(), 1u);
    // The corner at (40, 37) lies in column 1 and still in row 0, as 37 is less than one cell of
    // 40.
    EXPECT_EQ(design->writes[0].image().convertToFormat(QImage::Format_RGB32),
              expectedStamp(*design, dejaVu, "Ag", Red, 1, 0));
}

TEST_F(frmTextTest, AnEmptyTextWritesTheDesignBackUnchanged) {
    open(10, 10, dejaVu, "");
    // With no text the preview has no width and so no letter to drag, yet OK still accepts and
    // writes once.
    EXPECT_EQ(TextDisplay1().width(), 0);
    cmdOK().click();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    ASSERT_EQ(design->writes.size(), 1u);
    EXPECT_EQ(design->writes[0].image().convertToFormat(QImage::Format_RGB32), design->picture.image());
}

TEST_F(frmTextTest, CancelEscAndTheCloseBoxChangeNothing) {
    // Escape is sent to the preview and not to the form, so the preview, which handles the arrow
    // keys itself, has to let this key through to the dialog.
    const std::function<void(frmText&)> closings[] = {
        [](frmText& dialog) { named<QPushButton>(dialog, "cmdCancel")->click(); },
        [](frmText& dialog) { QTest::keyClick(named<TextDisplay>(dialog, "TextDisplay1"), Qt::Key_Escape); },
        [](frmText& dialog) { dialog.close(); },
    };
    for (const auto& close : closings) {
        // Each round gets a new design and form, so the list of writes belongs to this way of
        // closing alone.
        open(10, 10, dejaVu, "Ag");
        close(*form);
        EXPECT_FALSE(form->isVisible());
        EXPECT_NE(form->result(), QDialog::Accepted);
        EXPECT_TRUE(design->writes.empty());
    }
}

TEST_F(frmTextTest, AFontChosenFromTheListKeepsSizeBoldAndItalic) {
    open(10, 10, {"DejaVu Sans", 12, true, false}, "Ag");
    EXPECT_EQ(cmbFont().currentText(), "DejaVu Sans");
    EXPECT_TRUE(named<QCheckBox>(*form, "chkBold")->isChecked());
    // Italic is switched on by hand and bold comes from the opening font; both have to survive the
    // change of family.
    named<QCheckBox>(*form, "chkItalic")->click();
    cmbFont().setCurrentText(QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(form->TextFont(), (GridFont{"DejaVu Serif", 12, true, true}));
    const QFont preview = TextDisplay1().font();
    EXPECT_EQ(preview.family(), "DejaVu Serif");
    EXPECT_EQ(preview.pointSizeF(), 12 * 40);
    EXPECT_TRUE(preview.bold());
    EXPECT_TRUE(preview.italic());
}

TEST_F(frmTextTest, AFontThatIsNotInstalledSelectsTheFirstEntryKeepingSizeBoldAndItalic) {
    open(10, 10, {"No Such Font", 9, true, false}, "Ag");
    // With a single entry, index 0 would say nothing about which one is chosen.
    ASSERT_GT(cmbFont().count(), 1);
    EXPECT_EQ(cmbFont().currentIndex(), 0);
    // Which font comes first depends on the machine, so the name is read from the list.
    const std::string first = cmbFont().itemText(0).toStdString();
    EXPECT_EQ(form->TextFont(), (GridFont{first, 9, true, false}));
    EXPECT_EQ(TextDisplay1().font().family().toStdString(), first);
}

TEST_F(frmTextTest, APaletteColourSetsTheSwatchThePreviewAndTheStamp) {
    open(10, 10, dejaVu, "Ag");
    clickPaletteColour(Blue);
    EXPECT_EQ(form->SwatchColor(), Blue);
    EXPECT_EQ(TextDisplay1().ForeColor(), Blue);
    EXPECT_EQ(TextDisplay1().BackColor(), modMain::ContrastColor(Blue));
    // The starting stamp keeps its colour; only the swatch, the preview and the later stamp take
    // the new one.
    EXPECT_EQ(form->Start().Color, Red);
    // The point (7, 7) is the middle of the first cell, which is black. Moving over it only sets
    // the status text, and the stamp below still comes out blue.
    QTest::mouseMove(named<QWidget>(*form, "picPal"), QPoint(7, 7));
    EXPECT_EQ(window.statusText, "Color: black");
    cmdOK().click();
    ASSERT_EQ(design->writes.size(), 1u);
    const std::vector<QRgb> changed =
        changedPixels(design->picture.image(), design->writes[0].image().convertToFormat(QImage::Format_RGB32));
    EXPECT_FALSE(changed.empty());
    for (QRgb pixel : changed)
        ASSERT_EQ(pixel, qRgb(0, 0, 255));
}

TEST_F(frmTextTest, SizesComeIntoTheSlidersRangeAndSmallDesignsStillAllowTheSmallestSize) {
    // The largest size is one and a half times the side, with 13.5 rounded to 14, and never below
    // 6, as sides 1 and 3 show. A size under 6 is raised to 6. For side 150 the size 200 is first
    // cut to 144, and the later maximum of 225 does not bring it back.
    const struct {
        int16_t side;
        double size;
        int16_t maximum;
        int16_t shown;
    } cases[] = {
        {10, 8, 15, 8},  {10, 12, 15, 12}, {10, 3, 15, 6}, {10, 200, 15, 15},    // pulled in by the new maximum
        {9, 14, 14, 14}, {1, 8, 6, 6},     {3, 20, 6, 6},  {150, 200, 225, 144}, // the full range's largest size first,
    };
    for (const auto& c : cases) {
        open(c.side, c.side, {"DejaVu Sans", c.size, false, false}, "Ag");
        EXPECT_EQ(sldSize().Max(), c.maximum) << c.side << " " << c.size;
        EXPECT_EQ(sldSize().Value(), c.shown) << c.side << " " << c.size;
        EXPECT_EQ(form->TextFont().Size, c.shown) << c.side << " " << c.size;
        // The preview follows the size after it was brought into range, not the size asked for:
        // side 10 with 200 shows 15 x 40 = 600 points.
        EXPECT_EQ(TextDisplay1().font().pointSizeF(), form->PreviewCellSize() * c.shown);
    }
}

TEST_F(frmTextTest, TheLauncherGetsTextAndFontBackOnlyWhenConfirmed) {
    FakeDesignPicture target(10, 10, White);
    TextStampForm dialog(palette, window);
    // Run gets this stamp to start from and changes it in place when the dialog is confirmed, so
    // the same object is checked after both runs.
    GridTextStamp stamp{Red, 10, 10, "old", dejaVu};

    // Run does not return until the dialog closes, so the clicks are queued beforehand and carried
    // out by the modal event loop.
    QTimer::singleShot(0, [] {
        auto* shown = qobject_cast<frmText*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->Text(), "old");
        named<QLineEdit>(*shown, "txtText")->setText(QStringLiteral("Hi"));
        named<QCheckBox>(*shown, "chkBold")->click();
        named<QPushButton>(*shown, "cmdCancel")->click();
    });
    EXPECT_FALSE(dialog.Run(stamp, target));
    // The text and the bold box were changed before the cancel, and neither may reach the stamp.
    EXPECT_EQ(stamp.Text, "old");
    EXPECT_EQ(stamp.TextFont, dejaVu);
    EXPECT_TRUE(target.writes.empty());

    QTimer::singleShot(0, [] {
        auto* shown = qobject_cast<frmText*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isModal());
        named<QLineEdit>(*shown, "txtText")->setText(QStringLiteral("Hi"));
        // The click toggles the box, so bold comes out true only if this dialog opened with the
        // old font and not with the cancelled change.
        named<QCheckBox>(*shown, "chkBold")->click();
        named<QPushButton>(*shown, "cmdOK")->click();
    });
    EXPECT_TRUE(dialog.Run(stamp, target));
    EXPECT_EQ(stamp.Text, "Hi");
    EXPECT_EQ(stamp.TextFont, (GridFont{"DejaVu Sans", 8, true, false}));
    EXPECT_EQ(target.writes.size(), 1u);
}

} // namespace
