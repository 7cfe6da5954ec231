#pragma once

#include "platform/gui/PropertyBag.h"
#include "widgets/ZbformFXControl.h"
#include "widgets/ZbtransparencyEffect.h"

#include <QPointer>
#include <cstdint>

class QTimer;

// Makes the form it is placed on see-through: the whole form at a constant
// opacity, or with every pixel of one colour left out (colour key), and
// optionally lets mouse clicks pass through it. ResetEffects puts back the
// settings the control started running with.
//
// The form's own window state (opacity, mask, click-through) is captured
// just before the control first changes it, so effects are always rebuilt
// from what the form had. The property values to reset to are captured at
// the control's first timer tick, once the host has finished loading.
class Zbtransparency : public ZbformFXControl {
    Q_OBJECT

public:
    // A new control: opacity 255, key colour 0, no colour key, no
    // click-through. Its first tick applies the settings.
    explicit Zbtransparency(QWidget* parent = nullptr);

    // Each setter stores the value and applies the effects at once; no value
    // is refused.
    bool ClickThru() const { return properties_.clickThru; }
    void setClickThru(bool value);
    bool UseTransparencyColor() const { return properties_.useTransparencyColor; }
    void setUseTransparencyColor(bool value);
    int32_t TransparencyColor() const { return properties_.transparencyColor; }
    void setTransparencyColor(int32_t colour);
    uint8_t Opacity() const { return properties_.opacity; }
    void setOpacity(uint8_t value);

    // Gives the form back its own window state, then sets the four
    // properties, in the order Opacity, TransparencyColor,
    // UseTransparencyColor, ClickThru, to their captured values.
    void ResetEffects();

    // Persistence under "Opacity", "TransparencyColor",
    // "UseTransparencyColor" and "ClickThru", read through the setters (so
    // each applies) with the defaults 255, 0, false and false; a value that
    // cannot be read is skipped.
    void ReadProperties(const platform::gui::PropertyBag& bag);
    void WriteProperties(platform::gui::PropertyBag& bag) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FirstTick();
    void CaptureStartingProperties();
    void CaptureWindowState(QWidget* form);
    void ApplyTransparency();
    void ApplyColourKey(QWidget* form, QRgb key);

    transparency::Properties properties_;
    transparency::Properties startingProperties_;
    bool propertiesCaptured_ = false;
    transparency::WindowState windowState_;
    QPointer<QWidget> capturedForm_;
    QTimer* Timer1;
};
