// The history's own store: every snapshot comes back exactly, wherever the
// steps go, and a snapshot holds what changed rather than the whole design.
#include "grid/model/GridHistory.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// A design of every cell a colour of its own, as a picture import leaves it.
QImage distinctColours(int width, int height) {
    // Red is x and green is y, so no two cells share a colour while both sides are at most 256;
    // qRgb keeps just the low eight bits of a channel. The blue part is derived: cell (19, 9) gets
    // 19 * 7 + 9 = 142.
    QImage cells(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            cells.setPixel(x, y, qRgb(x, y, (x * 7 + y) % 256));
    return cells;
}

} // namespace

TEST(CellChanges, LeadFromOneDesignToTheOtherAndBack) {
    const QImage base = distinctColours(20, 10);
    // Hands out a deep copy of base with one change made to it, so the cases cannot disturb each
    // other or the design they are compared with.
    const auto changed = [&](auto change) {
        QImage cells = base.copy();
        change(cells);
        return cells;
    };
    const struct {
        const char* name;
        QImage other;
    } cases[] = {
        {"the same", base.copy()},
        {"first cell", changed([](QImage& c) { c.setPixel(0, 0, qRgb(1, 2, 3)); })},
        {"last cell", changed([](QImage& c) { c.setPixel(19, 9, qRgb(1, 2, 3)); })},
        {"scattered", changed([](QImage& c) {
             // Counts cells row by row in the 20 by 10 design and writes every third one: i = 21
             // lands on (1, 1).
             for (int i = 0; i < 200; i += 3)
                 c.setPixel(i % 20, i / 20, qRgb(i, 0, 0));
         })},
        {"every cell", changed([](QImage& c) { c.fill(qRgb(9, 9, 9)); })},
        {"another size", distinctColours(7, 3)},
        {"no cells", QImage(0, 0, QImage::Format_RGB32)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CellChanges changes = CellChanges::between(base, c.other);
        QImage cells = c.other.copy();
        // One object has to serve both directions. The first swap turns the other design into
        // base, and must leave in the changes what it took out, or the second swap could not bring
        // the other design back, its size included.
        changes.swapWith(cells);
        EXPECT_EQ(cells, base);
        changes.swapWith(cells);
        EXPECT_EQ(cells, c.other);
    }
}

TEST(GridHistory, EverySnapshotComesBackWhereverTheStepsGo) {
    // Snapshots of many colours, each a few cells on from the one before.
    std::mt19937 random(7);
    // The full copies kept here are the reference: the index in this list equals the position in
    // the history, because both grow by one together.
    std::vector<QImage> taken{distinctColours(30, 20)};
    GridHistory history;
    history.add(taken.back(), "");
    for (int i = 1; i < 40; ++i) {
        QImage next = taken.back().copy();
        // Writes one to five cells. Two draws may hit the same cell, which is harmless as the
        // finished image is what gets compared.
        for (int cell = 0; cell < 1 + i % 5; ++cell)
            next.setPixel(static_cast<int>(random() % 30), static_cast<int>(random() % 20),
                          qRgb(static_cast<int>(random() % 256), i, 0));
        if (i == 20)
            next.fill(qRgb(i, i, i)); // a step that changes every cell
        taken.push_back(next);
        // Kept lines go with snapshots 10, 20 and 30 alone, so a step that brought back the cells
        // but not the lines would be noticed.
        history.add(next, i % 10 ? "" : "Kept=" + std::to_string(i) + "\r\n");
    }
    for (size_t step = 0; step < 200; ++step) {
        // Any of the 40 positions may be drawn, so the walk includes long jumps in both directions
        // across the filled snapshot 20.
        const size_t position = random() % taken.size();
        history.moveTo(position);
        ASSERT_EQ(history.position(), position);
        ASSERT_EQ(history.current().cells, taken[position]) << position;
        ASSERT_TRUE(history.matchesCurrent(taken[position], history.current().keptLines));
        // Position 0 needs its own test: 0 % 10 is 0 like that of 10, but the first snapshot was
        // added without kept lines.
        EXPECT_EQ(history.current().keptLines,
                  position % 10 || position == 0 ? "" : "Kept=" + std::to_string(position) + "\r\n");
    }
}

TEST(GridHistory, ANewSnapshotAfterAStepBackDropsTheLaterOnesAndKeepsTheEarlier) {
    const QImage first = distinctColours(5, 5);
    QImage second = first.copy();
    second.setPixel(1, 1, qRgb(255, 0, 0));
    QImage third = first.copy();
    third.setPixel(2, 2, qRgb(0, 255, 0));
    GridHistory history;
    history.add(first, "");
    history.add(second, "");
    history.moveTo(0);
    history.add(third, "");
    // The second snapshot is gone, yet its number is not handed out again: the third one added is
    // "00000003" although it now stands at position 1.
    EXPECT_EQ(history.keys(), (std::vector<std::string>{"00000001", "00000003"}));
    history.moveTo(0);
    EXPECT_EQ(history.current().cells, first);
    history.moveTo(1);
    EXPECT_EQ(history.current().cells, third);
}

TEST(GridHistory, AOneCellStrokeCostsWhatItChangedNotTheDesign) {
    QImage cells = distinctColours(150, 150);
    GridHistory history;
    history.add(cells, "");
    // Measured after the first snapshot, so the cost of the whole design stays out of the average
    // taken below.
    const size_t before = history.bytesHeld();
    for (int stroke = 0; stroke < 100; ++stroke) {
        // The last row starts with green 149 and gets green 0, so each stroke really changes its
        // cell.
        cells.setPixel(stroke, 149, qRgb(0, 0, stroke));
        history.add(cells, "");
    }
    // The picture alone is 90,000 bytes.
    EXPECT_LT((history.bytesHeld() - before) / 100, 1000u);
}
