#include "grid/TextDisplay.h"

#include "imaging/ZbpictureBoxParts.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/InputCodes.h"
#include "platform/gui/Screen.h"

#include <QBitmap>
#include <QKeyEvent>
#include <QMouseEvent>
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
    picText_.setFont(font());
    const int width = static_cast<int>(std::nearbyint(1.25 * picText_.textWidth(text)));
    const int height = static_cast<int>(std::nearbyint(picText_.textHeight(text)));
    picText_.resizePixels(width, height);
    resize(width, height);
    picText_.setBackColor(backColor_);
    // An empty text, or a surface too large to be made, holds no image.
    if (!picText_.image().isNull())
        picText_.print(text);
    applyMask();
    update();
}

void TextDisplay::applyMask() {
    const QImage& image = picText_.image();
    QRegion letters;
    if (!image.isNull()) {
        const QRgb see = platform::gui::toQColor(backColor_).rgb();
        letters = QRegion(QBitmap::fromImage(image.createMaskFromColor(see, Qt::MaskInColor)));
    }
    showsPixels_ = !letters.isEmpty();
    // An empty region would lift the mask: a control without letters takes
    // no mouse input and paints nothing instead.
    if (showsPixels_)
        setMask(letters);
    else
        clearMask();
    setAttribute(Qt::WA_TransparentForMouseEvents, !showsPixels_);
}

void TextDisplay::paintEvent(QPaintEvent*) {
    if (!showsPixels_)
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, picText_.image());
}

TextDisplay::MouseArguments TextDisplay::argumentsOf(const QMouseEvent& event, bool moving) {
    return {platform::gui::mouseButtonsOf(moving ? event.buttons() : Qt::MouseButtons(event.button())),
            platform::gui::shiftStateOf(event.modifiers()),
            static_cast<float>(event.position().x() * platform::gui::twipsPerPixelX()),
            static_cast<float>(event.position().y() * platform::gui::twipsPerPixelY())};
}

void TextDisplay::mousePressEvent(QMouseEvent* event) {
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
