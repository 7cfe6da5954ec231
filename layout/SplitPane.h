#pragma once

#include "layout/LayoutFrame.h"
#include "platform/RunTimeError.h"

#include <QPointer>
#include <cstdint>
#include <optional>
#include <string>

class QFrame;
class QMouseEvent;

// What tells the horizontal split pane (ZbsplitH: an upper and a lower pane,
// a bar that moves up and down) from the vertical one (ZbSplitV: a left and
// a right pane, a bar that moves sideways). Everything else is one control.
struct SplitOrientation {
    Qt::Orientation bar;        // Qt::Horizontal: the bar lies across and moves down
    const char* barName;        // the bar's object name
    const char* firstPaneName;  // the upper (left) pane box
    const char* secondPaneName; // the lower (right) pane box
    const char* minimumKey;     // persisted names of the mirrored properties
    const char* atStartKey;
    const char* atEndKey;
    // After a bound control has been moved over its pane: true calls the
    // control's own Refresh (a plain widget repaints), false repaints the box.
    bool refreshBoundControls;
    // At the start limit the first pane box is moved out of sight before its
    // control, which stays at the start edge.
    bool firstPaneLeavesAtStart;
};

// A container with two panes divided by a bar the user drags. The host puts
// one control in each half before the control is set up (or creates them
// with the pane methods later); each bound control covers the inside of its
// pane as the bar moves and the control is resized.
//
// Lengths are twips; "along" is the axis the bar moves on. The control's
// own parts (never taken for contents) carry the prefix "Zb_": the surface
// "Zb_picParent", the two pane boxes, the bar and its marker line
// "Zb_lineSplit". The bar exists from the first-time set-up on.
//
// A layout pass that starts while another is running (for instance from a
// handler of IsAtTop that sets Position) returns at once; the value set is
// kept and laid out by the next pass.
class SplitPane : public ZblayoutFrame {
    Q_OBJECT

public:
    // Common properties, new and saved alike: flat, no border, button face,
    // no key preview.
    static const CommonProperties NewSplitPane;

    bool SplitEnabled() const { return splitEnabled_; }
    // Stores; false also ends a drag in progress, without MoveEnd.
    void setSplitEnabled(bool value);
    // The bar's thickness along the axis. Negative: error 380 with the
    // control's class as source. Lays the panes out again.
    int16_t Thickness() const { return thickness_; }
    void setThickness(int16_t value);
    // The first pane's length, the bar's start. Stored unchanged, then a full
    // layout pass holds it within the minimum and the limits.
    float Position() const { return static_cast<float>(position_); }
    void setPosition(float value);

    // Plain settings: nothing runs when they change.
    bool VisibleWhileMoving() const { return visibleWhileMoving_; }
    void setVisibleWhileMoving(bool value) { visibleWhileMoving_ = value; }
    bool MaintainProportions() const { return maintainProportions_; }
    void setMaintainProportions(bool value) { maintainProportions_ = value; }

    // A full layout pass, then a repaint.
    void Refresh() override;

    // Persistence: the minimum, "MaintainProportions", "SplitEnabled",
    // "Appearance", "BorderStyle", "BackColor", "Thickness", "Position", the
    // two limit flags, "VisibleWhileMoving", "KeyPreview". A saved control
    // without "Position" starts in the middle.
    void ReadProperties(const platform::gui::PropertyBag& bag);
    void WriteProperties(platform::gui::PropertyBag& bag) const;

signals:
    // Raised for each mouse move of a drag, before the bar moves; Cancel
    // skips this one move.
    void Move(bool& Cancel);
    // Raised when a drag is about to start; Cancel prevents it.
    void MoveStart(bool& Cancel);
    // Raised after the bar is released and the panes laid out.
    void MoveEnd();

protected:
    enum class Pane { First, Second };

    SplitPane(const SplitOrientation& orientation, QWidget* parent);

    // The members the two controls name after their axis.
    float MinimumLength() const { return static_cast<float>(minimum_); }
    // Negative: error 380; no layout follows.
    void setMinimumLength(float value);
    bool AtStart() const { return atStart_; }
    // true clears the other flag, then a full layout pass sets both again
    // from where the bar is.
    void setAtStart(bool value);
    bool AtEnd() const { return atEnd_; }
    void setAtEnd(bool value);
    // Creates a control of the identifier as an own child named name and
    // binds it to the pane (the earlier control stays where it is). Errors:
    // 14 for a name beginning "Zb_" in any case, an error the set-up's
    // binding raised (10 or 12), the factory's 711 and 727, and 11 for a
    // control without a position, the pane keeping its earlier control.
    void SetPane(Pane pane, const std::string& progId, const std::string& name);
    QWidget* PaneControl(Pane pane) const;
    // "" when the pane has no control.
    std::string PaneControlName(Pane pane) const;
    // Raised at the end of every full pass that finds the bar at a limit.
    virtual void RaiseAtLimit(bool atStart) = 0;

    // Binds the contained controls (one per half), creates the bar and lays
    // the panes out. A binding error (10: more than two positionable
    // controls; 12: two contained and a pane left without one) leaves the
    // control without a bar; the pane methods raise it.
    void FirstTimeSetUp() override;
    void Resized() override;
    void applyAppearance(int32_t appearance, int32_t borderStyle) override;
    void applyBackColor(const QColor& color) override;

private:
    friend class SplitBar;

    void BindPanes();
    void CreateSplitBar();
    void LayoutPanes(bool barOnly);
    void PlacePane(QFrame& box, double start, double length, QWidget* control);
    void BarPressed(QMouseEvent& event);
    void BarMoved(QMouseEvent& event);
    void BarReleased(QMouseEvent& event);
    void EndDragLook();

    // Axis helpers: twips and pixels along and across the bar's axis.
    bool horizontalBar() const { return orientation_.bar == Qt::Horizontal; }
    double alongTwips(int pixels) const;
    int alongPixels(double twips) const;
    int alongOf(const QPoint& point) const { return horizontalBar() ? point.y() : point.x(); }
    int alongStartOf(const QRect& rect) const { return horizontalBar() ? rect.top() : rect.left(); }
    int alongLengthOf(const QSize& size) const { return horizontalBar() ? size.height() : size.width(); }
    int crossLengthOf(const QSize& size) const { return horizontalBar() ? size.width() : size.height(); }
    QRect axisRect(int alongStart, int alongLength, int crossStart, int crossLength) const;
    void moveAlong(QWidget& widget, int alongStart) const;
    double extentTwips() const;

    const SplitOrientation& orientation_;
    QWidget* picParent_;
    QFrame* picFirst_;
    QFrame* picSecond_;
    QFrame* bar_ = nullptr;
    QFrame* lineSplit_ = nullptr;
    QPointer<QWidget> firstControl_;
    QPointer<QWidget> secondControl_;
    std::optional<RunTimeError> bindingError_;

    double minimum_ = 0;
    bool splitEnabled_ = true;
    int16_t thickness_ = 0;
    double position_ = 0;
    bool positionGiven_ = false; // else the set-up puts the bar in the middle
    bool atStart_ = false;
    bool atEnd_ = false;
    bool visibleWhileMoving_ = true;
    bool maintainProportions_ = true;
    bool resizing_ = false;
    bool laying_ = false;
    bool dragging_ = false;
};
