#include "layout/ZbsplitH.h"

namespace {

const SplitOrientation Horizontal{
    Qt::Horizontal, "Zb_SplitH", "Zb_picTop", "Zb_picBottom", "MinimumHeight", "AtTop", "AtBottom",
    false, // the pane box repaints after its control moved
    false, // at the top the upper pane box stays at the edge
};

} // namespace

ZbsplitH::ZbsplitH(QWidget* parent) : SplitPane(Horizontal, parent) {}

void ZbsplitH::RaiseAtLimit(bool atStart) {
    if (atStart)
        emit IsAtTop();
    else
        emit IsAtBottom();
}
