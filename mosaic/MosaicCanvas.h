#pragma once

#include <QWidget>

namespace platform::gui {
class DrawSurface;
}

// The mosaic canvas ("picMain"): shows the model's kept drawing (the dot
// grid) as its background and holds the tiles and their overlays as child
// controls. The surface must outlive the canvas's use of it.
class MosaicCanvas : public QWidget {
    Q_OBJECT

public:
    MosaicCanvas(const platform::gui::DrawSurface& surface, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const platform::gui::DrawSurface& surface_;
};
