#pragma once

#include <QWidget>
#include <cstdint>

namespace platform::gui {
class DrawSurface;
}

// The mosaic canvas ("picMain"): shows the model's kept drawing (the dot
// grid) as its background and holds the tiles and their overlays as child
// controls, and tells its host of a mouse release on its bare surface (the
// platform's numbers, the position in twips). The surface must outlive the
// canvas's use of it.
class MosaicCanvas : public QWidget {
    Q_OBJECT

public:
    MosaicCanvas(const platform::gui::DrawSurface& surface, QWidget* parent);

signals:
    void MouseUp(int16_t& Button, int16_t& Shift, float& X, float& Y);

protected:
    void paintEvent(QPaintEvent* event) override;
    // A press is taken, so that its release comes back here.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const platform::gui::DrawSurface& surface_;
};
