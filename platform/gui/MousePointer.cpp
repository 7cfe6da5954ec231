/*
 * Turns a stored pointer number into the cursor for a widget: the number is checked first, then
 * Custom is made from the icon picture and the others are looked up as Qt shapes. An empty result
 * means the widget gets no cursor of its own.
 */
#include "platform/gui/MousePointer.h"

#include "platform/RunTimeError.h"

#include <QPixmap>

namespace platform::gui {

namespace {

// The nearest Qt shape of each numbered pointer; the icon pointer (a small
// square in a square) has none, so it shows the arrow.
std::optional<Qt::CursorShape> shapeOf(MousePointerNumber pointer) {
    switch (pointer) {
    case MousePointerNumber::Arrow:
    case MousePointerNumber::Icon: return Qt::ArrowCursor;
    case MousePointerNumber::Cross: return Qt::CrossCursor;
    case MousePointerNumber::IBeam: return Qt::IBeamCursor;
    case MousePointerNumber::Size:
    case MousePointerNumber::SizeAll: return Qt::SizeAllCursor;
    case MousePointerNumber::SizeNESW: return Qt::SizeBDiagCursor;
    case MousePointerNumber::SizeNS: return Qt::SizeVerCursor;
    case MousePointerNumber::SizeNWSE: return Qt::SizeFDiagCursor;
    case MousePointerNumber::SizeWE: return Qt::SizeHorCursor;
    case MousePointerNumber::UpArrow: return Qt::UpArrowCursor;
    case MousePointerNumber::Hourglass: return Qt::WaitCursor;
    case MousePointerNumber::NoDrop: return Qt::ForbiddenCursor;
    case MousePointerNumber::ArrowHourglass: return Qt::BusyCursor;
    case MousePointerNumber::ArrowQuestion: return Qt::WhatsThisCursor;
    // Default ends here, having no shape; CursorForPointer deals with Custom before it asks.
    default: return std::nullopt;
    }
}

} // namespace

// The numbers from 16 to 98 name no pointer. A new enumerator outside these ranges must be added
// here too, or CursorForPointer throws for it.
bool IsMousePointer(int16_t pointer) { return (pointer >= 0 && pointer <= 15) || pointer == 99; }

std::optional<QCursor> CursorForPointer(int16_t pointer, const Picture& icon) {
    if (!IsMousePointer(pointer))
        throw RunTimeError(ErrorNumber::InvalidPropertyValue);
    const auto number = static_cast<MousePointerNumber>(pointer);
    if (number == MousePointerNumber::Custom) {
        if (icon.isEmpty())
            return std::nullopt;
        // Without a hot spot given, QCursor uses the pixmap's centre.
        return QCursor(QPixmap::fromImage(icon.image()));
    }
    if (const auto shape = shapeOf(number))
        return QCursor(*shape);
    return std::nullopt;
}

} // namespace platform::gui
