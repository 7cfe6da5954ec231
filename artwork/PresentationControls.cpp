// The Presentation page's controls: captions, places (twips), tool tips,
// ranges, defaults and steps.
#include "artwork/EfxPictureBox.h"
#include "artwork/Presentation.h"
#include "artwork/PresentationColorButton.h"
#include "artwork/frmWatermark.h"
#include "imaging/clsZbimageThumb.h"
#include "layout/ZbscrollPanel.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/NamedFont.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/TwipsGeometry.h"
#include "widgets/ShapeControl.h"
#include "widgets/Zbslider.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using platform::gui::setGeometryTwips;

namespace {

// Twips, like the other sizes here. A full frame leaves 60 on either side of the column: 60 + 2715
// + 60 = 2835. Two half frames at 60 and 1440 end at 1395 and 2775, so they leave a gap of 45 and
// keep the same right edge as a full one.
constexpr double SettingsWidth = 2835;
constexpr double SliderHeight = 720;
constexpr double FrameWidth = 2715;
constexpr double HalfFrameWidth = 1335;
constexpr double ColorButtonWidth = 555;
constexpr double ColorButtonHeight = 255;
// The system's button shadow colour.
constexpr int32_t ButtonShadow = static_cast<int32_t>(0x80000010u);

// The parent owns the box, as with the other helpers here, so callers keep plain pointers. The
// place is measured from the parent's corner, not the page's.
QGroupBox* frame(QWidget* parent, const char* name, const char* caption, const platform::gui::TwipsRect& place) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    box->setAutoFillBackground(true);
    setGeometryTwips(*box, place);
    return box;
}

// Takes a corner but no size, unlike the other helpers. The translucent background lets the frame
// behind show through.
QLabel* label(QWidget* parent, const char* name, const char* caption, double left, double top) {
    auto* text = new QLabel(caption, parent);
    text->setObjectName(name);
    text->setAttribute(Qt::WA_TranslucentBackground);
    platform::gui::moveTwips(*text, left, top);
    return text;
}

// Every check box gets the same 1000 by 225 area, so two fit side by side in a frame, at 90 and
// 1380. A null tool tip leaves the box without one.
QCheckBox* checkBox(QWidget* parent, const char* name, const char* caption, const char* toolTip, double left,
                    double top) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    if (toolTip)
        box->setToolTip(toolTip);
    box->setAutoFillBackground(true);
    setGeometryTwips(*box, {left, top, 1000, 225});
    return box;
}

// Filled by position, so the order of the fields matters: in {..., 18, 1, 4} the slider starts at
// 18, with a small change of 1 and a large one of 4. The three share a type, and a swap would
// still compile.
struct SliderSettings {
    const char* name;
    const char* caption;
    const char* toolTip;
    artwork::ValueRange range;
    int16_t value;
    int16_t smallChange;
    int16_t largeChange;
};

// The range goes in before the value because Zbslider throws a RunTimeError for a value outside
// its range. A starting value must therefore lie within settings.range, or building the page
// fails.
Zbslider* slider(QWidget* parent, const SliderSettings& settings, const platform::gui::TwipsRect& place) {
    auto* control = new Zbslider(parent);
    control->setObjectName(settings.name);
    control->setCaption(settings.caption);
    if (settings.toolTip)
        control->setToolTip(settings.toolTip);
    control->setMin(settings.range.min);
    control->setMax(settings.range.max);
    control->setSmallChange(settings.smallChange);
    control->setLargeChange(settings.largeChange);
    control->setValue(settings.value);
    setGeometryTwips(*control, place);
    return control;
}

} // namespace

// The services parameter has been moved from once the initialisers are done, so code in the body
// must use services_.
Presentation::Presentation(const PresentationRoles& roles, PresentationServices services, QWidget* parent)
    : QWidget(parent), roles_(roles), services_(std::move(services)) {
    makeControls();
}

Presentation::~Presentation() = default;

// Builds the whole page once, from the constructor. The settings column comes first because the
// groups made after it take it as their parent.
void Presentation::makeControls() {
    setObjectName("Presentation");
    setFont(platform::gui::formFont());
    setAutoFillBackground(true);
    resize(platform::gui::twipsToPixelsX(14175), platform::gui::twipsToPixelsY(9120));

    frSettings = frame(this, "frSettings", "Settings", {0, 0, SettingsWidth, 9120});
    makeCaptionAndFont(frSettings);
    makeShadowAndCanvas(frSettings);
    makeBorderAndFrame(frSettings);

    cmdApplyEffects = new QPushButton("Apply", frSettings);
    cmdApplyEffects->setObjectName("cmdApplyEffects");
    setGeometryTwips(*cmdApplyEffects, {1500, 7200, 1245, 375});
    // A disabled button emits no clicked signal, so this one cannot start Apply until it is
    // enabled.
    cmdApplyEffects->setEnabled(false);
    connect(cmdApplyEffects, &QPushButton::clicked, this, [this] { Apply(); });

    makeDisplay();
    makePopupMenu();
}

// Fills the column from the top: the caption frame ends at 210 + 615 = 825, the font frame runs
// from 870 to 2085 and the size slider from 2115 to 2835, just above the shadow frame at 2880. A
// change of height here means moving everything below it.
void Presentation::makeCaptionAndFont(QWidget* column) {
    frCaption = frame(column, "frCaption", "Caption", {60, 210, FrameWidth, 615});
    txtCaption = new QLineEdit(frCaption);
    txtCaption->setObjectName("txtCaption");
    txtCaption->setToolTip("Give your presentation this caption");
    setGeometryTwips(*txtCaption, {90, 240, 2535, 285});

    frFont = frame(column, "frFont", "Font", {60, 870, FrameWidth, 1215});
    // Created without entries. A stored font name is matched against this list exactly, case
    // included, when a presentation is opened.
    cmbFont = new QComboBox(frFont);
    cmbFont->setObjectName("cmbFont");
    cmbFont->setToolTip("Select the font for the caption");
    setGeometryTwips(*cmbFont, {90, 240, 2535, 315});
    chkBold = checkBox(frFont, "chkBold", "Bold", "Turns bold on and off", 90, 630);
    chkItalic = checkBox(frFont, "chkItalic", "Italic", "Turns italic on and off", 1380, 630);
    chkShadow = checkBox(frFont, "chkShadow", "Shadow", nullptr, 90, 900);
    label(frFont, "lblCaptionColor", "Color", 1380, 915);
    cmdCaptionColor = new PresentationColorButton(roles_.colorDialog, frFont);
    cmdCaptionColor->setObjectName("cmdCaptionColor");
    cmdCaptionColor->setToolTip("Use this color for ths caption");
    setGeometryTwips(*cmdCaptionColor, {1980, 885, ColorButtonWidth, ColorButtonHeight});

    // A child of the column, not of the font frame, so its top of 2115 is measured in the column.
    sldFontSize = slider(column, {"sldFontSize", "Size", "Set the font size", artwork::FontSizeRange, 18, 1, 4},
                         {60, 2115, FrameWidth, SliderHeight});
}

// Continues the column: the shadow frame covers 2880 to 4470 and the canvas frame 4530 to 5820.
void Presentation::makeShadowAndCanvas(QWidget* column) {
    frShadow = frame(column, "frShadow", "Shadow", {60, 2880, FrameWidth, 1590});
    sldShadowOffset =
        slider(frShadow,
               {"sldShadowOffset", "Offset", "Offset the shadow by this amount", artwork::ShadowOffsetRange, 2, 1, 2},
               {60, 210, 2595, SliderHeight});
    label(frShadow, "lblShadowColor", "Color", 90, 990);
    cmdShadowColor = new PresentationColorButton(roles_.colorDialog, frShadow);
    cmdShadowColor->setObjectName("cmdShadowColor");
    setGeometryTwips(*cmdShadowColor, {690, 960, ColorButtonWidth, ColorButtonHeight});
    label(frShadow, "lblDirection", "Direction", 90, 1275);
    // The saved file holds the index of the chosen entry, not its text, so reordering the entries
    // would change the direction that existing files open with.
    cmbShadowDirection = new QComboBox(frShadow);
    cmbShadowDirection->setObjectName("cmbShadowDirection");
    cmbShadowDirection->setToolTip("Offset the shadow in this direction");
    setGeometryTwips(*cmbShadowDirection, {900, 1245, 1725, 315});

    frCanvas = frame(column, "frCanvas", "Canvas", {60, 4530, FrameWidth, 1290});
    label(frCanvas, "lblCanvasColor", "Color", 90, 255);
    cmdCanvasColor = new PresentationColorButton(roles_.colorDialog, frCanvas);
    cmdCanvasColor->setObjectName("cmdCanvasColor");
    cmdCanvasColor->setToolTip("Set the canvas color");
    setGeometryTwips(*cmdCanvasColor, {690, 225, ColorButtonWidth, ColorButtonHeight});
    // Width and height share the row: 60 + 1290 ends at 1350, and the height slider runs from 1365
    // to 2655, inside the frame's 2715.
    sldWidth = slider(frCanvas, {"sldWidth", "Width", nullptr, artwork::BoxSizeRange, 400, 8, 32},
                      {60, 510, 1290, SliderHeight});
    sldHeight = slider(frCanvas, {"sldHeight", "Height", nullptr, artwork::BoxSizeRange, 400, 8, 32},
                       {1365, 510, 1290, SliderHeight});
}

// Both half frames sit at 5880 and end at 7110, which leaves the Apply button at 7200 clear of
// them.
void Presentation::makeBorderAndFrame(QWidget* column) {
    frBackground = frame(column, "frBackground", "Background", {60, 5880, HalfFrameWidth, 1230});
    cmdBorderColor = new PresentationColorButton(roles_.colorDialog, frBackground);
    cmdBorderColor->setObjectName("cmdBorderColor");
    cmdBorderColor->setToolTip("Set the border color");
    setGeometryTwips(*cmdBorderColor, {90, 225, ColorButtonWidth, ColorButtonHeight});
    sldBorder =
        slider(frBackground, {"sldBorder", "Border size", "Set the border size", artwork::BorderSizeRange, 0, 1, 5},
               {45, 480, 1245, SliderHeight});

    frFrame = frame(column, "frFrame", "Frame", {1440, 5880, HalfFrameWidth, 1230});
    cmdFrameColor = new PresentationColorButton(roles_.colorDialog, frFrame);
    cmdFrameColor->setObjectName("cmdFrameColor");
    cmdFrameColor->setToolTip("Set the frame color");
    setGeometryTwips(*cmdFrameColor, {90, 225, ColorButtonWidth, ColorButtonHeight});
    sldFrame = slider(frFrame, {"sldFrame", "Size", "Set the frame size", artwork::FrameSizeRange, 0, 1, 5},
                      {45, 480, 1245, SliderHeight});
}

void Presentation::makeDisplay() {
    ZbscrollPanel1 = new ZbscrollPanel(this);
    ZbscrollPanel1->setObjectName("ZbscrollPanel1");
    ZbscrollPanel1->setAppearance(0);
    ZbscrollPanel1->setBorderStyle(0);
    ZbscrollPanel1->setBackColor(platform::gui::colorValue(192, 192, 192));
    // The panel takes what the column leaves, less a gap of 75: it starts at 2910 and is 11265
    // wide, ending at the page's 14175.
    setGeometryTwips(*ZbscrollPanel1, {SettingsWidth + 75, 0, 14175 - SettingsWidth - 75, 9120});

    picPicture = new EfxPictureBox(ZbscrollPanel1);
    picPicture->setObjectName("picPicture");
    // At 96 dots per inch a pixel is 15 twips, so 6000 comes to 400 pixels, the number the width
    // and height sliders start at.
    setGeometryTwips(*picPicture, {90, 150, 6000, 6000});
    picPicture->hide();
    connect(picPicture, &EfxPictureBox::MouseUp, this, &Presentation::pictureMouseUp);

    shpBack = new ShapeControl(ShapeControl::Kind::Rectangle, ZbscrollPanel1);
    shpBack->setObjectName("shpBack");
    shpBack->setFillColor(ButtonShadow);
    shpBack->setNoBorder();
    shpBack->hide();
    // Siblings stack in the order they are created, so without this the backing shape would lie
    // over the picture made before it.
    shpBack->lower();
}

void Presentation::makePopupMenu() {
    mnuPopup = new QMenu("Popup", this);
    mnuPopup->setObjectName("mnuPopup");
    // Each entry is tied to a page member that takes and returns nothing; the checked flag sent by
    // triggered is dropped.
    auto item = [this](QMenu* menu, const char* name, const char* caption, void (Presentation::*raise)()) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, raise);
        return action;
    };
    item(mnuPopup, "mnuPopupCopy", "Copy", &Presentation::Copy);
    // The one action whose pointer is kept, so its state can be changed after the menu is built.
    mnuPopupPaste = item(mnuPopup, "mnuPopupPaste", "Paste", &Presentation::Paste);
    item(mnuPopup, "mnuPopupPrint", "Print", &Presentation::Print);
    mnuPopup->addSeparator();
    QMenu* sendTo = mnuPopup->addMenu("Send to");
    sendTo->setObjectName("mnuPopupSend");
    item(sendTo, "mnuPopupSendToGrid", "Send to Grid Design...", &Presentation::SendToGrid);
}

// Names come out as UTF-8, the encoding QString::fromStdString expects when they are turned back.
// The font database needs a running GUI application.
std::vector<std::string> PresentationServices::ScreenFontFamilies() {
    std::vector<std::string> families;
    for (const QString& family : QFontDatabase::families())
        families.push_back(family.toStdString());
    return families;
}

// The store is passed by reference, so after a false result the caller can still ask it for the
// error text.
bool PresentationServices::WriteStore(clsMemMan& store, const std::string& path) { return store.Cache(path); }

// Counts days from 30 December 1899, with the time of day as the fraction: noon on 1 January 1900
// gives 2 + 43200000 / 86400000 = 2.5. The time is local.
core::Date PresentationServices::CurrentDate() {
    const QDateTime now = QDateTime::currentDateTime();
    constexpr double MillisecondsPerDay = 86400000.0;
    return core::Date{static_cast<double>(QDate(1899, 12, 30).daysTo(now.date())) +
                      now.time().msecsSinceStartOfDay() / MillisecondsPerDay};
}

// Blocks until the dialog closes and ignores how it was closed.
void PresentationServices::ShowModally(frmWatermark& dialog) { dialog.exec(); }

// One window fills the first four roles. The page is owned by the returned pointer, but a Qt
// parent also deletes its children, so with a parent given the page must be destroyed or released
// before that parent goes.
std::unique_ptr<Presentation> MakePresentationPage(modMain::MainWindowServices& window,
                                                   modMain::MainWindowPortfolios& portfolios, QWidget* parent) {
    return std::make_unique<Presentation>(PresentationRoles{window, window, window, window, portfolios},
                                          PresentationServices{}, parent);
}
