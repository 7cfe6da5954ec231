#pragma once

#include "platform/gui/Picture.h"

#include <QCursor>
#include <cstdint>
#include <optional>

namespace platform::gui {

// The platform's mouse pointer numbers, as controls keep them in their
// MousePointer property.
enum class MousePointerNumber : int16_t {
    Default = 0, // whatever the widget's parent shows
    Arrow = 1,
    Cross = 2,
    IBeam = 3,
    Icon = 4,
    Size = 5,
    SizeNESW = 6,
    SizeNS = 7,
    SizeNWSE = 8,
    SizeWE = 9,
    UpArrow = 10,
    Hourglass = 11,
    NoDrop = 12,
    ArrowHourglass = 13,
    ArrowQuestion = 14,
    SizeAll = 15,
    Custom = 99, // the control's MouseIcon
};

// Whether the number is one of the pointers above.
bool IsMousePointer(int16_t pointer);

// The cursor a widget shows for the pointer number: nothing for Default (the
// widget takes its parent's), and for Custom the icon picture as a cursor
// with its hot spot in the middle, or nothing while the icon is empty.
// RunTimeError InvalidPropertyValue (380) for a number that names no
// pointer.
std::optional<QCursor> CursorForPointer(int16_t pointer, const Picture& icon = {});

} // namespace platform::gui
