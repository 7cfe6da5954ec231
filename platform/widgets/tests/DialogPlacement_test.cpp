/*
 * Tests where CentreOnOwner puts a dialog: over its owner, pushed back onto the screen, in the
 * middle of the screen without an owner, or left alone when already moved. The dialog gets its
 * size before the call, since centring depends on it. Expected places are worked out from the
 * primary screen's available area and so hold at different resolutions.
 */
#include "platform/widgets/DialogPlacement.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

using platform::gui::CentreOnOwner;

namespace {

QRect room() { return QGuiApplication::primaryScreen()->availableGeometry(); }

} // namespace

// Centred on the owner's window, and kept on the screen where that would
// leave it partly off.
TEST(DialogPlacementTest, ADialogShowsCentredOnItsOwnerAndOnTheScreen) {
    const QRect screen = room();
    struct Case {
        const char* name;
        QPoint ownerAt;
        QPoint expected;
    };
    const QSize owner(400, 300);
    const QSize dialog(200, 100);
    // The dialog belongs (400 - 200) / 2 = 100 right of and (300 - 100) / 2 = 100 below the
    // owner's corner. A QRect's bottomRight() is its last pixel inside, hence the added (1, 1) in
    // the last case: a screen 800 wide from 0 ends at 799, and the dialog starts at 600.
    const Case cases[] = {
        {"in the middle", screen.center() - QPoint(200, 150),
         screen.center() - QPoint(200, 150) + QPoint(100, 100)},
        {"over the left and top edges", screen.topLeft() + QPoint(-350, -250), screen.topLeft()},
        {"over the right and bottom edges", screen.bottomRight() + QPoint(-40, -30),
         screen.bottomRight() + QPoint(1, 1) - QPoint(200, 100)},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // Declared before the dialog, so the dialog is destroyed first and the owner does not
        // delete a child that lives on the stack.
        QWidget window;
        window.setGeometry(QRect(each.ownerAt, owner));
        QDialog shown(&window);
        shown.resize(dialog);
        CentreOnOwner(shown);
        shown.show();
        EXPECT_EQ(shown.pos(), each.expected);
        EXPECT_EQ(shown.size(), dialog);
    }
}

TEST(DialogPlacementTest, WithoutAnOwnerTheDialogShowsCentredOnTheScreen) {
    QDialog shown;
    shown.resize(200, 100);
    CentreOnOwner(shown);
    shown.show();
    EXPECT_EQ(shown.pos(), room().topLeft() + QPoint((room().width() - 200) / 2, (room().height() - 100) / 2));
}

TEST(DialogPlacementTest, ADialogPlacedAlreadyStaysWhereItIs) {
    QWidget window;
    window.setGeometry(room().x() + 100, room().y() + 100, 400, 300);
    QDialog shown(&window);
    shown.resize(200, 100);
    // This move, made before the call, is what counts as a place already chosen.
    shown.move(room().topLeft() + QPoint(7, 9));
    CentreOnOwner(shown);
    EXPECT_EQ(shown.pos(), room().topLeft() + QPoint(7, 9));
}
