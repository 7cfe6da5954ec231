/*
 * Loads the page's pictures from the Qt resources built into the program. Every load goes through
 * one helper, which registers them first.
 */
#include "mosaic/portfolio/PortfolioPictures.h"

#include <QImage>
#include <QString>

// Outside any namespace, as the resource macro needs.
static void registerPictures() { Q_INIT_RESOURCE(portfolio); }

namespace portfolio {

namespace {

platform::gui::Picture resourcePicture(const QString& name) {
    // The static initializer runs only once, at the first call, so the resources are registered
    // before the path below is looked up.
    static const bool registered = (registerPictures(), true);
    (void)registered;
    return platform::gui::Picture(QImage(QStringLiteral(":/portfolio/") + name));
}

} // namespace

platform::gui::Picture LeftToolPicture(int16_t Number) {
    return Number == 1 ? resourcePicture(QStringLiteral("left/1.png")) : platform::gui::Picture();
}

platform::gui::Picture DragPointerPicture() { return resourcePicture(QStringLiteral("drag.png")); }

} // namespace portfolio
