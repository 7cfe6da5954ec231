#pragma once

#include <QPointF>
#include <QRectF>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

// Where the portfolio page puts its items, and where a dragged item lands.
// Lengths in twips in the page's scroll panel, measured as if it were not
// scrolled.
namespace portfolio {

// The cells of LayoutItems: the contents in use, in ascending order, in rows of
// cells cellWidth wide with gaps of itemGap, the first row and column itemGap
// from the panel's edges. After each cell x moves on by the cell and a gap;
// when it then passes panelWidth - cellWidth - 2 x itemGap (single
// precision) the next cell starts a new row. The first cell of a row always
// stands at x = itemGap, however narrow the panel. Nothing for a slot not in
// use.
std::vector<std::optional<QPointF>> LayoutPositions(const std::vector<bool>& inUse, int16_t itemGap, int16_t cellWidth,
                                                    int16_t cellHeight, float panelWidth);

// The slot that the item dragged out of slot `dragged` moves to when dropped
// with its centre at `centre`, given the cells of the visible items (nothing
// for the others) after they were laid out again. The hit item is the first
// whose cell, widened by half a gap on every side, holds the centre (the
// dragged item's own cell included): left of a point half a gap right of its
// middle the item goes before it, else after it. A drop that hits no item
// goes to the end (the last visible slot).
int16_t DropTarget(const std::vector<std::optional<QRectF>>& cells, int16_t dragged, QPointF centre, int16_t itemGap);

// The slots' contents once the content of slot `from` has moved to slot
// `to`: those between shift one slot towards `from`.
template <typename Sequence>
void MoveSlotContent(Sequence& contents, size_t from, size_t to) {
    if (to < from)
        std::rotate(contents.begin() + static_cast<std::ptrdiff_t>(to),
                    contents.begin() + static_cast<std::ptrdiff_t>(from),
                    contents.begin() + static_cast<std::ptrdiff_t>(from) + 1);
    else if (to > from)
        std::rotate(contents.begin() + static_cast<std::ptrdiff_t>(from),
                    contents.begin() + static_cast<std::ptrdiff_t>(from) + 1,
                    contents.begin() + static_cast<std::ptrdiff_t>(to) + 1);
}

} // namespace portfolio
