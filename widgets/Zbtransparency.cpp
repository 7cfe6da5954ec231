/*
 * Rebuilds a form's mask, opacity and click-through flag from captured state whenever a setting
 * changes. The setters store into properties_ and call ApplyTransparency, which captures the
 * window state on first meeting a form, gets the result from EffectFor and applies either a
 * colour-key mask or a constant opacity. Two snapshots stay separate: windowState_ is what the
 * form had, startingProperties_ is what the control was set to. ResetEffects uses both, and an
 * event filter on the form renews the key's mask after a resize.
 */
#include "widgets/Zbtransparency.h"

#include <QEvent>
#include <QTimer>
#include <limits>

Zbtransparency::Zbtransparency(QWidget* parent)
    : ZbformFXControl(QStringLiteral("TP"), parent), Timer1(new QTimer(this)) {
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, &Zbtransparency::FirstTick);
    // The tick arrives only through an event loop, so setters called before then still count
    // towards the starting values.
    Timer1->start();
}

void Zbtransparency::setClickThru(bool value) {
    properties_.clickThru = value;
    ApplyTransparency();
}

void Zbtransparency::setUseTransparencyColor(bool value) {
    properties_.useTransparencyColor = value;
    ApplyTransparency();
}

void Zbtransparency::setTransparencyColor(int32_t colour) {
    properties_.transparencyColor = colour;
    ApplyTransparency();
}

void Zbtransparency::setOpacity(uint8_t value) {
    properties_.opacity = value;
    ApplyTransparency();
}

void Zbtransparency::FirstTick() {
    CaptureStartingProperties();
    ApplyTransparency();
}

void Zbtransparency::CaptureStartingProperties() {
    // Runs once, from the first tick or from an earlier ResetEffects; in the second case stopping
    // the timer cancels the tick.
    if (propertiesCaptured_)
        return;
    Timer1->stop();
    startingProperties_ = properties_;
    propertiesCaptured_ = true;
}

void Zbtransparency::CaptureWindowState(QWidget* form) {
    // Capturing the same form twice would record this control's own effects as the form's original
    // state.
    if (capturedForm_ == form)
        return;
    windowState_.opacity = form->windowOpacity();
    windowState_.mask = form->mask();
    windowState_.transparentForInput = form->windowFlags().testFlag(Qt::WindowTransparentForInput);
    capturedForm_ = form;
    form->installEventFilter(this);
}

void Zbtransparency::ApplyTransparency() {
    QWidget* form = Form();
    if (!form)
        return;
    CaptureWindowState(form);
    const transparency::Effect effect = transparency::EffectFor(properties_, windowState_);
    formfx::SetFormWindowFlag(form, Qt::WindowTransparentForInput, effect.transparentForInput);
    if (effect.colourKey) {
        // The colour key sets its own mask and opacity, so the constant-opacity steps below must
        // not follow it.
        ApplyColourKey(form, effect.key);
        return;
    }
    // This also removes a mask left behind by an earlier colour key.
    if (windowState_.mask.isEmpty())
        form->clearMask();
    else
        form->setMask(windowState_.mask);
    form->setWindowOpacity(effect.opacity);
}

void Zbtransparency::ApplyColourKey(QWidget* form, QRgb key) {
    // The mask is taken from the form's own drawing, without a mask that
    // would leave parts of it undrawn.
    form->clearMask();
    QImage picture = form->grab().toImage();
    // On a high-density screen the grab has more pixels than the form has units: at a ratio of 2,
    // a 300 by 200 form gives 600 by 400. Masks use the form's units, so the picture is scaled
    // back. The default fast scaling does not blend pixels, which keeps the key colour exact.
    if (picture.size() != form->size())
        picture = picture.scaled(form->size());
    QRegion seen = transparency::KeyedRegion(picture, key);
    if (!windowState_.mask.isEmpty())
        seen &= windowState_.mask;
    // An empty mask means no mask: a form made only of the key colour is
    // left out whole by its opacity instead.
    form->setWindowOpacity(seen.isEmpty() ? 0.0 : 1.0);
    if (!seen.isEmpty())
        form->setMask(seen);
}

void Zbtransparency::ResetEffects() {
    // Without this, a reset before the first tick would apply starting values that were never
    // captured.
    CaptureStartingProperties();
    if (QWidget* form = Form()) {
        CaptureWindowState(form);
        formfx::SetFormWindowFlag(form, Qt::WindowTransparentForInput, windowState_.transparentForInput);
        if (windowState_.mask.isEmpty())
            form->clearMask();
        else
            form->setMask(windowState_.mask);
        form->setWindowOpacity(windowState_.opacity);
    }
    const transparency::Properties starting = startingProperties_;
    // Each setter reapplies everything from a mix of restored and current settings; the mix is
    // complete only after the fourth call.
    setOpacity(starting.opacity);
    setTransparencyColor(starting.transparencyColor);
    setUseTransparencyColor(starting.useTransparencyColor);
    setClickThru(starting.clickThru);
}

void Zbtransparency::ReadProperties(const platform::gui::PropertyBag& bag) {
    using platform::gui::propertyWholeNumber;
    using platform::gui::readProperty;
    constexpr int32_t least = std::numeric_limits<int32_t>::min();
    constexpr int32_t most = std::numeric_limits<int32_t>::max();
    readProperty(bag, "Opacity", 255, [&](const QVariant& v) { setOpacity(propertyWholeNumber(v, 0, 255)); });
    readProperty(bag, "TransparencyColor", 0,
                 [&](const QVariant& v) { setTransparencyColor(propertyWholeNumber(v, least, most)); });
    readProperty(bag, "UseTransparencyColor", false, [&](const QVariant& v) { setUseTransparencyColor(v.toBool()); });
    readProperty(bag, "ClickThru", false, [&](const QVariant& v) { setClickThru(v.toBool()); });
}

void Zbtransparency::WriteProperties(platform::gui::PropertyBag& bag) const {
    bag.WriteProperty(QStringLiteral("Opacity"), static_cast<int>(properties_.opacity));
    bag.WriteProperty(QStringLiteral("TransparencyColor"), properties_.transparencyColor);
    bag.WriteProperty(QStringLiteral("UseTransparencyColor"), properties_.useTransparencyColor);
    bag.WriteProperty(QStringLiteral("ClickThru"), properties_.clickThru);
}

bool Zbtransparency::eventFilter(QObject* watched, QEvent* event) {
    // The key's mask follows the form's size: taken again once the resized
    // form has laid itself out.
    if (watched == capturedForm_ && event->type() == QEvent::Resize && properties_.useTransparencyColor)
        QTimer::singleShot(0, this, &Zbtransparency::ApplyTransparency);
    // Returning false lets the form handle the event as usual.
    return false;
}
