#include "platform/gui/NamedFont.h"

#include <QString>

namespace platform::gui {

QFont namedFont(const char* family, double points, bool bold) {
    QFont font{QString::fromLatin1(family)};
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace platform::gui
