/*
 * Finds the tiles meeting an area from lists kept per cell, asking placeOf_ where each candidate
 * lies now. Placing a tile adds listings without taking the old ones out, so a query checks each
 * listing against the current place, and a rebuild clears the lists when too many are stale. The
 * canvas must be set with reset before tiles are placed, as the cells are laid out there.
 */
#include "mosaic/TileIndex.h"

#include <algorithm>

namespace {

// Stale listings are tolerated up to this many besides as many as hold.
constexpr size_t StaleAllowance = 4096;

} // namespace

void TileIndex::reset(QSize canvas, int count) {
    canvas_ = canvas;
    // Rounded up so that a partial cell at the edge counts: a width of 300 gives (300 + 127) / 128
    // = 3 columns.
    columns_ = (std::max(canvas.width(), 0) + CellSide - 1) / CellSide;
    rows_ = (std::max(canvas.height(), 0) + CellSide - 1) / CellSide;
    count_ = count;
    cells_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), {});
    listings_ = 0;
    listed_.assign(static_cast<size_t>(count), 0);
    holding_ = 0;
    seen_.assign(static_cast<size_t>(count), 0);
    query_ = 0;
    // Asks for the place of every tile, so placeOf_ must already be able to answer for 0 to
    // count-1.
    for (int index = 0; index < count; ++index)
        list(static_cast<int16_t>(index), placeOf_(static_cast<int16_t>(index)));
}

QRect TileIndex::cellsOf(const QRect& place) const {
    const QRect shown = place.intersected(QRect(QPoint(0, 0), canvas_));
    if (shown.isEmpty())
        return {};
    // Clipping has kept the corners within the grid. right() and bottom() are the last pixels
    // inside: a place from x 100, 100 wide, ends at 199 and covers columns 0 and 1.
    return QRect(QPoint(shown.left() / CellSide, shown.top() / CellSide),
                 QPoint(shown.right() / CellSide, shown.bottom() / CellSide));
}

void TileIndex::list(int16_t Index, const QRect& place) {
    const QRect cells = cellsOf(place);
    int& listed = listed_[static_cast<size_t>(Index)];
    // The tile's former cells stop counting as holding, but their listings stay in listings_. A
    // tile moved from 4 cells to 2 lowers holding_ by 2 and raises listings_ by 2.
    holding_ -= static_cast<size_t>(listed);
    listed = cells.isEmpty() ? 0 : cells.width() * cells.height();
    holding_ += static_cast<size_t>(listed);
    if (cells.isEmpty())
        return;
    for (int row = cells.top(); row <= cells.bottom(); ++row)
        for (int column = cells.left(); column <= cells.right(); ++column) {
            cells_[static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column)].push_back(
                Index);
            ++listings_;
        }
}

void TileIndex::placed(int16_t Index) {
    if (Index >= count_) {
        count_ = Index + 1;
        // New marks start at 0, which no query uses, so a new tile is not taken for one already
        // found.
        seen_.resize(static_cast<size_t>(count_), 0);
        listed_.resize(static_cast<size_t>(count_), 0);
    }
    list(Index, placeOf_(Index));
    // Built again from the places once most listings are stale.
    if (listings_ > 2 * holding_ + StaleAllowance)
        reset(canvas_, count_);
}

std::vector<int16_t> TileIndex::tilesIn(const QRect& area) const {
    std::vector<int16_t> found;
    const QRect shown = area.intersected(QRect(QPoint(0, 0), canvas_));
    const QRect cells = cellsOf(shown);
    if (cells.isEmpty())
        return found;
    // A new number for each query makes earlier marks lapse without clearing them. This changes
    // shared state in a const method, so calls must not overlap.
    if (++query_ == 0) { // the marks wrapped: start them again
        std::fill(seen_.begin(), seen_.end(), 0);
        query_ = 1;
    }
    for (int row = cells.top(); row <= cells.bottom(); ++row)
        for (int column = cells.left(); column <= cells.right(); ++column) {
            const QRect cell(column * CellSide, row * CellSide, CellSide, CellSide);
            for (const int16_t index :
                 cells_[static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column)]) {
                uint32_t& mark = seen_[static_cast<size_t>(index)];
                if (mark == query_)
                    continue;
                // A stale listing: the tile lies elsewhere now.
                const QRect place = placeOf_(index);
                // Skipped without a mark, or a stale listing met first would hide the tile's valid
                // listing in a later cell.
                if (!place.intersects(cell))
                    continue;
                // Marked even if the next test fails, since its answer is the same in every cell.
                // Sharing a cell is not enough: an area ending at x 9 and a tile starting at x 100
                // both lie in column 0.
                mark = query_;
                if (place.intersects(shown))
                    found.push_back(index);
            }
        }
    return found;
}
