#pragma once

#include <QWidget>
#include <cstdint>

// The palette manager's colour preview ("picSample"): the colour in a large
// rectangle with a black border, and its red, green and blue parts in three
// small ones with white borders beside it. Releasing the right button, or
// the left one with Shift, over a shape offers that shape's colour.
class ColorPreview : public QWidget {
    Q_OBJECT

public:
    explicit ColorPreview(QWidget* parent = nullptr);

    int32_t Color() const { return color_; }
    void setColor(int32_t color);

signals:
    void AddShapeColor(int32_t color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int32_t color_ = 0;
};
