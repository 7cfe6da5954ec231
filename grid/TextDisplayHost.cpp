/*
 * Carries a stamp dialog from its controls to the finished stamp. The constructor builds the
 * controls, and the first show runs Activate, which fits the design into the frame, copies it to
 * picDraw_ and sets colour, font and size. After that, palette and slider changes redraw through
 * UpdatePreview, while mouse and keys go through placement_ and only move the preview. Stamp
 * prints the previewed text into picDraw_ and hands the result to the design. The flags activated_
 * and activating_ hold back the change handlers before the set-up and the drawing during it.
 */
#include "grid/TextDisplayHost.h"

#include "core/model/modMainColorText.h"
#include "core/services/PatternPicture.h"
#include "core/services/modImgUtils.h"
#include "grid/FontCatalogue.h"
#include "grid/Palette.h"
#include "grid/TextDisplay.h"
#include "grid/model/DesignPicture.h"
#include "imaging/picturebox/ZbpictureBoxParts.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/FormControls.h"
#include "widgets/Zbslider.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <algorithm>

using platform::gui::geometryTwips;
using platform::gui::setGeometryTwips;

namespace {

// In twips, like the other lengths passed to setGeometryTwips and moveTwips below.
constexpr double Margin = 120;
// The room the magnified design may take, and where it lies in its frame.
constexpr int16_t TileBudget = 6000;
constexpr double TileLeft = 135, TileTop = 240;
// 135 + 6000 + 135 = 6270, so a design that fills the whole budget has the same space on both
// sides.
constexpr double TileFrameWidth = TileLeft + TileBudget + TileLeft;
constexpr int16_t StripCellSize = 14;
constexpr double ColorFrameHeight = 735, ButtonWidth = 1575, ButtonHeight = 375;

double bottomOf(const QWidget& widget) {
    const platform::gui::TwipsRect place = geometryTwips(widget);
    return place.top + place.height;
}

} // namespace

QFont QFontOf(const GridFont& font) {
    QFont qfont(QString::fromStdString(font.Name));
    qfont.setPointSizeF(font.Size);
    qfont.setBold(font.Bold);
    qfont.setItalic(font.Italic);
    return qfont;
}

TextDisplayHost::TextDisplayHost(const Services& services, double columnWidth, StampStart start, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      paletteSource_(services.palette), status_(services.status), fonts_(services.fonts), design_(services.design),
      start_(start), textFont_(start.Font), columnWidth_(columnWidth) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    buildTile();
    buildFontControls();

    frCurrentColor = platform::gui::makeFrame(this, "frCurrentColor", "Current color");
    picCurrentColor = new imaging::PictureArea(frCurrentColor);
    picCurrentColor->setObjectName(QStringLiteral("picCurrentColor"));
    picCurrentColor->surface().setBackColor(0xFFFFFF);
    picCurrentColor->setToolTip(QStringLiteral("white"));
    picCurrentColor->move(0, 0);

    cmdOK = platform::gui::makeButton(this, "cmdOK", "&OK", platform::gui::NoAutoDefault);
    cmdCancel = platform::gui::makeButton(this, "cmdCancel", "&Cancel", platform::gui::NoAutoDefault);
    connect(cmdOK, &QPushButton::clicked, this, &TextDisplayHost::Stamp);
    // Esc and the close box reject the dialog too.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The child widgets are deleted by the base class destructor, after this class's own members are
// gone. This body runs while both still exist.
TextDisplayHost::~TextDisplayHost() { platform::gui::silenceParts(*this); }

void TextDisplayHost::buildTile() {
    frTile = platform::gui::makeFrame(this, "frTile", "Your design");
    setGeometryTwips(*frTile, {Margin, 60, TileFrameWidth, TileTop + TileBudget});

    picTile = new imaging::PictureArea(frTile);
    picTile->setObjectName(QStringLiteral("picTile"));
    picTile->surface().setScaleMode(platform::gui::ScaleMode::Pixels);
    platform::gui::moveTwips(*picTile, TileLeft, TileTop);

    TextDisplay1 = new TextDisplay(picTile);
    TextDisplay1->setObjectName(QStringLiteral("TextDisplay1"));
    connect(TextDisplay1, &TextDisplay::MouseDown, this, [this](int16_t&, int16_t&, float& X, float& Y) {
        placement_.MouseDown(X, Y, platform::gui::twipsPerPixelX(), platform::gui::twipsPerPixelY());
    });
    // placement_ works out the new position and its result says whether the preview has to follow.
    // X and Y are relative to the preview itself, so the twips per pixel go along for the
    // conversion.
    connect(TextDisplay1, &TextDisplay::MouseMove, this, [this](int16_t&, int16_t&, float& X, float& Y) {
        if (placement_.MouseMove(X, Y, platform::gui::twipsPerPixelX(), platform::gui::twipsPerPixelY()))
            movePreview();
    });
    connect(TextDisplay1, &TextDisplay::MouseUp, this, [this] { placement_.MouseUp(); });
    // Keys arrive here only while the preview has the focus.
    connect(TextDisplay1, &TextDisplay::KeyDown, this, [this](int16_t& KeyCode, int16_t& Shift) {
        if (placement_.KeyDown(KeyCode, Shift))
            movePreview();
    });

    Palette1 = new Palette(paletteSource_, frTile);
    Palette1->setObjectName(QStringLiteral("Palette1"));
    platform::gui::moveTwips(*Palette1, TileLeft, TileTop + TileBudget + 60);
    // The swatch comes first, because UpdatePreview takes its colour from there and not from the
    // strip.
    connect(Palette1, &Palette::NewCurrentColor, this, [this](int32_t color) {
        ShowCurrentColor(color);
        UpdatePreview();
    });
    connect(Palette1, &Palette::StatusChange, this,
            [this](const std::string& status) { status_.SetStatusText(status); });
}

void TextDisplayHost::buildFontControls() {
    frFont = platform::gui::makeFrame(this, "frFont", "Font");
    lblFont = new QLabel(QStringLiteral("Name"), frFont);
    lblFont->setObjectName(QStringLiteral("lblFont"));
    setGeometryTwips(*lblFont, {120, 300, 600, 255});
    cmbFont = new QComboBox(frFont);
    cmbFont->setObjectName(QStringLiteral("cmbFont"));
    setGeometryTwips(*cmbFont, {765, 240, columnWidth_ - 885, 315});
    // An index of -1, as after clearing the list, names no font and is passed over.
    connect(cmbFont, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            FontChosen(cmbFont->itemText(index).toStdString());
    });

    sldSize = new Zbslider(frFont);
    sldSize->setObjectName(QStringLiteral("sldSize"));
    sldSize->setCaption("Size");
    sldSize->setToolTip(QStringLiteral("Set the font size"));
    // This full range stands only until Activate sets the maximum that suits the design's size.
    sldSize->setMax(LargestStampSize);
    sldSize->setMin(SmallestStampSize);
    sldSize->setLargeChange(4);
    sldSize->setSmallChange(1);
    sldSize->setValue(SmallestStampSize);
    setGeometryTwips(*sldSize, {120, 660, columnWidth_ - 240, 720});
    connect(sldSize, &Zbslider::Change, this, [this] {
        // The slider reports its own layout too; until the dialog is shown
        // TextFont stays as the caller set it.
        if (!activated_)
            return;
        textFont_.Size = sldSize->Value();
        UpdatePreview();
    });
}

double TextDisplayHost::columnLeft() const { return Margin + TileFrameWidth + Margin; }

// Each top follows from the part above it, so a taller font frame pushes the rest down. A font
// frame at 60 with height 1500 puts the colour frame at 60 + 1500 + 90 = 1650 and the buttons at
// 1650 + 735 + 180 = 2565.
void TextDisplayHost::placeColumn(double fontFrameTop, double fontFrameHeight) {
    const double left = columnLeft();
    setGeometryTwips(*frFont, {left, fontFrameTop, columnWidth_, fontFrameHeight});
    const double colorTop = fontFrameTop + fontFrameHeight + 90;
    setGeometryTwips(*frCurrentColor, {left, colorTop, columnWidth_, ColorFrameHeight});
    picCurrentColor->setSizeTwips(columnWidth_ - 240, 315);
    platform::gui::moveTwips(*picCurrentColor, 120, 270);
    const double buttonTop = colorTop + ColorFrameHeight + 180;
    // OK starts 2 * 1575 + 120 = 3270 twips before the column's right edge and Cancel 1575 before
    // it, which leaves 120 between them.
    setGeometryTwips(*cmdOK, {left + columnWidth_ - 2 * ButtonWidth - 120, buttonTop, ButtonWidth, ButtonHeight});
    setGeometryTwips(*cmdCancel, {left + columnWidth_ - ButtonWidth, buttonTop, ButtonWidth, ButtonHeight});
}

// Measures the strip and the OK button where they are now, so it must run after the strip has its
// final height and placeColumn has placed the buttons. The taller of the tile frame and the button
// column decides the dialog's height.
void TextDisplayHost::fitToPalette() {
    const platform::gui::TwipsRect tile = geometryTwips(*frTile);
    const double tileHeight = bottomOf(*Palette1) + Margin;
    setGeometryTwips(*frTile, {tile.left, tile.top, tile.width, tileHeight});
    const double height = std::max(bottomOf(*frTile), bottomOf(*cmdOK)) + Margin;
    const double width = columnLeft() + columnWidth_ + Margin;
    setFixedSize(platform::gui::twipsToPixelsX(width), platform::gui::twipsToPixelsY(height));
}

// A dialog can be shown more than once, but the set-up runs only the first time. It cannot run in
// the constructor, because it calls pure virtual methods that a derived class supplies.
void TextDisplayHost::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!activated_)
        Activate();
}

void TextDisplayHost::Activate() {
    // Set before the rest, because the slider's handler ignores changes until then and would miss
    // the sizes set during the activation.
    activated_ = true;
    {
        // The preview is drawn once, below, when everything is set: drawn on
        // the way, at the size range's largest size and a small design's
        // magnification, it would take hundreds of megabytes.
        const QScopedValueRollback<bool> settingUp(activating_, true);
        platform::gui::DrawSurface& tile = picTile->surface();
        // UpdatePreview does nothing while this is 0. The widget takes its size from the surface
        // only after the fit.
        previewCellSize_ = modMain::FitPatternPreview(start_.GridWidth, start_.GridHeight, tile, TileBudget);
        picTile->resize(tile.widthPixels(), tile.heightPixels());

        // The design is painted once; only the preview moves over it.
        const platform::gui::Picture design = design_.Workpicture();
        picDraw_.resizePixels(design.widthPixels(), design.heightPixels());
        picDraw_.paintPicture(design, 0, 0);
        // Stretches the design's GridWidth by GridHeight cells over the whole tile, while picDraw_
        // stays at one pixel per cell for Stamp to print on.
        tile.paintPicture(platform::gui::Picture(picDraw_.image()), 0, 0, tile.scaleWidth(), tile.scaleHeight(), 0, 0,
                          start_.GridWidth, start_.GridHeight);

        FillFontList();
        // Only the position is reset here; the UpdatePreview it calls returns at once because
        // activating_ is set.
        ResetPreviewPosition();
        Palette1->CellSize = StripCellSize;
        Palette1->Show();
        Palette1->CurrentColor = start_.Color;
        // Set after the strip, so that it overrides whatever colour the strip's own signal put
        // into the swatch.
        ShowCurrentColor(start_.Color);
        // A size above the new maximum is pulled in by the slider, whose
        // change handler takes it as the font's size.
        sldSize->setMax(StampSizeMax(start_.GridWidth, start_.GridHeight));
    }
    // The strip announced its own first colour above; the preview, and so
    // the stamp, take the starting colour that the swatch shows.
    UpdatePreview();
    fitToPalette();
}

void TextDisplayHost::ShowFontSize() {
    // Once activated, the slider's handler copies the value back, so a size outside the range is
    // replaced in textFont_ as well.
    sldSize->setValue(StampSizeInRange(textFont_.Size, sldSize->Min(), sldSize->Max()));
}

void TextDisplayHost::FillFontNames(bool symbolFontsOnly) {
    const FontListing listing = ListFonts(fonts_, symbolFontsOnly, textFont_.Name);
    {
        // QComboBox selects the first entry added to an empty list by itself. Unblocked, that
        // would run FontChosen and overwrite the font this method is trying to find.
        const QSignalBlocker quiet(cmbFont);
        cmbFont->clear();
        for (const std::string& name : listing.names)
            cmbFont->addItem(QString::fromStdString(name));
        // Undoes that automatic selection, so that choosing the wanted entry below counts as a
        // change even when it is the first one.
        cmbFont->setCurrentIndex(-1);
    }
    // With no matching entry the list stays unselected and FontChosen does not run, so textFont_
    // keeps its name.
    if (listing.selected >= 0)
        cmbFont->setCurrentIndex(listing.selected);
}

void TextDisplayHost::ResetPreviewPosition() {
    // The stored position and the widget must be reset together, or the next drag or arrow key
    // would start from the old place.
    placement_.Reset();
    TextDisplay1->move(0, 0);
    UpdatePreview();
}

void TextDisplayHost::movePreview() {
    // The casts drop fractions of a pixel towards zero.
    TextDisplay1->move(static_cast<int>(placement_.PreviewLeft()), static_cast<int>(placement_.PreviewTop()));
}

void TextDisplayHost::UpdatePreview() {
    if (previewCellSize_ <= 0 || activating_)
        return;
    const int32_t color = SwatchColor();
    TextDisplay1->setForeColor(color);
    // TextDisplay cuts away every pixel of its back colour, so this has to differ from the
    // letters' colour or nothing would be left to see.
    TextDisplay1->setBackColor(modMain::ContrastColor(color));
    GridFont magnified = textFont_;
    // With 6 pixels per cell, an 8 point font is given as 48 points. TextDisplay divides by the
    // magnification again and prints at 8 points, the size Stamp uses.
    magnified.Size = previewCellSize_ * textFont_.Size;
    TextDisplay1->setFont(QFontOf(magnified));
    // Cells as the stamp prints them, not the letters drawn large.
    TextDisplay1->setMagnification(previewCellSize_);
    // Comes after the colours, font and magnification, because this call does the rendering and
    // they would otherwise show only at the next change.
    TextDisplay1->setText(PreviewText());
    TextDisplay1->setVisible(true);
}

// The swatch's back colour is where the current colour is kept; there is no separate field to hold
// in step.
int32_t TextDisplayHost::SwatchColor() const { return picCurrentColor->surface().backColor(); }

void TextDisplayHost::ShowCurrentColor(int32_t color) {
    picCurrentColor->surface().setBackColor(color);
    picCurrentColor->setToolTip(QString::fromStdString(modMain::ColorToText(color)));
}

void TextDisplayHost::Stamp() {
    // The unmagnified font, since picDraw_ has one pixel per cell.
    picDraw_.setFont(QFontOf(textFont_));
    // Turns the preview's pixels into a cell: at 6 pixels per cell, a preview at x = 20 prints
    // from cell 3.
    picDraw_.currentX = StampCell(TextDisplay1->x(), previewCellSize_);
    picDraw_.currentY = StampCell(TextDisplay1->y(), previewCellSize_);
    picDraw_.setForeColor(TextDisplay1->ForeColor());
    // Every stamped cell takes exactly the colour: no smoothed edges.
    picDraw_.setSmoothText(false);
    // Text and colour are read back from the preview, so the stamp is what the user last saw.
    picDraw_.print(TextDisplay1->Text());
    int32_t width = 0;
    int32_t height = 0;
    // Printing has changed only the working copy. The design is replaced here in one step, and
    // only when the capture yields a picture.
    if (const auto stamped = modImgUtils::CapturePicture(picDraw_, width, height))
        design_.SetWorkpicture(*stamped);
    accept();
}
