#pragma once

#include <QWidget>
#include <cstdint>

// A shape control: a rectangle or a rounded rectangle with an opaque fill and
// an optional one-pixel border, as a control's face or shadow. It takes no
// mouse input, so the pointer acts on the control that holds it. Colours are
// colour values (platform/gui/ColorValue.h).
class ShapeControl : public QWidget {
    Q_OBJECT

public:
    enum class Kind { Rectangle, RoundedRectangle };

    explicit ShapeControl(Kind kind, QWidget* parent = nullptr);

    int32_t FillColor() const { return fillColor_; }
    void setFillColor(int32_t color);
    // The border colour, or no border.
    bool HasBorder() const { return hasBorder_; }
    int32_t BorderColor() const { return borderColor_; }
    void setBorderColor(int32_t color);
    void setNoBorder();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind kind_;
    int32_t fillColor_ = 0;
    int32_t borderColor_ = 0;
    bool hasBorder_ = true;
};
