#pragma once

#include <cstdint>
#include <optional>

class QWidget;

// The platform's own colour dialog, behind an interface so tests answer it.
class SystemColorPicker {
public:
    virtual ~SystemColorPicker() = default;
    // Shows the dialog starting from the colour (a colour number, red in
    // the low byte); the chosen colour, or nothing when the user cancelled.
    virtual std::optional<int32_t> PickColor(int32_t start, QWidget* owner) = 0;
};

// QColorDialog, titled "Select system color".
class QtSystemColorPicker : public SystemColorPicker {
public:
    std::optional<int32_t> PickColor(int32_t start, QWidget* owner) override;
};
