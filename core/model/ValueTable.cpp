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

ValueTable::ValueTable(size_t width)
    : width_(width), pieceRows_(std::bit_floor(std::max<size_t>(1, PieceBytes / (width * sizeof(Variant))))),
      pieceShift_(static_cast<unsigned>(std::countr_zero(pieceRows_))) {
    appendRows(1);
}

void ValueTable::reserve(size_t rows) {
    reservedRows_ = rows;
    reserveWhole(first_, std::min(rows, pieceRows_) * width_);
}

void ValueTable::appendRows(size_t count) {
    while (count > 0) {
        const size_t inPiece = rows_ & (pieceRows_ - 1);
        const size_t take = std::min(count, pieceRows_ - inPiece);
        if (rows_ >= pieceRows_ && inPiece == 0) {
            // A new piece, taken whole for the rows reserved.
            const size_t wanted = std::max(reservedRows_, rows_ + count) - rows_;
            std::vector<Variant> piece;
            reserveWhole(piece, std::min(wanted, pieceRows_) * width_);
            more_.push_back(std::move(piece));
        }
        std::vector<Variant>& piece = pieceOf(rows_);
        const size_t needed = piece.size() + take * width_;
        if (needed > piece.capacity())
            piece.reserve(needed <= SmallPieceRows * width_
                              ? needed
                              : std::min(std::max(needed, piece.capacity() * 2), pieceRows_ * width_));
        piece.resize(needed);
        rows_ += take;
        count -= take;
    }
}

void ValueTable::truncate(size_t rows) {
    if (rows >= rows_)
        return;
    const size_t pieces = rows <= pieceRows_ ? 0 : ((rows - 1) >> pieceShift_);
    more_.resize(pieces);
    std::vector<Variant>& last = pieces == 0 ? first_ : more_.back();
    last.resize((rows - (pieces == 0 ? 0 : pieces << pieceShift_)) * width_);
    rows_ = rows;
}

std::vector<std::span<const Variant>> ValueTable::pieces() const {
    std::vector<std::span<const Variant>> all{first_};
    all.insert(all.end(), more_.begin(), more_.end());
    return all;
}
