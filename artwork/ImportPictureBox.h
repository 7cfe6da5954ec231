#pragma once

#include "platform/gui/Picture.h"

#include <QPoint>
#include <QWidget>
#include <optional>

// The picture being placed on the import dialog's grid: it shows its
// picture stretched over its whole box. The user drags it with the left
// button alone (no Shift, Ctrl or Alt), the point grabbed following the
// pointer pixel by pixel, and on release it snaps to the cells; the arrow
// keys move it one cell, whatever keys are held.
class ImportPictureBox : public QWidget {
    Q_OBJECT

public:
    explicit ImportPictureBox(QWidget* parent = nullptr);

    const platform::gui::Picture& Picture() const { return picture_; }
    void setPicture(const platform::gui::Picture& picture);
    // The cell in pixels, the step of the keys and of the snap.
    void setCellSize(int cell) { cell_ = cell; }

signals:
    // A mouse button released, after any snap.
    void DragEnded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    platform::gui::Picture picture_;
    int cell_ = 1;
    std::optional<QPoint> grab_; // where the left button went down, in the box
};
