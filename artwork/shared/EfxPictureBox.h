#pragma once

#include "platform/gui/DrawSurface.h"
#include "platform/gui/Picture.h"

#include <QWidget>
#include <cstdint>

// The picture box that shows the art work: borderless, in its back colour
// (the window background at first), it sizes itself to the picture it is
// given and shows it at its top-left whatever size it is given later.
class EfxPictureBox : public QWidget {
    Q_OBJECT

public:
    explicit EfxPictureBox(QWidget* parent = nullptr);

    // The picture last given; the empty picture at first.
    const platform::gui::Picture& Picture() const { return picture_; }
    // Shows the picture and takes its size.
    void setPicture(const platform::gui::Picture& picture);

    int32_t BackColor() const { return backColor_; }
    void setBackColor(int32_t color);

    // What the box shows, at its present size.
    platform::gui::DrawSurface Image() const;

signals:
    // A mouse button released over the box: the button and the shift keys
    // as the platform numbers them (platform/gui/InputCodes.h), the place in
    // twips.
    void MouseUp(int16_t Button, int16_t Shift, float X, float Y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    platform::gui::Picture picture_;
    int32_t backColor_;
};
