/*
 * Tests of a dialog that stamps a glyph of a symbol font into a small grid design. The fixture's
 * open() builds a fake design and a dialog over it, and the tests then drive the real controls
 * with clicks, keys and slider values. A choice on the glyph sheet passes to the enlarged preview
 * and, on OK, into the design, where the fake records each write for the test to inspect. Sheet
 * measures are in twips and widget positions in pixels, at a scale of 15 that is set before each
 * test. The last test goes through the launcher, which runs the dialog modally.
 */
#include "grid/frmDings.h"

#include "core/ui/tests/FakeMainWindow.h"
#include "grid/TextDisplay.h"
#include "grid/model/tests/GridColours.h"
#include "grid/tests/StampDialogTestSupport.h"
#include "imaging/picturebox/ZbpictureBoxParts.h"
#include "layout/ZbscrollPanel.h"
#include "platform/gui/Screen.h"
#include "testsupport/NamedControl.h"
#include "widgets/Zbslider.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using testsupport::named;
using testsupport::namedArray;

using namespace gridcolors;

namespace {

// The two symbol fonts the tests expect the installed catalogue to list, in this order. A machine
// that lacks one, or has a further symbol font, fails the first test's count.
const std::string D050000L = "D050000L";
const std::string StandardSymbols = "Standard Symbols PS";

class frmDingsTest : public testing::Test {
protected:
    // The scale is set outside the fixture, so it must be in place before a form is built and
    // measured. With 15 twips to a pixel, the sheet's 4065 twips come to 271 pixels.
    void SetUp() override { platform::gui::setTwipsPerPixel(15); }
    void TearDown() override {
        // The form goes first, while the scale it was built with still holds.
        form.reset();
        platform::gui::setTwipsPerPixel(0);
    }

    // Controls by their names.
    TextDisplay& TextDisplay1() const { return *named<TextDisplay>(*form, "TextDisplay1"); }
    // Each call looks the control up again, so the result belongs to the present form even after a
    // second open(). A form must be open, because the pointers are dereferenced unchecked.
    imaging::PictureArea& picFont() const { return *named<imaging::PictureArea>(*form, "picFont"); }
    QComboBox& cmbFont() const { return *named<QComboBox>(*form, "cmbFont"); }
    Zbslider& sldSize() const { return *named<Zbslider>(*form, "sldSize"); }
    QPushButton& cmdOK() const { return *named<QPushButton>(*form, "cmdOK"); }
    // Can be called again within a test: it makes a fresh design with no recorded writes, and a
    // fresh form. The stamp gets the same width and height as the design.
    void open(int16_t width, int16_t height, const std::string& fontName,
              const FontCatalogue& fonts = InstalledFontCatalogue()) {
        design = std::make_unique<FakeDesignPicture>(width, height, White);
        form =
            std::make_unique<frmDings>(palette, window, fonts, *design, GridSymbolStamp{Red, width, height, fontName});
        // Shown because the scroll bar's visibility, checked later, depends on its window being
        // visible.
        form->show();
    }

    // The assertion guards against setting index -1, which would clear the choice. Failing here
    // leaves this helper but not the calling test.
    void chooseFont(const std::string& name) {
        const int index = cmbFont().findText(QString::fromStdString(name));
        ASSERT_GE(index, 0) << name;
        cmbFont().setCurrentIndex(index);
    }

    // A click a few pixels inside the cell of a row and column of the sheet.
    void clickSheet(double row, int column) {
        const GlyphSheet& sheet = form->Sheet();
        // Dividing by 15 turns twips into pixels. Column 3 starts at 3 * 1016.25 / 15 = 203.25, so
        // the click lands at x = 206.
        const QPoint at(static_cast<int>(column * sheet.ColumnWidth / 15) + 3,
                        static_cast<int>(row * sheet.RowHeight / 15) + 3);
        QTest::mouseClick(&picFont(), Qt::LeftButton, {}, at);
    }

    FakePaletteSource palette = defaultPaletteSource();
    FakeMainWindow window;
    std::unique_ptr<FakeDesignPicture> design;
    // Declared last and so destroyed first, before the design, window and palette it was built
    // with.
    std::unique_ptr<frmDings> form;
};

// Wingdings is not in the list, so no entry is selected, yet the form keeps the name it was given.
// Row height 0 means no sheet was laid out, which is why the click below uses a fixed point rather
// than clickSheet.
TEST_F(frmDingsTest, OnlySymbolFontsAreListedAndTheSheetStaysEmptyWhileTheStartingFontIsMissing) {
    open(10, 10, "Wingdings");
    EXPECT_EQ(form->windowTitle(), "Ding Wondra!");
    ASSERT_EQ(cmbFont().count(), 2);
    EXPECT_EQ(cmbFont().itemText(0).toStdString(), D050000L);
    EXPECT_EQ(cmbFont().itemText(1).toStdString(), StandardSymbols);
    EXPECT_EQ(cmbFont().currentIndex(), -1);
    EXPECT_EQ(form->TextFont().Name, "Wingdings");
    EXPECT_EQ(form->TextFont().Size, 8);
    EXPECT_EQ(sldSize().Value(), 8);
    EXPECT_EQ(form->Sheet().RowHeight, 0);
    EXPECT_EQ(firstPixelNot(picFont().surface().image(), qRgb(255, 255, 255)), QPoint(-1, -1));
    // A click on the empty sheet chooses nothing.
    QTest::mouseClick(&picFont(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(form->SelectedCode(), std::nullopt);
    EXPECT_EQ(TextDisplay1().Text(), "");
}

TEST_F(frmDingsTest, ChoosingAFontDrawsItsGlyphsOnASheetOfFiftySixAndAHalfRowsScrolledToTheTop) {
    open(10, 10, D050000L);
    EXPECT_EQ(cmbFont().currentText().toStdString(), D050000L);
    // The expected row height is measured with the sheet's own image as the paint device, so that
    // both use the same resolution. Times 15 gives twips.
    QFont sheetFont(QString::fromStdString(D050000L));
    sheetFont.setPointSizeF(27.75);
    const double rowHeight = QFontMetricsF(sheetFont, &picFont().surface().image()).height() * 15;
    const GlyphSheet& sheet = form->Sheet();
    EXPECT_DOUBLE_EQ(sheet.RowHeight, rowHeight);
    // Four columns share the sheet's width: 1016.25 twips, or 67.75 pixels, each. The 67 pixels
    // copied below therefore stay within the first cell.
    EXPECT_DOUBLE_EQ(sheet.ColumnWidth, 4065.0 / 4);
    EXPECT_EQ(picFont().height(), static_cast<int>(std::nearbyint(56.5 * rowHeight / 15)));
    EXPECT_EQ(picFont().width(), 271);
    // Ink in the first cell ("!") and none in the half row.
    const QImage drawn = picFont().surface().image();
    const int rowPixels = static_cast<int>(rowHeight / 15);
    EXPECT_NE(firstPixelNot(drawn.copy(0, 0, 67, rowPixels), qRgb(255, 255, 255)), QPoint(-1, -1));
    EXPECT_EQ(
        firstPixelNot(drawn.copy(0, 56 * rowPixels + 2, 271, drawn.height() - 56 * rowPixels - 2), qRgb(255, 255, 255)),
        QPoint(-1, -1));

    auto* bar = named<ZbscrollPanel>(*form, "ZbscrollPanel1")->findChild<QScrollBar*>(QStringLiteral("Zb_VScroll1"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_GT(bar->maximum(), 0);
    // Scrolled away from the top first, so that the return to 0 after the font change proves
    // something.
    bar->setValue(bar->maximum() / 2);
    EXPECT_LT(picFont().y(), 0);
    chooseFont(StandardSymbols);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(picFont().y(), 0);
}

TEST_F(frmDingsTest, AClickOnTheSheetChoosesTheGlyphUnderIt) {
    open(10, 10, D050000L);
    // Codes run from 33, four to a row: row 1, column 3 is 33 + 4 + 3 = 40, and row 55, column 2
    // is 33 + 220 + 2 = 255, the last. The order matters, since the two clicks that hit nothing
    // expect the 255 chosen before them.
    const struct {
        double row;
        int column;
        std::optional<int> code;
    } clicks[] = {
        {0, 0, 33},   // the top-left corner
        {55, 2, 255}, // the third glyph of the last row
        {55, 3, 255}, // beside it: nothing, the choice stays
        {56, 0, 255}, // the half row: nothing
        {1, 3, 40},
    };
    for (const auto& click : clicks) {
        clickSheet(click.row, click.column);
        EXPECT_EQ(form->SelectedCode(), click.code) << click.row << ", " << click.column;
    }
    EXPECT_EQ(TextDisplay1().Text(), "(");
    EXPECT_EQ(TextDisplay1().font().family().toStdString(), D050000L);
    // The preview font is the size times the pixels of a preview cell: 8 points at 40 pixels for a
    // design of 10 by 10.
    EXPECT_EQ(TextDisplay1().font().pointSizeF(), 8 * 40);
}

TEST_F(frmDingsTest, AFontChangeKeepsTheCodeTheSizeAndThePlace) {
    open(16, 16, D050000L);
    clickSheet(8, 0); // code 65
    sldSize().setValue(12);
    EXPECT_EQ(TextDisplay1().font().pointSizeF(), 300); // 25 preview pixels a cell
    // Shift and the arrow move the preview five pixels. Size and place both differ from their
    // starting values before the font changes, so a reset of either would show.
    QTest::keyClick(&TextDisplay1(), Qt::Key_Right, Qt::ShiftModifier);
    chooseFont(StandardSymbols);
    EXPECT_EQ(form->SelectedCode(), 65);
    EXPECT_EQ(form->TextFont(), (GridFont{StandardSymbols, 12, false, false}));
    EXPECT_EQ(TextDisplay1().Text(), "A");
    EXPECT_EQ(TextDisplay1().font().family().toStdString(), StandardSymbols);
    EXPECT_EQ(TextDisplay1().font().pointSizeF(), 300);
    EXPECT_EQ(TextDisplay1().pos(), QPoint(5, 0));
}

TEST_F(frmDingsTest, OKStampsTheChosenGlyphInExactlyTheColourAndWithoutOneWritesTheDesignBack) {
    open(20, 20, D050000L);
    cmdOK().click();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    ASSERT_EQ(design->writes.size(), 1u);
    // QImage comparison also takes the format into account, so the written picture is converted
    // first.
    EXPECT_EQ(design->writes[0].image().convertToFormat(QImage::Format_RGB32), design->picture.image());

    // A new design starts with an empty list of writes, so the count below is again one.
    open(20, 20, D050000L);
    clickSheet(0, 1); // code 34
    sldSize().setValue(12);
    cmdOK().click();
    ASSERT_EQ(design->writes.size(), 1u);
    const std::vector<QRgb> changed =
        changedPixels(design->picture.image(), design->writes[0].image().convertToFormat(QImage::Format_RGB32));
    EXPECT_GT(changed.size(), 4u);
    // Blended edge pixels would fail here: a changed pixel must be pure red.
    for (QRgb pixel : changed)
        ASSERT_EQ(pixel, qRgb(255, 0, 0));
}

TEST_F(frmDingsTest, ThePreviewShowsTheCellsTheStampPrints) {
    // At the corner, and moved off the grid of cells by keys (Shift: five
    // pixels), where the stamp takes the cell the corner lies in.
    for (const int shiftedRight : {0, 1, 2}) {
        SCOPED_TRACE(shiftedRight);
        open(20, 20, D050000L); // 20 preview pixels a cell
        clickSheet(8, 0);       // code 65
        sldSize().setValue(14);
        for (int key = 0; key < shiftedRight; ++key)
            QTest::keyClick(&TextDisplay1(), Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(&TextDisplay1(), Qt::Key_Down);
        const TextDisplay& preview = TextDisplay1();
        // Picture and cell size are taken before OK is clicked, while the dialog is still up.
        const QImage shown = preview.image();
        const int cell = form->PreviewCellSize();
        cmdOK().click();
        ASSERT_EQ(design->writes.size(), 1u);
        const QImage stamped = design->writes[0].image().convertToFormat(QImage::Format_RGB32);
        int lit = 0;
        for (int row = 0; row < 20; ++row)
            for (int column = 0; column < 20; ++column) {
                // The middle of the design cell in preview pixels, then made relative to the moved
                // text control. With 20 pixels a cell, column 3 has its centre at x = 70, which is
                // x = 65 inside a control moved five to the right.
                const QPoint centre = QPoint(column * cell + cell / 2, row * cell + cell / 2) - preview.pos();
                // A cell counts as printed when the written picture differs there from the
                // design's own.
                const bool printed = stamped.pixel(column, row) != design->picture.image().pixel(column, row);
                const bool previewed = shown.rect().contains(centre) && shown.pixel(centre) == qRgb(255, 0, 0);
                EXPECT_EQ(previewed, printed) << column << ", " << row;
                lit += printed;
                // Every pixel of a previewed cell is the text's colour.
                if (previewed)
                    for (const QPoint corner : {QPoint(0, 0), QPoint(cell - 1, cell - 1)}) {
                        const QPoint at = centre - QPoint(cell / 2, cell / 2) + corner;
                        // A moved preview can leave a cell partly outside the control's image,
                        // where there is no pixel to read.
                        if (shown.rect().contains(at)) {
                            EXPECT_EQ(shown.pixel(at), qRgb(255, 0, 0));
                        }
                    }
            }
        // Without this, a blank preview and an empty stamp would agree and pass.
        EXPECT_GT(lit, 8);
    }
}

TEST_F(frmDingsTest, TheSizeStartsAtEightPointsWithinTheDesignsMaximum) {
    const struct {
        int16_t side;
        int16_t maximum;
        int16_t size;
    } cases[] = {{10, 15, 8}, {16, 24, 8}, {5, 8, 8}, {3, 6, 6}, {1, 6, 6}};
    for (const auto& c : cases) {
        open(c.side, c.side, D050000L);
        EXPECT_EQ(sldSize().Max(), c.maximum) << c.side;
        EXPECT_EQ(form->TextFont().Size, c.size) << c.side;
        EXPECT_EQ(TextDisplay1().font().pointSizeF(), c.size * form->PreviewCellSize()) << c.side;
    }
}

TEST_F(frmDingsTest, AFontThatKeepsItsGlyphsAboveF000ShowsThoseCharacters) {
    FakeFontCatalogue fonts;
    fonts.families = {"DejaVu Sans", "Shifted Symbols"};
    fonts.symbolFonts = {"Shifted Symbols"};
    fonts.glyphs["Shifted Symbols"] = [](int code) {
        // Code 33 is 0x21, so the first cell's character is U+F021, the text expected in the
        // preview below.
        const char32_t shifted = 0xF000 + static_cast<char32_t>(code);
        return QString::fromUcs4(&shifted, 1).toStdString();
    };
    open(10, 10, "Shifted Symbols", fonts);
    ASSERT_EQ(cmbFont().count(), 1);
    EXPECT_EQ(cmbFont().currentIndex(), 0);
    clickSheet(0, 0);
    EXPECT_EQ(TextDisplay1().Text(), "\uF021");
}

// A glyph may rise above its font's ascent (the line's top): in the top
// row it would be cut at the sheet's top edge. The rows begin low enough to
// show the top row whole, and clicks follow them.
TEST_F(frmDingsTest, TheTopRowShowsWholeGlyphsThatRiseAboveTheirLine) {
    const QFont symbols(QString::fromStdString(StandardSymbols));
    // Code 189 of Standard Symbols PS rises well above the font's ascent.
    const std::string tall = InstalledFontCatalogue().GlyphText(symbols, 189);
    FakeFontCatalogue fonts;
    fonts.families = {StandardSymbols};
    fonts.symbolFonts = {StandardSymbols};
    // The first glyph rises, and the rest of its row and the row below are
    // blank, so that its ink stands alone.
    fonts.glyphs[StandardSymbols] = [tall, symbols](int code) {
        // Codes 33 to 40 fill the first two rows of four; all but the first are blanks.
        return code == 33 ? tall : code <= 40 ? std::string(" ") : InstalledFontCatalogue().GlyphText(symbols, code);
    };
    open(10, 10, StandardSymbols, fonts);
    ASSERT_EQ(cmbFont().currentText().toStdString(), StandardSymbols);

    // The glyph whole, printed with room above it.
    platform::gui::DrawSurface whole(100, 200);
    // The sheet's own font, so that the two ink heights can be compared pixel for pixel.
    whole.setFont(picFont().surface().font());
    whole.currentY = 80;
    whole.print(tall);
    // Gives the first and last row holding dark pixels, or -1 for both when there are none. The
    // limit of 160 leaves out faint smoothed edges.
    const auto inkRows = [](const QImage& image, int width) {
        int first = -1, last = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < width; ++x)
                if (qGray(image.pixel(x, y)) < 160) {
                    first = first < 0 ? y : first;
                    last = y;
                }
        return std::pair(first, last);
    };
    const auto [wholeTop, wholeBottom] = inkRows(whole.image(), 100);
    ASSERT_GE(wholeTop, 0);
    // Printing started at 80, so ink above that row confirms that this glyph really rises above
    // its line. Otherwise the test would prove nothing.
    ASSERT_LT(wholeTop, 80) << "the glyph rises above its line";
    const QImage sheet = picFont().surface().image();
    const auto [top, bottom] = inkRows(sheet.copy(0, 0, 271, 74), 271);
    EXPECT_GT(top, 0) << "not cut at the sheet's top edge";
    EXPECT_EQ(bottom - top, wholeBottom - wholeTop) << "the whole glyph";

    // A click on the glyph's top chooses it; the sheet still ends with its
    // half row, below the last row's cells.
    QTest::mouseClick(&picFont(), Qt::LeftButton, {}, QPoint(20, top));
    EXPECT_EQ(form->SelectedCode(), 33);
    const GlyphSheet& glyphs = form->Sheet();
    // From the top of the last row: its own height plus the half row, to within 15 twips, which is
    // one pixel.
    EXPECT_NEAR(glyphs.ScaleHeight, glyphs.CellTop(255) + 1.5 * glyphs.RowHeight, 15);
}

TEST_F(frmDingsTest, TheLauncherGetsTheFontNameBackOnlyWhenConfirmed) {
    FakeDesignPicture target(10, 10, White);
    SymbolStampForm dialog(palette, window);
    GridSymbolStamp stamp{Red, 10, 10, D050000L};
    // Must be called before Run, which blocks until the dialog closes: the timer fires once the
    // dialog's event loop is running. The flag is captured by value because answer() has returned
    // by then.
    const auto answer = [](bool confirm) {
        QTimer::singleShot(0, [confirm] {
            auto* shown = qobject_cast<frmDings*>(QApplication::activeModalWidget());
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->TextFont().Name, D050000L);
            // The font is changed on both paths, so the cancelled run shows that the change is
            // dropped and the stamp keeps its name. The second run then starts from D050000L
            // again, as checked above.
            named<QComboBox>(*shown, "cmbFont")
                ->setCurrentIndex(
                    named<QComboBox>(*shown, "cmbFont")->findText(QString::fromStdString(StandardSymbols)));
            (confirm ? named<QPushButton>(*shown, "cmdOK") : named<QPushButton>(*shown, "cmdCancel"))->click();
        });
    };
    answer(false);
    EXPECT_FALSE(dialog.Run(stamp, target));
    EXPECT_EQ(stamp.FontName, D050000L);
    EXPECT_TRUE(target.writes.empty());

    answer(true);
    EXPECT_TRUE(dialog.Run(stamp, target));
    EXPECT_EQ(stamp.FontName, StandardSymbols);
    EXPECT_EQ(target.writes.size(), 1u);
}

} // namespace
