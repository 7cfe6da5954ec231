#pragma once

#include "core/ui/MainWindowRoles.h"
#include "grid/model/GridDesignServices.h"
#include "grid/model/StampPlacement.h"
#include "platform/gui/DrawSurface.h"

#include <QDialog>
#include <cstdint>
#include <string>

class DesignPicture;
class FontCatalogue;
class Palette;
class PaletteSource;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TextDisplay;
class Zbslider;

namespace imaging {
class PictureArea;
}

// What the text and symbols dialogs share: a magnified picture of the design
// ("Your design") with the see-through preview over it, placed by mouse and
// arrow keys, the palette strip that sets the colour, the font list and the
// size slider, and "&OK", which stamps the preview's text into the design,
// one pixel per cell, at the cell under the preview's top-left corner.
//
// The caller makes the dialog for one use with what it starts from and
// asks it (each dialog's Ask); the design is read
// from and written back to the DesignPicture given. Everything the dialog does starts when it is first
// shown (its activation); before that the preview is not drawn.
// What a stamp dialog starts from: the colour (the stamp takes the
// swatch's) and the design's size in cells.
struct StampStart {
    int32_t Color = 0;
    int16_t GridWidth = 1;
    int16_t GridHeight = 1;
    // The font of the stamp; by default the platform's default family at 8
    // points.
    GridFont Font = {"", 8, false, false};
};

class TextDisplayHost : public QDialog {
    Q_OBJECT

public:
    ~TextDisplayHost() override;

    // The font of the stamp as chosen so far: name, size in points, bold
    // and italic.
    const GridFont& TextFont() const { return textFont_; }

    const StampStart& Start() const { return start_; }

    // Preview pixels per design cell; 0 until the dialog has been shown.
    int16_t PreviewCellSize() const { return previewCellSize_; }
    // The swatch's colour.
    int32_t SwatchColor() const;

protected:
    struct Services {
        PaletteSource& palette;
        modMain::MainWindowStatus& status;
        const FontCatalogue& fonts;
        DesignPicture& design;
    };
    // The right-hand column, where the font frame and what follows it go,
    // is columnWidth twips wide.
    TextDisplayHost(const Services& services, double columnWidth, StampStart start, QWidget* parent);

    void setTextFont(const GridFont& font) { textFont_ = font; }
    const FontCatalogue& fonts() const { return fonts_; }
    double columnLeft() const;
    double columnWidth() const { return columnWidth_; }
    // Stacks the font frame (of the given height), the colour frame and the
    // buttons from top down the right-hand column.
    void placeColumn(double fontFrameTop, double fontFrameHeight);

    // The activation, once, when first shown.
    virtual void Activate();
    // Fills the slider and the font list from TextFont.
    virtual void FillFontList() = 0;
    // The list's entry chosen (by the user or by FillFontList): TextFont
    // becomes that font at the present size.
    virtual void FontChosen(const std::string& name) = 0;
    // The text the preview shows and the stamp prints.
    virtual std::string PreviewText() const = 0;

    // The size slider takes TextFont's size (brought into its range), which
    // runs its change handler.
    void ShowFontSize();
    // The font names of the catalogue (all or the symbol fonts), with the
    // entry of TextFont's name selected when there is one, which runs
    // FontChosen.
    void FillFontNames(bool symbolFontsOnly);
    void ResetPreviewPosition();
    // The preview in the swatch colour on its contrast colour, its font at
    // the design's magnification: one stamped pixel shows as a cell. Not
    // before the dialog is shown.
    void UpdatePreview();
    void ShowCurrentColor(int32_t color);

    void showEvent(QShowEvent* event) override;

    // The font frame and list, to which each dialog adds its own.
    QGroupBox* frFont;
    QComboBox* cmbFont;

private:
    void buildTile();
    void buildFontControls();
    void movePreview();
    void fitToPalette();
    // "&OK": prints the preview's text into the design and writes it back.
    void Stamp();

    // The controls, by their names (also their object names).
    QGroupBox* frTile;
    imaging::PictureArea* picTile;
    TextDisplay* TextDisplay1;
    Palette* Palette1;
    QLabel* lblFont;
    Zbslider* sldSize;
    QGroupBox* frCurrentColor;
    imaging::PictureArea* picCurrentColor;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    PaletteSource& paletteSource_;
    modMain::MainWindowStatus& status_;
    const FontCatalogue& fonts_;
    DesignPicture& design_;
    const StampStart start_;
    GridFont textFont_;
    double columnWidth_;
    bool activated_ = false;
    bool activating_ = false;
    int16_t previewCellSize_ = 0;
    StampPlacement placement_;
    // The design, one pixel per cell, as the stamp draws on it.
    platform::gui::DrawSurface picDraw_;
};

// The Qt font of a tool font.
QFont QFontOf(const GridFont& font);
