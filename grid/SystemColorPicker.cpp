/*
 * Lets the user choose a colour in Qt's modal colour dialog, converting the colour number to a
 * QColor and back.
 */
#include "grid/SystemColorPicker.h"

#include "platform/gui/ColorValue.h"

#include <QColorDialog>

std::optional<int32_t> QtSystemColorPicker::PickColor(int32_t start, QWidget* owner) {
    const QColor chosen =
        QColorDialog::getColor(platform::gui::toQColor(start), owner, QStringLiteral("Select system color"));
    // Cancelling gives an invalid QColor.
    if (!chosen.isValid())
        return std::nullopt;
    return platform::gui::colorValue(chosen.red(), chosen.green(), chosen.blue());
}
