/*
 * Stretches a box over its parent's inner area and the controls in the box over its own, with
 * LayoutCheck as the central routine. Property changes and events of the container, its parent and
 * its host window lead there; it compares the current areas with the remembered ones and does
 * nothing when they match. A busy flag keeps the resize it causes from starting it again.
 * SizeContents also runs outside it, when ResizeContents is turned on.
 */
#include "layout/Zbcontainer.h"

#include "platform/gui/ColorValue.h"
#include "platform/gui/Screen.h"

#include <QEvent>
#include <QScopedValueRollback>
#include <QVariant>

using platform::gui::PropertyBag;

const ZblayoutFrame::CommonProperties Zbcontainer::NewContainer{1, 1, platform::gui::SystemColorButtonFace, false};
const ZblayoutFrame::CommonProperties Zbcontainer::SavedDefaults{0, 0, platform::gui::SystemColorButtonFace, true};

namespace {

constexpr double ContainerWidthTwips = 5745;
constexpr double ContainerHeightTwips = 4755;

} // namespace

Zbcontainer::Zbcontainer(QWidget* parent) : ZblayoutFrame(NewContainer, parent) {
    resize(platform::gui::twipsToPixelsX(ContainerWidthTwips), platform::gui::twipsToPixelsY(ContainerHeightTwips));
    setResizeContents(true);
    setElastic(false);
    applyCommonProperties();
    WatchOuterContainer();
}

void Zbcontainer::setElastic(bool value) {
    elastic_ = value;
    // A null rectangle differs from a real area, so the check that follows arranges although no
    // size has changed. If that check is held back, the areas stay forgotten until a later one
    // gets through.
    ForgetAreas();
    LayoutCheck();
}

void Zbcontainer::setResizeContents(bool value) {
    resizeContents_ = value;
    if (value)
        SizeContents();
}

QObject* Zbcontainer::AddControl(const std::string& progId, const std::string& name) {
    QObject* control = ZblayoutFrame::AddControl(progId, name);
    // Recorded before the check, because HoldsContainedControl takes a control missing from this
    // list for one the host placed.
    added_.append(control);
    LayoutCheck();
    return control;
}

void Zbcontainer::ContentAdopted() { LayoutCheck(); }

void Zbcontainer::Refresh() { LayoutCheck(); }

void Zbcontainer::FirstTimeSetUp() { LayoutCheck(); }

void Zbcontainer::Resized() { LayoutCheck(); }

void Zbcontainer::applyAppearance(int32_t appearance, int32_t borderStyle) {
    ZblayoutFrame::applyAppearance(appearance, borderStyle);
    LayoutCheck(); // the inner area follows the border
}

void Zbcontainer::changeEvent(QEvent* event) {
    ZblayoutFrame::changeEvent(event);
    // A disabled container skips its checks, so enabling it has to catch up on size changes it
    // passed over.
    if (event->type() == QEvent::EnabledChange)
        LayoutCheck();
}

bool Zbcontainer::event(QEvent* event) {
    const bool handled = ZblayoutFrame::event(event);
    if (event->type() == QEvent::ParentChange) {
        WatchOuterContainer();
        LayoutCheck();
    }
    return handled;
}

bool Zbcontainer::eventFilter(QObject* watched, QEvent* event) {
    const bool outerChanged =
        watched == watchedOuter_ && (event->type() == QEvent::Resize || event->type() == QEvent::ContentsRectChange);
    // Checks are also skipped while the window is minimised, so its state change is the moment to
    // make up for them.
    const bool windowRestored = watched == watchedWindow_ && event->type() == QEvent::WindowStateChange;
    if (outerChanged || windowRestored)
        LayoutCheck();
    // False lets the event go on to the watched widget.
    return false;
}

void Zbcontainer::WatchOuterContainer() {
    for (QWidget* old : {watchedOuter_.data(), watchedWindow_.data()}) {
        if (old)
            old->removeEventFilter(this);
    }
    watchedOuter_ = parentWidget();
    watchedWindow_ = parentWidget() ? window() : nullptr;
    for (QWidget* watched : {watchedOuter_.data(), watchedWindow_.data()}) {
        if (watched)
            watched->installEventFilter(this);
    }
}

void Zbcontainer::ForgetAreas() {
    rememberedOuter_ = QRect();
    rememberedInner_ = QRect();
}

void Zbcontainer::LayoutCheck() {
    if (window()->windowState().testFlag(Qt::WindowMinimized))
        return;
    if (!isEnabled() || !Initialised() || busy_)
        return;
    const QScopedValueRollback busy(busy_, true);
    QWidget* outer = parentWidget();
    const QRect outerArea = outer ? outer->contentsRect() : QRect();
    if (outerArea != rememberedOuter_ || contentsRect() != rememberedInner_) {
        // The container takes its new geometry before its contents are sized, so they fill the new
        // inner area. The areas are remembered last, because setGeometry can change contentsRect.
        if (elastic_ && outer) {
            emit Resize();
            setGeometry(outerArea);
        }
        SizeContents();
        rememberedInner_ = contentsRect();
        rememberedOuter_ = outerArea;
    }
}

bool Zbcontainer::HoldsContainedControl() const {
    for (QObject* control : Contents()) {
        // One control not made by AddControl is enough; SizeContents then stretches the added ones
        // as well.
        if (!added_.contains(control))
            return true;
    }
    return false;
}

void Zbcontainer::SizeContents() {
    if (!resizeContents_ || !HoldsContainedControl())
        return;
    for (QObject* control : Contents()) {
        if (layout::IsPositionable(control))
            static_cast<QWidget*>(control)->setGeometry(contentsRect());
    }
}

void Zbcontainer::ReadProperties(const PropertyBag& bag) {
    using platform::gui::readProperty;
    readProperty(bag, "ResizeContents", false, [&](const QVariant& v) { resizeContents_ = v.toBool(); });
    readProperty(bag, "Elastic", false, [&](const QVariant& v) { elastic_ = v.toBool(); });
    readCommonProperties(bag, SavedDefaults);
    // The reads above fill both fields without side effects. The setters run afterwards, so
    // neither acts on the other's old value.
    setResizeContents(resizeContents_);
    setElastic(elastic_);
    applyCommonProperties();
}

void Zbcontainer::WriteProperties(PropertyBag& bag) const {
    bag.WriteProperty(QStringLiteral("ResizeContents"), resizeContents_);
    bag.WriteProperty(QStringLiteral("Elastic"), elastic_);
    writeCommonProperties(bag);
}
