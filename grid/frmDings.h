#pragma once

#include "grid/FontCatalogue.h"
#include "grid/StampDialogs.h"
#include "grid/TextDisplayHost.h"
#include "grid/model/GlyphSheet.h"

#include <optional>

class ZbscrollPanel;

// "Ding Wondra!": every character of a symbol font on a scrollable sheet;
// the user clicks one, chooses its size and colour, places its see-through
// preview over the magnified design and "&OK" prints the symbol into the
// design. The font list holds the installed symbol fonts only; the sheet is
// drawn whenever a font is chosen, so it stays empty while the starting
// font is not among them. The chosen code survives a font change.
//
//     frmDings form(palette, status, fonts, design, {color, width, height, "Standard Symbols PS"}, owner);
//     if (const std::optional<GridSymbolStamp> chosen = form.Ask()) ...
class frmDings : public TextDisplayHost {
    Q_OBJECT

public:
    // Starts from the stamp's colour, the design's size and the font's name
    // (at 8 points).
    frmDings(PaletteSource& palette, modMain::MainWindowStatus& status, const FontCatalogue& fonts,
             DesignPicture& design, const GridSymbolStamp& request, QWidget* parent = nullptr);

    // Shown modally: the stamp with the font chosen once "&OK" stamped the
    // symbol into the design; nothing after a cancel.
    std::optional<GridSymbolStamp> Ask();

    // The chosen character's code (33 to 255); none until one is clicked.
    std::optional<int> SelectedCode() const { return selectedCode_; }
    const GlyphSheet& Sheet() const { return sheet_; }

protected:
    void FillFontList() override;
    void FontChosen(const std::string& name) override;
    std::string PreviewText() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Every glyph of the chosen font at 27.75 points in its cell, the sheet
    // sized to 56.5 rows of the tallest glyph and scrolled back to its top.
    void DrawGlyphSheet();

    // The controls, by their names (also their object names).
    QGroupBox* frDings;
    ZbscrollPanel* ZbscrollPanel1;
    imaging::PictureArea* picFont;

    GlyphSheet sheet_;
    std::optional<int> selectedCode_;
};

// The symbols dialog as the grid's dialog launcher opens it: a new frmDings
// for each use, shown modally over the parent.
class SymbolStampForm : public SymbolStampDialog {
public:
    SymbolStampForm(PaletteSource& palette, modMain::MainWindowStatus& status, QWidget* parent = nullptr,
                    const FontCatalogue& fonts = InstalledFontCatalogue());

    bool Run(GridSymbolStamp& stamp, DesignPicture& design) override;

private:
    PaletteSource& palette_;
    modMain::MainWindowStatus& status_;
    QWidget* parent_;
    const FontCatalogue& fonts_;
};
