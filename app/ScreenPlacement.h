#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

// Where a window goes on the screen's available area (the screen less its
// panels): its frame made no larger than the area and moved into it, or
// centred on it. window is the inside of the window, frame the width of the
// frame around it on each side; the result is the inside's new place.
QRect FitOnScreen(const QRect& available, const QRect& window, const QMargins& frame, bool centre);

// Puts a top-level window that is about to show on the available area of
// its screen (FitOnScreen), centred when centre is true. Before a window is
// first shown the window system may not know its frame yet: the style's
// title bar and frame widths stand in for it then.
void PlaceOnScreen(QWidget& window, bool centre);
