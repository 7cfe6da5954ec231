#pragma once

#include "layout/SplitPane.h"

// An upper and a lower pane divided by a horizontal bar that the user drags
// up and down (layout/SplitPane.h).
class ZbsplitH : public SplitPane {
    Q_OBJECT

public:
    explicit ZbsplitH(QWidget* parent = nullptr);

    void UpperPane(const std::string& progId, const std::string& name) { SetPane(Pane::First, progId, name); }
    void LowerPane(const std::string& progId, const std::string& name) { SetPane(Pane::Second, progId, name); }
    QWidget* UpperPaneControl() const { return PaneControl(Pane::First); }
    QWidget* LowerPaneControl() const { return PaneControl(Pane::Second); }
    std::string UpperPaneControlName() const { return PaneControlName(Pane::First); }
    std::string LowerPaneControlName() const { return PaneControlName(Pane::Second); }

    // The least height the layout leaves each pane while there is room.
    float MinimumHeight() const { return MinimumLength(); }
    void setMinimumHeight(float value) { setMinimumLength(value); }
    bool AtTop() const { return AtStart(); }
    void setAtTop(bool value) { setAtStart(value); }
    bool AtBottom() const { return AtEnd(); }
    void setAtBottom(bool value) { setAtEnd(value); }

signals:
    // Raised by every full layout pass that finds the bar at that limit.
    void IsAtTop();
    void IsAtBottom();

protected:
    void RaiseAtLimit(bool atStart) override;
};
