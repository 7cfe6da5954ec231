/*
 * Keeps one picture and a back colour, and composes both into a surface whenever the box is
 * painted or asked for its image. Painting goes through the same function that callers use, so the
 * two agree. The setters store their value first and then ask for a repaint.
 */
#include "artwork/shared/EfxPictureBox.h"

#include "platform/gui/ColorValue.h"
#include "platform/gui/InputCodes.h"
#include "platform/gui/Screen.h"

#include <QMouseEvent>
#include <QPainter>

EfxPictureBox::EfxPictureBox(QWidget* parent) : QWidget(parent), backColor_(platform::gui::SystemColorWindow) {}

void EfxPictureBox::setPicture(const platform::gui::Picture& picture) {
    picture_ = picture;
    // An empty picture leaves the box at its present size, with only the back colour showing.
    if (!picture_.isEmpty())
        resize(picture_.widthPixels(), picture_.heightPixels());
    update();
}

void EfxPictureBox::setBackColor(int32_t color) {
    backColor_ = color;
    update();
}

platform::gui::DrawSurface EfxPictureBox::Image() const {
    platform::gui::DrawSurface image(width(), height());
    image.setBackColor(backColor_);
    if (!picture_.isEmpty())
        image.paintPicture(picture_, 0, 0);
    return image;
}

void EfxPictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, Image().image());
}

void EfxPictureBox::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    // The event's place is in pixels; at 15 twips a pixel, x 10 is sent as 150.
    emit MouseUp(platform::gui::mouseButtonsOf(event->button()), platform::gui::shiftStateOf(event->modifiers()),
                 static_cast<float>(at.x() * platform::gui::twipsPerPixelX()),
                 static_cast<float>(at.y() * platform::gui::twipsPerPixelY()));
}
