#pragma once

#include "grid/model/PackedColours.h"

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <vector>

// What tells one design's cells from another's: the cells where they
// differ, as runs along the reading order, and the first design's colours
// there. Applied to the second design it gives the first back; applying it
// also turns it round, so the same record then leads back again. The undo
// history keeps one of these between neighbouring snapshots, so a one-cell
// stroke costs a few bytes whatever the design holds.
//
// Pictures are Format_RGB32, one pixel a cell; only red, green and blue
// count. Designs of different sizes differ in every cell: the record then
// holds the whole of the first, with its size.
class CellChanges {
public:
    // The cells of `from` that differ from `to`, with from's colours.
    static CellChanges between(const QImage& from, const QImage& to);

    bool empty() const { return runs_.empty(); }
    // Gives the cells the recorded colours (and size) and keeps, in their
    // place, what the cells held there: afterwards the record leads from
    // the cells back to the picture they were.
    void swapWith(QImage& cells);
    // The bytes this object holds, itself included.
    size_t bytesHeld() const;

private:
    // Calls visit(first, count) for each run of changed cells, by index in
    // reading order.
    template <typename Visit>
    void forEachChangedRun(Visit visit) const;

    // Pairs of numbers: cells left alone, then cells changed.
    std::vector<uint8_t> runs_;
    PackedColours colours_;
    int width_ = 0;
    int height_ = 0;
};
