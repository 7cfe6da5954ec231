#pragma once

#include "layout/LayoutFrame.h"

#include <QPointer>
#include <string>

class QScrollBar;

// A panel that shows a window onto an arrangement of controls larger than
// itself. The host places controls in it (as children, in the panel's
// coordinates as if nothing were scrolled); when they reach beyond the inner
// area the panel shows a vertical and a horizontal scroll bar, and scrolling
// moves every control inside by the scrolled distance (there is no inner
// canvas). Its own parts: the bars "Zb_VScroll1" and "Zb_HScroll1", the
// corner box "Zb_picHider" and the set-up timer.
//
// Hosts size it, call Reset after loading or rearranging their contents
// (Refresh when they have just laid out with the bars at 0), and set its
// BackColor with their own.
class ZbscrollPanel : public ZblayoutFrame {
    Q_OBJECT

public:
    // Newly made panel: Appearance 1, BorderStyle 1, button face, no key
    // preview; 3555 by 3600 twips.
    static const CommonProperties NewPanel;
    // Defaults for a saved panel that lacks a value: 0, 0, button face, false.
    static const CommonProperties SavedDefaults;

    explicit ZbscrollPanel(QWidget* parent = nullptr);

    // A reference the host may keep here; the panel does not use it.
    QObject* DisplayControl() const { return displayControl_; }
    void setDisplayControl(QObject* control) { displayControl_ = control; }

    using ZblayoutFrame::AddControl;   // then a full layout pass
    using ZblayoutFrame::AdoptControl; // no layout pass: the host calls Refresh
    using ZblayoutFrame::RemoveControl;
    using ZblayoutFrame::UserControlNames;
    using ZblayoutFrame::UserControls;

    // Brings the horizontal bar, the vertical bar and the corner box to the
    // front, then a full layout pass.
    void Refresh() override;
    // Both bars to 0 (horizontal first), then Refresh: the contents stand
    // where the host put them and the bars are fitted again.
    void Reset();
    // Scrolls so that the named control (looked up among UserControls,
    // ignoring case) shows: a bar whose axis does not show the control whole
    // moves to bring the control's leading edge 6 pixels inside the panel,
    // clamped to the bar's range; vertical first. An unknown name does
    // nothing.
    void ScrollIntoView(const std::string& controlName);
    // Whether a control inside stands in or near its view (half a view
    // around it, so that a short scroll shows controls already shown), or
    // holds the focus. A host of thousands of controls shows only these,
    // since showing or hiding a window walks every control shown in it.
    bool ShowsNear(const QWidget& control) const;

    // Persistence: "Appearance", "BorderStyle", "BackColor", "KeyPreview".
    void ReadProperties(const platform::gui::PropertyBag& bag);
    void WriteProperties(platform::gui::PropertyBag& bag) const;

protected:
    void FirstTimeSetUp() override;
    void Resized() override;
    void ContentAdded() override;
    void applyBackColor(const QColor& color) override;

private:
    // One layout pass (layout/ScrollLayout.h); the flags say on which axes
    // the scroll movement not applied yet is applied.
    void LayoutContents(bool vertical, bool horizontal);
    void bringPartsToFront();

    QScrollBar* vScroll_;
    QScrollBar* hScroll_;
    QWidget* picHider_;
    bool busy_ = false;   // keeps a pass from re-entering itself
    double appliedX_ = 0; // twips the contents have been moved so far
    double appliedY_ = 0;
    QPointer<QObject> displayControl_;
};
