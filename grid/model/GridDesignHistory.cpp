// The undo history: snapshots, steps back and forward, and whether Undo and
// Redo are offered.
#include "grid/model/GridDesign.h"

#include <QScopedValueRollback>

void GridDesign::resetHistory() {
    history_.reset();
    changePending_ = false;
    setHistoryButtonStates(false, false);
}

void GridDesign::snapshotUnlessReplaying() {
    if (!replaying_)
        AddToHistory();
}

void GridDesign::AddToHistory() {
    // A call with nothing new adds no snapshot, so callers can record before each action without
    // checking.
    if (!history_.matchesCurrent(design_.image(), keptLines_))
        history_.add(design_.image(), keptLines_);
    changePending_ = false;
    setHistoryButtons(history_.highest(), history_.highest());
}

void GridDesign::StepThruHistory(int32_t Where) {
    if (replaying_ || history_.empty())
        return;
    // Pen strokes and stamps are not in the history yet: record them, so the
    // step back does not lose them for good.
    AddToHistory();
    size_t position = history_.position();
    const size_t highest = history_.highest();
    if (Where == 1) {
        if (position == highest)
            return;
        ++position;
    } else {
        if (position == 0) {
            markChangePending();
            return;
        }
        --position;
    }
    // With snapshots 0 to 2 and the design at 2, undo goes to 1, where both buttons are on; a
    // second undo reaches 0 and turns Undo off.
    setHistoryButtons(position, highest);
    // While the flag is set, a sink handler that comes back into the model can neither start
    // another step nor, through snapshotUnlessReplaying, store the replayed design; the rollback
    // clears it however the method is left.
    const QScopedValueRollback<bool> replaying(replaying_, true);
    history_.moveTo(position);
    dirty_ = true;
    design_.paintPicture(platform::gui::Picture(history_.current().cells), 0, 0, width_, height_, 0, 0, width_,
                         height_);
    redrawView();
}

void GridDesign::markChangePending() {
    // A stroke comes through here again and again, but HistoryChanged is sent only when Undo was
    // off before.
    const bool changed = !undoEnabled_;
    changePending_ = true;
    undoEnabled_ = true;
    toolStatesMayHaveChanged();
    if (changed)
        sink_.HistoryChanged();
}

void GridDesign::restoreHistoryButtons() {
    const size_t position = history_.position();
    // changePending_ keeps Undo on for strokes drawn since the last snapshot when the page is
    // shown again.
    setHistoryButtonStates(position > 0 || changePending_, !history_.empty() && position < history_.highest());
}

void GridDesign::setHistoryButtons(size_t position, size_t highest) {
    setHistoryButtonStates(position > 0, position < highest);
}

void GridDesign::setHistoryButtonStates(bool undo, bool redo) {
    const bool changed = undo != undoEnabled_ || redo != redoEnabled_;
    undoEnabled_ = undo;
    redoEnabled_ = redo;
    toolStatesMayHaveChanged();
    if (changed)
        sink_.HistoryChanged();
}
