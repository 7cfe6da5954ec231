/*
 * Loads the page's tool bar pictures and view pointers from the compiled-in resources by number.
 * Each call reads its picture again; nothing is cached here.
 */
#include "grid/GridPictures.h"

#include "platform/gui/MousePointer.h"

#include <QImage>
#include <QString>

namespace {

// The path is made from list and number: "top" and 3 give ":/grid/top/3.png". With a count of 9,
// the numbers 0 and 10 return the empty picture without a lookup.
platform::gui::Picture resourcePicture(const char* list, int16_t number, int16_t count) {
    if (number < 1 || number > count)
        return {};
    return platform::gui::Picture(QImage(QStringLiteral(":/grid/%1/%2.png").arg(QLatin1String(list)).arg(number)));
}

} // namespace

GridPictures::GridPictures() {
    // The pictures are compiled into this static library: registering them
    // here links them into every program that makes the page.
    Q_INIT_RESOURCE(grid);
}

platform::gui::Picture GridPictures::TopBarPicture(int16_t Number) const {
    return resourcePicture("top", Number, TopBarCount);
}

platform::gui::Picture GridPictures::LeftBarPicture(int16_t Number) const {
    return resourcePicture("left", Number, LeftBarCount);
}

std::optional<QCursor> GridPictures::ViewCursor(GridPointer pointer) const {
    if (pointer == GridPointer::Arrow)
        return std::nullopt;
    // Arrow has already returned, so each pointer other than Pen shares picture 1.
    const int16_t number = pointer == GridPointer::Pen ? 0 : 1;
    const platform::gui::Picture picture(QImage(QStringLiteral(":/grid/pointer/%1.png").arg(number)));
    return platform::gui::CursorForPointer(static_cast<int16_t>(platform::gui::MousePointerNumber::Custom), picture);
}
