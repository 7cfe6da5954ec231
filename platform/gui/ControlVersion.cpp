/*
 * Reduces the application's version to exactly three numbers joined by dots.
 */
#include "platform/gui/ControlVersion.h"

#include <QCoreApplication>
#include <QStringList>

namespace platform::gui {

std::string ControlVersion() {
    const QStringList parts = QCoreApplication::applicationVersion().split(QLatin1Char('.'));
    std::string version;
    for (int i = 0; i < 3; ++i) {
        // Missing parts and parts that are no number count as 0: "2.5-beta" gives "2.0.0".
        const int number = i < parts.size() ? parts[i].trimmed().toInt() : 0;
        version += (i ? "." : "") + std::to_string(number);
    }
    return version;
}

} // namespace platform::gui
