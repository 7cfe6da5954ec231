#pragma once

#include "platform/gui/DrawSurface.h"

#include <QImage>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <string>

// The see-through text preview of the text and symbols dialogs: it renders
// its Text in its font (the widget's own, font() and setFont()) and
// ForeColor on BackColor, sizes itself to the rendering and shows only the
// pixels that differ from BackColor, the mask colour, so whatever lies below
// shows around the letters; only those pixels take the mouse. The letters'
// edges are not smoothed, so no pixel blends the two colours.
//
// A magnification above 1 renders the text in the font at its size divided
// by the magnification, and shows every pixel of that as a square of that
// many pixels, on the parent's grid of such squares (the squares of the one
// the control's corner lies in, counted towards zero): the control then
// shows exactly the cells that the text at the smaller size prints into a
// design shown at that magnification.
//
// Font, ForeColor, BackColor and Magnification take effect at the next Text
// assignment. Its mouse events (X and Y in its own twips) and KeyDown are
// raised unchanged; it never moves itself.
class TextDisplay : public QWidget {
    Q_OBJECT

public:
    explicit TextDisplay(QWidget* parent = nullptr);

    int32_t ForeColor() const { return picText_.foreColor(); }
    void setForeColor(int32_t color) { picText_.setForeColor(color); }
    int32_t BackColor() const { return backColor_; }
    void setBackColor(int32_t color) { backColor_ = color; }

    const std::string& Text() const { return text_; }
    // Stores the text and renders it on a surface 1.25 times the text's
    // width wide (room for slanted letters) and one text height high, then
    // takes that surface's size.
    void setText(const std::string& text);

    int Magnification() const { return magnification_; }
    // 1 or more.
    void setMagnification(int cells) { magnification_ = std::max(cells, 1); }

    // What the control shows where it is not see-through.
    const QImage& image() const { return shown_; }

signals:
    void MouseMove(int16_t& Button, int16_t& Shift, float& X, float& Y);
    void MouseUp(int16_t& Button, int16_t& Shift, float& X, float& Y);
    void MouseDown(int16_t& Button, int16_t& Shift, float& X, float& Y);
    void KeyDown(int16_t& KeyCode, int16_t& Shift);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // The mouse event's numbers as the control raises them.
    struct MouseArguments {
        int16_t button;
        int16_t shift;
        float x;
        float y;
    };
    static MouseArguments argumentsOf(const QMouseEvent& event, bool moving);
    // The rendering as shown, magnified onto the parent's squares, and
    // painting and the mouse limited to the pixels that are not BackColor.
    void showRendering();
    // Where the magnified rendering starts in the control: the corner of
    // the parent's square that holds the control's corner.
    QPoint squareOffset() const;

    platform::gui::DrawSurface picText_;
    QImage shown_;
    int magnification_ = 1;
    QPoint offset_;
    int32_t backColor_;
    std::string text_;
    bool showsPixels_ = false;
};
