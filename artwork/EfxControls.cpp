// The Art Work page's controls: captions, places (twips), tool tips, ranges
// and steps, and what each writes into the document.
#include "artwork/Efx.h"

#include "artwork/shared/EfxPictureBox.h"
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
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

using artwork::EffectSettings;
using platform::gui::makeCheckBox;
using platform::gui::makeFrame;
using platform::gui::makeOption;
using platform::gui::setGeometryTwips;

namespace {

// Sizes in twips, shared by the tables below. The check boxes stand 210 twips apart (tops 300,
// 510, 720 and so on), so a height of 195 leaves 15 between them; a box at 180 ends at 1515, short
// of the second column at 1680.
constexpr double CheckBoxHeight = 195;
constexpr double CheckBoxWidth = 1335;
constexpr double EffectSliderWidth = 1395;
constexpr double FrameSliderWidth = 1245;
constexpr double OptionHeight = 225;

// One row builds one check box and ties it to its setting: makeEffectControls stores the new box
// through control and files it under member in checkBoxes_, which showSettings and connectControls
// then walk.
struct CheckBoxPlace {
    QCheckBox* efx::*control;
    bool EffectSettings::*member;
    const char* name;
    double left;
    double top;
    const char* caption;
    const char* toolTip;
};

// The same scheme for a slider, with its frame and steps added. The upper limit is not in the row;
// it is asked of SliderMax by member.
struct SliderPlace {
    Zbslider* efx::*control;
    int16_t EffectSettings::*member;
    // Read through the page at the moment the slider is made, so the frame named here must already
    // exist by then.
    QGroupBox* efx::*frame;
    const char* name;
    double left;
    double top;
    double width;
    const char* caption;
    const char* toolTip;
    int16_t smallChange;
    int16_t largeChange;
};

// The page's frames, check boxes and option buttons cover the panel's
// picture behind them.
constexpr platform::gui::ControlLook Covering{.filled = true};

// Gives a group of option buttons a parent of its own, since Qt makes option buttons under one
// parent exclude each other. Without the filled background the colour that SetBackColor puts in
// the palette would not be painted. The parent owns the holder.
QWidget* holder(QWidget* parent, const char* name, const platform::gui::TwipsRect& place) {
    auto* box = new QWidget(parent);
    box->setObjectName(name);
    box->setAutoFillBackground(true);
    setGeometryTwips(*box, place);
    return box;
}

// Handed to both option arrays as their way to make a further button from the lowest one. Caption
// and tool tip are carried over; the place and the signal connections are not set here, and
// connectControls reaches only the buttons present when it runs.
QRadioButton* copyOption(QWidget* container, const QRadioButton& lowest) {
    auto* button = new QRadioButton(lowest.text(), container);
    button->setToolTip(lowest.toolTip());
    button->setAutoFillBackground(true);
    return button;
}

} // namespace

// roles_ keeps references to the window's roles and the job runner, so these must outlive the
// page. The control pointers have no starting value, which is why makeControls has to set them
// before showSettings goes through them.
efx::efx(const modMain::PageContext& context, EfxServices services, QWidget* parent)
    : QWidget(parent), roles_(context), services_(std::move(services)), optSwirl("optSwirl", copyOption),
      optProportions("optProportions", copyOption) {
    makeControls();
    showSettings();
    // Connected once they show the document, so that the values the
    // controls start with never reach it.
    connectControls();
}

efx::~efx() = default;

void efx::makeControls() {
    setObjectName("efx");
    setFont(platform::gui::formFont());
    setAutoFillBackground(true);
    // Qt holds back the resize event of a widget that is not yet visible, so resizeEvent, which
    // uses the panel, does not run before the panel is made.
    resize(platform::gui::twipsToPixelsX(15720), platform::gui::twipsToPixelsY(10965));

    // Made before the page's other children, because Qt stacks later siblings on top; the frames
    // put directly on the page would otherwise lie behind it.
    ZbscrollPanel1 = new ZbscrollPanel(this);
    ZbscrollPanel1->setObjectName("ZbscrollPanel1");
    ZbscrollPanel1->setAppearance(0);
    ZbscrollPanel1->setBorderStyle(0);
    // Only a starting size: resizeEvent stretches the panel over the whole page.
    setGeometryTwips(*ZbscrollPanel1, {0, 0, 13425, 10335});

    frEfx = makeFrame(ZbscrollPanel1, "frEfx", " Effects", {0, 0, 3135, 8325}, Covering);

    picPicture = new EfxPictureBox(ZbscrollPanel1);
    picPicture->setObjectName("picPicture");
    // The left and top edges are the lasting part. SetProportions changes width and height before
    // each run of the chain and leaves the corner where it is.
    setGeometryTwips(*picPicture, {3270, 120, 7500, 7500});
    picPicture->hide();
    connect(picPicture, &EfxPictureBox::MouseUp, this, &efx::pictureMouseUp);

    shpBack = new ShapeControl(ShapeControl::Kind::Rectangle, ZbscrollPanel1);
    shpBack->setObjectName("shpBack");
    shpBack->setFillColor(platform::gui::SystemColorButtonShadow);
    shpBack->setNoBorder();
    // A starting place only; applyEffects moves the shadow behind the picture before a run can
    // show it.
    setGeometryTwips(*shpBack, {10200, 1860, 1485, 1905});
    shpBack->hide();
    // The shadow is made after the picture and would cover it, so it goes to the bottom of the
    // panel's children.
    shpBack->lower();

    // Needs frEfx, the parent of the check boxes made there.
    makeEffectControls();
    makeFrames();
    makePopupMenu();
}

void efx::makeEffectControls() {
    // (The tables name the page's own controls, so they live here.)
    // In the effects frame.
    static const CheckBoxPlace EffectCheckBoxes[] = {
        {&efx::chkEqualize, &EffectSettings::Equalize, "chkEqualize", 180, 300, "Boost",
         "Boost the colors in your art work"},
        {&efx::chkExplode, &EffectSettings::Explode, "chkExplode", 180, 510, "Explode", "Explode the art work"},
        {&efx::chkFlip, &EffectSettings::Flip, "chkFlip", 180, 720, "Flip vertical", "Miirror vertically"},
        {&efx::chkFlop, &EffectSettings::Flop, "chkFlop", 180, 930, "Flip horizontal", "Mirror horizontaly"},
        {&efx::chkGrayscale, &EffectSettings::Grayscale, "chkGrayscale", 180, 1140, "Grayscale",
         "Turn your art work to shades of gray"},
        {&efx::chkImplode, &EffectSettings::Implode, "chkImplode", 1680, 300, "Implode", "Implode your art work"},
        {&efx::chkNegative, &EffectSettings::Negative, "chkNegative", 1680, 510, "Negative",
         "Reverse the colors in your art work"},
        {&efx::chkSketch, &EffectSettings::Sketch, "chkSketch", 1680, 720, "Sketch",
         "Turns your art work in to a sketch"},
        {&efx::chkMedian, &EffectSettings::Median, "chkMedian", 1680, 930, "Smooth", "Smoots out your art work"},
        {&efx::chkNormalize, &EffectSettings::Normalize, "chkNormalize", 1680, 1140, "Spread",
         "Spread the colors in your art work"},
    };
    // Rotate and Swirl move by 15 and 45, the others by 1 and at most 5. To add a slider, give it
    // a row here, a pointer in the page and a member in EffectSettings that SliderMax knows;
    // showing, connecting and colouring follow from sliders_.
    static const SliderPlace Sliders[] = {
        {&efx::sldSolarize, &EffectSettings::Solarize, &efx::frEfx, "sldSolarize", 120, 1380, EffectSliderWidth,
         "Solarize", "Solarize is a photographic effect", 1, 5},
        {&efx::sldSmudge, &EffectSettings::Smudge, &efx::frEfx, "sldSmudge", 1620, 1380, EffectSliderWidth, "Smudge",
         "Smudges your art like crayons or oil paint", 1, 2},
        {&efx::sld3dcolorize, &EffectSettings::ThreeDColorize, &efx::frEfx, "sld3dcolorize", 90, 2130,
         EffectSliderWidth, "3D colorize", "Can't describe this in words - try it", 1, 1},
        {&efx::sldSplatter, &EffectSettings::Splatter, &efx::frEfx, "sldSplatter", 1620, 2130, EffectSliderWidth,
         "Splatter", "Sort of like a spray paint effect", 1, 2},
        {&efx::sldBorder, &EffectSettings::Border, &efx::frEfx, "sldBorder", 90, 5760, EffectSliderWidth, "Border",
         "Puts a raised border in your art work", 1, 5},
        {&efx::sldRotate, &EffectSettings::Rotate, &efx::frEfx, "sldRotate", 1620, 5760, EffectSliderWidth, "Rotate°",
         "Rotates your art work", 15, 45},
        {&efx::sldSwirl, &EffectSettings::Swirl, &efx::frEfx, "sldSwirl", 1650, 6510, EffectSliderWidth, "Swirl°",
         "Swirl your image", 15, 45},
        {&efx::sldColorizeRed, &EffectSettings::ColorizeRed, &efx::frColorize, "sldColorizeRed", 90, 540,
         FrameSliderWidth, "Red %", "How much the filter affects red", 1, 5},
        {&efx::sldColorizeGreen, &EffectSettings::ColorizeGreen, &efx::frColorize, "sldColorizeGreen", 90, 1290,
         FrameSliderWidth, "Green %", "How much the filter affects green", 1, 5},
        {&efx::sldColorizeBlue, &EffectSettings::ColorizeBlue, &efx::frColorize, "sldColorizeBlue", 90, 2010,
         FrameSliderWidth, "Blue %", "How much the filter affects blue", 1, 5},
        {&efx::sldHue, &EffectSettings::Hue, &efx::frBalance, "sldHue", 90, 540, FrameSliderWidth, "Color",
         "Morph the hue color", 1, 5},
        {&efx::sldSaturation, &EffectSettings::Saturation, &efx::frBalance, "sldSaturation", 90, 1290, FrameSliderWidth,
         "Color depth", "Morph the color depth", 1, 5},
        {&efx::sldBrightness, &EffectSettings::Brightness, &efx::frBalance, "sldBrightness", 90, 2010, FrameSliderWidth,
         "Brightness", "Morph the brightness", 1, 5},
    };
    for (const CheckBoxPlace& place : EffectCheckBoxes) {
        // place.control is a pointer to a member of the page, so this assigns the named field,
        // such as chkFlip for the third row.
        this->*place.control =
            makeCheckBox(frEfx, place.name, place.caption, {place.left, place.top, CheckBoxWidth, CheckBoxHeight},
                         {.toolTip = place.toolTip, .filled = true});
        checkBoxes_.emplace_back(place.member, this->*place.control);
    }
    // The frames of the colouring and the morphing hold sliders too.
    frColorize = makeFrame(this, "frColorize", "Colorize", {90, 2880, 1425, 2835}, Covering);
    // Both inner frames are made before the slider loop, since rows such as sldHue look up their
    // parent through them.
    frColorize->setToolTip("Apply a this color filter");
    frBalance = makeFrame(this, "frBalance", "Color morphing", {1620, 2880, 1425, 2835}, Covering);
    for (const SliderPlace& place : Sliders) {
        // The range starts at 0 and ends where the settings model says, so the limit is kept in
        // one place and not repeated in the table.
        Zbslider* slider = makeSlider(this->*place.frame,
                                      {.name = place.name,
                                       .caption = place.caption,
                                       .toolTip = place.toolTip,
                                       .min = 0,
                                       .max = artwork::SliderMax(place.member),
                                       .smallChange = place.smallChange,
                                       .largeChange = place.largeChange},
                                      {place.left, place.top, place.width, SliderHeight});
        this->*place.control = slider;
        // Without this entry the slider would still appear, but it would neither show the
        // document's value nor write to it, and it would miss the colour scheme.
        sliders_.emplace_back(place.member, slider);
    }

    lblCaptionColor = new QLabel("Color", frColorize);
    lblCaptionColor->setObjectName("lblCaptionColor");
    // Lets the frame's background show behind the caption, so SetBackColor need not colour the
    // label.
    lblCaptionColor->setAttribute(Qt::WA_TranslucentBackground);
    platform::gui::moveTwips(*lblCaptionColor, 90, 240);
    // Has no caption: its face shows the colouring colour, painted by showColorizeColor.
    cmdColorize = new QPushButton(frColorize);
    cmdColorize->setObjectName("cmdColorize");
    setGeometryTwips(*cmdColorize, {510, 270, 825, 195});

    chkBalance = makeCheckBox(frBalance, "chkBalance", "Morph", {150, 300, CheckBoxWidth, CheckBoxHeight},
                              {.toolTip = "Turns color morphing on and off", .filled = true});
    // Made outside the table because its parent is frBalance, not frEfx. Filing it here gives it
    // the same showing, connecting and colouring as the others.
    checkBoxes_.emplace_back(&EffectSettings::Balance, chkBalance);
}

void efx::makeFrames() {
    // The option buttons are wider than the form drew them (1275 and 795
    // twips), with their holders and the swirl frame, so that the captions
    // fit beside this platform's wider option circle.
    constexpr double SwirlOptionWidth = 1350;
    // Changing either width affects the holder and its buttons together. The swirl holder ends at
    // 60 + 1350 = 1410 inside a frame 1470 wide, the proportions holder at 60 + 840 = 900 inside
    // 1365.
    constexpr double ProportionsOptionWidth = 840;
    frSwirlDirection = makeFrame(this, "frSwirlDirection", "Swirl direction", {90, 6510, 1470, 705}, Covering);
    picSwirlOptHolder = holder(frSwirlDirection, "picSwirlOptHolder", {60, 210, SwirlOptionWidth, 465});
    // The index is the number the document keeps as SwirlOption: 0 is anti-clockwise, 1 clockwise.
    // Swapping the places would change what a stored number means. The second button ends at 240 +
    // 225 = 465, exactly the holder's height.
    optSwirl.Place(
        0, makeOption(picSwirlOptHolder, nullptr, "Anti-clockwise", {0, 0, SwirlOptionWidth, OptionHeight}, Covering));
    optSwirl.Place(
        1, makeOption(picSwirlOptHolder, nullptr, "Clockwise", {0, 240, SwirlOptionWidth, OptionHeight}, Covering));

    frProportions = makeFrame(this, "frProportions", "Proportions", {90, 7230, 1365, 1005}, Covering);
    picOptPropHolder = holder(frProportions, "picOptPropHolder", {60, 240, ProportionsOptionWidth, 705});
    // Here too the index is the document's value: 0 square, 1 screen, 2 pattern. Three rows 240
    // apart end at 480 + 225 = 705, the height of the holder.
    optProportions.Place(0,
                         makeOption(picOptPropHolder, nullptr, "Square", {0, 0, ProportionsOptionWidth, OptionHeight},
                                    {.toolTip = "make the art work square", .filled = true}));
    optProportions.Place(1,
                         makeOption(picOptPropHolder, nullptr, "Screen", {0, 240, ProportionsOptionWidth, OptionHeight},
                                    {.toolTip = "make the art work the same shape as your screen", .filled = true}));
    optProportions.Place(
        2, makeOption(picOptPropHolder, nullptr, "Pattern", {0, 480, ProportionsOptionWidth, OptionHeight},
                      {.toolTip = "make your art work the same shape as it's pattern", .filled = true}));

    cmdApplyEffects = new QPushButton("Apply", this);
    cmdApplyEffects->setObjectName("cmdApplyEffects");
    setGeometryTwips(*cmdApplyEffects, {1770, 7830, 1245, 375});
    // There is no design yet; showLoaded enables the button once one is taken, and MakeArtWork
    // restores the earlier state if its run fails.
    cmdApplyEffects->setEnabled(false);
    connect(cmdApplyEffects, &QPushButton::clicked, this, [this] { ApplyEffects(); });
}

// These handlers write to the document and leave the art work alone; the chain runs only when
// asked for, as by the "Apply" button. To be called once, after the controls exist: a second call
// would connect each handler twice.
void efx::connectControls() {
    for (const auto& [member, box] : checkBoxes_)
        connect(box, &QCheckBox::toggled, this, [this, member](bool ticked) { document_.setEffect(member, ticked); });
    // The lambda keeps copies of member and the slider pointer, as the loop's own names are gone
    // when the signal comes. The value is read from the slider at that moment.
    for (const auto& [member, slider] : sliders_)
        connect(slider, &Zbslider::Change, this,
                [this, member, slider] { document_.setEffect(member, slider->Value()); });
    // An option button tells its choice when it is ticked; the one it
    // replaces is unticked and tells nothing.
    auto whenTicked = [this](QRadioButton& option, auto choose) {
        connect(&option, &QRadioButton::toggled, this, [this, choose](bool ticked) {
            // toggled also comes from the button that loses its tick. Going from Square to
            // Pattern, button 2 writes 2; without this test button 0 would write 0 as well, and
            // the later of the two would win.
            if (ticked)
                choose();
        });
    };
    for (int i = optSwirl.LBound(); i <= optSwirl.UBound(); ++i)
        whenTicked(optSwirl(i), [this, i] { document_.setSwirlOption(static_cast<int16_t>(i)); });
    // i is captured by value, so each button keeps its own number after the loop has moved on.
    for (int i = optProportions.LBound(); i <= optProportions.UBound(); ++i)
        whenTicked(optProportions(i), [this, i] { document_.setProportions(static_cast<int16_t>(i)); });
    connect(cmdColorize, &QPushButton::clicked, this, [this] {
        // A copy, so the dialog starts from the current colour and a refused choice leaves the
        // document as it was.
        int32_t color = document_.Settings().ColorizeColor;
        if (!roles_.colorDialog.ChooseColor(color))
            return;
        document_.setColorizeColor(color);
        // The button does not follow the document by itself, so it is repainted after each
        // accepted choice.
        showColorizeColor();
    });
}

void efx::makePopupMenu() {
    mnuPopup = new QMenu(this);
    mnuPopup->setObjectName("mnuPopup");
    // Adds one entry and connects its trigger straight to one of the page's signals; Qt drops the
    // ticked flag that triggered carries, as these signals take no arguments. The action is
    // returned for callers that need it later.
    auto item = [](QMenu* menu, const char* name, const char* caption, auto raise, efx* page) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        QObject::connect(action, &QAction::triggered, page, raise);
        return action;
    };
    item(mnuPopup, "mnuPopupCopy", "Copy", &efx::Copy, this);
    // The one action that is kept, because pictureMouseUp enables or disables it just before the
    // menu opens.
    mnuPopupPaste_ = item(mnuPopup, "mnuPopupPaste", "Paste", &efx::Paste, this);
    item(mnuPopup, "mnuPopupPrint", "Print", &efx::Print, this);
    mnuPopup->addSeparator();
    // The tool bar's "Send to" raises the general SendTo event, while each entry here names its
    // destination through a signal of its own. The submenu belongs to mnuPopup and goes with it.
    QMenu* sendTo = mnuPopup->addMenu("Send to");
    sendTo->setObjectName("mnuPopupSend");
    item(sendTo, "mnuPopupSendToGrid", "Send to Grid Design...", &efx::SendToGrid, this);
    item(sendTo, "mnuPopupAddToMosaic", "Send to Mosaic", &efx::AddToMosaic, this);
    item(sendTo, "mnuPopupAdd", "Send to Portfolio", &efx::AddToPortfolio, this);
    item(sendTo, "mnuPopupSendToPresentation", "Send to Presentation", &efx::SendToPresentation, this);
}
