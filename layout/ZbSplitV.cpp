#include "layout/ZbSplitV.h"

namespace {

const SplitOrientation Vertical{
    Qt::Vertical, "Zb_SplitV", "Zb_picLeft", "Zb_picRight", "MinimumWidth", "AtLeft", "AtRight",
    true, // the bound control refreshes itself after it moved
    true, // at the left the left pane box moves out of sight
};

} // namespace

ZbSplitV::ZbSplitV(QWidget* parent) : SplitPane(Vertical, parent) {}

void ZbSplitV::RaiseAtLimit(bool atStart) {
    if (atStart)
        emit IsAtLeft();
    else
        emit IsAtRight();
}
