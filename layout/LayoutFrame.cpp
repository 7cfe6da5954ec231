/*
 * Gives layout controls a base frame that holds their common settings, turns Qt input, paint and
 * resize events into signals, and runs a one-time set-up. Setters store a value in common_ and
 * then act on the widget, while reading a property bag only fills common_, so
 * applyCommonProperties has to follow. The constructor starts a timer that leads to
 * EnsureInitialised; calling that earlier is allowed and brings the set-up forward.
 */
#include "layout/LayoutFrame.h"

#include "platform/RunTimeError.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/ControlVersion.h"
#include "platform/gui/InputCodes.h"
#include "platform/gui/Screen.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <limits>
#include <utility>

namespace layout {

// A timer is a QObject but no widget and gives false, as does a null pointer.
bool IsPositionable(const QObject* control) { return qobject_cast<const QWidget*>(control) != nullptr; }

bool HasReservedPrefix(const QString& name, bool caseSensitive) {
    return name.startsWith(QStringLiteral("Zb_"), caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

// A border style of 0 wins over the appearance: no frame is drawn even when appearance is 1.
void ApplyAppearance(QFrame& frame, int32_t appearance, int32_t borderStyle) {
    if (borderStyle == 0) {
        frame.setFrameStyle(QFrame::NoFrame);
    } else if (appearance == 1) {
        frame.setFrameStyle(QFrame::Panel | QFrame::Sunken);
        frame.setLineWidth(2);
    } else {
        frame.setFrameStyle(QFrame::Box | QFrame::Plain);
        frame.setLineWidth(1);
    }
}

} // namespace layout

using platform::gui::PropertyBag;

ZblayoutFrame::ZblayoutFrame(const CommonProperties& initial, QWidget* parent)
    : QFrame(parent), common_(initial), setUpTimer_(new QTimer(this)) {
    // Without tracking, Qt reports moves only while a button is held, and MouseMove would stay
    // silent otherwise.
    setMouseTracking(true);
    setUpTimer_->setObjectName(QStringLiteral("Zb_Timer"));
    setUpTimer_->setSingleShot(true);
    // An interval of 0 waits for the event loop, so the set-up does not run inside this
    // constructor, while a derived object is still being built.
    setUpTimer_->setInterval(0);
    connect(setUpTimer_, &QTimer::timeout, this, &ZblayoutFrame::EnsureInitialised);
    setUpTimer_->start();
}

std::string ZblayoutFrame::Version() const { return platform::gui::ControlVersion(); }

// metaObject() is virtual, so the source named is the derived control's class where that declares
// its own meta-object.
void ZblayoutFrame::raiseInvalidPropertyValue() const {
    throw RunTimeError(ErrorNumber::InvalidPropertyValue).setSource(metaObject()->className());
}

// The check comes before the assignment, so a refused value leaves both the setting and the look
// as they were.
void ZblayoutFrame::setAppearance(int32_t value) {
    if (value < 0 || value > 1)
        raiseInvalidPropertyValue();
    common_.appearance = value;
    applyAppearance(common_.appearance, common_.borderStyle);
}

void ZblayoutFrame::setBorderStyle(int32_t value) {
    if (value < 0 || value > 1)
        raiseInvalidPropertyValue();
    common_.borderStyle = value;
    applyAppearance(common_.appearance, common_.borderStyle);
}

void ZblayoutFrame::setBackColor(int32_t color) {
    common_.backColor = color;
    applyBackColor(platform::gui::toQColor(color));
}

void ZblayoutFrame::applyAppearance(int32_t appearance, int32_t borderStyle) {
    layout::ApplyAppearance(*this, appearance, borderStyle);
}

void ZblayoutFrame::applyBackColor(const QColor& color) {
    // Works on a copy of the palette, so the other colour roles keep their values.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, color);
    setPalette(colours);
    // A child widget does not fill its own background by default, and the colour would not show.
    setAutoFillBackground(true);
}

void ZblayoutFrame::readCommonProperties(const PropertyBag& bag, const CommonProperties& defaults) {
    using platform::gui::propertyWholeNumber;
    using platform::gui::readProperty;
    // Colours use the whole int32_t range: one with the top bit set is a negative number.
    constexpr int32_t low = std::numeric_limits<int32_t>::min();
    constexpr int32_t high = std::numeric_limits<int32_t>::max();
    readProperty(bag, "Appearance", defaults.appearance,
                 [&](const QVariant& v) { common_.appearance = propertyWholeNumber(v, 0, 1); });
    readProperty(bag, "BorderStyle", defaults.borderStyle,
                 [&](const QVariant& v) { common_.borderStyle = propertyWholeNumber(v, 0, 1); });
    readProperty(bag, "BackColor", defaults.backColor,
                 [&](const QVariant& v) { common_.backColor = propertyWholeNumber(v, low, high); });
    readProperty(bag, "KeyPreview", defaults.keyPreview, [&](const QVariant& v) { common_.keyPreview = v.toBool(); });
}

// The names must match those in readCommonProperties, or a saved value is not found again.
void ZblayoutFrame::writeCommonProperties(PropertyBag& bag) const {
    bag.WriteProperty(QStringLiteral("Appearance"), common_.appearance);
    bag.WriteProperty(QStringLiteral("BorderStyle"), common_.borderStyle);
    bag.WriteProperty(QStringLiteral("BackColor"), common_.backColor);
    bag.WriteProperty(QStringLiteral("KeyPreview"), common_.keyPreview);
}

// Both look settings are already in common_, so the first setter draws with the right border style
// too.
void ZblayoutFrame::applyCommonProperties() {
    setAppearance(common_.appearance);
    setBorderStyle(common_.borderStyle);
    setBackColor(common_.backColor);
    setKeyPreview(common_.keyPreview);
}

void ZblayoutFrame::EnsureInitialised() {
    if (initialised_)
        return;
    // Set before the set-up runs, so that anything the set-up triggers does
    // not start it a second time.
    initialised_ = true;
    // When called ahead of the timer, this drops the timeout still waiting.
    setUpTimer_->stop();
    FirstTimeSetUp();
}

void ZblayoutFrame::keyPressEvent(QKeyEvent* event) {
    int16_t keyCode = platform::gui::keyCodeOf(*event);
    int16_t shift = platform::gui::shiftStateOf(event->modifiers());
    emit KeyDown(keyCode, shift);
    int16_t keyAscii = platform::gui::keyAsciiOf(*event);
    // Keys that yield no character raise KeyDown alone.
    if (keyAscii != 0)
        emit KeyPress(keyAscii);
    // Escape, once raised, goes on to the window: a dialog holding the
    // frame cancels on it, wherever in the frame the focus is.
    event->setAccepted(event->key() != Qt::Key_Escape);
}

void ZblayoutFrame::keyReleaseEvent(QKeyEvent* event) {
    int16_t keyCode = platform::gui::keyCodeOf(*event);
    int16_t shift = platform::gui::shiftStateOf(event->modifiers());
    emit KeyUp(keyCode, shift);
    event->accept();
}

// Shared by the three mouse handlers. Press and release pass the one button that changed, a move
// all that are held. Pixels become twips: at 15 twips per pixel, x = 10 is reported as 150.
void ZblayoutFrame::raiseMouseEvent(void (ZblayoutFrame::*event)(int16_t, int16_t, float, float), QMouseEvent* mouse,
                                    Qt::MouseButtons buttons) {
    const QPointF at = mouse->position();
    emit(this->*event)(platform::gui::mouseButtonsOf(buttons), platform::gui::shiftStateOf(mouse->modifiers()),
                       static_cast<float>(at.x() * platform::gui::twipsPerPixelX()),
                       static_cast<float>(at.y() * platform::gui::twipsPerPixelY()));
}

void ZblayoutFrame::mousePressEvent(QMouseEvent* event) {
    raiseMouseEvent(&ZblayoutFrame::MouseDown, event, event->button());
}

void ZblayoutFrame::mouseMoveEvent(QMouseEvent* event) {
    raiseMouseEvent(&ZblayoutFrame::MouseMove, event, event->buttons());
}

void ZblayoutFrame::mouseReleaseEvent(QMouseEvent* event) {
    raiseMouseEvent(&ZblayoutFrame::MouseUp, event, event->button());
    // The release that ends a double click raises no second Click.
    const bool endsDoubleClick = std::exchange(doubleClicked_, false);
    // Qt sends the release here even when the pointer has left the frame, and that raises MouseUp
    // without Click.
    if (!endsDoubleClick && rect().contains(event->position().toPoint()))
        emit Click();
}

void ZblayoutFrame::mouseDoubleClickEvent(QMouseEvent* event) {
    // Kept for the release that follows. A double click thus raises MouseDown, MouseUp, Click,
    // DblClick, MouseUp; the base handler, which would add a second MouseDown, is not called.
    doubleClicked_ = true;
    emit DblClick();
    event->accept();
}

void ZblayoutFrame::paintEvent(QPaintEvent* event) {
    // The frame is drawn first, so Paint is raised over a finished border; a disabled frame raises
    // none.
    QFrame::paintEvent(event);
    if (isEnabled())
        emit Paint();
}

void ZblayoutFrame::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // Listeners of Resize run before the control's own Resized.
    emit Resize();
    Resized();
}
