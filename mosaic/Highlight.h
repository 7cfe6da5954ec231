#pragma once

#include "mosaic/TileOutline.h"

#include <QWidget>

// The overlay that marks a tile of one parent ("Show children"): a dash-dot
// line in the highlight colour ("shpTop") over a solid line in the window
// colour ("shpBottom"), both always shown over its whole inner area. Its
// inside lets the tile show through, and it takes no mouse input, so a press
// reaches the tile beneath. The page places, shows and stacks it.
class Highlight : public QWidget {
    Q_OBJECT

public:
    explicit Highlight(QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TileFrame frame_;
};
