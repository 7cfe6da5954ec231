#include "mosaic/shared/MosaicToolPictures.h"

#include <QImage>
#include <QString>

// Outside any namespace, as the resource macro needs. The pictures are
// compiled into this static library: registering them here links them into
// every program that shows the page.
static void registerPictures() { Q_INIT_RESOURCE(mosaic); }

namespace mosaic {

namespace {

platform::gui::Picture resourcePicture(const char* list, int16_t number, int16_t count) {
    if (number < 1 || number > count)
        return {};
    static const bool registered = (registerPictures(), true);
    (void)registered;
    return platform::gui::Picture(QImage(QStringLiteral(":/mosaic/%1/%2.png").arg(QLatin1String(list)).arg(number)));
}

} // namespace

platform::gui::Picture TopToolPicture(int16_t Number) { return resourcePicture("top", Number, TopToolPictures); }

platform::gui::Picture LeftToolPicture(int16_t Number) { return resourcePicture("left", Number, LeftToolPictures); }

} // namespace mosaic
