// The Presentation page's controls: captions, places (twips), tool tips,
// ranges, defaults and steps.
#include "artwork/presentation/Presentation.h"

#include "artwork/presentation/CaptionEdit.h"
#include "artwork/presentation/PresentationColorButton.h"
#include "artwork/presentation/frmWatermark.h"
#include "artwork/shared/EfxPictureBox.h"
#include "imaging/FontFamilies.h"
#include "imaging/clsZbimageThumb.h"
#include "layout/ZbscrollPanel.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/NamedFont.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/FormControls.h"
#include "widgets/ShapeControl.h"
#include "widgets/Zbslider.h"
#include "widgets/ZbsliderMaker.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using platform::gui::makeCheckBox;
using platform::gui::makeFrame;
using platform::gui::setGeometryTwips;

namespace {

// Twips, 1440 to the inch. Frames start 60 in from the column's left edge, so one of FrameWidth
// ends at 60 + 2715 = 2775 and leaves the same 60 free on the right of the 2835.
constexpr double SettingsWidth = 2835;
constexpr double FrameWidth = 2715;
// Two of these stand side by side in the space of one full frame: the first runs from 60 to 1395,
// the second from 1440 to 2775, where the full frames end too.
constexpr double HalfFrameWidth = 1335;
constexpr double ColorButtonWidth = 555;
constexpr double ColorButtonHeight = 255;

constexpr double CheckBoxWidth = 1000;
constexpr double CheckBoxHeight = 225;
// The settings' frames and check boxes cover the column's picture behind them.
constexpr platform::gui::ControlLook Covering{.filled = true};

// A slider's settings for a value of the presentation in its range.
SliderSettings sliderIn(artwork::ValueRange range, SliderSettings settings) {
    // Whatever min and max the caller put in are overwritten, so the calls below leave them out.
    // The limits thus come from the artwork ranges alone and are not typed a second time beside
    // the captions.
    settings.min = range.min;
    settings.max = range.max;
    return settings;
}

// The captions beside the colour buttons and the direction list:
// see-through, and only moved, as the form drew them.
void sideLabel(QWidget* frame, const char* name, const char* caption, double left, double top) {
    QLabel* text = platform::gui::makeLabel(frame, name, caption);
    text->setAttribute(Qt::WA_TranslucentBackground);
    platform::gui::moveTwips(*text, left, top);
}

} // namespace

// roles_ and services_ are set before the body runs because makeControls already hands
// roles_.colorDialog to the colour buttons.
Presentation::Presentation(const modMain::PageContext& context, PresentationServices services, QWidget* parent)
    : QWidget(parent), roles_(context), services_(std::move(services)) {
    makeControls();
}

Presentation::~Presentation() = default;

// Builds the page from the outside in: the settings column first, since the frames, sliders and
// Apply button are its children, then the display and the popup menu, and the signal connections
// last.
void Presentation::makeControls() {
    setObjectName("Presentation");
    setFont(platform::gui::formFont());
    // A child widget in Qt does not paint a background of its own by default; with this the page
    // fills itself with its palette's window colour.
    setAutoFillBackground(true);
    resize(platform::gui::twipsToPixelsX(14175), platform::gui::twipsToPixelsY(9120));

    frSettings = makeFrame(this, "frSettings", "Settings", {0, 0, SettingsWidth, 9120}, Covering);
    // Each of these three calls places its frames at fixed heights in the column, one under the
    // other, so a frame made taller in one of them means moving everything below it, including the
    // Apply button at 7200.
    makeCaptionAndFont(frSettings);
    makeShadowAndCanvas(frSettings);
    makeBorderAndFrame(frSettings);

    cmdApplyEffects = new QPushButton("Apply", frSettings);
    cmdApplyEffects->setObjectName("cmdApplyEffects");
    setGeometryTwips(*cmdApplyEffects, {1500, 7200, 1245, 375});
    // Starts disabled, so a click cannot reach Apply until the button is enabled.
    cmdApplyEffects->setEnabled(false);
    connect(cmdApplyEffects, &QPushButton::clicked, this, [this] { Apply(); });

    makeDisplay();
    makePopupMenu();
    // Must come after all controls exist, because it copies their pointers into the tables and
    // connects to them. Coming last also keeps the starting values given to the sliders above,
    // such as font size 18, from being written to model_ as if the user had set them.
    connectSettings();
}

// Turns a box's state into the number the model stores. Together with checkStateOf it makes a
// round trip: a partly checked box is stored as Grey and comes back partly checked. A new state
// has to be added to both.
int16_t Presentation::checkValueOf(Qt::CheckState state) {
    switch (state) {
    case Qt::Checked: return artwork::CheckValue::Ticked;
    case Qt::PartiallyChecked: return artwork::CheckValue::Grey;
    default: return artwork::CheckValue::Unticked;
    }
}

// Used by showSettings. A number that is neither Ticked nor Grey shows as unchecked, so an
// unexpected value still gives a valid state.
Qt::CheckState Presentation::checkStateOf(int16_t value) {
    switch (value) {
    case artwork::CheckValue::Ticked: return Qt::Checked;
    case artwork::CheckValue::Grey: return Qt::PartiallyChecked;
    default: return Qt::Unchecked;
    }
}

// Ties each control to its setting in the model. Every handler here does nothing while showing_ is
// true: showSettings sets that flag while it fills the controls from the model, and without the
// check each control would write its value straight back.
void Presentation::connectSettings() {
    using artwork::PresentationValues;
    // Each entry pairs a member of PresentationValues with the control that edits it. The loops
    // below use the pairs to carry changes into the model, and showSettings walks the same tables
    // to carry values out, so a new setting of these kinds needs its control and one entry here.
    checkBoxes_ = {{&PresentationValues::bold, chkBold},
                   {&PresentationValues::italic, chkItalic},
                   {&PresentationValues::shadow, chkShadow}};
    sliders_ = {{&PresentationValues::fontSize, sldFontSize}, {&PresentationValues::width, sldWidth},
                {&PresentationValues::height, sldHeight},     {&PresentationValues::borderSize, sldBorder},
                {&PresentationValues::frameSize, sldFrame},   {&PresentationValues::shadowOffset, sldShadowOffset}};
    colorButtons_ = {{&PresentationValues::captionColor, cmdCaptionColor},
                     {&PresentationValues::borderColor, cmdBorderColor},
                     {&PresentationValues::frameColor, cmdFrameColor},
                     {&PresentationValues::shadowColor, cmdShadowColor}};

    // The showing_ check matters for a caption longer than the box holds: what the locked box
    // shows must not replace the whole caption kept in the model.
    connect(txtCaption, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!showing_)
            model_.setText(&PresentationValues::caption, text.toStdString());
    });
    // When the presentation's font is not in the list, showSettings selects index -1 and the
    // current text becomes empty. The showing_ check keeps that empty name from replacing the one
    // in the model.
    connect(cmbFont, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (!showing_)
            model_.setFontName(text.toStdString());
    });
    // The position in the list is itself the stored value: picking the third item stores 2, and
    // showSettings selects index 2 again. Reordering the items would change the meaning of saved
    // presentations.
    connect(cmbShadowDirection, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!showing_)
            model_.setNumber(&PresentationValues::shadowDirection, static_cast<int16_t>(index));
    });
    // setting and box are captured by value, so each connection keeps its own pair after the loop
    // has moved on. The state is read back from the box, which already holds the new one when the
    // signal arrives.
    for (const auto& [setting, box] : checkBoxes_)
        connect(box, &QCheckBox::stateChanged, this, [this, setting, box] {
            if (!showing_)
                model_.setNumber(setting, checkValueOf(box->checkState()));
        });
    for (const auto& [setting, slider] : sliders_)
        connect(slider, &Zbslider::Change, this, [this, setting, slider] {
            if (!showing_)
                model_.setNumber(setting, slider->Value());
        });
    // setColor on a button emits ColorChanged even for an equal colour, so showing a presentation
    // raises this for each button in the table; showing_ stops those from reaching the model.
    for (const auto& [setting, button] : colorButtons_)
        connect(button, &PresentationColorButton::ColorChanged, this, [this, setting](int32_t color) {
            if (!showing_)
                model_.setColor(setting, color);
        });
    // The canvas colour has its own pair of calls in the model, setCanvasColor and CanvasColor,
    // instead of a PresentationValues member, so it stays out of the colorButtons_ table and is
    // connected and shown separately.
    connect(cmdCanvasColor, &PresentationColorButton::ColorChanged, this, [this](int32_t color) {
        if (!showing_)
            model_.setCanvasColor(color);
    });
}

void Presentation::makeCaptionAndFont(QWidget* column) {
    frCaption = makeFrame(column, "frCaption", "Caption", {60, 210, FrameWidth, 615}, Covering);
    txtCaption = new CaptionEdit(frCaption);
    txtCaption->setObjectName("txtCaption");
    // showSettings passes the same constant when it shows a caption, so the ordinary tip has one
    // source.
    txtCaption->setToolTip(CaptionToolTip);
    setGeometryTwips(*txtCaption, {90, 240, 2535, 285});

    frFont = makeFrame(column, "frFont", "Font", {60, 870, FrameWidth, 1215}, Covering);
    cmbFont = new QComboBox(frFont);
    cmbFont->setObjectName("cmbFont");
    cmbFont->setToolTip("Select the font for the caption");
    setGeometryTwips(*cmbFont, {90, 240, 2535, 315});
    chkBold = makeCheckBox(frFont, "chkBold", "Bold", {90, 630, CheckBoxWidth, CheckBoxHeight},
                           {.toolTip = "Turns bold on and off", .filled = true});
    chkItalic = makeCheckBox(frFont, "chkItalic", "Italic", {1380, 630, CheckBoxWidth, CheckBoxHeight},
                             {.toolTip = "Turns italic on and off", .filled = true});
    chkShadow = makeCheckBox(frFont, "chkShadow", "Shadow", {90, 900, CheckBoxWidth, CheckBoxHeight}, Covering);
    sideLabel(frFont, "lblCaptionColor", "Color", 1380, 915);
    // The button keeps a reference to the dialog, not a copy, so the dialog must outlive the page.
    // The page's other colour buttons share the same one.
    cmdCaptionColor = new PresentationColorButton(roles_.colorDialog, frFont);
    cmdCaptionColor->setObjectName("cmdCaptionColor");
    cmdCaptionColor->setToolTip("Use this color for ths caption");
    setGeometryTwips(*cmdCaptionColor, {1980, 885, ColorButtonWidth, ColorButtonHeight});

    // A child of the column, not of frFont, so its place is counted from the column's top: the
    // font frame ends at 870 + 1215 = 2085 and the slider starts 30 below that.
    sldFontSize = makeSlider(column,
                             sliderIn(artwork::FontSizeRange, {.name = "sldFontSize",
                                                               .caption = "Size",
                                                               .toolTip = "Set the font size",
                                                               .value = 18,
                                                               .smallChange = 1,
                                                               .largeChange = 4}),
                             {60, 2115, FrameWidth, SliderHeight});
}

void Presentation::makeShadowAndCanvas(QWidget* column) {
    frShadow = makeFrame(column, "frShadow", "Shadow", {60, 2880, FrameWidth, 1590}, Covering);
    sldShadowOffset = makeSlider(frShadow,
                                 sliderIn(artwork::ShadowOffsetRange, {.name = "sldShadowOffset",
                                                                       .caption = "Offset",
                                                                       .toolTip = "Offset the shadow by this amount",
                                                                       .value = 2,
                                                                       .smallChange = 1,
                                                                       .largeChange = 2}),
                                 {60, 210, 2595, SliderHeight});
    sideLabel(frShadow, "lblShadowColor", "Color", 90, 990);
    cmdShadowColor = new PresentationColorButton(roles_.colorDialog, frShadow);
    cmdShadowColor->setObjectName("cmdShadowColor");
    setGeometryTwips(*cmdShadowColor, {690, 960, ColorButtonWidth, ColorButtonHeight});
    sideLabel(frShadow, "lblDirection", "Direction", 90, 1275);
    // Created without items here. Whatever fills the list must keep to the order of the stored
    // direction numbers, since the index is the value.
    cmbShadowDirection = new QComboBox(frShadow);
    cmbShadowDirection->setObjectName("cmbShadowDirection");
    cmbShadowDirection->setToolTip("Offset the shadow in this direction");
    setGeometryTwips(*cmbShadowDirection, {900, 1245, 1725, 315});

    frCanvas = makeFrame(column, "frCanvas", "Canvas", {60, 4530, FrameWidth, 1290}, Covering);
    sideLabel(frCanvas, "lblCanvasColor", "Color", 90, 255);
    cmdCanvasColor = new PresentationColorButton(roles_.colorDialog, frCanvas);
    cmdCanvasColor->setObjectName("cmdCanvasColor");
    cmdCanvasColor->setToolTip("Set the canvas color");
    setGeometryTwips(*cmdCanvasColor, {690, 225, ColorButtonWidth, ColorButtonHeight});
    // Width and height share BoxSizeRange and the frame's inner width: this slider runs from 60 to
    // 1350 and the next from 1365 to 2655, inside the 2715 of the frame.
    sldWidth = makeSlider(
        frCanvas,
        sliderIn(artwork::BoxSizeRange,
                 {.name = "sldWidth", .caption = "Width", .value = 400, .smallChange = 8, .largeChange = 32}),
        {60, 510, 1290, SliderHeight});
    sldHeight = makeSlider(
        frCanvas,
        sliderIn(artwork::BoxSizeRange,
                 {.name = "sldHeight", .caption = "Height", .value = 400, .smallChange = 8, .largeChange = 32}),
        {1365, 510, 1290, SliderHeight});
}

void Presentation::makeBorderAndFrame(QWidget* column) {
    // The border settings sit in the left half and the frame settings in the right half of one
    // row; both frames use the same top and height, so change them together.
    frBackground = makeFrame(column, "frBackground", "Background", {60, 5880, HalfFrameWidth, 1230}, Covering);
    cmdBorderColor = new PresentationColorButton(roles_.colorDialog, frBackground);
    cmdBorderColor->setObjectName("cmdBorderColor");
    cmdBorderColor->setToolTip("Set the border color");
    setGeometryTwips(*cmdBorderColor, {90, 225, ColorButtonWidth, ColorButtonHeight});
    sldBorder = makeSlider(frBackground,
                           sliderIn(artwork::BorderSizeRange, {.name = "sldBorder",
                                                               .caption = "Border size",
                                                               .toolTip = "Set the border size",
                                                               .value = 0,
                                                               .smallChange = 1,
                                                               .largeChange = 5}),
                           {45, 480, 1245, SliderHeight});

    frFrame = makeFrame(column, "frFrame", "Frame", {1440, 5880, HalfFrameWidth, 1230}, Covering);
    cmdFrameColor = new PresentationColorButton(roles_.colorDialog, frFrame);
    cmdFrameColor->setObjectName("cmdFrameColor");
    cmdFrameColor->setToolTip("Set the frame color");
    setGeometryTwips(*cmdFrameColor, {90, 225, ColorButtonWidth, ColorButtonHeight});
    sldFrame = makeSlider(frFrame,
                          sliderIn(artwork::FrameSizeRange, {.name = "sldFrame",
                                                             .caption = "Size",
                                                             .toolTip = "Set the frame size",
                                                             .value = 0,
                                                             .smallChange = 1,
                                                             .largeChange = 5}),
                          {45, 480, 1245, SliderHeight});
}

// Makes the right-hand side of the page: the scroll panel, the picture in it and the shape behind
// the picture. Picture and shape both start hidden.
void Presentation::makeDisplay() {
    ZbscrollPanel1 = new ZbscrollPanel(this);
    ZbscrollPanel1->setObjectName("ZbscrollPanel1");
    ZbscrollPanel1->setAppearance(0);
    ZbscrollPanel1->setBorderStyle(0);
    ZbscrollPanel1->setBackColor(platform::gui::colorValue(192, 192, 192));
    // Takes what the settings column leaves, after a gap of 75: it starts at 2910 and is 11265
    // wide, which ends exactly at the page's 14175.
    setGeometryTwips(*ZbscrollPanel1, {SettingsWidth + 75, 0, 14175 - SettingsWidth - 75, 9120});

    picPicture = new EfxPictureBox(ZbscrollPanel1);
    picPicture->setObjectName("picPicture");
    setGeometryTwips(*picPicture, {90, 150, 6000, 6000});
    picPicture->hide();
    connect(picPicture, &EfxPictureBox::MouseUp, this, &Presentation::pictureMouseUp);

    shpBack = new ShapeControl(ShapeControl::Kind::Rectangle, ZbscrollPanel1);
    shpBack->setObjectName("shpBack");
    shpBack->setFillColor(platform::gui::SystemColorButtonShadow);
    shpBack->setNoBorder();
    shpBack->hide();
    // Puts the shape beneath its siblings in the panel; it was made after the picture and would
    // otherwise be drawn over it.
    shpBack->lower();
}

void Presentation::makePopupMenu() {
    mnuPopup = new QMenu("Popup", this);
    mnuPopup->setObjectName("mnuPopup");
    // Adds one entry to the given menu and connects it to a member function of the page. The
    // action is returned so that a caller can keep it, as is done for Paste; the others are
    // reached only through their menu or object name.
    auto item = [this](QMenu* menu, const char* name, const char* caption, void (Presentation::*raise)()) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, raise);
        return action;
    };
    item(mnuPopup, "mnuPopupCopy", "Copy", &Presentation::Copy);
    mnuPopupPaste = item(mnuPopup, "mnuPopupPaste", "Paste", &Presentation::Paste);
    item(mnuPopup, "mnuPopupPrint", "Print", &Presentation::Print);
    mnuPopup->addSeparator();
    // The submenu is a menu of its own, so its entry is added to sendTo and not to mnuPopup.
    QMenu* sendTo = mnuPopup->addMenu("Send to");
    sendTo->setObjectName("mnuPopupSend");
    item(sendTo, "mnuPopupSendToGrid", "Send to Grid Design...", &Presentation::SendToGrid);
}

std::vector<std::string> PresentationServices::ScreenFontFamilies() { return imaging::InstalledFontFamilies(); }

// Hands betweenPieces on to Cache and returns its result. A save that gets false reads the reason
// from the store's ErrorText, so the store must still be alive then.
bool PresentationServices::WriteStore(clsMemMan& store, const std::string& path,
                                      const std::function<void()>& betweenPieces) {
    return store.Cache(path, betweenPieces);
}

// The caller owns the page through the returned pointer. A Qt parent also deletes its children, so
// when one is given, the page must be destroyed or released from the pointer before that parent
// goes.
std::unique_ptr<Presentation> MakePresentationPage(const modMain::PageContext& context, PresentationServices services,
                                                   QWidget* parent) {
    return std::make_unique<Presentation>(context, std::move(services), parent);
}
