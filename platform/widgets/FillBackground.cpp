/*
 * Changes one colour in a copy of the widget's palette, then turns on filling, without which a
 * plain child widget would not paint it.
 */
#include "platform/widgets/FillBackground.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace platform::gui {

void fillBackground(QWidget& widget, const QColor& colour) {
    QPalette colours = widget.palette();
    colours.setColor(QPalette::Window, colour);
    widget.setPalette(colours);
    widget.setAutoFillBackground(true);
}

} // namespace platform::gui
