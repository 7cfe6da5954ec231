/*
 * Sets Qt object names from Latin-1 text; no listed control may be null.
 */
#include "app/ControlNames.h"

#include <QObject>
#include <QString>

void NameControls(std::initializer_list<std::pair<QObject*, const char*>> controls) {
    for (const auto& [control, name] : controls)
        control->setObjectName(QString::fromLatin1(name));
}
