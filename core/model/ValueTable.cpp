/*
 * Grows, trims and copies a table of values split into pieces of a power of two rows, so that a
 * row's piece and offset come from a shift and a mask. Rows fill the first piece, then those kept
 * in More, each opened when the one before is full. rows_ marks where the next row goes, whatever
 * room reserve has taken ahead.
 */
#include "core/model/ValueTable.h"

#include "core/model/TightGrowth.h"

#include <algorithm>
#include <bit>

using core::Variant;

namespace {

// The most a piece holds: well under the blocks the heap keeps for reuse.
constexpr size_t PieceBytes = size_t{16} << 20;
// Up to this many rows a piece grows one row at a time.
constexpr size_t SmallPieceRows = 16;

} // namespace

ValueTable::ValueTable(size_t width) : width_(static_cast<uint32_t>(width)) { appendRows(1); }

ValueTable::ValueTable(const ValueTable& other)
    : first_(other.first_), more_(other.more_ ? std::make_unique<More>(*other.more_) : nullptr), width_(other.width_),
      rows_(other.rows_) {}

ValueTable& ValueTable::operator=(const ValueTable& other) { return *this = ValueTable(other); }

ValueTable::~ValueTable() = default;

// For rows of 400 bytes, 16777216 / 400 = 41943 is rounded down to 32768.
size_t ValueTable::pieceRows() const {
    return more_ ? more_->pieceRows : std::bit_floor(std::max<size_t>(1, PieceBytes / (width_ * sizeof(Variant))));
}

ValueTable::More& ValueTable::more() {
    if (!more_) {
        const size_t rows = pieceRows();
        more_ = std::make_unique<More>(More{rows, static_cast<unsigned>(std::countr_zero(rows)), {}});
    }
    return *more_;
}

void ValueTable::reserve(size_t rows) {
    const size_t inPiece = pieceRows();
    reserveWhole(first_, std::min(rows, inPiece) * width_);
    // The later pieces, each taken whole for the rows it is to hold.
    for (size_t start = std::max(inPiece, (more_ ? more_->pieces.size() + 1 : 1) * inPiece); start < rows;
         start += inPiece) {
        // The piece gets room but no values, and rows_ stays: appendRows fills it later. At 32768
        // rows a piece, 70000 rows take 32768, 32768 and 4464.
        std::vector<Variant>& piece = more().pieces.emplace_back();
        reserveWhole(piece, std::min(rows - start, inPiece) * width_);
    }
}

void ValueTable::appendRows(size_t count) {
    const size_t inPiece = pieceRows();
    while (count > 0) {
        const size_t take = std::min(count, inPiece - (rows_ & (inPiece - 1)));
        // A piece that reserve made is used first: at row 32768 the shift gives 1, which exceeds 0
        // later pieces but not 1.
        if (rows_ >= inPiece && (rows_ >> std::countr_zero(inPiece)) > more().pieces.size())
            more().pieces.emplace_back();
        std::vector<Variant>& piece = pieceOf(rows_);
        const size_t needed = piece.size() + take * width_;
        // Doubling stops at a full piece, so spare room never passes the piece's end.
        if (needed > piece.capacity())
            piece.reserve(needed <= SmallPieceRows * width_
                              ? needed
                              : std::min(std::max(needed, piece.capacity() * 2), inPiece * width_));
        piece.resize(needed);
        rows_ += static_cast<uint32_t>(take);
        count -= take;
    }
}

void ValueTable::truncate(size_t rows) {
    if (rows >= rows_)
        return;
    const size_t inPiece = pieceRows();
    // With rows - 1 an exact fit leaves no empty last piece: 32768 rows need no later piece, 32769
    // need one.
    const size_t pieces = rows <= inPiece ? 0 : (rows - 1) / inPiece;
    if (more_)
        more_->pieces.resize(pieces);
    std::vector<Variant>& last = pieces == 0 ? first_ : more_->pieces.back();
    last.resize((rows - pieces * inPiece) * width_);
    rows_ = static_cast<uint32_t>(rows);
}

std::vector<std::span<const Variant>> ValueTable::pieces() const {
    // These are views into the pieces, which growing or trimming the table can leave stale.
    std::vector<std::span<const Variant>> all{first_};
    if (more_)
        all.insert(all.end(), more_->pieces.begin(), more_->pieces.end());
    return all;
}
