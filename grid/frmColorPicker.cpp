/*
 * Keeps one color, oleColor_, in step across a name list, three sliders, two text boxes, a preview
 * and the palette rows, and edits a palette beside it. An edit in a view ends in setOLEcolor,
 * which stores the color and calls SyncViews to bring the views to it; syncing_ is set meanwhile,
 * so signals raised by that refresh are not taken for edits. Palette changes go to palette_ first
 * and are then shown by RefreshRows or Picture1's Refresh. The dialog is reused: Ask prepares it,
 * runs exec and reads the result after a button, Escape or the close box has hidden it.
 */
#include "grid/frmColorPicker.h"

#include "core/model/clsColorLookup.h"
#include "core/ui/HelpFile.h"
#include "core/ui/HelpOpener.h"
#include "core/ui/modMainMessages.h"
#include "grid/ActionLabel.h"
#include "grid/ColorPreview.h"
#include "grid/PaletteFileDialogs.h"
#include "grid/PaletteRowsView.h"
#include "grid/SystemColorPicker.h"
#include "grid/model/ColorInput.h"
#include "grid/model/ColorNameOrder.h"
#include "grid/model/PaletteFile.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/InputCodes.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/FormControls.h"
#include "widgets/Zbslider.h"
#include "widgets/ZbsliderMaker.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <optional>

using platform::gui::setGeometryTwips;

namespace {

constexpr double ClientWidthTwips = 7380;
// Between a frame and the button strip below it.
constexpr double StripGapTwips = 45;
constexpr char HelpTopic[] = "ColorPicker.htm";
constexpr char SaveQuestion[] = "Do you want to Save your existing palette first?";

clsColorLookup& colorTable() { return modMain::SharedColorLookup(); }

// The red, green and blue sliders: 0 to 255 each.
Zbslider* channelSlider(QWidget* parent, const char* name, const char* caption, double left) {
    return makeSlider(parent, {.name = name, .caption = caption, .min = 0, .max = 255, .largeChange = 5},
                      {left, 210, 1305, 720});
}

// Writes only a differing text, because QLineEdit::setText moves the cursor to the end and drops
// the selection and undo history even when the text stays the same.
void setText(QLineEdit& box, const std::string& text) {
    const QString value = QString::fromStdString(text);
    if (box.text() != value)
        box.setText(value);
}

} // namespace

// The three build steps come before any filling: FillColorNames ends in SyncViews, which uses the
// sliders, the text boxes and Picture1, and TogglePaletteView moves the button strip.
frmColorPicker::frmColorPicker(ColorPickerServices services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      services_(services) {
    setObjectName(QStringLiteral("frmColorPicker"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    buildColorSelection();
    buildPalettePanel();
    buildButtons();

    FillColorNames(colornameorder::ByName);
    // paletteViewShown_ starts false, so this first toggle shows the panel and gives the window
    // its first fixed size.
    TogglePaletteView();
    SetDefaultPalette();
    // Comes after the default rows are in, so the starting palette does not count as an edit that
    // has to be saved.
    palette_.SetModified(false);
}

// The base class deletes the child widgets after palette_ and the other members are gone. This
// call is made while the members still exist, since a late signal or focus event from a child
// would otherwise reach destroyed state.
frmColorPicker::~frmColorPicker() { platform::gui::silenceParts(*this); }

// Caption, extension and color are set anew on each call because the same dialog serves many
// requests. After Cancel the color last tried stays in oleColor_ until the next request or
// setOLEcolor replaces it.
std::optional<int32_t> frmColorPicker::Ask(const ColorPickerRequest& request) {
    setWindowTitle(QString::fromStdString(request.Caption));
    paletteExtension_ = request.PaletteExtension;
    setOLEcolor(request.Color);
    // Hiding it, as every way out does, ends exec with the result set.
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return oleColor_;
}

void frmColorPicker::buildColorSelection() {
    frColor = platform::gui::makeFrame(this, "frColor", "Color selection", {60, 30, 7275, 3345});
    // Without tracking, Qt reports moves only while a button is held, and eventFilter needs plain
    // moves over the frame to clear the link underlines.
    frColor->setMouseTracking(true);
    frColor->installEventFilter(this);

    QGroupBox* frColors = platform::gui::makeFrame(frColor, "frColors", "Color names", {150, 210, 2790, 1785});
    lstColorNames = new QListWidget(frColors);
    lstColorNames->setObjectName(QStringLiteral("lstColorNames"));
    lstColorNames->setToolTip(QStringLiteral("Selects colors by name. Right-click adds to pallette."));
    setGeometryTwips(*lstColorNames, {60, 240, 1830, 1425});
    // Mouse events of an item view go to its viewport, so a filter on the list itself would miss
    // the right click.
    lstColorNames->viewport()->installEventFilter(this);
    // clearSelection in SelectColorName raises this signal too. The syncing_ test keeps such
    // changes from being read as a choice, and the empty test covers a selection that was merely
    // removed.
    connect(lstColorNames, &QListWidget::itemSelectionChanged, this, [this] {
        const auto selected = lstColorNames->selectedItems();
        if (syncing_ || selected.isEmpty())
            return;
        setOLEcolor(colorTable().NameToRGB(selected.front()->text().toStdString()));
    });

    QGroupBox* frOrder = platform::gui::makeFrame(frColor, "frOrder", "Order", {2040, 510, 900, 1245});
    const char* orders[] = {"Name", "Red", "Green", "Blue"};
    // The index doubles as the order number given to FillColorNames, so the captions must stay in
    // that sequence: Blue is 3 in both.
    for (int16_t i = 0; i < 4; ++i) {
        auto* option = new QRadioButton(QString::fromLatin1(orders[i]), frOrder);
        option->setObjectName(QStringLiteral("optSort"));
        option->setToolTip(QStringLiteral("Use this to change the order of the named colors"));
        setGeometryTwips(*option, {90, 270.0 + 240 * i, 780, 240}); // clear of the frame's line
        connect(option, &QRadioButton::clicked, this, [this, i] { FillColorNames(i); });
        optSort[static_cast<size_t>(i)] = option;
    }
    // setChecked does not emit clicked, so the list is not filled here, when the later controls do
    // not exist yet. The constructor fills it by name to match this choice.
    optSort[0]->setChecked(true);

    QGroupBox* frRGB = platform::gui::makeFrame(frColor, "frRGB", "RGB settings", {2970, 210, 4275, 1785});
    sldRed = channelSlider(frRGB, "sldRed", "Red", 90);
    sldGreen = channelSlider(frRGB, "sldGreen", "Green", 1470);
    sldBlue = channelSlider(frRGB, "sldBlue", "Blue", 2850);
    // SyncViews moves the sliders one after another. Going from black to red 255, green 128, blue
    // 0, a Change handled after the first move would read 255, 0, 0 and overwrite oleColor_ with
    // it; the syncing_ test prevents that.
    for (Zbslider* bar : {sldRed, sldGreen, sldBlue})
        connect(bar, &Zbslider::Change, this, [this] {
            if (!syncing_)
                SlidersToColor();
        });

    QGroupBox* frWindowsColor =
        platform::gui::makeFrame(frColor, "frWindowsColor", "System color", {3600, 1200, 1455, 705});
    // The starting text, 16777215, is 0xFFFFFF, the value oleColor_ begins with. The first
    // SyncViews writes over both text boxes in any case.
    txtOLE = new QLineEdit(QStringLiteral("16777215"), frWindowsColor);
    txtOLE->setObjectName(QStringLiteral("txtOLE"));
    txtOLE->setAlignment(Qt::AlignRight);
    txtOLE->setMaxLength(10);
    txtOLE->setToolTip(QStringLiteral(
        "Use this to enter the color as a system color number (a decimal number, red in the lowest byte)."));
    setGeometryTwips(*txtOLE, {210, 270, 975, 285});
    txtOLE->installEventFilter(this);

    QGroupBox* frHex = platform::gui::makeFrame(frColor, "FRhEX", "Web/HEX color", {5130, 1200, 1455, 705});
    txtRGB6digit = new QLineEdit(QStringLiteral("#AAAAAA"), frHex);
    txtRGB6digit->setObjectName(QStringLiteral("txtRGB6digit"));
    // Room for the # and six hex digits.
    txtRGB6digit->setMaxLength(7);
    txtRGB6digit->setToolTip(QStringLiteral("Use this to enter the color in HEX/Web format (#FFFFFF)."));
    setGeometryTwips(*txtRGB6digit, {240, 270, 855, 315});
    txtRGB6digit->installEventFilter(this);

    QGroupBox* frDisplay = platform::gui::makeFrame(frColor, "frDisplay", "Color preview", {150, 2040, 4545, 1185});
    picSample = new ColorPreview(frDisplay);
    setGeometryTwips(*picSample, {135, 255, 4275, 825});
    // Adds the color carried by the signal, not oleColor_. The row focus is finished first so that
    // an open caption edit is settled before the rows change.
    connect(picSample, &ColorPreview::AddShapeColor, this, [this](int32_t color) {
        Picture1->FinishRowFocus();
        AddColor(color, "");
    });

    frOptions = platform::gui::makeFrame(frColor, "frOptions", "More options", {4890, 2220, 2145, 765});
    frOptions->setMouseTracking(true);
    frOptions->installEventFilter(this);
    lblMore[0] = new ActionLabel(QString::fromUtf8("Use system color map»…"), "map", frOptions);
    lblMore[0]->setToolTip(QStringLiteral("Click here for the system's standard color dialog box"));
    setGeometryTwips(*lblMore[0], {90, 450, 2040, 210});
    lblMore[1] = new ActionLabel(QString::fromUtf8("Show your palette»"), "palette", frOptions);
    lblMore[1]->setToolTip(QStringLiteral("Click here to hide/show the palette view"));
    setGeometryTwips(*lblMore[1], {90, 210, 2040, 210});
    for (ActionLabel* label : lblMore) {
        label->setObjectName(QStringLiteral("lblMore"));
        connect(label, &ActionLabel::PointerMoved, this, [this, label] { underlineOnly(label, lblMore); });
        connect(label, &ActionLabel::Click, this, [this, label] { MoreAction(*label); });
    }

    // The small frames lie over the larger ones.
    frOrder->raise();
    frWindowsColor->raise();
    frHex->raise();
}

void frmColorPicker::buildPalettePanel() {
    frPalette = platform::gui::makeFrame(this, "frPalette", "", {90, 3420, 7245, 2145});
    frPalette->setTitle(QString::fromStdString(palette_.PanelCaption()));
    frPalette->setMouseTracking(true);
    frPalette->installEventFilter(this);
    frPalette->hide(); // TogglePaletteView shows it

    Picture1 = new PaletteRowsView(palette_, frPalette);
    setGeometryTwips(*Picture1, {105, 240, 3780, 1800});
    // The view only asks to scroll. The position is kept in palette_, and the Refresh afterwards
    // makes the view draw from it.
    connect(Picture1, &PaletteRowsView::ScrollRequested, this, [this](int32_t value) {
        palette_.ScrollToRow(value);
        Picture1->Refresh();
    });
    // Taking a row's color runs the full SyncViews, so the names, sliders and boxes follow the
    // click, and the palette is asked to scroll to that color as well.
    connect(Picture1, &PaletteRowsView::RowClick, this, [this](int32_t k) { setOLEcolor(palette_.Row(k).Color); });
    connect(Picture1, &PaletteRowsView::RowDelKey, this, [this](int32_t k) {
        palette_.RemoveRow(k);
        RefreshRows();
    });
    // Keeps the caption as it was before typing. RowLostFocus hands it to CommitCaption together
    // with the typed text, so this must run at the start of each caption edit.
    connect(Picture1, &PaletteRowsView::RowGotFocus, this, [this](int32_t k) {
        palette_.SetHighlightedRow(k);
        captionOnFocus_ = palette_.Row(k).Caption;
        RefreshRows();
    });
    connect(Picture1, &PaletteRowsView::RowLostFocus, this, [this](int32_t k, const std::string& typed) {
        palette_.CommitCaption(k, typed, captionOnFocus_);
        RefreshRows();
    });

    // Placed over the panel, so it shows and hides with it.
    frPaletteOptions =
        platform::gui::makeFrame(frPalette, "frPaletteOptions", "Palette options", {4320, 390, 2265, 1395});
    frPaletteOptions->setMouseTracking(true);
    frPaletteOptions->installEventFilter(this);
    struct Action {
        const char* caption;
        const char* tag;
        const char* toolTip;
        int place; // from the top
    };
    // Order in the table is not order on screen: Save is the fourth entry but has place 4, which
    // puts it at 240 + 210 * 4 = 1080 twips, below Open at 870.
    const Action actions[] = {
        {"Add color to palette»", "use", "Click here to add the current color to the palette", 0},
        {"Remove color from palette»", "remove", "Click here to remove a color from the palette", 1},
        {"New palette»", "new", "Click here to start a new palette", 2},
        {"Save palette»…", "save", "Click here to save the current palette", 4},
        {"Open palette»…", "open", "Click here to open an existing palette", 3},
    };
    // The bound is the size of the label array, so the table must have at least as many entries,
    // now five, or the loop would read past its end.
    for (size_t i = 0; i < lblPaletteActions.size(); ++i) {
        auto* label = new ActionLabel(QString::fromUtf8(actions[i].caption), actions[i].tag, frPaletteOptions);
        label->setObjectName(QStringLiteral("lblPaletteActions"));
        label->setToolTip(QString::fromLatin1(actions[i].toolTip));
        setGeometryTwips(*label, {90, 240.0 + 210 * actions[i].place, 2100, 210});
        connect(label, &ActionLabel::PointerMoved, this, [this, label] { underlineOnly(label, lblPaletteActions); });
        connect(label, &ActionLabel::Click, this, [this, label] { PaletteAction(*label); });
        lblPaletteActions[i] = label;
    }
}

void frmColorPicker::buildButtons() {
    picButtons = new QWidget(this);
    picButtons->setObjectName(QStringLiteral("picButtons"));
    setGeometryTwips(*picButtons, {1740, 5610, 5595, 465});
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one of them while another control has the focus.
    const auto button = [this](const char* name, const char* caption, double left) {
        return platform::gui::makeButton(picButtons, name, caption, {left, 60, 1215, 345}, {.autoDefault = false});
    };
    cmdOK = button("cmdOK", "&OK", 1680);
    cmdCancel = button("cmdCancel", "&Cancel", 2970);
    cmdHelp = button("cmdHelp", "&Help", 4260);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // A shortcut press leaves the focus where it was: a value being typed
        // counts before the dialog goes.
        cmdOK->setFocus(Qt::OtherFocusReason);
        // Hiding carries no result of its own: exec returns the value stored here once its loop
        // has ended.
        setResult(QDialog::Accepted);
        hide();
    });
    // Clicking Cancel can still commit a text box through its loss of focus. That changes
    // oleColor_, but Ask returns nothing, so the caller does not receive the color.
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        setResult(QDialog::Rejected);
        hide();
    });
    connect(cmdHelp, &QPushButton::clicked, this, [this] {
        if (services_.help)
            services_.help->ShowHelpTopic(modMain::CurrentHelpFile(), HelpTopic, this);
    });
}

// Dialogs given by the services are used as they are and stay their owner's. Otherwise one set is
// made at first need and kept for the life of the form.
PaletteFileDialogs& frmColorPicker::files() {
    if (services_.files)
        return *services_.files;
    if (!ownFiles_)
        ownFiles_ = std::make_unique<QtPaletteFileDialogs>();
    return *ownFiles_;
}

// Works like files(): a supplied picker comes first, else one is created on the first call and
// owned by the form.
SystemColorPicker& frmColorPicker::colors() {
    if (services_.colors)
        return *services_.colors;
    if (!ownColors_)
        ownColors_ = std::make_unique<QtSystemColorPicker>();
    return *ownColors_;
}

// The one place that assigns oleColor_ after construction. The views are refreshed even when the
// color is unchanged, which puts a differently written entry back into the standard form.
void frmColorPicker::setOLEcolor(int32_t color) {
    oleColor_ = color;
    SyncViews();
}

void frmColorPicker::SyncViews() {
    // A nested call returns here, leaving the outer one to finish the views.
    if (syncing_)
        return;
    // Restores the old value when the function is left, by an exception too; a flag left set would
    // make the form ignore later edits.
    const QScopedValueRollback syncing(syncing_, true);
    SelectColorName();
    ShowPreview();
    setText(*txtRGB6digit, colorTable().RGBtoHEX(oleColor_));
    setText(*txtOLE, std::to_string(oleColor_));
    sldRed->setValue(colorTable().RGBred(oleColor_));
    sldGreen->setValue(colorTable().RGBgreen(oleColor_));
    sldBlue->setValue(colorTable().RGBblue(oleColor_));
    palette_.ScrollToColor(oleColor_);
    Picture1->Refresh();
}

// Runs inside SyncViews, so its selection changes are ignored by the list's handler. The selection
// is cleared first, and a color without a name leaves nothing selected.
void frmColorPicker::SelectColorName() {
    lstColorNames->clearSelection();
    // Only one name is answered for a color. Clicking a name whose color is also known by another
    // can therefore move the selection to that other name.
    const std::string name = colorTable().RGBtoName(oleColor_);
    if (name.empty())
        return;
    const auto found =
        lstColorNames->findItems(QString::fromStdString(name), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!found.isEmpty()) {
        lstColorNames->setCurrentItem(found.front());
        lstColorNames->scrollToItem(found.front());
    }
}

void frmColorPicker::ShowPreview() { picSample->setColor(oleColor_); }

// Packs the three channels with red in the lowest byte: red 255, green 128, blue 0 gives 255 + 128
// * 256 = 33023.
void frmColorPicker::SlidersToColor() {
    setOLEcolor(platform::gui::colorValue(sldRed->Value(), sldGreen->Value(), sldBlue->Value()));
}

// Takes whatever HEXtoRGB makes of the text. The SyncViews that follows rewrites the box from the
// resulting color.
void frmColorPicker::CommitHexBox() {
    if (!syncing_)
        setOLEcolor(colorTable().HEXtoRGB(txtRGB6digit->text().toStdString()));
}

void frmColorPicker::CommitNumberBox() {
    const std::optional<int32_t> color = colorinput::NumberBoxColor(txtOLE->text().toStdString());
    // An entry that gives no color leaves oleColor_ alone: the beep reports it and the box goes
    // back to the number in hand.
    if (!color) {
        QApplication::beep();
        setText(*txtOLE, std::to_string(oleColor_));
        return;
    }
    setOLEcolor(*color);
}

void frmColorPicker::PickWindowsColor() {
    // The start is built from the sliders, whose range is 0 to 255, so the system dialog gets a
    // plain three-channel color.
    const int32_t start = platform::gui::colorValue(sldRed->Value(), sldGreen->Value(), sldBlue->Value());
    if (const std::optional<int32_t> chosen = colors().PickColor(start, this))
        setOLEcolor(*chosen & 0xFFFFFF);
}

// The inner block ends the guard before SyncViews is called. With syncing_ still set, SyncViews
// would return at once and the refilled list would show no selected name.
void frmColorPicker::FillColorNames(int16_t order) {
    {
        const QScopedValueRollback syncing(syncing_, true); // refilling selects nothing
        lstColorNames->clear();
        for (const std::string& name : colornameorder::FillColorNames(order))
            lstColorNames->addItem(QString::fromStdString(name));
    }
    SyncViews();
}

void frmColorPicker::TogglePaletteView() {
    paletteViewShown_ = !paletteViewShown_;
    frPalette->setVisible(paletteViewShown_);
    lblMore[1]->setText(QString::fromUtf8(paletteViewShown_ ? "Hide your palette»" : "Show your palette»"));
    // The button strip goes under the lowest frame on view. With the palette shown its top is 3420
    // + 2145 + 45 = 5610 twips; hidden, it is 30 + 3345 + 45 = 3420.
    const platform::gui::TwipsRect above = platform::gui::geometryTwips(paletteViewShown_ ? *frPalette : *frColor);
    platform::gui::moveTwips(*picButtons, platform::gui::geometryTwips(*picButtons).left,
                             above.top + above.height + StripGapTwips);
    // The height is read from the strip after its move, so these two steps must keep their order.
    setFixedSize(platform::gui::twipsToPixelsX(ClientWidthTwips), picButtons->y() + picButtons->height());
}

void frmColorPicker::RefreshRows() {
    frPalette->setTitle(QString::fromStdString(palette_.PanelCaption()));
    Picture1->Refresh();
}

void frmColorPicker::SetDefaultPalette() {
    palette_.SetDefaultPalette();
    RefreshRows();
}

// The rows are redrawn whether or not the model took the color, and its answer is passed on to the
// caller.
bool frmColorPicker::AddColor(int32_t Color, const std::string& Caption) {
    const bool added = palette_.AddColor(Color, Caption);
    RefreshRows();
    return added;
}

bool frmColorPicker::RemoveColor(int32_t Color) {
    const bool removed = palette_.RemoveColor(Color);
    RefreshRows();
    return removed;
}

void frmColorPicker::AddCurrentColor() { AddColor(oleColor_, ""); }

// Only WithUI lets an empty path ask for a file; without it the empty path goes to ReadPalette as
// it is. A cancelled file dialog returns false without a message, and this function does not ask
// about unsaved changes, so callers run PromptToSavePalette first where that matters.
bool frmColorPicker::OpenPalette(const std::string& Path, bool WithUI) {
    std::string path = Path;
    if (WithUI && path.empty()) {
        FileDialogRequest request;
        request.title = "Open palette";
        request.filter = "Palette (*." + paletteExtension_ + ")|*." + paletteExtension_;
        request.defaultExtension = paletteExtension_;
        request.flags = FileDialogRequest::HideReadOnly;
        const std::optional<std::string> chosen = files().OpenFileName(request, this);
        if (!chosen)
            return false;
        path = *chosen;
    }

    // Declared outside the block because the outcome is still needed after the busy guard has
    // ended.
    palettefile::ReadResult read;
    {
        // A window busy already (the palette of start-up) is left so: the
        // busy state keeps no count, and a guard of its own would end it.
        std::optional<modMain::BusyGuard> busy;
        if (services_.busy && services_.busy->Enabled())
            busy.emplace(*services_.busy);
        read = palettefile::ReadPalette(path);
        // The rows are replaced only after the whole file has been read, so a failure halfway
        // cannot leave a mixed palette.
        if (read.outcome == palettefile::ReadResult::Outcome::Read)
            palette_.LoadPalette(read.rows, palettefile::PaletteName(path));
    }
    RefreshRows();
    if (read.outcome == palettefile::ReadResult::Outcome::Read)
        return true;
    // A guard set above has ended by now, so it does not keep the window busy while the message
    // waits for an answer.
    if (WithUI) {
        const std::string message = read.outcome == palettefile::ReadResult::Outcome::NotAPalette
                                        ? palettefile::NotAPaletteMessage()
                                        : palettefile::ErrorMessage(read.error, read.errorText);
        modMain::MessageDialog(message, palettefile::MessageTitle, true, false);
    }
    return false;
}

// An empty path opens the save dialog, with a file name proposed by the palette. Cancelling it
// returns false without a message, while a failed write shows one.
bool frmColorPicker::SavePalette(const std::string& Path) {
    std::string path = Path;
    if (path.empty()) {
        FileDialogRequest request;
        request.title = "Save palette";
        request.filter = "Palette (*." + paletteExtension_ + ")|*.Zbpal";
        request.defaultExtension = "Zbpal";
        request.fileName = palette_.ProposedFileName();
        request.flags = FileDialogRequest::HideReadOnly | FileDialogRequest::OverwritePrompt |
                        FileDialogRequest::CreatePrompt | FileDialogRequest::NoReadOnlyReturn;
        const std::optional<std::string> chosen = files().SaveFileName(request, this);
        if (!chosen)
            return false;
        path = *chosen;
    }
    const palettefile::WriteResult written =
        palettefile::WritePalette(path, palette_.Rows(), QDateTime::currentDateTime());
    if (!written.written) {
        modMain::MessageDialog(palettefile::ErrorMessage(written.error, written.errorText), palettefile::MessageTitle,
                               true, false);
        return false;
    }
    // Reached only after a successful write, so a cancelled or failed save leaves the modified
    // mark for the next prompt.
    palette_.SetModified(false);
    return true;
}

// The model gets the question and the save as two callbacks and runs them as it needs. The save
// passes an empty path, so the user names the file each time.
bool frmColorPicker::PromptToSavePalette() {
    return palette_.PromptToSavePalette(
        [] { return modMain::MessageDialog(SaveQuestion, palettefile::MessageTitle, false, true); },
        [this] { return SavePalette(""); });
}

void frmColorPicker::PaletteAction(ActionLabel& label) {
    const std::string& tag = label.Tag();
    if (tag == "remove") {
        // Zero means that no row is highlighted, and nothing is removed. The number is read before
        // the focus is dropped, so the removal does not depend on what that does to the highlight.
        if (const int32_t k = palette_.HighlightedRow()) {
            Picture1->DropRowFocus(); // the row goes, and its caption edit with it
            palette_.RemoveRow(k);
            RefreshRows();
        }
        return;
    }
    Picture1->FinishRowFocus(); // a caption being typed counts first
    if (tag == "use") {
        AddCurrentColor();
    } else if (tag == "new") {
        // Clearing waits for the prompt's consent; otherwise the rows stay.
        if (PromptToSavePalette()) {
            palette_.ClearRows();
            RefreshRows();
        }
    } else if (tag == "open") {
        if (PromptToSavePalette())
            OpenPalette("", true);
    } else if (tag == "save") {
        // An empty palette opens no save dialog.
        if (palette_.RowCount() > 0)
            SavePalette("");
    }
    // An action may have opened a dialog and left the pointer elsewhere, with no move over the
    // frame to clear the underline.
    label.setUnderlined(false);
}

// Any tag other than "map" toggles the palette panel, so a further link here would need a branch
// of its own.
void frmColorPicker::MoreAction(ActionLabel& label) {
    if (label.Tag() == "map")
        PickWindowsColor();
    else
        TogglePaletteView();
    label.setUnderlined(false);
}

// A null label matches no member and so clears the whole group, which is how eventFilter uses it.
void frmColorPicker::underlineOnly(ActionLabel* label, const std::array<ActionLabel*, 2>& group) {
    for (ActionLabel* member : group)
        member->setUnderlined(member == label);
}

void frmColorPicker::underlineOnly(ActionLabel* label, const std::array<ActionLabel*, 5>& group) {
    for (ActionLabel* member : group)
        member->setUnderlined(member == label);
}

bool frmColorPicker::event(QEvent* event) {
    // Coming back to the window shows the color in hand again. Text typed but not committed before
    // the switch is replaced by it.
    if (event->type() == QEvent::WindowActivate)
        SyncViews();
    return QDialog::event(event);
}

// The event is ignored and the window hidden instead, which ends exec with a rejected result and
// keeps the form ready for the next Ask.
void frmColorPicker::closeEvent(QCloseEvent* event) {
    setResult(QDialog::Rejected);
    event->ignore();
    hide();
}

// Escape arrives here. The base version is not called, so the finished and rejected signals are
// not emitted; callers depend on the result of exec.
void frmColorPicker::reject() {
    setResult(QDialog::Rejected);
    hide();
}

// Serves three kinds of widget: keys and focus of the two text boxes, right clicks on the name
// list, and pointer moves over the frames. Returning true keeps an event from its widget.
bool frmColorPicker::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == txtRGB6digit || watched == txtOLE) {
        const bool hex = watched == txtRGB6digit;
        if (type == QEvent::KeyPress) {
            const int16_t typed = platform::gui::keyAsciiOf(*static_cast<QKeyEvent*>(event));
            // The key rules differ by box. A passed key goes on to the line edit, while a
            // committing or refused key is swallowed, so it neither enters text nor reaches the
            // dialog.
            switch (hex ? colorinput::HexBoxKey(typed) : colorinput::NumberBoxKey(typed)) {
            case colorinput::KeyAction::Pass: return false;
            case colorinput::KeyAction::Commit: hex ? CommitHexBox() : CommitNumberBox(); return true;
            case colorinput::KeyAction::Refuse: QApplication::beep(); return true;
            }
        }
        if (type == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Switching windows or opening a popup, such as the box's own context menu, is not
            // leaving the box, so the value is not committed then.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                hex ? CommitHexBox() : CommitNumberBox();
        }
        return false;
    }
    // The null test is needed because frColor gets this filter before the list exists, and adding
    // child frames to it already sends events through here.
    if (lstColorNames && watched == lstColorNames->viewport()) {
        // A right click adds the colour in hand; it does not pick the name
        // under the pointer.
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
            return static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
        if (type == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::RightButton)
                return false;
            // With Shift held the right click adds nothing, yet it is swallowed all the same.
            if (!(mouse->modifiers() & Qt::ShiftModifier)) {
                Picture1->FinishRowFocus();
                AddColor(oleColor_, "");
            }
            return true;
        }
        return false;
    }
    // A move that reaches a frame means the pointer has left the links, so that group's underlines
    // go.
    if (type == QEvent::MouseMove) {
        if (watched == frColor || watched == frOptions)
            underlineOnly(nullptr, lblMore);
        else if (watched == frPalette || watched == frPaletteOptions)
            underlineOnly(nullptr, lblPaletteActions);
    }
    return QDialog::eventFilter(watched, event);
}
