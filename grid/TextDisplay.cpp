/*
 * Prints text into an off-screen surface and turns the result into a widget shaped like its
 * letters. setText prints into picText_ and sizes the widget, showRendering enlarges that picture
 * into shown_ and cuts the mask from it, and paintEvent merely copies shown_. A move can shift the
 * enlarged squares, so moveEvent rebuilds shown_ from the picture already printed. Mouse and key
 * events are converted and passed on as signals.
 */
#include "grid/TextDisplay.h"

#include "imaging/picturebox/ZbpictureBoxParts.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/InputCodes.h"
#include "platform/gui/Screen.h"

#include <QBitmap>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QRegion>
#include <cmath>

TextDisplay::TextDisplay(QWidget* parent) : QWidget(parent), backColor_(imaging::WindowColor) {
    picText_.setForeColor(imaging::WindowTextColor);
    picText_.setSmoothText(false);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    resize(0, 0);
}

void TextDisplay::setText(const std::string& text) {
    text_ = text;
    QFont rendered = font();
    // At 48 points and magnification 6 the text is printed at 8 points, and each printed pixel
    // later becomes a 6 by 6 square.
    if (magnification_ > 1)
        rendered.setPointSizeF(font().pointSizeF() / magnification_);
    picText_.setFont(rendered);
    const int width = static_cast<int>(std::nearbyint(1.25 * picText_.textWidth(text)));
    const int height = static_cast<int>(std::nearbyint(picText_.textHeight(text)));
    picText_.resizePixels(width, height);
    resize(width * magnification_, height * magnification_);
    picText_.setBackColor(backColor_);
    // An empty text, or a surface too large to be made, holds no image.
    if (!picText_.image().isNull())
        picText_.print(text);
    offset_ = squareOffset();
    showRendering();
}

// With magnification 4, a widget at x = 10 gives 10 / 4 * 4 - 10 = -2, so its first square is cut
// by two pixels. At x = -3 the division gives 0 and the result is +3, so the squares start three
// pixels in.
QPoint TextDisplay::squareOffset() const {
    // Integer division truncates towards zero, as the stamp's cell does.
    const auto start = [this](int at) { return at / magnification_ * magnification_ - at; };
    return magnification_ > 1 ? QPoint(start(x()), start(y())) : QPoint();
}

void TextDisplay::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    const QPoint offset = squareOffset();
    // An unchanged offset leaves picture and mask as they are, which spares rebuilding both on
    // every step of a drag.
    if (offset == offset_)
        return;
    offset_ = offset;
    showRendering();
}

void TextDisplay::showRendering() {
    const QImage& rendering = picText_.image();
    const QRgb see = platform::gui::toQColor(backColor_).rgb();
    if (magnification_ == 1 || rendering.isNull()) {
        shown_ = rendering;
    } else {
        // The offset can leave a strip of the widget uncovered; filling with the mask colour first
        // makes that strip see-through.
        shown_ = QImage(size(), QImage::Format_RGB32);
        shown_.fill(see);
        QPainter painter(&shown_);
        painter.drawImage(offset_, rendering.scaled(rendering.size() * magnification_, Qt::IgnoreAspectRatio,
                                                    Qt::FastTransformation));
    }
    QRegion letters;
    if (!shown_.isNull())
        letters = QRegion(QBitmap::fromImage(shown_.createMaskFromColor(see, Qt::MaskInColor)));
    showsPixels_ = !letters.isEmpty();
    // An empty region would lift the mask: a control without letters takes
    // no mouse input and paints nothing instead.
    if (showsPixels_)
        setMask(letters);
    else
        clearMask();
    setAttribute(Qt::WA_TransparentForMouseEvents, !showsPixels_);
    update();
}

void TextDisplay::paintEvent(QPaintEvent*) {
    if (!showsPixels_)
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, shown_);
}

// A move event has no button of its own, so the held buttons are reported; press and release
// report the one that changed. Positions become twips: at 15 twips per pixel, pixel 10 is reported
// as 150.
TextDisplay::MouseArguments TextDisplay::argumentsOf(const QMouseEvent& event, bool moving) {
    return {platform::gui::mouseButtonsOf(moving ? event.buttons() : Qt::MouseButtons(event.button())),
            platform::gui::shiftStateOf(event.modifiers()),
            static_cast<float>(event.position().x() * platform::gui::twipsPerPixelX()),
            static_cast<float>(event.position().y() * platform::gui::twipsPerPixelY())};
}

void TextDisplay::mousePressEvent(QMouseEvent* event) {
    // The signals take non-const references, so the values need named locals. What a receiver
    // writes into them ends with this call.
    auto [button, shift, x, y] = argumentsOf(*event, false);
    emit MouseDown(button, shift, x, y);
}

void TextDisplay::mouseMoveEvent(QMouseEvent* event) {
    auto [button, shift, x, y] = argumentsOf(*event, true);
    emit MouseMove(button, shift, x, y);
}

void TextDisplay::mouseReleaseEvent(QMouseEvent* event) {
    auto [button, shift, x, y] = argumentsOf(*event, false);
    emit MouseUp(button, shift, x, y);
}

void TextDisplay::keyPressEvent(QKeyEvent* event) {
    int16_t keyCode = platform::gui::keyCodeOf(*event);
    int16_t shift = platform::gui::shiftStateOf(event->modifiers());
    emit KeyDown(keyCode, shift);
    // On to the dialog too, so that Esc still cancels it.
    QWidget::keyPressEvent(event);
}
