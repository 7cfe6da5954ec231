#pragma once

#include "core/ui/MainWindowRoles.h"

#include <QPushButton>
#include <cstdint>

// A colour button: its face shows its colour. A click offers the colour in
// the program's colour dialog and takes the one chosen; a dialog that is
// not confirmed leaves it.
class PresentationColorButton : public QPushButton {
    Q_OBJECT

public:
    PresentationColorButton(modMain::MainWindowColorDialog& colorDialog, QWidget* parent = nullptr);

    // A colour value (platform/gui/ColorValue.h); the button face at first.
    int32_t Color() const { return color_; }
    void setColor(int32_t color);

signals:
    // The colour changed, chosen or set.
    void ColorChanged(int32_t color);

private:
    modMain::MainWindowColorDialog& colorDialog_;
    int32_t color_;
};
