#pragma once

class QWidget;

namespace platform::gui {

// A widget's place and size as hosts read and set them: in twips, horizontal
// amounts (left, width) through the horizontal twips per pixel and vertical
// ones (top, height) through the vertical factor. The widget itself keeps
// whole pixels, so a value set here reads back rounded to a whole pixel.
struct TwipsRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

TwipsRect geometryTwips(const QWidget& widget);
void setGeometryTwips(QWidget& widget, const TwipsRect& rect);
void moveTwips(QWidget& widget, double left, double top);
void resizeTwips(QWidget& widget, double width, double height);

} // namespace platform::gui
