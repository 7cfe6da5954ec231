#pragma once

#include "mosaic/TileOutline.h"
#include "mosaic/model/MosaicValues.h"
#include "platform/gui/Picture.h"

#include <QWidget>
#include <cstdint>
#include <string>

// One tile on the mosaic canvas: its rendered picture as background, its
// size that of the picture (its HIMETRIC size times 0.567, in twips), the
// tile's values in a store of its own, and a selection frame: a dotted line
// in the highlight colour ("shpTop") over a solid line in the window colour
// ("shpBottom"), visible on any picture.
//
// The frame shows when Selected is set True and on a mouse press, and hides
// when Selected is set False and when the tile loses the focus; a press and
// the loss of the focus leave Selected as it is. Mouse positions reach the
// host in twips within the tile. Events are signals, emitted synchronously,
// their arguments by reference (layout/README.md).
class Tile : public QWidget {
    Q_OBJECT

public:
    explicit Tile(QWidget* parent = nullptr);

    // The values as ValuesText; a piece without "=" raises 9 and keeps the
    // old values (imaging/ValuesText.h).
    std::string AllValues() const { return values_.AllValues(); }
    void setAllValues(const std::string& text) { values_.setAllValues(text); }
    // "Rotate=...;Size=...;Flip=...;Flop=...": what the rendering reads.
    std::string ImageValues() const { return TileImageValues(values_); }
    // "" for a name that is not stored.
    std::string Values(const std::string& Name) const { return values_.Values(Name); }
    void setValues(const std::string& Name, const std::string& value) { values_.setValues(Name, value); }
    void ResetValues() { values_.ResetValues(); }

    bool Selected() const { return selected_; }
    // Stores the flag and shows or hides the frame with it.
    void setSelected(bool selected);
    // The tile's own enabled state (not its container's). Disabling it also
    // sets Selected False.
    bool Enabled() const;
    void setEnabled(bool enabled);

    const platform::gui::Picture& Picture() const { return picture_; }
    // The background; a picture also sizes the tile to it. The empty picture
    // clears the background and keeps the size.
    void setPicture(const platform::gui::Picture& picture);

    // Lays both frame outlines over the inner area; runs on every size
    // change and does not re-enter itself.
    void Resize();

signals:
    void Click();
    void DblClick();
    void KeyDown(int16_t& KeyCode, int16_t& Shift);
    void KeyPress(int16_t& KeyAscii);
    void KeyUp(int16_t& KeyCode, int16_t& Shift);
    void MouseDown(int16_t& Button, int16_t& Shift, float& X, float& Y);
    void MouseMove(int16_t& Button, int16_t& Shift, float& X, float& Y);
    void MouseUp(int16_t& Button, int16_t& Shift, float& X, float& Y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showFrame(bool shown);

    MosaicValues values_;
    platform::gui::Picture picture_;
    bool selected_ = false;
    bool pressed_ = false; // a press on the tile, which a release may make a click
    bool resizing_ = false;
    TileFrame frame_;
};
