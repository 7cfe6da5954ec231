#pragma once

#include "grid/FontCatalogue.h"
#include "grid/StampDialogs.h"
#include "grid/TextDisplayHost.h"

#include <optional>

class QCheckBox;
class QLineEdit;

// "Text Wondra!": the user types a line of text, picks its font, size, bold,
// italic and colour, places its see-through preview over the magnified
// design and "&OK" prints the text into the design.
//
//     frmText form(palette, status, fonts, design, {color, width, height, "Hi", font}, owner);
//     if (const std::optional<GridTextStamp> chosen = form.Ask()) ...
class frmText : public TextDisplayHost {
    Q_OBJECT

public:
    // Starts from the stamp's colour, the design's size, the text and its
    // font.
    frmText(PaletteSource& palette, modMain::MainWindowStatus& status, const FontCatalogue& fonts,
            DesignPicture& design, const GridTextStamp& request, QWidget* parent = nullptr);

    // Shown modally: the stamp with the text and font chosen once "&OK"
    // stamped it into the design; nothing after a cancel.
    std::optional<GridTextStamp> Ask();

    // The text box's text.
    std::string Text() const;

protected:
    void Activate() override;
    void FillFontList() override;
    void FontChosen(const std::string& name) override;
    std::string PreviewText() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The controls, by their names (also their object names).
    QGroupBox* frText;
    QLineEdit* txtText;
    QCheckBox* chkBold;
    QCheckBox* chkItalic;
};

// The text dialog as the grid's dialog launcher opens it: a new frmText for
// each use, shown modally over the parent.
class TextStampForm : public TextStampDialog {
public:
    TextStampForm(PaletteSource& palette, modMain::MainWindowStatus& status, QWidget* parent = nullptr,
                  const FontCatalogue& fonts = InstalledFontCatalogue());

    bool Run(GridTextStamp& stamp, DesignPicture& design) override;

private:
    PaletteSource& palette_;
    modMain::MainWindowStatus& status_;
    QWidget* parent_;
    const FontCatalogue& fonts_;
};
