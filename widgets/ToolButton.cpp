#include "widgets/ToolButton.h"

#include "core/services/modImgUtils.h"
#include "platform/RunTimeError.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/GreyCopy.h"
#include "platform/gui/InputCodes.h"
#include "platform/gui/Screen.h"
#include "widgets/GreyPicture.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

using platform::gui::Picture;

namespace {

// The grey copy of the picture: the server's, or made here when the server
// fails. An answer that is no picture is a failure too, so a disabled
// button is always grey and disabling it never fails its host.
Picture GreyCopyOf(const Picture& source, core::ImageServer server) {
    try {
        return widgets::MakeGreyPicture(source, std::move(server));
    } catch (const RunTimeError&) {
        return platform::gui::GreyCopy(source);
    }
}

// Pure white stands for no background; so does a fully transparent pixel of
// a picture that carries transparency.
bool isSeeThrough(QRgb pixel) { return qAlpha(pixel) == 0 || (pixel & 0xFFFFFFu) == 0xFFFFFFu; }

void readMouse(const QMouseEvent& event, Qt::MouseButtons buttons, int16_t& button, int16_t& shift, float& x,
               float& y) {
    button = platform::gui::mouseButtonsOf(buttons);
    shift = platform::gui::shiftStateOf(event.modifiers());
    x = static_cast<float>(event.position().x() * platform::gui::twipsPerPixelX());
    y = static_cast<float>(event.position().y() * platform::gui::twipsPerPixelY());
}

} // namespace

ToolButton::ToolButton(QWidget* parent, std::shared_ptr<core::ImageServerConnection> greyServer)
    : QWidget(parent), greyServer_(greyServer ? std::move(greyServer) : std::make_shared<core::LumexaConnection>()),
      backColor_(platform::gui::SystemColorButtonFace) {
    setMouseTracking(true);
    ApplyButtonSize();
}

void ToolButton::setBackColor(int32_t color) {
    backColor_ = color;
    update();
}

void ToolButton::setSeparator(bool value) {
    if (!value)
        return;
    separator_ = true;
    disabled_ = true;
    ApplyButtonSize();
    updateMouseInput();
}

void ToolButton::setDisabled(bool value) {
    disabled_ = value;
    if (value) {
        if (!source_.isEmpty())
            showPicture(GreyPicture());
    } else {
        showPicture(source_);
    }
    updateMouseInput();
}

Picture ToolButton::ButtonPicture() const { return shown_.isEmpty() ? Picture() : modImgUtils::ClonePicture(shown_); }

void ToolButton::setButtonPicture(const Picture& picture) {
    const Picture copy = modImgUtils::ClonePicture(picture);
    mask_ = copy.image().convertToFormat(QImage::Format_ARGB32);
    source_ = copy;
    grey_.reset();
    disabled_ = false;
    showPicture(source_);
    updateMouseInput();
}

const Picture& ToolButton::GreyPicture() {
    if (!grey_)
        grey_ = GreyCopyOf(source_, core::ImageServer(greyServer_));
    return *grey_;
}

void ToolButton::showPicture(const Picture& picture) {
    shown_ = picture;
    composed_ = QImage();
    if (!shown_.isEmpty()) {
        const QImage shown = shown_.image().convertToFormat(QImage::Format_ARGB32);
        composed_ = QImage(mask_.size(), QImage::Format_ARGB32);
        composed_.fill(Qt::transparent);
        for (int y = 0; y < std::min(mask_.height(), shown.height()); ++y)
            for (int x = 0; x < std::min(mask_.width(), shown.width()); ++x)
                if (!isSeeThrough(mask_.pixel(x, y)))
                    composed_.setPixel(x, y, shown.pixel(x, y));
    }
    update();
}

void ToolButton::updateMouseInput() {
    // A separator never takes the mouse; neither does a disabled picture, so
    // the pointer reaches the bar behind it.
    setAttribute(Qt::WA_TransparentForMouseEvents, separator_ || (disabled_ && !shown_.isEmpty()));
}

void ToolButton::ApplyButtonSize() {
    // A fixed size: whatever size a container gives the button is corrected
    // back at once.
    const int along = separator_ ? 1 : SizePixels;
    if (goesDown_)
        setFixedSize(SizePixels, along);
    else
        setFixedSize(along, SizePixels);
}

void ToolButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (shown_.isEmpty())
        painter.fillRect(rect(), platform::gui::toQColor(backColor_));
    else
        painter.drawImage(0, 0, composed_);
}

void ToolButton::mousePressEvent(QMouseEvent* event) {
    down_ = true;
    int16_t button, shift;
    float x, y;
    readMouse(*event, event->button(), button, shift, x, y);
    emit MouseDown(button, shift, x, y);
}

void ToolButton::mouseReleaseEvent(QMouseEvent* event) {
    down_ = false;
    int16_t button, shift;
    float x, y;
    readMouse(*event, event->button(), button, shift, x, y);
    emit MouseUp(button, shift, x, y);
}

void ToolButton::mouseMoveEvent(QMouseEvent* event) {
    const double x = event->position().x() * platform::gui::twipsPerPixelX();
    const double y = event->position().y() * platform::gui::twipsPerPixelY();
    if (x < 0 || x > platform::gui::pixelsToTwipsX(width()) || y < 0 || y > platform::gui::pixelsToTwipsY(height())) {
        // Only while a press holds the mouse do moves arrive from outside.
        emit MouseOut();
    } else if (!hover_ && !disabled_) {
        setHover(true);
        emit MouseIn();
    }
}

void ToolButton::setHover(bool value) {
    if (value == hover_)
        return;
    hover_ = value;
    // Popups are watched for only while the button is hovered.
    if (hover_)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool ToolButton::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && hover_) {
        const auto* shown = qobject_cast<QWidget*>(watched);
        if (shown && shown->windowType() == Qt::Popup)
            emit MouseOut();
    }
    return QWidget::eventFilter(watched, event);
}
