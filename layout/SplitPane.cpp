/*
 * Divides a control's area between two panes with a draggable bar, and keeps one bound control
 * over each pane. Setters, size changes and the drag store their values in shared members such as
 * position_ and then call LayoutPanes, which corrects the position and places bar, boxes and bound
 * controls from it. The bar comes into being only at the first-time set-up, after the contained
 * controls have been bound to the panes, so code that can run earlier has to allow for a missing
 * bar. Positions are kept in twips along the split axis and turned into pixels when widgets are
 * placed.
 */
#include "layout/SplitPane.h"

#include "core/model/ControlError.h"
#include "layout/SplitPaneLayout.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/FillBackground.h"

#include <QFrame>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QVariant>
#include <cmath>
#include <limits>

using platform::gui::PropertyBag;

// Serves both as the starting values in the constructor and as the defaults when saved properties
// are read.
const ZblayoutFrame::CommonProperties SplitPane::NewSplitPane{0, 0, platform::gui::SystemColorButtonFace, false};

namespace {

constexpr double NewWidthTwips = 7695;
constexpr double NewHeightTwips = 6705;
constexpr int32_t SurfaceColour = static_cast<int32_t>(0x80000009u);

QFrame* makePaneBox(const char* name, QWidget* parent) {
    auto* box = new QFrame(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAutoFillBackground(true);
    return box;
}

// A floating-point property value; anything else is refused (and skipped).
double propertyNumber(const QVariant& value) {
    bool ok = false;
    const double number = value.toDouble(&ok);
    // QVariant also converts text, and Qt's number parsing accepts "nan" and "inf", so a
    // successful conversion alone does not prove a usable length or position.
    if (!ok || !std::isfinite(number))
        throw RunTimeError(ErrorNumber::TypeMismatch);
    return number;
}

} // namespace

// The bar: its mouse handlers run the drag.
class SplitBar : public QFrame {
public:
    // Mouse tracking delivers move events with no button held; BarMoved relies on them to show the
    // sizing cursor before a drag starts.
    SplitBar(SplitPane& owner) : QFrame(&owner), owner_(owner) { setMouseTracking(true); }

protected:
    void mousePressEvent(QMouseEvent* event) override { owner_.BarPressed(*event); }
    void mouseMoveEvent(QMouseEvent* event) override { owner_.BarMoved(*event); }
    void mouseReleaseEvent(QMouseEvent* event) override { owner_.BarReleased(*event); }

private:
    SplitPane& owner_;
};

// Both boxes are built with picParent_ as parent, so picParent_ has to stay declared before them:
// members initialise in order of declaration, not in the order of this list.
SplitPane::SplitPane(const SplitOrientation& orientation, QWidget* parent)
    : ZblayoutFrame(NewSplitPane, parent), orientation_(orientation), picParent_(new QWidget(this)),
      picFirst_(makePaneBox(orientation.firstPaneName, picParent_)),
      picSecond_(makePaneBox(orientation.secondPaneName, picParent_)) {
    // The reserved prefix keeps this widget out of Contents, so BindPanes neither counts it nor
    // binds it.
    picParent_->setObjectName(QStringLiteral("Zb_picParent"));
    platform::gui::fillBackground(*picParent_, platform::gui::toQColor(SurfaceColour));
    resize(platform::gui::twipsToPixelsX(NewWidthTwips), platform::gui::twipsToPixelsY(NewHeightTwips));
    // Qt holds back the resize event of a widget that is not yet shown, so Resized cannot be
    // relied on to size picParent_ here.
    picParent_->setGeometry(contentsRect());
    // A newly made control; its bar goes to the middle at the set-up unless
    // a position is given first.
    setMinimumLength(0);
    applyCommonProperties();
    setThickness(static_cast<int16_t>(std::nearbyint(6.0 * platform::gui::twipsPerPixelX())));
    // The pass started by setThickness writes both end flags, so they are cleared after it.
    // Passing false only stores the value and starts no new pass.
    setAtStart(false);
    setAtEnd(false);
}

// The split axis runs down the control when the bar is horizontal, hence the Y scale in that case.
// Ten pixels at 15 twips per pixel give 150.
double SplitPane::alongTwips(int pixels) const {
    return pixels *
           static_cast<double>(horizontalBar() ? platform::gui::twipsPerPixelY() : platform::gui::twipsPerPixelX());
}

int SplitPane::alongPixels(double twips) const {
    return horizontalBar() ? platform::gui::twipsToPixelsY(twips) : platform::gui::twipsToPixelsX(twips);
}

// Start 100, length 6 along the axis and 0, 300 across it give QRect(0, 100, 300, 6) for a
// horizontal bar and QRect(100, 0, 6, 300) for a vertical one.
QRect SplitPane::axisRect(int alongStart, int alongLength, int crossStart, int crossLength) const {
    return horizontalBar() ? QRect(crossStart, alongStart, crossLength, alongLength)
                           : QRect(alongStart, crossStart, alongLength, crossLength);
}

void SplitPane::moveAlong(QWidget& widget, int alongStart) const {
    widget.move(horizontalBar() ? QPoint(widget.x(), alongStart) : QPoint(alongStart, widget.y()));
}

// Measured on the control itself, not on picParent_, which still has the former size when Resized
// begins.
double SplitPane::extentTwips() const { return alongTwips(alongLengthOf(contentsRect().size())); }

// Setters.

void SplitPane::setMinimumLength(float value) {
    if (value < 0)
        throw RunTimeError(ErrorNumber::InvalidPropertyValue).setSource(metaObject()->className());
    // Only stored: a new minimum has its effect at the next layout pass.
    minimum_ = value;
}

void SplitPane::setAtStart(bool value) {
    atStart_ = value;
    if (value) {
        // The other setter called with false just stores its flag, so the two setters cannot call
        // each other endlessly.
        setAtEnd(false);
        LayoutPanes(false);
    }
}

void SplitPane::setAtEnd(bool value) {
    atEnd_ = value;
    if (value) {
        setAtStart(false);
        LayoutPanes(false);
    }
}

void SplitPane::setSplitEnabled(bool value) {
    splitEnabled_ = value;
    // Switching splitting off ends a running drag without MoveEnd. The full pass is needed because
    // a drag with visibleWhileMoving_ off has moved the bar alone, leaving the panes behind.
    if (!value && dragging_) {
        dragging_ = false;
        EndDragLook();
        LayoutPanes(false);
    }
}

void SplitPane::setThickness(int16_t value) {
    if (value < 0)
        throw RunTimeError(ErrorNumber::InvalidPropertyValue).setSource(metaObject()->className());
    thickness_ = value;
    LayoutPanes(false);
}

void SplitPane::setPosition(float value) {
    position_ = value;
    // Keeps FirstTimeSetUp from centring the bar over a position chosen before the set-up.
    positionGiven_ = true;
    LayoutPanes(false);
}

void SplitPane::Refresh() {
    LayoutPanes(false);
    update();
}

void SplitPane::applyAppearance(int32_t appearance, int32_t borderStyle) {
    layout::ApplyAppearance(*picFirst_, appearance, borderStyle);
    layout::ApplyAppearance(*picSecond_, appearance, borderStyle);
}

void SplitPane::applyBackColor(const QColor& color) {
    platform::gui::fillBackground(*picFirst_, color);
    platform::gui::fillBackground(*picSecond_, color);
    // Before the set-up there is no bar; CreateSplitBar then takes the colour from BackColor
    // itself.
    if (bar_)
        platform::gui::fillBackground(*bar_, color);
}

// Panes.

QWidget* SplitPane::PaneControl(Pane pane) const {
    return pane == Pane::First ? firstControl_.data() : secondControl_.data();
}

std::string SplitPane::PaneControlName(Pane pane) const {
    const QWidget* control = PaneControl(pane);
    return control ? control->objectName().toStdString() : std::string();
}

void SplitPane::SetPane(Pane pane, const std::string& progId, const std::string& name) {
    // Checked before anything else, so a refused name neither triggers the set-up nor creates a
    // control.
    if (layout::HasReservedPrefix(QString::fromStdString(name), false))
        modMain::RaiseControlError(14);
    // The set-up has to come before the new control exists, or BindPanes would count it among the
    // host's own. It also settles bindingError_, which is thrown again at every call once it is
    // set.
    EnsureInitialised();
    if (bindingError_)
        throw *bindingError_;
    QObject* created = AddControl(progId, name);
    // The created control stays in every case; a pane keeps its earlier
    // control when the new one cannot cover it.
    if (!layout::IsPositionable(created))
        modMain::RaiseControlError(11);
    auto* control = static_cast<QWidget*>(created);
    control->show();
    // The new control is a child of this control, beside picParent_, and has to be above it to be
    // seen. The layout pass then raises the bar above both.
    control->raise();
    (pane == Pane::First ? firstControl_ : secondControl_) = control;
    LayoutPanes(false);
}

// Binds by place: a control goes to the pane in whose half its leading edge lies. It may throw,
// and FirstTimeSetUp keeps that error.
void SplitPane::BindPanes() {
    firstControl_ = nullptr;
    secondControl_ = nullptr;
    const QList<QObject*> contained = Contents();
    if (contained.size() > 2) {
        std::string names;
        int bindable = 0;
        for (const QObject* control : contained) {
            if (layout::IsPositionable(control)) {
                names += "\r" + control->objectName().toStdString();
                ++bindable;
            }
        }
        // Contents may exceed two without an error, since objects without a position do not count:
        // two widgets and a timer pass.
        if (bindable > 2)
            modMain::RaiseControlError(
                10, "There are too many controls to be bound. Contained bindable controls are: " + names);
    }
    // With an extent of 6000 the limit is 3000: a control starting at 2985 goes to the first pane,
    // one starting at 3000 to the second.
    const double half = extentTwips() * 0.5;
    for (QObject* control : contained) {
        if (!layout::IsPositionable(control))
            continue;
        auto* widget = static_cast<QWidget*>(control);
        // A later control of the same half replaces an earlier one.
        (alongTwips(alongStartOf(widget->geometry())) < half ? firstControl_ : secondControl_) = widget;
    }
    // Reached, for instance, when two widgets both start in the same half. A single control may
    // leave the other pane empty.
    if (contained.size() == 2 && (!firstControl_ || !secondControl_))
        modMain::RaiseControlError(12);
}

void SplitPane::CreateSplitBar() {
    bar_ = new SplitBar(*this);
    bar_->setObjectName(QString::fromLatin1(orientation_.barName));
    layout::ApplyAppearance(*bar_, Appearance(), BorderStyle());
    // Colour changes made before now skipped the missing bar, so the current look is applied on
    // creation.
    platform::gui::fillBackground(*bar_, platform::gui::toQColor(BackColor()));
    bar_->setCursor(horizontalBar() ? Qt::SizeVerCursor : Qt::SizeHorCursor);
    lineSplit_ = new QFrame(bar_);
    lineSplit_->setObjectName(QStringLiteral("Zb_lineSplit"));
    lineSplit_->setFrameShape(horizontalBar() ? QFrame::HLine : QFrame::VLine);
    lineSplit_->setFrameShadow(QFrame::Plain);
    lineSplit_->hide();
    // Qt does not show a child added to an already visible parent until it is asked to.
    bar_->show();
}

void SplitPane::FirstTimeSetUp() {
    picParent_->setGeometry(contentsRect());
    try {
        BindPanes();
    } catch (const RunTimeError& error) {
        // No handler of the host can catch it here: kept for the pane
        // methods, and the control stays without a bar.
        bindingError_ = error;
        return;
    }
    // An extent of 7695 with a thickness of 90 gives 3802.5, which rounds half to even to 3802.
    if (!positionGiven_)
        position_ = std::nearbyint((extentTwips() - thickness_) * 0.5);
    // Has to precede the pass, which tells PlaceBar whether a bar exists and skips placing a
    // missing one.
    CreateSplitBar();
    LayoutPanes(false);
}

void SplitPane::Resized() {
    // Read before the next line resizes picParent_, the only holder of the former extent;
    // ProportionalPosition needs both extents.
    const double oldExtent = alongTwips(alongLengthOf(picParent_->size()));
    picParent_->setGeometry(contentsRect());
    const double extent = extentTwips();
    if (window()->windowState().testFlag(Qt::WindowMinimized) || !Initialised() || resizing_ ||
        !splitpane::ResizeLaysOut(extent))
        return;
    // A resize caused from within the pass comes back here and stops at the test above, after
    // picParent_ has been fitted. The rollback restores the flag even if the pass throws.
    const QScopedValueRollback resizing(resizing_, true);
    if (maintainProportions_)
        position_ = splitpane::ProportionalPosition(position_, oldExtent, extent);
    LayoutPanes(false);
}

// The layout pass.

void SplitPane::PlacePane(QFrame& box, double start, double length, QWidget* control) {
    // Edges, not lengths, go to whole pixels, so that panes and bar meet.
    const int first = alongPixels(start);
    const int last = alongPixels(start + length);
    box.setGeometry(axisRect(first, last - first, 0, crossLengthOf(picParent_->size())));
    if (!control) {
        box.update();
        return;
    }
    // The box's place is relative to picParent_, the control's to this control. The two agree only
    // while picParent_ sits at the origin, as it does when the control's own surface has no frame.
    control->setGeometry(box.contentsRect().translated(box.pos()));
    if (!orientation_.refreshBoundControls) {
        box.update();
    } else if (auto* layoutControl = qobject_cast<ZblayoutFrame*>(control)) {
        // A failing nested refresh must not stop the pass, or the second pane and the limit line
        // would keep their old places.
        try {
            layoutControl->Refresh();
        } catch (const RunTimeError&) {
        }
    } else {
        control->update();
    }
}

// The single place where a position turns into geometry. A call made while a pass runs returns at
// once, so values set in the meantime wait for the next pass. With barOnly the panes, the limit
// line and the limit event are left out, which suits a drag that shows only the bar.
void SplitPane::LayoutPanes(bool barOnly) {
    if (laying_)
        return;
    const QScopedValueRollback laying(laying_, true);
    const double extent = extentTwips();
    const splitpane::BarPlace place = splitpane::PlaceBar(position_, extent, thickness_, minimum_, bar_ != nullptr);
    // The position and both end flags are results of the pass: whatever was stored before is
    // replaced by what PlaceBar returns.
    position_ = place.position;
    atStart_ = place.atStart;
    atEnd_ = place.atEnd;
    const int cross = crossLengthOf(picParent_->size());
    if (bar_) {
        // Bound controls are siblings of the bar and may have been raised above it.
        bar_->raise();
        const int start = alongPixels(position_);
        bar_->setGeometry(axisRect(start, alongPixels(position_ + thickness_) - start, 0, cross));
    }
    if (barOnly)
        return;
    const splitpane::PaneSpans panes = splitpane::PanesFor(place, extent, thickness_);
    PlacePane(*picFirst_, panes.first.start, panes.first.length, firstControl_);
    if (orientation_.firstPaneLeavesAtStart && atStart_) {
        // Out of sight before its control, which keeps the start edge; a
        // pane without a control simply goes on with the pass.
        const int controlLength = firstControl_ ? alongLengthOf(firstControl_->size()) : 0;
        // A box 40 pixels long with a control 38 long moves to -78. The control's length was set
        // by PlacePane just before, so this has to follow it.
        moveAlong(*picFirst_, -(alongLengthOf(picFirst_->size()) + controlLength));
        if (firstControl_)
            moveAlong(*firstControl_, 0);
    }
    PlacePane(*picSecond_, panes.second.start, panes.second.length, secondControl_);
    const bool atLimit = atStart_ || atEnd_;
    if (lineSplit_) {
        lineSplit_->setGeometry(bar_->rect());
        lineSplit_->setVisible(atLimit);
    }
    // Last, once everything is in place, but still inside the guard: a position set in response is
    // stored without starting another pass.
    if (atLimit)
        RaiseAtLimit(atStart_);
}

// The drag.

void SplitPane::BarPressed(QMouseEvent& event) {
    // Starts only when the left button is the sole one held. A cancelled MoveStart leaves
    // dragging_ false, so later moves merely set the cursor.
    if (event.button() != Qt::LeftButton || event.buttons() != Qt::LeftButton || !isEnabled() || !splitEnabled_)
        return;
    bool cancel = false;
    emit MoveStart(cancel);
    if (cancel)
        return;
    bar_->setCursor(horizontalBar() ? Qt::SizeVerCursor : Qt::SizeHorCursor);
    dragging_ = true;
    if (!visibleWhileMoving_)
        platform::gui::fillBackground(*bar_, Qt::black);
}

void SplitPane::BarMoved(QMouseEvent& event) {
    if (!isEnabled() || !splitEnabled_)
        return;
    if (!dragging_) {
        bar_->setCursor(horizontalBar() ? Qt::SizeVerCursor : Qt::SizeHorCursor);
        return;
    }
    bar_->setCursor(horizontalBar() ? Qt::SplitVCursor : Qt::SplitHCursor);
    bool cancel = false;
    emit Move(cancel);
    // Cancelling skips this one step; the drag goes on and the next move asks again.
    if (cancel)
        return;
    // The mouse position is relative to the bar, so it is itself the distance to move: from 3000,
    // a pointer 4 pixels in at 15 twips per pixel gives 3060, and one before the bar gives a
    // negative step.
    position_ += alongTwips(alongOf(event.position().toPoint()));
    LayoutPanes(!visibleWhileMoving_);
}

void SplitPane::BarReleased(QMouseEvent& event) {
    if (!isEnabled() || !splitEnabled_ || !dragging_)
        return;
    position_ += alongTwips(alongOf(event.position().toPoint()));
    EndDragLook();
    // A full pass whatever the drag showed, so panes that stood still now follow the bar. MoveEnd
    // comes after it and after dragging_ is cleared, so its handler finds the drag finished.
    LayoutPanes(false);
    dragging_ = false;
    emit MoveEnd();
}

// Needs the bar, which a drag guarantees, since only the bar's own press handler starts one. The
// arrow stays until the next move over the bar sets the sizing cursor again.
void SplitPane::EndDragLook() {
    platform::gui::fillBackground(*bar_, platform::gui::toQColor(BackColor()));
    bar_->setCursor(Qt::ArrowCursor);
}

// Persistence.

void SplitPane::ReadProperties(const PropertyBag& bag) {
    using platform::gui::propertyWholeNumber;
    using platform::gui::readProperty;
    // The order of reading counts: the fallback for Position is the middle of the extent less
    // thickness_, so Thickness comes first, and the end flags follow Position because its layout
    // pass overwrites them.
    readProperty(bag, orientation_.minimumKey, 0.0,
                 [&](const QVariant& v) { setMinimumLength(static_cast<float>(propertyNumber(v))); });
    readProperty(bag, "MaintainProportions", true, [&](const QVariant& v) { maintainProportions_ = v.toBool(); });
    readProperty(bag, "SplitEnabled", true, [&](const QVariant& v) { setSplitEnabled(v.toBool()); });
    readCommonProperties(bag, NewSplitPane);
    applyCommonProperties();
    // The limits here only make the value fit 16 bits; a negative thickness gets through and is
    // refused by setThickness.
    readProperty(bag, "Thickness", 50, [&](const QVariant& v) {
        setThickness(static_cast<int16_t>(
            propertyWholeNumber(v, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max())));
    });
    readProperty(bag, "Position", (extentTwips() - thickness_) * 0.5,
                 [&](const QVariant& v) { setPosition(static_cast<float>(propertyNumber(v))); });
    readProperty(bag, orientation_.atStartKey, false, [&](const QVariant& v) { setAtStart(v.toBool()); });
    readProperty(bag, orientation_.atEndKey, false, [&](const QVariant& v) { setAtEnd(v.toBool()); });
    readProperty(bag, "VisibleWhileMoving", true, [&](const QVariant& v) { visibleWhileMoving_ = v.toBool(); });
    update();
}

// Stores every value, defaults included. The keys have to match those in ReadProperties; three of
// them come from orientation_, so they can differ between orientations.
void SplitPane::WriteProperties(PropertyBag& bag) const {
    bag.WriteProperty(QString::fromLatin1(orientation_.minimumKey), MinimumLength());
    bag.WriteProperty(QStringLiteral("MaintainProportions"), maintainProportions_);
    bag.WriteProperty(QStringLiteral("SplitEnabled"), splitEnabled_);
    bag.WriteProperty(QStringLiteral("Appearance"), Appearance());
    bag.WriteProperty(QStringLiteral("BorderStyle"), BorderStyle());
    bag.WriteProperty(QStringLiteral("BackColor"), BackColor());
    bag.WriteProperty(QStringLiteral("Thickness"), static_cast<int>(thickness_));
    bag.WriteProperty(QStringLiteral("Position"), Position());
    bag.WriteProperty(QString::fromLatin1(orientation_.atStartKey), atStart_);
    bag.WriteProperty(QString::fromLatin1(orientation_.atEndKey), atEnd_);
    bag.WriteProperty(QStringLiteral("VisibleWhileMoving"), visibleWhileMoving_);
    bag.WriteProperty(QStringLiteral("KeyPreview"), KeyPreview());
}
