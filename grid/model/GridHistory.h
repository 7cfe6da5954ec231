#pragma once

#include "grid/model/CellChanges.h"

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The undo history of one design: snapshots in the order they were taken,
// each under a key of eight digits ("00000001", "00000002", ...), and the
// position the design stands at. A snapshot is what the design's pattern
// text holds (its cells and the lines kept behind them); two snapshots are
// equal exactly when those texts would be.
//
// Only the current snapshot is kept whole. Every other one is kept as the
// cells in which it differs from its neighbour on the current one's side,
// so a snapshot costs what its step changed, however many colours the
// design has and however long the history grows; a step back or forward
// applies one such record. Snapshots that hold the same kept lines share
// one copy of them.
class GridHistory {
public:
    // The current snapshot.
    struct Current {
        uint32_t number;
        // Format_RGB32, one pixel a cell.
        const QImage& cells;
        const std::string& keptLines;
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
    // Not while empty.
    Current current() const;

    // Forgets every snapshot; keys start again from 00000001.
    void reset();
    // True when the design matches the current snapshot.
    bool matchesCurrent(const QImage& cells, const std::string& keptLines) const;
    // Stores the design as a new snapshot after the current one, dropping the
    // snapshots that redo could have reached, and makes it current.
    void add(const QImage& cells, const std::string& keptLines);
    // Makes the snapshot at the position current, a step at a time.
    void moveTo(size_t position);

    // The bytes the history holds, itself included.
    size_t bytesHeld() const;

    static std::string keyOf(uint32_t number);

private:
    struct Snapshot {
        uint32_t number;
        // From the neighbour towards the current snapshot to this one; empty
        // for the current snapshot itself.
        CellChanges changes;
        std::shared_ptr<const std::string> keptLines;
    };

    void stepBack();
    void stepForward();

    std::vector<Snapshot> snapshots_;
    // The current snapshot's cells, whole.
    QImage cells_;
    size_t position_ = 0;
    uint32_t counter_ = 0;
};
