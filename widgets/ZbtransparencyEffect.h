#pragma once

#include <QImage>
#include <QRegion>
#include <QRgb>
#include <cstdint>

// What a transparency setting does to a form's window, as pure values.
namespace transparency {

// The control's four properties.
struct Properties {
    uint8_t opacity = 255;         // 0 invisible to 255 opaque
    int32_t transparencyColor = 0; // colour key: red + 256 green + 65536 blue
    bool useTransparencyColor = false;
    bool clickThru = false;
    bool operator==(const Properties&) const = default;
};

// The parts of a form's window state that the effects change, as the form
// had them before the control touched it.
struct WindowState {
    double opacity = 1.0;
    QRegion mask; // empty: no mask
    bool transparentForInput = false;
};

// What the form gets for a setting; rebuilt each time from the captured
// state, so switching click-through off gives back what the form had.
struct Effect {
    double opacity = 1.0;   // window opacity
    bool colourKey = false; // mask out the pixels of key
    QRgb key = 0;
    bool transparentForInput = false;
    bool operator==(const Effect&) const = default;
};

// Colour key leaves the opacity out (the form is drawn opaque); constant
// alpha leaves the key out.
Effect EffectFor(const Properties& properties, const WindowState& captured);

// The opaque colour of a colour number (its low three bytes).
QRgb KeyColour(int32_t colour);

// The pixels of picture whose colour is not key; empty when every pixel is.
QRegion KeyedRegion(const QImage& picture, QRgb key);

} // namespace transparency
