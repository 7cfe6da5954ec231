/*
 * Holds one colour value and shows it through the button's palette; a click edits a copy of it,
 * and only a confirmed choice reaches setColor.
 */
#include "artwork/presentation/PresentationColorButton.h"

#include "platform/gui/ColorValue.h"

PresentationColorButton::PresentationColorButton(modMain::MainWindowColorDialog& colorDialog, QWidget* parent)
    : QPushButton(parent), colorDialog_(colorDialog), color_(platform::gui::SystemColorButtonFace) {
    connect(this, &QPushButton::clicked, this, [this] {
        int32_t color = color_;
        if (colorDialog_.ChooseColor(color))
            setColor(color);
    });
}

void PresentationColorButton::setColor(int32_t color) {
    color_ = color;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Button, platform::gui::toQColor(color));
    setPalette(palette);
    // Sent even when the colour is unchanged, and only after color_ holds it.
    emit ColorChanged(color);
}
