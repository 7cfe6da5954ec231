// Work on the window's thread in pieces, the event loop turning between them.
#include "core/ui/WindowPieces.h"

#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

TEST(WindowPiecesTest, TheEventLoopTurnsBetweenPiecesAndEveryPieceRunsOnce) {
    int pieces = 0;
    int turns = 0;
    QTimer turn;
    QObject::connect(&turn, &QTimer::timeout, [&] { ++turns; });
    turn.start(0);
    int turnsBefore = -1;
    bool turnedBetween = true;
    modMain::RunInPieces([&] {
        if (turnsBefore >= 0 && turns == turnsBefore)
            turnedBetween = false;
        turnsBefore = turns;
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
    EXPECT_EQ(pieces, 3);
}
