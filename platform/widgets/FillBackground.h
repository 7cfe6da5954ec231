#pragma once

class QColor;
class QWidget;

namespace platform::gui {

// Makes the widget paint its background in the colour (its Window colour),
// whatever its parent's palette says.
void fillBackground(QWidget& widget, const QColor& colour);

} // namespace platform::gui
