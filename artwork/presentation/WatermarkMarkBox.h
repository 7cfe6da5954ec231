#pragma once

#include "platform/gui/Picture.h"

#include <QPointF>
#include <QWidget>
#include <optional>

// The mark being placed on the watermark dialog's preview: it shows its
// picture on dark red and takes the picture's size. The user moves it by
// dragging with the left button (no Shift, Ctrl or Alt held), the point
// grabbed staying under the pointer, or with the arrow keys while it has the
// focus: 1 pixel a press, 5 with Shift, Ctrl or Alt. Nothing keeps it on the
// preview.
class WatermarkMarkBox : public QWidget {
    Q_OBJECT

public:
    explicit WatermarkMarkBox(QWidget* parent = nullptr);

    const platform::gui::Picture& Picture() const { return picture_; }
    void setPicture(const platform::gui::Picture& picture);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    platform::gui::Picture picture_;
    std::optional<QPointF> grab_; // where the left button went down, in the mark
};
