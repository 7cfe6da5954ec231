#pragma once

#include <QRect>

class QPainter;

// The double frame of a tile and of the overlay that marks a parent's tiles:
// "shpTop", a line in the highlight colour (dotted for a tile's selection,
// dash-dot for an overlay), lying on "shpBottom", a solid line in the window
// colour, so that the frame shows on any picture. Both run along the inside
// of the place; its inside is left as it is.
enum class OutlineStyle { Dotted, DashDot };

void PaintTileFrame(QPainter& painter, const QRect& place, OutlineStyle topStyle);
