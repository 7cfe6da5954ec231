#include "grid/model/GridHistory.h"

#include <cstdio>

std::string GridHistory::keyOf(uint32_t number) {
    char key[16];
    std::snprintf(key, sizeof key, "%08u", number);
    return key;
}

std::string GridHistory::currentKey() const { return snapshots_.empty() ? std::string() : keyOf(current().number); }

std::vector<std::string> GridHistory::keys() const {
    std::vector<std::string> all;
    all.reserve(snapshots_.size());
    for (const Snapshot& snapshot : snapshots_)
        all.push_back(keyOf(snapshot.number));
    return all;
}

void GridHistory::reset() {
    snapshots_.clear();
    position_ = 0;
    counter_ = 0;
}

bool GridHistory::matchesCurrent(const QImage& cells, const std::string& keptLines) const {
    if (snapshots_.empty())
        return false;
    const Snapshot& snapshot = current();
    return snapshot.keptLines == keptLines && snapshot.cells.sameAs(cells);
}

void GridHistory::add(const QImage& cells, const std::string& keptLines) {
    if (!snapshots_.empty())
        snapshots_.erase(snapshots_.begin() + static_cast<std::ptrdiff_t>(position_) + 1, snapshots_.end());
    snapshots_.push_back({++counter_, PackedCells::pack(cells), keptLines});
    position_ = snapshots_.size() - 1;
}

void GridHistory::moveTo(size_t position) {
    if (position < snapshots_.size())
        position_ = position;
}
