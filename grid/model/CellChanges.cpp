/*
 * Records how one picture differs from another and applies that record by exchange. between()
 * walks both pictures in reading order, writing run lengths to runs_ and the first picture's
 * colours to colours_ in the same order. swapWith() replays the runs against the colours, so the
 * two lists must stay in step.
 */
#include "grid/model/CellChanges.h"

#include "grid/model/ColourBits.h"

#include <algorithm>

namespace {

size_t cellCount(const QImage& cells) { return static_cast<size_t>(cells.width()) * cells.height(); }

// Rows of 32-bit pixels follow each other without padding.
const QRgb* cellsOf(const QImage& cells) { return reinterpret_cast<const QRgb*>(cells.constBits()); }

} // namespace

// Each gap counts from the end of the run before: the numbers 3, 2, 4, 1 visit (3, 2) and then (9,
// 1), as 3 + 2 + 4 = 9. Reading a number moves the pointer on.
template <typename Visit>
void CellChanges::forEachChangedRun(Visit visit) const {
    const uint8_t* at = runs_.data();
    const uint8_t* end = at + runs_.size();
    size_t cell = 0;
    while (at < end) {
        cell += varint::read<size_t>(at);
        const size_t count = varint::read<size_t>(at);
        visit(cell, count);
        cell += count;
    }
}

CellChanges CellChanges::between(const QImage& from, const QImage& to) {
    CellChanges changes;
    changes.width_ = from.width();
    changes.height_ = from.height();
    const size_t count = cellCount(from);
    const QRgb* source = cellsOf(from);
    if (from.size() != to.size()) {
        // One run over the whole picture makes empty() false; a first picture without cells leaves
        // no run.
        if (count > 0) {
            varint::append<size_t>(changes.runs_, 0);
            varint::append<size_t>(changes.runs_, count);
        }
        changes.colours_ = PackedColours::pack({source, count});
        return changes;
    }
    const QRgb* other = cellsOf(to);
    std::vector<QRgb> changed;
    size_t unchangedFrom = 0;
    for (size_t cell = 0; cell < count;) {
        if (((source[cell] ^ other[cell]) & ColourBits) == 0) {
            ++cell;
            continue;
        }
        const size_t first = cell;
        while (cell < count && ((source[cell] ^ other[cell]) & ColourBits) != 0)
            ++cell;
        varint::append<size_t>(changes.runs_, first - unchangedFrom);
        varint::append<size_t>(changes.runs_, cell - first);
        changed.insert(changed.end(), source + first, source + cell);
        unchangedFrom = cell;
    }
    changes.runs_.shrink_to_fit();
    changes.colours_ = PackedColours::pack(changed);
    return changes;
}

void CellChanges::swapWith(QImage& cells) {
    std::vector<QRgb> colours = colours_.unpack();
    if (cells.size() != QSize(width_, height_)) {
        QImage recorded(width_, height_, QImage::Format_RGB32);
        std::copy(colours.begin(), colours.end(), reinterpret_cast<QRgb*>(recorded.bits()));
        // The way back must be taken before the cells are overwritten on the next line.
        CellChanges back = between(cells, recorded);
        cells = std::move(recorded);
        *this = std::move(back);
        return;
    }
    auto* pixels = reinterpret_cast<QRgb*>(cells.bits());
    auto recorded = colours.begin();
    forEachChangedRun([&](size_t first, size_t count) {
        const auto end = recorded + static_cast<std::ptrdiff_t>(count);
        std::swap_ranges(recorded, end, pixels + first);
        recorded = end;
    });
    // The runs stay as they are, since the same cells differ in both directions; only the colours
    // have changed sides.
    colours_ = PackedColours::pack(colours);
}

size_t CellChanges::bytesHeld() const {
    // The colours' own size is taken out of the first term because colours_.bytesHeld() accounts
    // for that member.
    return sizeof(CellChanges) - sizeof(PackedColours) + runs_.capacity() + colours_.bytesHeld();
}
