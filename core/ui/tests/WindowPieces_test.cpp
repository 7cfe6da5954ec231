// Work on the window's thread in pieces, the event loop turning between them.
#include "core/ui/WindowPieces.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>

TEST(WindowPiecesTest, TheEventLoopTurnsBetweenPiecesAndEveryPieceRunsOnce) {
    int pieces = 0;
    int turns = 0;
    QTimer turn;
    QObject::connect(&turn, &QTimer::timeout, [&] { ++turns; });
    // An interval of zero fires the timer whenever the event loop turns, so the count grows
    // between pieces.
    turn.start(0);
    int turnsBefore = -1;
    bool turnedBetween = true;
    modMain::RunInPieces([&] {
        // The first piece has nothing to compare with, hence the -1. From the second on, an
        // unchanged count means that no loop turned since the last piece.
        if (turnsBefore >= 0 && turns == turnsBefore)
            turnedBetween = false;
        turnsBefore = turns;
        // True asks for another piece: the counts 1 to 4 go on, and 5 ends the run.
        return ++pieces < 5;
    });
    EXPECT_EQ(pieces, 5);
    EXPECT_TRUE(turnedBetween);

    // Work done in one piece turns no loop.
    pieces = 0;
    modMain::RunInPieces([&] { return ++pieces < 1; });
    EXPECT_EQ(pieces, 1);
}

TEST(WindowPiecesTest, AFailingPieceEndsThePiecesAndIsThrownToTheCaller) {
    int pieces = 0;
    EXPECT_THROW(modMain::RunInPieces([&]() -> bool {
                     if (++pieces == 3)
                         throw std::runtime_error("no room");
                     return true;
                 }),
                 std::runtime_error);
    // The third piece threw, and no fourth was started.
    EXPECT_EQ(pieces, 3);
}

namespace {

// A window that counts the clicks and closes it receives.
class CountingWindow : public QWidget {
public:
    int clicks = 0;
    int closes = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++clicks; }
    void closeEvent(QCloseEvent* event) override {
        ++closes;
        QWidget::closeEvent(event);
    }
};

void postClick(QWidget& window) {
    // The event queue takes ownership of a posted event and deletes it, so it must come from the
    // heap.
    QCoreApplication::postEvent(&window, new QMouseEvent(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2),
                                                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
}

} // namespace

TEST(WindowPiecesTest, TheUsersInputIsDroppedWhileThePiecesRunAndACloseByCodePasses) {
    CountingWindow window;
    window.show();
    int pieces = 0;
    modMain::RunInPieces([&] {
        // Both events are posted in the first piece, so they are waiting when the loop turns
        // before the second.
        if (pieces == 0) {
            postClick(window);
            QCoreApplication::postEvent(&window, new QCloseEvent);
        }
        return ++pieces < 3;
    });
    EXPECT_EQ(window.clicks, 0);
    EXPECT_EQ(window.closes, 1);

    postClick(window);
    // Delivers the waiting click at once, without an event loop.
    QCoreApplication::sendPostedEvents(&window);
    EXPECT_EQ(window.clicks, 1) << "input reaches the window again once the pieces end";
}
