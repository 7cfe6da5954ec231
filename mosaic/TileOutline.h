#pragma once

#include <QWidget>
#include <cstdint>

// A rectangle outline over the whole inner area of the control holding it,
// in one colour value (platform/gui/ColorValue.h) and pen style: the frames
// of a tile and of a highlight. It takes no mouse input and its inside is
// see-through. The holder lays it out (Lay) whenever its size changes.
class TileOutline : public QWidget {
    Q_OBJECT

public:
    // Dotted draws every other pixel.
    enum class Style { Solid, Dotted, DashDot };

    TileOutline(const QString& name, int32_t color, Style style, QWidget* holder);

    // Covers the holder's inner area from (0, 0).
    void Lay();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int32_t color_;
    Style style_;
};

// The double frame of a tile or a highlight: "shpTop", in the highlight
// colour and the given style, lying above "shpBottom", a solid line in the
// window colour, so the frame shows on any picture.
class TileFrame {
public:
    TileFrame(QWidget* holder, TileOutline::Style topStyle);

    void Lay();
    void setVisible(bool visible);

private:
    TileOutline* shpBottom_;
    TileOutline* shpTop_;
};
