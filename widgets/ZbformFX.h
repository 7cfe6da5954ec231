#pragma once

#include "widgets/ZbformFXControl.h"

#include <cstdint>

namespace formfx {

// FlashForm's modes: 0 until the form comes to the foreground, 1 ten
// flashes, 2 stop. Any other mode raises error 381.
enum class FlashMode { UntilForeground, TenTimes, Stop };
FlashMode FlashModeOf(int32_t mode);

// PositionForm's places in the z-order: 0 bottom, 1 no longer topmost
// (above all windows that are not), 2 top, 3 topmost. Any other raises 381.
enum class ZOrder { Bottom, NotTopmost, Top, Topmost };
ZOrder ZOrderOf(int32_t position);

} // namespace formfx

// Flashes the form it is placed on, moves it in the z-order, activates it
// and tells whether it is the active (foreground) window. Keeps no state.
// Placed on no form, the methods do nothing and return as usual.
class ZbformFX : public ZbformFXControl {
    Q_OBJECT

public:
    explicit ZbformFX(QWidget* parent = nullptr);

    // Asks for the user's attention through the form's caption and task-bar
    // entry; returns true. Unknown mode: error 381, nothing flashes.
    bool FlashForm(int32_t mode);
    // Changes only the form's place in the z-order; returns true. Unknown
    // position: error 381, nothing moves.
    bool PositionForm(int32_t position);
    // Both return true whether or not the window system granted it.
    bool MakeActiveForm();
    bool MakeForegroundForm();
    bool IsForegroundForm() const;
};
