/*
 * Holds one whole picture for the current snapshot and, for its neighbours outwards, records of
 * the cells that differ. Taking a snapshot turns the former current one into such a record, and
 * stepping swaps one record with the whole picture, so the same record then leads the other way.
 * The current snapshot's own record must stay empty, and cells_ and position_ must change
 * together, or later steps would apply a record to the wrong picture.
 */
#include "grid/model/GridHistory.h"

#include "grid/model/ColourBits.h"

#include <cstdio>
#include <unordered_set>

namespace {

QImage asRgb32(const QImage& cells) {
    return cells.format() == QImage::Format_RGB32 ? cells : cells.convertToFormat(QImage::Format_RGB32);
}

} // namespace

// Pads with zeros, so 7 gives "00000007"; the largest 32-bit number has ten digits and still fits
// the buffer.
std::string GridHistory::keyOf(uint32_t number) {
    char key[16];
    std::snprintf(key, sizeof key, "%08u", number);
    return key;
}

std::string GridHistory::currentKey() const {
    return snapshots_.empty() ? std::string() : keyOf(snapshots_[position_].number);
}

std::vector<std::string> GridHistory::keys() const {
    std::vector<std::string> all;
    all.reserve(snapshots_.size());
    for (const Snapshot& snapshot : snapshots_)
        all.push_back(keyOf(snapshot.number));
    return all;
}

// While empty, at() throws std::out_of_range. The result refers to the history's own picture and
// text, so take what is needed before the history changes.
GridHistory::Current GridHistory::current() const {
    const Snapshot& snapshot = snapshots_.at(position_);
    return {snapshot.number, cells_, *snapshot.keptLines};
}

void GridHistory::reset() {
    snapshots_.clear();
    snapshots_.shrink_to_fit();
    cells_ = QImage();
    position_ = 0;
    counter_ = 0;
}

bool GridHistory::matchesCurrent(const QImage& cells, const std::string& keptLines) const {
    // The cheap tests come first, and the equal size is what lets the loop below read both
    // pictures row by row.
    if (snapshots_.empty() || *snapshots_[position_].keptLines != keptLines || cells.size() != cells_.size())
        return false;
    const QImage rgb = asRgb32(cells);
    // A row at a time, its differences gathered without a branch (and the
    // width asked once: Qt answers it out of line).
    const int width = rgb.width(), height = rgb.height();
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        const auto* stored = reinterpret_cast<const QRgb*>(cells_.constScanLine(y));
        QRgb differences = 0;
        for (int x = 0; x < width; ++x)
            differences |= row[x] ^ stored[x];
        // Bits outside ColourBits don't count as a difference.
        if (differences & ColourBits)
            return false;
    }
    return true;
}

void GridHistory::add(const QImage& cells, const std::string& keptLines) {
    // The design's own picture is shared until it next changes, not copied.
    QImage next = asRgb32(cells);
    std::shared_ptr<const std::string> kept;
    if (!snapshots_.empty()) {
        // With five snapshots and position 2, this drops those at 3 and 4, and the new one takes
        // position 3. The counter isn't turned back, so it gets number 6 and no dropped key
        // returns.
        snapshots_.erase(snapshots_.begin() + static_cast<std::ptrdiff_t>(position_) + 1, snapshots_.end());
        Snapshot& before = snapshots_.back();
        before.changes = CellChanges::between(cells_, next);
        if (*before.keptLines == keptLines)
            kept = before.keptLines;
    }
    if (!kept)
        kept = std::make_shared<const std::string>(keptLines);
    snapshots_.push_back({++counter_, CellChanges(), std::move(kept)});
    cells_ = std::move(next);
    position_ = snapshots_.size() - 1;
}

void GridHistory::moveTo(size_t position) {
    // Also covers the empty history, where no position is valid.
    if (position >= snapshots_.size())
        return;
    while (position_ > position)
        stepBack();
    while (position_ < position)
        stepForward();
}

void GridHistory::stepBack() {
    // The record that led here from the snapshot before now leads back.
    Snapshot& before = snapshots_[position_ - 1];
    before.changes.swapWith(cells_);
    snapshots_[position_].changes = std::move(before.changes);
    // A moved-from record isn't sure to be empty, and this snapshot is about to be the current
    // one.
    before.changes = CellChanges();
    --position_;
}

void GridHistory::stepForward() {
    Snapshot& after = snapshots_[position_ + 1];
    after.changes.swapWith(cells_);
    snapshots_[position_].changes = std::move(after.changes);
    after.changes = CellChanges();
    ++position_;
}

size_t GridHistory::bytesHeld() const {
    size_t bytes =
        sizeof(GridHistory) + snapshots_.capacity() * sizeof(Snapshot) + static_cast<size_t>(cells_.sizeInBytes());
    std::unordered_set<const std::string*> keptCopies;
    for (const Snapshot& snapshot : snapshots_) {
        // The record's own size is already in the vector's capacity above, so only what it holds
        // beyond that is added.
        bytes += snapshot.changes.bytesHeld() - sizeof(CellChanges);
        if (keptCopies.insert(snapshot.keptLines.get()).second)
            bytes += sizeof(std::string) + snapshot.keptLines->capacity();
    }
    return bytes;
}
