#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <functional>

class QPainter;

// The mosaic canvas's kept drawing: the canvas's size (the mosaic's) and
// what is drawn on it, which is the dot grid alone: one black point every
// step pixels in both directions from the top-left pixel, over the area the
// canvas had when the grid was drawn, on the window colour. It holds no
// pixels, so that the largest canvas costs nothing until shown: the part
// shown is painted when asked, and image() makes the whole drawing. Resizing
// keeps what was drawn; cls() clears it.
class CanvasDrawing {
public:
    int widthPixels() const { return size_.width(); }
    int heightPixels() const { return size_.height(); }
    // The size in twips through the screen's twips per pixel (GUI thread).
    double widthTwips() const;
    double heightTwips() const;

    void resizePixels(int width, int height);
    void cls();
    // The dot grid of that step (at least 1) over the canvas as it is.
    void drawGrid(int step);

    // Paints the area of the drawing (canvas coordinates) where the painter
    // paints.
    void paint(QPainter& painter, const QRect& area) const;
    QImage image() const;

    // Told after every change (the canvas shows it again); none for none.
    void setChangeListener(std::function<void()> listener) { listener_ = std::move(listener); }

private:
    void changed() const;

    QSize size_;
    int step_ = 0;     // 0: nothing drawn
    QRect gridArea_;   // where the grid was drawn
    std::function<void()> listener_;
};
