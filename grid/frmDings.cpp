/*
 * Lets the user choose a symbol font from a sheet showing its glyphs and returns the font in a
 * stamp. Choosing a font stores it in the host, refreshes the preview and redraws the sheet;
 * clicking the sheet finds the glyph under the pointer and previews it. sheet_ holds the cell
 * measures shared by drawing and hit testing, so both agree only while DrawGlyphSheet keeps it up
 * to date. SymbolStampForm wraps the dialog for one run and changes the caller's stamp only on
 * acceptance.
 */
#include "grid/frmDings.h"

#include "imaging/picturebox/ZbpictureBoxParts.h"
#include "layout/ZbscrollPanel.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/TwipsGeometry.h"

#include <QComboBox>
#include <QGroupBox>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double ColumnWidth = 4815;
constexpr double SheetFontSize = 27.75;
constexpr double SheetWidth = 4065, SheetStartHeight = 2505;

// How many pixels the ink of a row of glyphs rises above the top of its
// line (the font's ascent does not cover every glyph): the row printed a
// line down on a scratch surface like the sheet, the first row of pixels
// with ink.
int riseAboveLine(const platform::gui::DrawSurface& sheet, const std::vector<std::string>& glyphs) {
    // One pixel of height is enough at first, since the surface is needed only to measure the
    // font; it gets its real height once the line height is known.
    platform::gui::DrawSurface scratch(sheet.widthPixels(), 1);
    scratch.setFont(sheet.font());
    scratch.setSmoothText(sheet.smoothText());
    const double line = scratch.textHeight("");
    // Three lines high: one above for ink that rises, the row's own, and one below for ink that
    // hangs down.
    scratch.resizePixels(sheet.widthPixels(), static_cast<int>(std::ceil(3 * line)));
    const double cell = static_cast<double>(sheet.widthPixels()) / GlyphSheet::Columns;
    for (size_t column = 0; column < glyphs.size(); ++column) {
        scratch.currentX = static_cast<double>(column) * cell;
        scratch.currentY = line;
        scratch.print(glyphs[column]);
    }
    const QImage& image = scratch.image();
    // The top left corner stands for the background, and any pixel that differs counts as ink.
    const QRgb back = image.pixel(0, 0);
    // Only the line above the row is searched, from the top down. With a line of 40 pixels and the
    // first ink at y = 37, the rise is 3; no ink there gives 0.
    for (int y = 0; y < static_cast<int>(line); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != back)
                return static_cast<int>(line) - y;
    return 0;
}

} // namespace

frmDings::frmDings(PaletteSource& palette, modMain::MainWindowStatus& status, const FontCatalogue& fonts,
                   DesignPicture& design, const GridSymbolStamp& request, QWidget* parent)
    : TextDisplayHost({palette, status, fonts, design}, ColumnWidth,
                      {request.Color, request.GridWidth, request.GridHeight, {request.FontName, 8, false, false}},
                      parent) {
    setObjectName(QStringLiteral("frmDings"));
    setWindowTitle(QStringLiteral("Ding Wondra!"));

    frDings = new QGroupBox(QStringLiteral("Dings"), this);
    frDings->setObjectName(QStringLiteral("frDings"));
    platform::gui::setGeometryTwips(*frDings, {columnLeft(), 60, ColumnWidth, 2565});
    ZbscrollPanel1 = new ZbscrollPanel(frDings);
    ZbscrollPanel1->setObjectName(QStringLiteral("ZbscrollPanel1"));
    ZbscrollPanel1->setAppearance(0);
    ZbscrollPanel1->setBorderStyle(0);
    ZbscrollPanel1->setBackColor(platform::gui::SystemColorWindow);
    platform::gui::setGeometryTwips(*ZbscrollPanel1, {120, 240, 4575, 2205});

    picFont = new imaging::PictureArea(ZbscrollPanel1);
    picFont->setObjectName(QStringLiteral("picFont"));
    picFont->setToolTip(QStringLiteral("Click on a 'ding' to select it"));
    picFont->setSizeTwips(SheetWidth, SheetStartHeight);
    QFont sheetFont(QStringLiteral("Wingdings"));
    sheetFont.setPointSizeF(SheetFontSize);
    picFont->surface().setFont(sheetFont);
    picFont->installEventFilter(this);
    // Gives sheet_ the starting size of the surface; DrawGlyphSheet sets these again after each
    // resize.
    sheet_.ScaleWidth = picFont->surface().scaleWidth();
    sheet_.ScaleHeight = picFont->surface().scaleHeight();

    cmbFont->setToolTip(QStringLiteral("Select the font"));
    placeColumn(2715, 1530);
}

void frmDings::FillFontList() {
    ShowFontSize();
    FillFontNames(true);
}

// The font is stored first because the preview and the sheet both read it back through TextFont().
// The size is kept, and so is the selected code, so the preview shows the same code in the new
// font.
void frmDings::FontChosen(const std::string& name) {
    setTextFont({name, TextFont().Size, false, false});
    UpdatePreview();
    DrawGlyphSheet();
}

// Empty until a glyph has been clicked.
std::string frmDings::PreviewText() const {
    return selectedCode_ ? fonts().GlyphText(QFontOf(TextFont()), *selectedCode_) : std::string();
}

// Measures first, then resizes, then draws, since cell positions depend on the tallest glyph and
// on the rise of the top row. Only the font family changes; the sheet keeps its own point size.
void frmDings::DrawGlyphSheet() {
    platform::gui::DrawSurface& surface = picFont->surface();
    QFont font = surface.font();
    font.setFamily(QString::fromStdString(TextFont().Name));
    surface.setFont(font);
    sheet_.ColumnWidth = surface.scaleWidth() / GlyphSheet::Columns;
    // Starts from zero on each call, so a font with lower glyphs gets lower rows than the one
    // before.
    sheet_.RowHeight = 0;
    for (int code = GlyphSheet::FirstCode; code <= GlyphSheet::LastCode; ++code)
        sheet_.RowHeight = std::max(sheet_.RowHeight, surface.textHeight(fonts().GlyphText(font, code)));
    // The rows begin low enough for the top row to show whole, with a pixel
    // to spare above it.
    std::vector<std::string> topRow;
    for (int code = GlyphSheet::FirstCode; code < GlyphSheet::FirstCode + GlyphSheet::Columns; ++code)
        topRow.push_back(fonts().GlyphText(font, code));
    const int rise = riseAboveLine(surface, topRow);
    // A rise of 3 pixels puts the top at 4 pixels, which is 60 twips at 15 twips per pixel.
    // Without a rise the rows start at 0.
    sheet_.Top = (rise > 0 ? rise + 1 : 0) * platform::gui::twipsPerPixelY();
    picFont->setSizeTwips(surface.widthTwips(), sheet_.Top + GlyphSheet::HeightFor(sheet_.RowHeight));
    // Read again after the resize, because the height has just changed with the font.
    sheet_.ScaleWidth = surface.scaleWidth();
    sheet_.ScaleHeight = surface.scaleHeight();

    surface.cls();
    for (int code = GlyphSheet::FirstCode; code <= GlyphSheet::LastCode; ++code) {
        surface.currentX = sheet_.CellLeft(code);
        surface.currentY = sheet_.CellTop(code);
        surface.print(fonts().GlyphText(font, code));
    }
    // The panel measures its contents in a layout pass: back to the top of
    // the sheet at its new height.
    ZbscrollPanel1->Reset();
}

bool frmDings::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picFont && event->type() == QEvent::MouseButtonRelease) {
        const auto& release = static_cast<QMouseEvent&>(*event);
        // Event positions are in pixels and the sheet is measured in twips, so they are converted
        // before the lookup.
        const double x = release.position().x() * platform::gui::twipsPerPixelX();
        const double y = release.position().y() * platform::gui::twipsPerPixelY();
        // A release that hits no glyph keeps the earlier selection.
        if (const std::optional<int> code = sheet_.GlyphAt(x, y)) {
            selectedCode_ = code;
            UpdatePreview();
        }
    }
    return TextDisplayHost::eventFilter(watched, event);
}

std::optional<GridSymbolStamp> frmDings::Ask() {
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    // Only the font name comes from the user's choice; color and grid size are those of Start().
    // The clicked glyph is not part of the result.
    return GridSymbolStamp{Start().Color, Start().GridWidth, Start().GridHeight, TextFont().Name};
}

SymbolStampForm::SymbolStampForm(PaletteSource& palette, modMain::MainWindowStatus& status, QWidget* parent,
                                 const FontCatalogue& fonts)
    : palette_(palette), status_(status), parent_(parent), fonts_(fonts) {}

// The form is built anew for each run and starts from the given stamp. False means it was
// cancelled, with stamp left untouched.
bool SymbolStampForm::Run(GridSymbolStamp& stamp, DesignPicture& design) {
    frmDings form(palette_, status_, fonts_, design, stamp, parent_);
    const std::optional<GridSymbolStamp> chosen = form.Ask();
    if (!chosen)
        return false;
    stamp = *chosen;
    return true;
}
