#pragma once

#include "grid/FontCatalogue.h"
#include "grid/StampDialogs.h"
#include "grid/TextDisplayHost.h"

class QCheckBox;
class QLineEdit;

// "Text Wondra!": the user types a line of text, picks its font, size, bold,
// italic and colour, places its see-through preview over the magnified
// design and "&OK" prints the text into the design.
class frmText : public TextDisplayHost {
    Q_OBJECT

public:
    frmText(PaletteSource& palette, modMain::MainWindowStatus& status, const FontCatalogue& fonts,
            DesignPicture& design, StampStart start = {}, QWidget* parent = nullptr);

    // The text box's text.
    std::string Text() const;
    void setText(const std::string& text);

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
