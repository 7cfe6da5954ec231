/*
 * Runs a bar of buttons whose row is built from button 0: its resting place fixes the line on
 * which all the others stand. setButtons leads to RebuildButtons, which lays out the bar, unloads
 * and loads the other buttons and has PlaceButtons string them along the bar. Signals of the
 * buttons come in through connectButton and move the hover box, shift the pressed button and end
 * in ButtonClick. Changes of scheme, direction or gradient side all pass through ApplyColorScheme,
 * which recolours the background, the box and the loaded buttons. Positions are mostly computed in
 * twips, while the press and shadow offsets are in pixels.
 */
#include "widgets/ZbtoolBar.h"

#include "core/model/clsColorLookup.h"
#include "platform/RunTimeError.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/TwipsGeometry.h"
#include "widgets/BarParts.h"
#include "widgets/ShapeControl.h"

#include <QEvent>
#include <QScopedValueRollback>
#include <cmath>
#include <limits>

using platform::gui::geometryTwips;
using platform::gui::moveTwips;
using platform::gui::Picture;
using platform::gui::PropertyBag;
using platform::gui::propertyWholeNumber;
using platform::gui::readProperty;
using platform::gui::TwipsRect;

namespace {

// The hover box and its shadow, in twips.
constexpr double HoverBoxTwips = 480;
// The gap between two buttons along the bar, in twips.
constexpr double ButtonGapTwips = 210;

// Positions along the bar are whole twips in 16 bits.
int16_t wholeTwips(double twips) {
    // Ties go to the even number in the default rounding mode, so 32766.5 becomes 32766 and fits,
    // while 32767.5 becomes 32768 and raises Overflow. The test comes before the cast because
    // converting an out-of-range double to an integer is undefined.
    const double rounded = std::nearbyint(twips);
    if (rounded < std::numeric_limits<int16_t>::min() || rounded > std::numeric_limits<int16_t>::max())
        throw RunTimeError(ErrorNumber::Overflow);
    return static_cast<int16_t>(rounded);
}

bool readsAsTrue(const QString& text) { return text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0; }

// Where a button's own Disabled is remembered while the whole bar is
// disabled: the free text that every placed control carries.
constexpr const char* TagProperty = "Tag";

} // namespace

// The children are created from back to front, since Qt stacks later siblings above earlier ones:
// background, gradient strip, shadow, box, then button 0.
ZbtoolBar::ZbtoolBar(QWidget* parent, Zbgradient::ServerFactory makeServer,
                     std::shared_ptr<core::ImageServerConnection> greyServer)
    : QWidget(parent), greyServer_(greyServer ? std::move(greyServer) : std::make_shared<core::LumexaConnection>()),
      tb_("tb", [this](QWidget*, const ToolButton&) { return makeButton(); }) {
    imgBack_ = new StretchedImage(this);
    imgBack_->setObjectName("imgBack");
    // The background covers the whole bar, so moves between the buttons arrive here and not at the
    // bar. Tracking makes Qt report them with no mouse button held, and eventFilter uses them to
    // end the hover look.
    imgBack_->setMouseTracking(true);
    imgBack_->installEventFilter(this);

    picFill_ = new GradientStrip(this);
    picFill_->setObjectName("picFill");
    Zbgradient1_ = new Zbgradient(picFill_, std::move(makeServer));
    Zbgradient1_->setObjectName("Zbgradient1");

    shpShadow_ = new ShapeControl(ShapeControl::Kind::RoundedRectangle, this);
    shpShadow_->setNoBorder();
    shpShadow_->setObjectName("shpShadow");
    shpBack_ = new ShapeControl(ShapeControl::Kind::RoundedRectangle, this);
    shpBack_->setObjectName("shpBack");
    for (ShapeControl* shape : {shpShadow_, shpBack_}) {
        platform::gui::resizeTwips(*shape, HoverBoxTwips, HoverBoxTwips);
        shape->hide();
    }

    // Button 0 must exist before the first layout, which measures it. It stays loaded for the life
    // of the bar; RebuildButtons unloads only indexes from 1 up.
    tb_.Place(0, makeButton()).hide();
    // A click gives the bar the focus, which hosts watch to close their
    // drop-down menus.
    setFocusPolicy(Qt::ClickFocus);

    fixThickness();
    // This start value holds until ReadProperties, where a missing "FromDirection" gives 0.
    setFromDirection(1);
    setColorScheme(0);
}

ZbtoolBar::~ZbtoolBar() = default;

QSize ZbtoolBar::sizeHint() const { return {ThicknessPixels, ThicknessPixels}; }

// Used both for button 0 and as the control array's factory, so every button is connected exactly
// once, when it is made.
ToolButton* ZbtoolBar::makeButton() {
    auto* button = new ToolButton(this, greyServer_);
    connectButton(*button);
    return button;
}

// The index is looked up when a signal arrives, because a button is connected before it has a
// place in the array. A button found in no array counts as 0.
int16_t ZbtoolBar::indexOf(const ToolButton& button) const {
    return static_cast<int16_t>(platform::gui::controlArrayIndex(button).value_or(0));
}

void ZbtoolBar::connectButton(ToolButton& button) {
    ToolButton* source = &button;
    connect(source, &ToolButton::MouseIn, this, [this, source] {
        int16_t index = indexOf(*source);
        ShowHoverBox(index, true);
        emit ButtonHover(index);
    });
    connect(source, &ToolButton::MouseOut, this, [this] { ResetButtons(); });
    connect(source, &ToolButton::MouseDown, this,
            [this, source](int16_t&, int16_t&, float&, float&) { PressButton(indexOf(*source)); });
    connect(source, &ToolButton::MouseUp, this, [this, source](int16_t&, int16_t&, float&, float&) {
        int16_t index = indexOf(*source);
        // The button goes back to rest before it is measured; otherwise the stored geometry would
        // be one pixel too far right and down.
        ReleaseButton(index);
        const TwipsRect at = geometryTwips(*source);
        buttonTop_ = static_cast<float>(at.top);
        buttonLeft_ = static_cast<float>(at.left);
        buttonBottom_ = static_cast<float>(at.top + at.height);
        buttonWidth_ = static_cast<float>(at.width);
        buttonHeight_ = static_cast<float>(at.height);
        // A handler may rebuild the bar and unload this button: nothing of
        // it is used after the event.
        emit ButtonClick(index);
        // The signal passes index by reference, so a value changed by a directly connected handler
        // is the one stored here.
        currentButton_ = index;
    });
}

void ZbtoolBar::fixThickness() {
    // The bar is resized first because the strip takes its length from the new thickness: 44 by 1
    // pixels for a vertical bar, 1 by 44 for a horizontal one.
    if (goesDown_) {
        resize(ThicknessPixels, height());
        picFill_->resize(width(), 1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    } else {
        resize(width(), ThicknessPixels);
        picFill_->resize(1, height());
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
}

// The row itself is not strung out again here; that happens in PlaceButtons, reached through
// setButtons or setButtonSeparator.
void ZbtoolBar::setGoesDown(bool value) {
    goesDown_ = value;
    fixThickness();
    ApplyColorScheme();
}

void ZbtoolBar::setDisabled(bool value) {
    for (int index : tb_.Indexes()) {
        ToolButton& button = tb_(index);
        if (value) {
            button.setProperty(TagProperty, QString::fromLatin1(button.Disabled() ? "True" : "False"));
            if (!button.Disabled())
                button.setDisabled(true);
        } else {
            // A button that was enabled carries "False" and is enabled again; one that was
            // disabled carries "True" and stays so. A button without a tag, such as one loaded
            // since, is left as it is.
            const QString tag = button.property(TagProperty).toString();
            if (!tag.isEmpty() && !readsAsTrue(tag))
                button.setDisabled(false);
        }
    }
    ResetButtons();
    disabled_ = value;
}

int32_t ZbtoolBar::FromDirection() const { return Zbgradient1_->FromDirection(); }

void ZbtoolBar::setFromDirection(int32_t value) {
    Zbgradient1_->setFromDirection(value);
    ApplyColorScheme();
}

void ZbtoolBar::setColorScheme(int32_t value) {
    colorScheme_ = value;
    ApplyColorScheme();
}

void ZbtoolBar::setButtons(int16_t value) {
    if (value == std::numeric_limits<int16_t>::min())
        throw RunTimeError(ErrorNumber::Overflow); // its last index does not fit
    // A count of 3 gives the indexes 0 to 2. Counts of 1, 0 and below give a last index of 0 or
    // less, for which RebuildButtons shows no row.
    lastIndex_ = value - 1;
    RebuildButtons();
}

std::string ZbtoolBar::ButtonToolTipText(int16_t Index) const { return tb_(Index).toolTip().toStdString(); }

void ZbtoolBar::setButtonToolTipText(int16_t Index, const std::string& text) {
    tb_(Index).setToolTip(QString::fromStdString(text));
}

Picture ZbtoolBar::ButtonPicture(int16_t Index) const { return tb_(Index).ButtonPicture(); }

void ZbtoolBar::setButtonPicture(int16_t Index, const Picture& picture) { tb_(Index).setButtonPicture(picture); }

bool ZbtoolBar::ButtonDisabled(int16_t Index) const { return tb_(Index).Disabled(); }

void ZbtoolBar::setButtonDisabled(int16_t Index, bool value) { tb_(Index).setDisabled(value); }

bool ZbtoolBar::ButtonSeparator(int16_t Index) const { return tb_(Index).Separator(); }

void ZbtoolBar::setButtonSeparator(int16_t Index, bool value) {
    tb_(Index).setSeparator(value);
    PlaceButtons();
}

// The global function of the same name fills colors_; this method hands the result on to the
// widgets.
void ZbtoolBar::ApplyColorScheme() {
    ::ApplyColorScheme(colorScheme_, colors_, modMain::SharedColorLookup());
    setWidgetBackColor(*this, colors_.BackFillColor);
    shpBack_->setFillColor(colors_.ButtonBackColor);
    shpBack_->setBorderColor(colors_.ButtonBorderColor);
    shpShadow_->setFillColor(colors_.ButtonBorderColor);
    if (goesDown_) {
        // A vertical bar is plain BackFillColor.
        Zbgradient1_->setFillMethod(0);
        // The empty picture removes an earlier gradient, so that the bar's own back colour shows.
        imgBack_->setPicture(Picture());
    } else {
        Zbgradient1_->setStartColor(colors_.FadeStartColor);
        Zbgradient1_->setEndColor(colors_.FadeEndColor);
        Zbgradient1_->setFillMethod(1);
        Zbgradient1_->Apply();
        // The picture is fetched after Apply, once the painter has the new colours and fill
        // method.
        imgBack_->setPicture(Zbgradient1_->CurrentPicture());
    }
    // Buttons loaded later get this colour in PlaceButtons.
    for (int index : tb_.Indexes())
        tb_(index).setBackColor(colors_.FadeEndColor);
}

void ZbtoolBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutBar();
}

void ZbtoolBar::LayoutBar() {
    // Work done below can resize the bar and so come back here through resizeEvent; the inner call
    // is dropped.
    if (inLayout_)
        return;
    const QScopedValueRollback inLayout(inLayout_, true);
    // Done once, at the first resize event or rebuild, whichever comes first. Later layouts leave
    // currentButton_ alone.
    if (!laidOut_) {
        Zbgradient1_->setDisplayControl(picFill_);
        ApplyColorScheme();
        currentButton_ = -1;
        laidOut_ = true;
    }
    imgBack_->setGeometry(rect());
    // Button 0 centred across the bar, as far from the bar's start as from
    // its side.
    ToolButton& first = tb_(0);
    const TwipsRect bar = geometryTwips(*this);
    const TwipsRect button = geometryTwips(first);
    // For a bar 660 twips thick and a button of 360, the inset is (660 - 360) / 2 = 150, used for
    // both left and top.
    const double inset = goesDown_ ? (bar.width - button.width) / 2 : (bar.height - button.height) / 2;
    moveTwips(first, inset, inset);
    // The position is read back instead of keeping inset, because widgets sit on whole pixels.
    // PressButton and ReleaseButton compare with exact equality, which works only if both sides
    // went through the same conversion.
    restingLeft_ = geometryTwips(first).left;
    restingTop_ = geometryTwips(first).top;
}

void ZbtoolBar::RebuildButtons() {
    // The resting position used below must be known even if the bar has not yet had a resize
    // event.
    LayoutBar();
    const std::vector<int> loaded = tb_.Indexes();
    for (auto index = loaded.rbegin(); index != loaded.rend(); ++index)
        if (*index >= 1)
            tb_.Unload(*index);
    tb_(0).hide();
    if (lastIndex_ > 0) {
        for (int index = 0; index <= lastIndex_; ++index) {
            ToolButton& button = index == 0 ? tb_(0) : tb_.Load(index);
            // Only the position across the bar is set here; PlaceButtons settles the one along it.
            const TwipsRect at = geometryTwips(button);
            if (goesDown_)
                moveTwips(button, restingLeft_, at.top);
            else
                moveTwips(button, at.left, restingTop_);
            button.show();
            button.raise();
        }
    }
    // The button keeps a separator a separator; hosts that want one at 0 set
    // it again after every rebuild.
    tb_(0).setSeparator(false);
    PlaceButtons();
    // The box may still stand behind a button that has just been unloaded.
    ShowHoverBox(0, false);
}

void ZbtoolBar::PlaceButtons() {
    // The next place follows from the button's present size, so a narrow separator takes less
    // room. A button at 150 that is 360 long puts its neighbour at 150 + 360 + 210 = 720.
    auto nextAfter = [this](const ToolButton& button) {
        const TwipsRect at = geometryTwips(button);
        return wholeTwips(goesDown_ ? at.top + at.height + ButtonGapTwips : at.left + at.width + ButtonGapTwips);
    };
    ToolButton& first = tb_(0);
    // The direction is set before measuring, so that the size counted is the one the button has in
    // that direction.
    first.setGoesDown(goesDown_);
    int16_t next = nextAfter(first);
    const TwipsRect firstAt = geometryTwips(first);
    const double across = goesDown_ ? firstAt.left : firstAt.top;
    if (lastIndex_ <= 0)
        return;
    for (int index = 1; index <= lastIndex_; ++index) {
        ToolButton& button = tb_(index);
        button.setGoesDown(goesDown_);
        if (goesDown_)
            moveTwips(button, across, next);
        else
            moveTwips(button, next, across);
        // This also runs after the last button, so the row raises Overflow when its end plus the
        // gap passes 32767, even though nothing would stand there.
        next = nextAfter(button);
        button.setBackColor(colors_.FadeEndColor);
        button.show();
    }
}

// With Show false the Index is ignored, which is why callers pass 0 to hide the box.
void ZbtoolBar::ShowHoverBox(int16_t Index, bool Show) {
    if (!Show) {
        shpBack_->hide();
        shpShadow_->hide();
        return;
    }
    ToolButton& button = tb_(Index);
    const TwipsRect at = geometryTwips(button);
    // The box stands out evenly around the button. Measured on the hovered
    // button, which always has its full size, and not on button 0, which may
    // be a one-pixel separator.
    const double margin = std::nearbyint((geometryTwips(*shpBack_).width - at.width) / 2);
    // For a button of 360 twips the margin is (480 - 360) / 2 = 60, so the box begins 60 twips
    // before it on both axes.
    moveTwips(*shpBack_, at.left - margin, at.top - margin);
    shpBack_->show();
    shpShadow_->move(shpBack_->pos() + QPoint(3, 3));
    shpShadow_->show();
    // Raised in this order, the shadow ends up lowest, the box above it and the button on top.
    shpShadow_->raise();
    shpBack_->raise();
    button.raise();
}

// At rest this value is the same for the whole row, unlike the position along the bar. That lets a
// press be recognised from the position alone.
double ZbtoolBar::acrossPosition(const ToolButton& button) const {
    const TwipsRect at = geometryTwips(button);
    return goesDown_ ? at.left : at.top;
}

// A press shifts the button one pixel right and down. A button already off its resting line is
// left alone, so a second press without a release does not shift it further.
void ZbtoolBar::PressButton(int16_t Index) {
    ToolButton& button = tb_(Index);
    if (acrossPosition(button) != (goesDown_ ? restingLeft_ : restingTop_))
        return; // pressed already
    button.move(button.pos() + QPoint(1, 1));
    shpBack_->setFillColor(colors_.ButtonBackColorDown);
    shpShadow_->hide();
}

void ZbtoolBar::ReleaseButton(int16_t Index) {
    ToolButton& button = tb_(Index);
    // The next hover box of the bar is not a pressed one.
    shpBack_->setFillColor(colors_.ButtonBackColor);
    // ResetButtons may have put the button back between press and release; moving it again would
    // push it off its line.
    if (acrossPosition(button) == (goesDown_ ? restingLeft_ : restingTop_))
        return;
    button.move(button.pos() - QPoint(1, 1));
}

// Ends the pressed and hover looks and hides the box. Each loop stops at its first match, as one
// pointer presses or hovers over one button at a time.
void ZbtoolBar::ResetButtons() {
    const std::vector<int> loaded = tb_.Indexes();
    for (int index : loaded) {
        ToolButton& button = tb_(index);
        if (button.Down()) {
            // The button is moved back before its Down flag is cleared; the flag is what finds it
            // here.
            ReleaseButton(static_cast<int16_t>(index));
            button.setDown(false);
            break;
        }
    }
    for (int index : loaded) {
        ToolButton& button = tb_(index);
        if (button.Hover()) {
            button.setHover(false);
            break;
        }
    }
    ShowHoverBox(0, false);
}

bool ZbtoolBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == imgBack_ && event->type() == QEvent::MouseMove)
        ResetButtons();
    // The event is only observed: the base class lets it go on to the background.
    return QWidget::eventFilter(watched, event);
}

void ZbtoolBar::ReadProperties(const PropertyBag& bag) {
    const QVariant zero(0);
    const QVariant no(false);
    auto wholeLong = [](const QVariant& v) {
        return propertyWholeNumber(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    };
    // The direction is read before the count because setButtons lays the row out along the current
    // one.
    readProperty(bag, "GoesDown", no, [&](const QVariant& v) { setGoesDown(v.toBool()); });
    // Reading the count rebuilds the row, so pictures, tool tips and separators of single buttons
    // have to be set afterwards.
    readProperty(bag, "Buttons", zero, [&](const QVariant& v) {
        setButtons(static_cast<int16_t>(
            propertyWholeNumber(v, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max())));
    });
    readProperty(bag, "FromDirection", zero, [&](const QVariant& v) { setFromDirection(wholeLong(v)); });
    readProperty(bag, "ColorScheme", zero, [&](const QVariant& v) { setColorScheme(wholeLong(v)); });
    readProperty(bag, "GoesDown", no, [&](const QVariant& v) { setGoesDown(v.toBool()); });
}

// Only settings of the bar as a whole are saved; what single buttons hold is not.
void ZbtoolBar::WriteProperties(PropertyBag& bag) const {
    bag.WriteProperty("GoesDown", goesDown_);
    bag.WriteProperty("FromDirection", FromDirection());
    bag.WriteProperty("Buttons", Buttons());
    bag.WriteProperty("ColorScheme", colorScheme_);
}
