/*
 * Keeps a scroll bar and a text box on one number, with the bar as the master. Code, scrolling and
 * typed text all move the bar, and ShowValue then copies its position to value_, rewrites the box
 * and emits Change. Min and Max are held here because the bar knows only an ordered range. One
 * event filter serves two objects: on the box it commits or drops typed text, and on the
 * surrounding window it tracks the opening, which decides whether a focus selects the text.
 */
#include "widgets/Zbslider.h"

#include "platform/RunTimeError.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/Screen.h"
#include "widgets/ZbsliderInput.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

using platform::gui::PropertyBag;

namespace {

constexpr int HeightPixels = 48;
// At 15 twips to the pixel (96 dpi) the bar is 210 / 15 = 14 pixels high and the box 225 / 15 =
// 15.
constexpr double BarHeightTwips = 210;
constexpr double BoxHeightTwips = 225;
constexpr int32_t BoxColor = platform::gui::colorValue(0xFF, 0xFF, 0x80);

// Sets both roles because a line edit fills itself with Base, while the automatic fill uses
// Window.
void setBackground(QWidget& widget, int32_t color) {
    QPalette colours = widget.palette();
    colours.setColor(QPalette::Window, platform::gui::toQColor(color));
    colours.setColor(QPalette::Base, platform::gui::toQColor(color));
    widget.setPalette(colours);
    widget.setAutoFillBackground(true);
}

// The limits passed are the ends of int16_t, so that the narrowing cast has a number it can hold.
int16_t wholeProperty(const QVariant& value) {
    return static_cast<int16_t>(platform::gui::propertyWholeNumber(value, -32768, 32767));
}

// The captioned frame, drawn as the platform the program comes from draws
// one: an etched line whose top runs through the middle of the caption.
// (Qt's styles draw it below the caption, right across the value box.)
class SliderFrame : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    // The light rectangle goes first, one pixel right and down, and the dark one over it, which
    // gives the etched look. drawRect covers one pixel more than the width it is given, hence the
    // 2 taken off: in a frame 100 wide, the dark line spans columns 0 to 98 and the light one 1 to
    // 99.
    void paintEvent(QPaintEvent*) override {
        constexpr int CaptionLeft = 6;
        constexpr int CaptionPadding = 2;
        QPainter painter(this);
        const QFontMetrics metrics(font());
        const int top = metrics.height() / 2;
        const int width = this->width() - 2;
        const int height = this->height() - top - 2;
        painter.setPen(palette().color(QPalette::Light));
        painter.drawRect(1, top + 1, width, height);
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(0, top, width, height);
        if (title().isEmpty())
            return;
        // Filling this rectangle breaks the line behind the caption, so it must come after both
        // rectangles and before the text. The fill matches the frame only because setBackColor
        // sets the same Window role.
        const QRect caption(CaptionLeft, 0, metrics.horizontalAdvance(title()) + 2 * CaptionPadding, metrics.height());
        painter.fillRect(caption, palette().color(QPalette::Window));
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        painter.drawText(caption, Qt::AlignCenter | Qt::TextShowMnemonic, title());
    }
};

} // namespace

// Members are initialised in the order the header declares them, so frHolder_ must stay declared
// before the bar and the box, which take it as their parent.
Zbslider::Zbslider(QWidget* parent)
    : QWidget(parent), frHolder_(new SliderFrame(this)), FlatScrollBar1_(new QScrollBar(Qt::Horizontal, frHolder_)),
      Text1_(new QLineEdit(frHolder_)), backColor_(platform::gui::SystemColorButtonFace) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    setFixedHeight(HeightPixels);

    frHolder_->setObjectName(QStringLiteral("frHolder"));
    FlatScrollBar1_->setObjectName(QStringLiteral("FlatScrollBar1"));
    FlatScrollBar1_->resize(FlatScrollBar1_->width(), platform::gui::twipsToPixelsY(BarHeightTwips));
    FlatScrollBar1_->setSingleStep(1);
    FlatScrollBar1_->setPageStep(1);
    applyRange();

    Text1_->setObjectName(QStringLiteral("Text1"));
    Text1_->setFrame(false);
    Text1_->setAlignment(Qt::AlignCenter);
    Text1_->resize(Text1_->width(), platform::gui::twipsToPixelsY(BoxHeightTwips));
    setBackground(*Text1_, BoxColor);
    // The same form ShowValue gives to 0, written directly so that construction raises no Change.
    Text1_->setText(QStringLiteral(" 0 "));
    Text1_->installEventFilter(this);
    setFocusProxy(FlatScrollBar1_);
    setBackColor(backColor_);

    // Connected after the set-up above, so that nothing done there reaches ShowValue.
    connect(FlatScrollBar1_, &QScrollBar::valueChanged, this, &Zbslider::ShowValue);
    // textEdited reports the user's typing but not setText, so the box grows with the typed text
    // and ShowValue does not come back through here.
    connect(Text1_, &QLineEdit::textEdited, this, [this](const QString& text) { centreBox(text); });
}

// The value box is a child of the frame but keeps its own colour, since setBackground has set
// these roles on its own palette.
void Zbslider::setBackColor(int32_t color) {
    backColor_ = color;
    QPalette colours = frHolder_->palette();
    colours.setColor(QPalette::Window, platform::gui::toQColor(color));
    frHolder_->setPalette(colours);
    frHolder_->setAutoFillBackground(true);
}

void Zbslider::setValue(int16_t value) {
    // Min may lie above Max, so both ends are sorted first: with Min 10 and Max 0, a value of 5 is
    // accepted.
    if (value < std::min(min_, max_) || value > std::max(min_, max_))
        throw RunTimeError(ErrorNumber::InvalidPropertyValue);
    FlatScrollBar1_->setValue(value);
    // The bar signals only a value that differs from its own. This call refreshes the box in the
    // other case too, for instance over half-typed text.
    ShowValue();
}

void Zbslider::applyRange() {
    // The platform's bar also runs from a Min above its Max; Qt's wants the
    // smaller end first.
    FlatScrollBar1_->setRange(std::min(min_, max_), std::max(min_, max_));
    // With Min 10 and Max 0 the bar runs from 0 to 10 and is mirrored, so that Min stays at the
    // end where it is otherwise drawn.
    FlatScrollBar1_->setInvertedAppearance(min_ > max_);
}

// Each end takes effect at once, so the range in between can move the value. From 0 to 100 with
// value 0, setMin(200) makes the range 100 to 200 and the value 100; setMax(300) then makes it 200
// to 300 and the value 200.
void Zbslider::setMin(int16_t value) {
    min_ = value;
    applyRange();
}

void Zbslider::setMax(int16_t value) {
    max_ = value;
    applyRange();
}

// Both steps are kept only in the bar and are set from int16_t values, so reading them back
// through the cast loses nothing.
int16_t Zbslider::LargeChange() const { return static_cast<int16_t>(FlatScrollBar1_->pageStep()); }

void Zbslider::setLargeChange(int16_t value) {
    if (value < 1)
        throw RunTimeError(ErrorNumber::InvalidPropertyValue);
    FlatScrollBar1_->setPageStep(value);
}

int16_t Zbslider::SmallChange() const { return static_cast<int16_t>(FlatScrollBar1_->singleStep()); }

void Zbslider::setSmallChange(int16_t value) {
    if (value < 1)
        throw RunTimeError(ErrorNumber::InvalidPropertyValue);
    FlatScrollBar1_->setSingleStep(value);
}

std::string Zbslider::Caption() const { return frHolder_->title().toStdString(); }

void Zbslider::setCaption(const std::string& caption) { frHolder_->setTitle(QString::fromStdString(caption)); }

// value_ and the box are up to date before Change goes out, so a handler that reads Value() gets
// the new number. The cast is lossless because both ends of the bar's range are int16_t.
void Zbslider::ShowValue() {
    value_ = static_cast<int16_t>(FlatScrollBar1_->value());
    const QString digits = QString::number(value_);
    Text1_->setText(QLatin1Char(' ') + digits + QLatin1Char(' '));
    // Measured without the two blanks: for 42 the box is as wide as "42" plus 8 pixels, though it
    // holds " 42 ".
    centreBox(digits);
    emit Change();
}

// Works in twips and converts back: at 15 twips to the pixel, a frame of 200 pixels and a box of
// 30 give (3000 - 450) / 2 = 1275 twips, a left edge of 85 pixels.
void Zbslider::centreBox(const QString& text) {
    using namespace platform::gui;
    const int width = Text1_->fontMetrics().horizontalAdvance(text) + 8;
    Text1_->resize(width, Text1_->height());
    const int leftTwips = (pixelsToTwipsX(frHolder_->width()) - pixelsToTwipsX(width)) / 2;
    Text1_->move(twipsToPixelsX(leftTwips), Text1_->y());
}

void Zbslider::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (inLayout_)
        return;
    // ShowValue below emits Change, and a handler may resize the slider; the flag stops that from
    // starting a second layout inside this one.
    const QScopedValueRollback inLayout(inLayout_, true);
    // The frame is sized first because the bar and the box are placed from its size.
    frHolder_->setGeometry(rect());
    frHolder_->setToolTip(toolTip());
    const int barHeight = FlatScrollBar1_->height();
    // With a height of 48 and a bar of 14, the bar starts at 48 - 14 - 4 = 30 and the box at 48 -
    // 30 - 4 = 14. A box 15 high then ends just above the bar.
    const int barTop = frHolder_->height() - barHeight - 4;
    FlatScrollBar1_->setGeometry(4, barTop, frHolder_->width() - 8, barHeight);
    Text1_->move(Text1_->x(), frHolder_->height() - barTop - 4);
    ShowValue();
}

void Zbslider::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    watchWindow();
}

// Runs at every show, since the slider may have been moved to another window meanwhile; the filter
// then leaves the old window. window_ is a QPointer, so it reads null once that window is
// destroyed.
void Zbslider::watchWindow() {
    // (A slider is shown before its window is, whose opening it then sees.)
    QWidget* shownIn = window();
    if (shownIn == window_)
        return;
    if (window_)
        window_->removeEventFilter(this);
    window_ = shownIn;
    window_->installEventFilter(this);
}

// Returning false lets the event go on to its target; only the Enter keys in the box are
// swallowed.
bool Zbslider::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        switch (event->type()) {
        // Opened, not restored from an icon.
        case QEvent::Show: windowOpening_ = windowOpening_ || !event->spontaneous(); break;
        // The activation gives its focus before this runs.
        case QEvent::WindowActivate: QTimer::singleShot(0, this, [this] { windowOpening_ = false; }); break;
        // A window hidden before it was activated must not leave the flag set for a later focus.
        case QEvent::Hide: windowOpening_ = false; break;
        default: break;
        }
        return false;
    }
    if (watched != Text1_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn: {
        // Only when the user moves the focus into the box, or a dialog opens
        // with it there: a focus given back (a page shown, a dialog or a job
        // ended) selects nothing that a key could then empty. After the line
        // edit has placed its cursor for the click that focused it, and only
        // while the box still has the focus.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Other reasons, such as the window becoming active again, select the text only while
        // windowOpening_ is set. With Text1_ as its context, the timer drops the call if the box
        // is destroyed first.
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason ||
            reason == Qt::ShortcutFocusReason || windowOpening_)
            QTimer::singleShot(0, Text1_, [box = Text1_] {
                if (box->hasFocus())
                    box->selectAll();
            });
        break;
    }
    // Runs for unedited text too, so merely leaving the box can raise Change.
    case QEvent::FocusOut: commitTypedValue(); break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Swallowing the key also keeps it from a dialog's default button.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            commitTypedValue();
            return true; // no line break and no sound
        }
        if (key == Qt::Key_Escape) {
            // The typed text goes; the key goes on to the window, so that
            // Escape in the box cancels a dialog as it does anywhere else.
            Text1_->setText(QString::number(value_));
            // setText does not emit textEdited, so the width has to be renewed here. No Change is
            // raised, and a later loss of focus commits the restored number.
            centreBox(Text1_->text());
            return false;
        }
        break;
    }
    default: break;
    }
    return false;
}

void Zbslider::commitTypedValue() {
    const auto typed = zbslider::CommittedValue(Text1_->text().toStdString(), min_, max_);
    // With no number to commit, the bar, the box and value_ stay as they are.
    if (!typed)
        return;
    if (typed->beep)
        QApplication::beep();
    // The result is Min, Max or a number between them, so it needs no range check as in setValue.
    FlatScrollBar1_->setValue(typed->value);
    // Needed when the bar does not move: with Max 100 and the bar at 100, a typed 500 is clamped
    // to 100, no signal comes, and this call replaces the 500 in the box.
    ShowValue();
}

// Entries take effect in this order, so Value is tested against the range in force before the
// call, and setMin and setMax may then pull it in. On a new slider a Value of 50 passes against 0
// to 32767 and survives Min 10 and Max 100. A missing Max sets 0, not the initial 32767.
void Zbslider::ReadProperties(const PropertyBag& bag) {
    using platform::gui::readProperty;
    const QVariant fallback(QStringLiteral("0"));
    readProperty(bag, "Value", fallback, [&](const QVariant& v) { setValue(wholeProperty(v)); });
    readProperty(bag, "Min", fallback, [&](const QVariant& v) { setMin(wholeProperty(v)); });
    readProperty(bag, "Max", fallback, [&](const QVariant& v) { setMax(wholeProperty(v)); });
    // The fallback 0 is below the least step, so a bag without this key leaves the bar's step as
    // it was; the same holds for SmallChange.
    readProperty(bag, "LargeChange", fallback, [&](const QVariant& v) { setLargeChange(wholeProperty(v)); });
    readProperty(bag, "SmallChange", fallback, [&](const QVariant& v) { setSmallChange(wholeProperty(v)); });
    readProperty(bag, "Caption", fallback, [&](const QVariant& v) { setCaption(v.toString().toStdString()); });
}

void Zbslider::WriteProperties(PropertyBag& bag) const {
    bag.WriteProperty(QStringLiteral("Value"), value_);
    bag.WriteProperty(QStringLiteral("Min"), min_);
    bag.WriteProperty(QStringLiteral("Max"), max_);
    bag.WriteProperty(QStringLiteral("LargeChange"), LargeChange());
    bag.WriteProperty(QStringLiteral("SmallChange"), SmallChange());
    bag.WriteProperty(QStringLiteral("Caption"), QString::fromStdString(Caption()));
}
