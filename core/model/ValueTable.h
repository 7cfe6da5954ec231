#pragma once

#include "core/model/Variant.h"

#include <cstddef>
#include <span>
#include <vector>

// The value table of a keyed store: rows of width() values each, row 0 to
// rows() - 1, held in pieces of a few megabytes at most.
//
// A small table (a tile's values, a palette) is one piece that grows a row
// at a time. A large one (a document's million cells) is many pieces, each
// taken whole once: freed, they stay in the heap for the next table, where
// one block of a hundred megabytes would be handed back to the system and
// its every page faulted in and cleared again by the next document read
// (platform/HeapReuse.h keeps blocks of up to 32 MiB).
class ValueTable {
public:
    // One empty row.
    explicit ValueTable(size_t width = 1);

    size_t width() const { return width_; }
    size_t rows() const { return rows_; }

    core::Variant* row(size_t r) {
        return r < pieceRows_ ? first_.data() + r * width_
                              : more_[(r >> pieceShift_) - 1].data() + (r & (pieceRows_ - 1)) * width_;
    }
    const core::Variant* row(size_t r) const { return const_cast<ValueTable*>(this)->row(r); }

    // Room for `rows` rows in all, taken once: a table read whole.
    void reserve(size_t rows);
    // Appends `count` empty rows.
    void appendRows(size_t count);
    // Keeps the first `rows` rows.
    void truncate(size_t rows);

    // The rows' values, row by row, piece by piece.
    std::vector<std::span<const core::Variant>> pieces() const;

private:
    std::vector<core::Variant>& pieceOf(size_t r) { return r < pieceRows_ ? first_ : more_[(r >> pieceShift_) - 1]; }

    size_t width_;
    // Rows a piece holds, a power of two, and its logarithm.
    size_t pieceRows_;
    unsigned pieceShift_;
    size_t rows_ = 0;
    size_t reservedRows_ = 0;
    std::vector<core::Variant> first_;
    std::vector<std::vector<core::Variant>> more_;
};
