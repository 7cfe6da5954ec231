#pragma once

#include "grid/model/PackedCells.h"

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The undo history of one design: snapshots in the order they were taken,
// each under a key of eight digits ("00000001", "00000002", ...), and the
// position the design stands at. A snapshot is what the design's pattern
// text holds (its cells and the lines kept behind them), kept packed; two
// snapshots are equal exactly when those texts would be.
class GridHistory {
public:
    struct Snapshot {
        uint32_t number;
        PackedCells cells;
        std::string keptLines;
    };

    bool empty() const { return snapshots_.empty(); }
    size_t count() const { return snapshots_.size(); }
    // p: the position of the current snapshot; n: the highest position.
    // Both 0 while empty.
    size_t position() const { return position_; }
    size_t highest() const { return snapshots_.empty() ? 0 : snapshots_.size() - 1; }
    // The current snapshot's key; "" while empty.
    std::string currentKey() const;
    std::vector<std::string> keys() const;
    const Snapshot& current() const { return snapshots_.at(position_); }
    const Snapshot& at(size_t position) const { return snapshots_.at(position); }

    // Forgets every snapshot; keys start again from 00000001.
    void reset();
    // True when the design matches the current snapshot.
    bool matchesCurrent(const QImage& cells, const std::string& keptLines) const;
    // Stores the design as a new snapshot after the current one, dropping the
    // snapshots that redo could have reached, and makes it current.
    void add(const QImage& cells, const std::string& keptLines);
    // Makes the snapshot at the position current.
    void moveTo(size_t position);

    static std::string keyOf(uint32_t number);

private:
    std::vector<Snapshot> snapshots_;
    size_t position_ = 0;
    uint32_t counter_ = 0;
};
