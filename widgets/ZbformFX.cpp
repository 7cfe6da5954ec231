/*
 * Translates numeric modes into enumerators and applies them to the window that Form finds.
 * FlashForm and PositionForm translate before they look for the form, so a bad number raises its
 * error even when there is no form. The form is looked up on each call and not kept.
 */
#include "widgets/ZbformFX.h"

#include "platform/RunTimeError.h"

#include <QApplication>
#include <QStyleHints>
#include <QWindow>

namespace formfx {

FlashMode FlashModeOf(int32_t mode) {
    switch (mode) {
    case 0: return FlashMode::UntilForeground;
    case 1: return FlashMode::TenTimes;
    case 2: return FlashMode::Stop;
    default: throw RunTimeError(ErrorNumber::InvalidPropertyArrayIndex);
    }
}

ZOrder ZOrderOf(int32_t position) {
    switch (position) {
    case 0: return ZOrder::Bottom;
    case 1: return ZOrder::NotTopmost;
    case 2: return ZOrder::Top;
    case 3: return ZOrder::Topmost;
    default: throw RunTimeError(ErrorNumber::InvalidPropertyArrayIndex);
    }
}

} // namespace formfx

ZbformFX::ZbformFX(QWidget* parent) : ZbformFXControl(QStringLiteral("FX"), parent) {}

bool ZbformFX::FlashForm(int32_t mode) {
    const formfx::FlashMode flash = formfx::FlashModeOf(mode);
    QWidget* form = Form();
    if (!form)
        return true;
    switch (flash) {
    // A duration of 0 keeps the alert on until the window becomes active.
    case formfx::FlashMode::UntilForeground: QApplication::alert(form, 0); break;
    case formfx::FlashMode::TenTimes: {
        // Ten flashes at the cursor's blink rate.
        const int cycle = QGuiApplication::styleHints()->cursorFlashTime();
        // The cycle is in milliseconds: 1060 gives an alert of 10600. A cursor that does not blink
        // reports no positive time, so 1000 stands in and the alert lasts 10000.
        QApplication::alert(form, 10 * (cycle > 0 ? cycle : 1000));
        break;
    }
    case formfx::FlashMode::Stop:
        // QWindow offers no public call that ends an alert early; its own
        // slot that ends a timed alert does exactly that.
        if (QWindow* window = form->windowHandle())
            QMetaObject::invokeMethod(window, "_q_clearAlert");
        break;
    }
    return true;
}

bool ZbformFX::PositionForm(int32_t position) {
    const formfx::ZOrder place = formfx::ZOrderOf(position);
    QWidget* form = Form();
    if (!form)
        return true;
    switch (place) {
    case formfx::ZOrder::Bottom: form->lower(); break;
    case formfx::ZOrder::NotTopmost:
        formfx::SetFormWindowFlag(form, Qt::WindowStaysOnTopHint, false);
        // Raised after the flag is cleared, so that the form ends up above the other ordinary
        // windows and not merely among them.
        form->raise();
        break;
    case formfx::ZOrder::Top: form->raise(); break;
    case formfx::ZOrder::Topmost:
        formfx::SetFormWindowFlag(form, Qt::WindowStaysOnTopHint, true);
        form->raise();
        break;
    }
    return true;
}

bool ZbformFX::MakeActiveForm() {
    if (QWidget* form = Form())
        form->activateWindow();
    return true;
}

bool ZbformFX::MakeForegroundForm() {
    if (QWidget* form = Form()) {
        form->raise();
        form->activateWindow();
    }
    return true;
}

bool ZbformFX::IsForegroundForm() const {
    QWidget* form = Form();
    // Without the test for a form, having neither a form nor an active window would compare equal
    // and give true.
    return form && QApplication::activeWindow() == form;
}
