#include "platform/gui/ColorValue.h"

#include <QGuiApplication>
#include <QPalette>

namespace platform::gui {

namespace {

// System colour indexes 0 to 24 and the palette entries that stand in for
// them; NoRole: a colour of its own.
struct SystemColor {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    QRgb own = 0;
};

// The palette's disabled text colour is pale enough for near-white faces
// only; on the mid-tone faces of the colour schemes (#B3B3C7, #C7B3B3,
// #B3C7B3) it all but vanishes. This grey keeps a disabled caption readable
// on all of them (contrast 3 to 1 and more) and still plainly greyed next
// to black text.
constexpr QRgb GreyText = qRgb(0x5F, 0x5F, 0x5F);

constexpr SystemColor systemColors[] = {
    {QPalette::Active, QPalette::Button},             // 0 scroll bar
    {QPalette::Active, QPalette::Window},             // 1 desktop
    {QPalette::Active, QPalette::Highlight},          // 2 active title bar
    {QPalette::Inactive, QPalette::Highlight},        // 3 inactive title bar
    {QPalette::Active, QPalette::Window},             // 4 menu bar
    {QPalette::Active, QPalette::Base},               // 5 window background
    {QPalette::Active, QPalette::Shadow},             // 6 window frame
    {QPalette::Active, QPalette::WindowText},         // 7 menu text
    {QPalette::Active, QPalette::Text},               // 8 window text
    {QPalette::Active, QPalette::HighlightedText},    // 9 title bar text
    {QPalette::Active, QPalette::Button},             // 10 active border
    {QPalette::Inactive, QPalette::Button},           // 11 inactive border
    {QPalette::Active, QPalette::Mid},                // 12 application workspace
    {QPalette::Active, QPalette::Highlight},          // 13 highlight
    {QPalette::Active, QPalette::HighlightedText},    // 14 highlighted text
    {QPalette::Active, QPalette::Button},             // 15 button face
    {QPalette::Active, QPalette::Dark},               // 16 button shadow
    {QPalette::Disabled, QPalette::NoRole, GreyText}, // 17 grey text
    {QPalette::Active, QPalette::ButtonText},         // 18 button text
    {QPalette::Inactive, QPalette::HighlightedText},  // 19 inactive title bar text
    {QPalette::Active, QPalette::Light},              // 20 button highlight
    {QPalette::Active, QPalette::Shadow},             // 21 3D dark shadow
    {QPalette::Active, QPalette::Midlight},           // 22 3D light
    {QPalette::Active, QPalette::ToolTipText},        // 23 tool tip text
    {QPalette::Active, QPalette::ToolTipBase},        // 24 tool tip background
};

} // namespace

QColor toQColor(int32_t color) {
    const auto bits = static_cast<uint32_t>(color);
    if (bits & 0x80000000u) {
        const uint32_t index = bits & 0x00FFFFFFu;
        if (index >= std::size(systemColors))
            return QColor(Qt::black);
        const SystemColor& entry = systemColors[index];
        if (entry.role == QPalette::NoRole)
            return QColor(entry.own);
        return QGuiApplication::palette().color(entry.group, entry.role);
    }
    return QColor(bits & 0xFF, (bits >> 8) & 0xFF, (bits >> 16) & 0xFF);
}

} // namespace platform::gui
