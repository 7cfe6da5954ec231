#pragma once

#include "layout/SplitPane.h"

// A left and a right pane divided by a vertical bar that the user drags
// sideways (layout/SplitPane.h).
class ZbSplitV : public SplitPane {
    Q_OBJECT

public:
    explicit ZbSplitV(QWidget* parent = nullptr);

    void LeftPane(const std::string& progId, const std::string& name) { SetPane(Pane::First, progId, name); }
    void RightPane(const std::string& progId, const std::string& name) { SetPane(Pane::Second, progId, name); }
    QWidget* LeftPaneControl() const { return PaneControl(Pane::First); }
    QWidget* RightPaneControl() const { return PaneControl(Pane::Second); }
    std::string LeftPaneControlName() const { return PaneControlName(Pane::First); }
    std::string RightPaneControlName() const { return PaneControlName(Pane::Second); }

    // The least width the layout leaves each pane while there is room.
    float MinimumWidth() const { return MinimumLength(); }
    void setMinimumWidth(float value) { setMinimumLength(value); }
    bool AtLeft() const { return AtStart(); }
    void setAtLeft(bool value) { setAtStart(value); }
    bool AtRight() const { return AtEnd(); }
    void setAtRight(bool value) { setAtEnd(value); }

signals:
    // Raised by every full layout pass that finds the bar at that limit.
    void IsAtLeft();
    void IsAtRight();

protected:
    void RaiseAtLimit(bool atStart) override;
};
