/*
 * Draws one menu row and turns mouse input over it into the row's own MouseMove and Click signals.
 * A new icon or a change of the disabled state goes through DrawIcon, which repaints a persistent
 * surface and hands its image to the icon label; the caption label shows the highlight as its
 * background. Mouse events reach pointerEvent by two ways: the event filter for the two labels,
 * and event() for the row itself. The row's size is derived from the caption's geometry, so that
 * geometry must be set before rowSize is first used.
 */
#include "widgets/ddMenuItem.h"

#include "core/services/modImgUtils.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/InputCodes.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/TwipsGeometry.h"
#include "widgets/GreyPicture.h"
#include "widgets/SeeThroughWhite.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>

using platform::gui::Picture;

namespace {

// The values lie above the int32_t maximum, so they are written unsigned and cast to negative
// colour numbers.
constexpr int32_t greyText = static_cast<int32_t>(0x80000011u);
constexpr int32_t buttonText = static_cast<int32_t>(0x80000012u);
constexpr int defaultIconPixels = 16;

// Strips the space character alone; tabs stay. For "  Cut " first is 2 and the last non-blank is
// 4, so 4 - 2 + 1 = 3 characters are kept. Text of nothing but blanks gives an empty string.
std::string trimBlanks(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Changes one role in a copy of the label's palette, so the text colour and the highlight can be
// set independently.
void setLabelColor(QLabel& label, QPalette::ColorRole role, int32_t color) {
    QPalette palette = label.palette();
    palette.setColor(role, platform::gui::toQColor(color));
    label.setPalette(palette);
}

} // namespace

// hiColor_ is initialised from backColor_, which works because the class declares backColor_
// first; members are built in declaration order.
ddMenuItem::ddMenuItem(QWidget* parent, core::ImageServer server)
    : QWidget(parent), server_(std::move(server)), picIcon_(new QLabel(this)), lblItem_(new QLabel(this)),
      iconSurface_(defaultIconPixels, defaultIconPixels), backColor_(platform::gui::SystemColorButtonFace),
      hiColor_(backColor_) {
    picIcon_->setObjectName(QStringLiteral("picIcon"));
    platform::gui::moveTwips(*picIcon_, 30, 30);
    lblItem_->setObjectName(QStringLiteral("lblItem"));
    platform::gui::setGeometryTwips(*lblItem_, {360, 90, 1800, 225});
    QFont captionFont(QStringLiteral("Tahoma"));
    captionFont.setPointSizeF(8.25);
    lblItem_->setFont(captionFont);
    lblItem_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Without this the label would not paint its Window colour and the highlight would stay
    // invisible.
    lblItem_->setAutoFillBackground(true);
    lblItem_->setText(QStringLiteral("Item n"));
    setLabelColor(*lblItem_, QPalette::WindowText, buttonText);
    setLabelColor(*lblItem_, QPalette::Window, hiColor_);
    // Tracking delivers moves while no button is held. It is set per widget, so both labels need
    // it as well as the row.
    setMouseTracking(true);
    picIcon_->setMouseTracking(true);
    lblItem_->setMouseTracking(true);
    picIcon_->installEventFilter(this);
    lblItem_->installEventFilter(this);
    resize(rowSize());
    DrawIcon();
}

void ddMenuItem::setDisabled(bool disabled) {
    disabled_ = disabled;
    setLabelColor(*lblItem_, QPalette::WindowText, disabled ? greyText : buttonText);
    DrawIcon();
}

int32_t ddMenuItem::HiColor() const { return hiColor_; }

void ddMenuItem::setHiColor(int32_t color) {
    hiColor_ = color;
    setLabelColor(*lblItem_, QPalette::Window, color);
}

void ddMenuItem::setBackColor(int32_t color) {
    backColor_ = color;
    setHiColor(color);
    // paintEvent reads backColor_, so the row needs a repaint of its own; setHiColor changes just
    // the caption label.
    update();
}

std::string ddMenuItem::ItemCaption() const { return trimBlanks(lblItem_->text().toStdString()); }

void ddMenuItem::setItemCaption(const std::string& caption) {
    lblItem_->setText(QString::fromStdString(" " + trimBlanks(caption)));
}

void ddMenuItem::setItemIcon(const Picture& icon) {
    icon_ = icon;
    DrawIcon();
}

void ddMenuItem::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), platform::gui::toQColor(backColor_)); }

void ddMenuItem::resizeEvent(QResizeEvent*) {
    if (sizing_ || size() == rowSize())
        return;
    // The resize below can re-enter this handler; the flag makes the inner call return at once,
    // and the rollback clears it on every way out.
    const QScopedValueRollback sizing(sizing_, true);
    resize(rowSize());
}

bool ddMenuItem::event(QEvent* event) {
    if (event->type() != QEvent::MouseMove && event->type() != QEvent::MouseButtonRelease)
        return QWidget::event(event);
    // The row keeps the pointer to itself, also while disabled, so the panel
    // under it never sees it.
    pointerEvent(*this, *event);
    event->accept();
    return true;
}

bool ddMenuItem::eventFilter(QObject* watched, QEvent* event) {
    // A part's pointer event that raised an event stops there, so that it
    // does not reach the row as well.
    if ((watched == picIcon_ || watched == lblItem_) && pointerEvent(*static_cast<QWidget*>(watched), *event))
        return true;
    return QWidget::eventFilter(watched, event);
}

// Positions are local to the given part. A disabled row returns false before looking at the event.
bool ddMenuItem::pointerEvent(QWidget& part, QEvent& event) {
    if (disabled_)
        return false;
    if (event.type() == QEvent::MouseMove) {
        const auto& mouse = static_cast<QMouseEvent&>(event);
        // The signal takes its arguments by non-const reference, so they have to be named
        // variables.
        int16_t button = platform::gui::mouseButtonsOf(mouse.buttons());
        int16_t shift = platform::gui::shiftStateOf(mouse.modifiers());
        float x = static_cast<float>(mouse.position().x() * platform::gui::twipsPerPixelX());
        float y = static_cast<float>(mouse.position().y() * platform::gui::twipsPerPixelY());
        emit MouseMove(button, shift, x, y);
        return true;
    }
    if (event.type() == QEvent::MouseButtonRelease) {
        // Qt keeps sending events to the pressed widget while the button is held, so a release can
        // lie outside it; such a release is no click on this part.
        if (!part.rect().contains(static_cast<QMouseEvent&>(event).position().toPoint()))
            return false;
        emit Click();
        return true;
    }
    return false;
}

QSize ddMenuItem::rowSize() const {
    // QRect::right() and bottom() name the last pixel inside, hence the + 1. At 15 twips per pixel
    // the caption covers x 24 to 143 and y 6 to 20, which gives 144 by 24 pixels with the 3 pixels
    // below it.
    const QRect caption = lblItem_->geometry();
    return {caption.right() + 1, caption.bottom() + 1 + 3};
}

void ddMenuItem::DrawIcon() {
    iconSurface_.setBackColor(backColor_);
    try {
        if (!icon_.isEmpty()) {
            const Picture copy = modImgUtils::ClonePicture(icon_);
            iconSurface_.resizePixels(copy.widthPixels(), copy.heightPixels());
            iconSurface_.paintPicture(copy, 0, 0);
            // The icon seems to stand on the panel's face.
            widgets::PaintWhiteIn(iconSurface_, backColor_);
            if (disabled_) {
                // The grey copy is of the icon as drawn, its former white included.
                int32_t width = 0;
                int32_t height = 0;
                // If nothing could be captured, the icon stays as drawn, in colour.
                if (const auto drawn = modImgUtils::CapturePicture(iconSurface_, width, height)) {
                    const Picture grey = widgets::MakeGreyPicture(*drawn, server_);
                    iconSurface_.resizePixels(grey.widthPixels(), grey.heightPixels());
                    iconSurface_.paintPicture(grey, 0, 0);
                }
            }
        }
    } catch (...) {
        // The label gets whatever the surface holds by now, then the caller still receives the
        // error.
        showIcon();
        throw;
    }
    showIcon();
}

void ddMenuItem::showIcon() {
    picIcon_->setPixmap(QPixmap::fromImage(iconSurface_.image()));
    picIcon_->resize(iconSurface_.widthPixels(), iconSurface_.heightPixels());
}
