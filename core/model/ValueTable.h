#pragma once

#include "core/model/Variant.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// The value table of a keyed store: rows of width() values each, row 0 to
// rows() - 1, held in pieces of a few megabytes at most.
//
// A small table (a tile's values, a palette) is one piece that grows a row
// at a time, and costs the store little more than the piece. A large one (a
// document's million cells) is many pieces, each taken whole once: freed,
// they stay in the heap for the next table, where one block of a hundred
// megabytes would be handed back to the system and its every page faulted
// in and cleared again by the next document read (platform/HeapReuse.h
// keeps blocks of up to 32 MiB).
class ValueTable {
public:
    // One empty row.
    explicit ValueTable(size_t width = 1);
    ValueTable(const ValueTable& other);
    ValueTable& operator=(const ValueTable& other);
    ValueTable(ValueTable&&) noexcept = default;
    ValueTable& operator=(ValueTable&&) noexcept = default;
    ~ValueTable();

    size_t width() const { return width_; }
    size_t rows() const { return rows_; }

    core::Variant* row(size_t r) {
        if (!more_ || r < more_->pieceRows)
            return first_.data() + r * width_;
        return more_->pieces[(r >> more_->shift) - 1].data() + (r & (more_->pieceRows - 1)) * width_;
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
    // The pieces after the first, which holds pieceRows rows (a power of
    // two, 2 to the shift) once there are more.
    struct More {
        size_t pieceRows;
        unsigned shift;
        std::vector<std::vector<core::Variant>> pieces;
    };

    size_t pieceRows() const;
    More& more();
    std::vector<core::Variant>& pieceOf(size_t r) {
        return !more_ || r < more_->pieceRows ? first_ : more_->pieces[(r >> more_->shift) - 1];
    }

    std::vector<core::Variant> first_;
    std::unique_ptr<More> more_;
    uint32_t width_;
    uint32_t rows_ = 0;
};
