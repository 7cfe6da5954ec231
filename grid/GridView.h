#pragma once

#include <QWidget>

class GridDesign;

// The design page's view ("PicGrid"): shows the model's view image with the
// figure being dragged and the hover highlight over it, passes the pointer's
// presses, moves and releases to the model in view pixels, takes the focus
// when clicked and hides the highlight when it loses it. The page sizes it
// and sets its pointer.
class GridView : public QWidget {
    Q_OBJECT

public:
    GridView(GridDesign& model, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    GridDesign& model_;
};
