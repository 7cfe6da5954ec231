/*
 * Builds the modal text dialog on top of TextDisplayHost, adding a text box, and bold and italic
 * boxes inside the base class's font group. A change of text stays in the box and a change of font
 * is stored with setTextFont(); both then call UpdatePreview(), and PreviewText() supplies the
 * box's current text. Ask() runs the dialog and gathers its result, and TextStampForm::Run() wraps
 * it so that the caller's stamp changes only on acceptance.
 */
#include "grid/frmText.h"

#include "grid/FontCatalogue.h"
#include "platform/widgets/FormControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QTimer>

namespace {

constexpr double TextColumnWidth = 3495;

} // namespace

frmText::frmText(PaletteSource& palette, modMain::MainWindowStatus& status, const FontCatalogue& fonts,
                 DesignPicture& design, const GridTextStamp& request, QWidget* parent)
    : TextDisplayHost({palette, status, fonts, design}, TextColumnWidth,
                      {request.Color, request.GridWidth, request.GridHeight, request.TextFont}, parent) {
    setObjectName(QStringLiteral("frmText"));
    setWindowTitle(QStringLiteral("Text Wondra!"));

    frText = new QGroupBox(QStringLiteral("Text"), this);
    frText->setObjectName(QStringLiteral("frText"));
    platform::gui::setGeometryTwips(*frText, {columnLeft(), 60, TextColumnWidth, 735});
    txtText = new QLineEdit(frText);
    txtText->setObjectName(QStringLiteral("txtText"));
    QFont textFont(QStringLiteral("Tahoma"));
    textFont.setPointSizeF(9.75);
    txtText->setFont(textFont);
    txtText->setToolTip(QStringLiteral("Type your text here"));
    // Leaves a margin of 120 twips on either side within the group: 3495 - 240 = 3255 wide.
    platform::gui::setGeometryTwips(*txtText, {120, 270, TextColumnWidth - 240, 345});
    txtText->installEventFilter(this);
    connect(txtText, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });

    cmbFont->setToolTip(QStringLiteral("Choose you font"));
    chkBold = platform::gui::makeCheckBox(frFont, "chkBold", "Bold", {120, 1500, 1200, 255},
                                          {.toolTip = "Turn bold on and off"});
    chkItalic = platform::gui::makeCheckBox(frFont, "chkItalic", "Italic", {1440, 1500, 1200, 255},
                                            {.toolTip = "Turn italic on and off"});
    // Changes one flag in a copy of the whole font, so the name, the size and the italic flag
    // survive the click.
    connect(chkBold, &QCheckBox::toggled, this, [this](bool on) {
        GridFont font = TextFont();
        font.Bold = on;
        setTextFont(font);
        UpdatePreview();
    });
    connect(chkItalic, &QCheckBox::toggled, this, [this](bool on) {
        GridFont font = TextFont();
        font.Italic = on;
        setTextFont(font);
        UpdatePreview();
    });
    placeColumn(885, 1920);
    // Set after textChanged is connected, so a starting text that is not empty runs
    // UpdatePreview() at once; the controls must exist by then.
    txtText->setText(QString::fromStdString(request.Text));
}

std::optional<GridTextStamp> frmText::Ask() {
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    // Only the text and the font are read from the dialog's present state; the other fields are
    // those held by Start().
    return GridTextStamp{Start().Color, Start().GridWidth, Start().GridHeight, Text(), TextFont()};
}

std::string frmText::Text() const { return txtText->text().toStdString(); }

void frmText::Activate() {
    TextDisplayHost::Activate();
    txtText->setFocus();
}

// The check boxes are set before a font is picked because FontChosen() takes bold and italic from
// them; in the other order it could store the boxes' old state over the font's own flags.
void frmText::FillFontList() {
    ShowFontSize();
    chkBold->setChecked(TextFont().Bold);
    chkItalic->setChecked(TextFont().Italic);
    FillFontNames(false);
    // A font that is not installed ("Tahoma" at first): the first of the
    // list, as the Presentation page chooses, rather than an empty box and
    // a font the system would substitute unseen.
    if (cmbFont->currentIndex() < 0 && cmbFont->count() > 0)
        cmbFont->setCurrentIndex(0);
}

// Replaces the whole font, so the size has to be carried over from the present one.
void frmText::FontChosen(const std::string& name) {
    setTextFont({name, TextFont().Size, chkBold->isChecked(), chkItalic->isChecked()});
    UpdatePreview();
}

std::string frmText::PreviewText() const { return Text(); }

bool frmText::eventFilter(QObject* watched, QEvent* event) {
    // The whole text is selected whenever the box gets the focus; after a
    // click, once the click has placed the cursor.
    if (watched == txtText && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtText, &QLineEdit::selectAll);
    return TextDisplayHost::eventFilter(watched, event);
}

TextStampForm::TextStampForm(PaletteSource& palette, modMain::MainWindowStatus& status, QWidget* parent,
                             const FontCatalogue& fonts)
    : palette_(palette), status_(status), parent_(parent), fonts_(fonts) {}

// A new form for each call, living only until the return; after a cancel the stamp keeps its old
// values.
bool TextStampForm::Run(GridTextStamp& stamp, DesignPicture& design) {
    frmText form(palette_, status_, fonts_, design, stamp, parent_);
    const std::optional<GridTextStamp> chosen = form.Ask();
    if (!chosen)
        return false;
    stamp = *chosen;
    return true;
}
