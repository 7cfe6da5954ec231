#include "platform/gui/ColorNumber.h"

#include <QGuiApplication>
#include <QPalette>
#include <array>

namespace platform::gui {

namespace {

// System colour indexes 0 to 24 and the palette roles that stand for them.
constexpr std::array<QPalette::ColorRole, 25> SystemColorRoles = {
    QPalette::Button,          // 0 scroll bars
    QPalette::Window,          // 1 desktop
    QPalette::Highlight,       // 2 active caption
    QPalette::Mid,             // 3 inactive caption
    QPalette::Window,          // 4 menu
    QPalette::Base,            // 5 window
    QPalette::Shadow,          // 6 window frame
    QPalette::WindowText,      // 7 menu text
    QPalette::Text,            // 8 window text
    QPalette::HighlightedText, // 9 caption text
    QPalette::Window,          // 10 active border
    QPalette::Window,          // 11 inactive border
    QPalette::Mid,             // 12 application workspace
    QPalette::Highlight,       // 13 highlight
    QPalette::HighlightedText, // 14 highlighted text
    QPalette::Button,          // 15 button face
    QPalette::Dark,            // 16 button shadow
    QPalette::PlaceholderText, // 17 grey text
    QPalette::ButtonText,      // 18 button text
    QPalette::WindowText,      // 19 inactive caption text
    QPalette::Light,           // 20 button highlight
    QPalette::Shadow,          // 21 3D dark shadow
    QPalette::Midlight,        // 22 3D light
    QPalette::ToolTipText,     // 23 tool-tip text
    QPalette::ToolTipBase,     // 24 tool-tip background
};

constexpr uint32_t SystemColorFlag = 0x80000000u;

} // namespace

int32_t numberFromColor(const QColor& color) {
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

int32_t translateColor(int32_t color) {
    const auto bits = static_cast<uint32_t>(color);
    if (bits & SystemColorFlag) {
        const uint32_t index = bits & 0xFFFFFFu;
        const QPalette palette = QGuiApplication::palette();
        const QPalette::ColorRole role = index < SystemColorRoles.size() ? SystemColorRoles[index] : QPalette::Window;
        return numberFromColor(palette.color(QPalette::Active, role));
    }
    return static_cast<int32_t>(bits & 0xFFFFFFu);
}

QColor colorFromNumber(int32_t color) {
    const int32_t plain = translateColor(color);
    return QColor(plain & 0xFF, (plain >> 8) & 0xFF, (plain >> 16) & 0xFF);
}

} // namespace platform::gui
