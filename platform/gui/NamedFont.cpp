/*
 * Makes fonts by family name and registers InterfaceFamily as the substitute Qt turns to when a
 * form's family is missing.
 */
#include "platform/gui/NamedFont.h"

#include <QString>

namespace platform::gui {

void useInterfaceFamily() {
    for (const char* formFamily : {"Tahoma", "MS Sans Serif"})
        QFont::insertSubstitution(QString::fromLatin1(formFamily), QString::fromLatin1(InterfaceFamily));
}

QFont namedFont(const char* family, double points, bool bold) {
    QFont font{QString::fromLatin1(family)};
    // Set as a fraction, since 8.25 points would not survive setPointSize's int.
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace platform::gui
