/*
 * Settles the dialog's size, centres it over the owner's frame or the screen, and keeps the result
 * within the screen's available area.
 */
#include "platform/widgets/DialogPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace platform::gui {

void CentreOnOwner(QWidget& dialog) {
    if (dialog.testAttribute(Qt::WA_Moved))
        return;
    // Sized as its showing would size it.
    if (!dialog.testAttribute(Qt::WA_Resized))
        dialog.adjustSize();
    const QWidget* owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    const QScreen* screen = owner ? owner->screen() : dialog.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const QRect over = owner ? owner->frameGeometry() : room;
    QPoint place = over.topLeft() + QPoint((over.width() - dialog.width()) / 2, (over.height() - dialog.height()) / 2);
    // QRect's right() is left + width - 1, hence the + 1: in a room 1920 wide from 0, a dialog 400
    // wide gets x 1520 at most. The left edge wins when the dialog is wider than the room.
    place.setX(std::max(room.left(), std::min(place.x(), room.right() + 1 - dialog.width())));
    place.setY(std::max(room.top(), std::min(place.y(), room.bottom() + 1 - dialog.height())));
    dialog.move(place);
}

} // namespace platform::gui
