/*
 * Scrolls a panel by moving the controls in it. LayoutContents measures the contents and the two
 * bars in twips, hands the figures to the layout arithmetic, then shifts the controls and applies
 * the bar settings that come back. A bar's value change starts a pass for its own axis, while
 * resizing, adding contents and Refresh start one for both. The applied offsets carry over from
 * pass to pass, and a busy flag stops the changes a pass makes from starting another.
 */
#include "layout/ZbscrollPanel.h"

#include "layout/ScrollLayout.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/Screen.h"

#include <QApplication>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <optional>

using platform::gui::twipsPerPixelX;
using platform::gui::twipsPerPixelY;
using platform::gui::twipsToPixelsX;
using platform::gui::twipsToPixelsY;

const ZblayoutFrame::CommonProperties ZbscrollPanel::NewPanel{1, 1, platform::gui::SystemColorButtonFace, false};
const ZblayoutFrame::CommonProperties ZbscrollPanel::SavedDefaults{0, 0, platform::gui::SystemColorButtonFace, false};

namespace {

constexpr double BarThicknessTwips = 285;
constexpr double PanelWidthTwips = 3555;
constexpr double PanelHeightTwips = 3600;

// The size set here across the bar is its lasting thickness: applyBar changes only place and
// length and reads the thickness back from the widget. The bar starts hidden, and a layout pass
// decides when it shows.
QScrollBar* makeBar(Qt::Orientation orientation, const char* name, QWidget* panel) {
    auto* bar = new QScrollBar(orientation, panel);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setRange(0, 32767);
    bar->setSingleStep(1);
    bar->setPageStep(10);
    if (orientation == Qt::Vertical)
        bar->resize(twipsToPixelsX(BarThicknessTwips), bar->height());
    else
        bar->resize(bar->width(), twipsToPixelsY(BarThicknessTwips));
    bar->hide();
    return bar;
}

// A bar's range runs from 0 to its maximum; a maximum below 0 gives a range
// that runs downwards from 0, shown with 0 still at the top or left.
int32_t barMaximum(const QScrollBar& bar) { return bar.minimum() < 0 ? bar.minimum() : bar.maximum(); }

void setBarMaximum(QScrollBar& bar, int32_t maximum) {
    // Qt needs the minimum below the maximum, so a maximum of -200 is stored as the range -200 to
    // 0 with the appearance inverted, and barMaximum reads -200 back from it. A maximum of 200
    // gives 0 to 200, not inverted.
    bar.setRange(std::min(0, maximum), std::max(0, maximum));
    bar.setInvertedAppearance(maximum < 0);
}

layout::ScrollBarState barState(const QScrollBar& bar, double thickness) {
    // isHidden tells whether the bar itself was hidden. isVisible would also be false while the
    // panel or its window is not yet shown, and the pass would then take a wanted bar for an
    // absent one.
    return {!bar.isHidden(), bar.value(), barMaximum(bar), thickness};
}

// Place, range, value and steps of a bar (its visibility is set before).
void applyBar(QScrollBar& bar, const layout::ScrollBarSettings& settings) {
    if (bar.orientation() == Qt::Vertical)
        bar.setGeometry(twipsToPixelsX(settings.left), twipsToPixelsY(settings.top), bar.width(),
                        std::max(0, twipsToPixelsY(settings.length)));
    else
        bar.setGeometry(twipsToPixelsX(settings.left), twipsToPixelsY(settings.top),
                        std::max(0, twipsToPixelsX(settings.length)), bar.height());
    // The range goes in before the value, because setValue clamps to the range in force. Settings
    // left empty keep what the bar has.
    if (settings.maximum)
        setBarMaximum(bar, *settings.maximum);
    if (settings.value)
        bar.setValue(*settings.value);
    if (settings.smallChange)
        bar.setSingleStep(*settings.smallChange);
    if (settings.largeChange)
        bar.setPageStep(*settings.largeChange);
}

// A line control offers its end points as the properties X1, Y1, X2, Y2 (in
// twips); moving it moves the end points.
bool isLine(const QObject& control) {
    // All four names must be declared properties of the class or its bases; dynamic properties set
    // on an object do not appear in the meta-object and do not count.
    const QMetaObject* meta = control.metaObject();
    return meta->indexOfProperty("X1") >= 0 && meta->indexOfProperty("Y1") >= 0 && meta->indexOfProperty("X2") >= 0 &&
           meta->indexOfProperty("Y2") >= 0;
}

double twipsProperty(const QObject& control, const char* name) { return control.property(name).toDouble(); }

// The box a pass measures for a control, or nothing for a control without a
// position (a timer, an image list), which is neither moved nor measured.
// Hidden controls count like shown ones.
std::optional<layout::ContentBox> measure(const QObject& control) {
    if (isLine(control)) {
        const double x1 = twipsProperty(control, "X1"), x2 = twipsProperty(control, "X2");
        const double y1 = twipsProperty(control, "Y1"), y2 = twipsProperty(control, "Y2");
        // A line may be drawn in either direction, so the ends are sorted: X1 900 and X2 300 give
        // a box from 300 to 900.
        return layout::ContentBox{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    }
    if (!layout::IsPositionable(&control))
        return std::nullopt;
    const QRect g = static_cast<const QWidget&>(control).geometry();
    const double tx = twipsPerPixelX(), ty = twipsPerPixelY();
    // Left plus width is used because QRect::right() lies one pixel short of the edge. At 15 twips
    // per pixel, left 10 and width 20 give 150 to 450, where right() would give 435.
    return layout::ContentBox{g.left() * tx, g.top() * ty, (g.left() + g.width()) * tx, (g.top() + g.height()) * ty};
}

void shift(QObject& control, double dx, double dy) {
    // Lines are tested first, as in measure, so a line that is also a widget moves through its end
    // points only and not a second time through move().
    if (isLine(control)) {
        control.setProperty("X1", twipsProperty(control, "X1") + dx);
        control.setProperty("X2", twipsProperty(control, "X2") + dx);
        control.setProperty("Y1", twipsProperty(control, "Y1") + dy);
        control.setProperty("Y2", twipsProperty(control, "Y2") + dy);
    } else if (auto* widget = qobject_cast<QWidget*>(&control)) {
        // The pass moves in whole pixels, so these divisions are exact.
        widget->move(widget->pos() + QPoint(static_cast<int>(std::lround(dx / twipsPerPixelX())),
                                            static_cast<int>(std::lround(dy / twipsPerPixelY()))));
    }
}

} // namespace

ZbscrollPanel::ZbscrollPanel(QWidget* parent)
    : ZblayoutFrame(NewPanel, parent), vScroll_(makeBar(Qt::Vertical, "Zb_VScroll1", this)),
      hScroll_(makeBar(Qt::Horizontal, "Zb_HScroll1", this)), picHider_(new QWidget(this)) {
    picHider_->setObjectName(QStringLiteral("Zb_picHider"));
    picHider_->resize(twipsToPixelsX(BarThicknessTwips), twipsToPixelsY(BarThicknessTwips));
    picHider_->setAutoFillBackground(true);
    picHider_->hide();
    // Connected after makeBar has set the ranges, so building the bars starts no pass. Each bar
    // asks for its own axis only.
    connect(vScroll_, &QScrollBar::valueChanged, this, [this] { LayoutContents(true, false); });
    connect(hScroll_, &QScrollBar::valueChanged, this, [this] { LayoutContents(false, true); });
    resize(twipsToPixelsX(PanelWidthTwips), twipsToPixelsY(PanelHeightTwips));
    applyCommonProperties();
}

void ZbscrollPanel::bringPartsToFront() {
    // The widget raised last lies on top, so the corner piece covers both bars and all three lie
    // above the controls present at this moment.
    hScroll_->raise();
    vScroll_->raise();
    picHider_->raise();
}

void ZbscrollPanel::Refresh() {
    bringPartsToFront();
    LayoutContents(true, true);
}

void ZbscrollPanel::Reset() {
    // Each setValue that changes a value runs a pass for its axis through the connected signal.
    // Refresh follows because bars already at 0 raise no signal, and the contents are still to be
    // laid out in full.
    hScroll_->setValue(0);
    vScroll_->setValue(0);
    Refresh();
}

void ZbscrollPanel::ScrollIntoView(const std::string& controlName) {
    const QString name = QString::fromStdString(controlName);
    const QList<QObject*> listed = UserControls();
    const auto found = std::find_if(listed.begin(), listed.end(), [&](const QObject* control) {
        return control->objectName().compare(name, Qt::CaseInsensitive) == 0;
    });
    // An unknown name leaves the panel as it is. Names are compared without regard to case, and
    // the first match is taken.
    if (found == listed.end())
        return;
    QObject& control = **found;
    const double tx = twipsPerPixelX(), ty = twipsPerPixelY();
    const QRect inner = contentsRect();

    if (const auto box = measure(control)) {
        // A shown horizontal bar takes its height from the visible part: an inner height of 3000
        // twips with a bar of 285 leaves 2715.
        const double visibleHeight = inner.height() * ty - (hScroll_->isHidden() ? 0 : hScroll_->height() * ty);
        const auto value = layout::ScrollIntoViewValue(barState(*vScroll_, vScroll_->width() * tx), box->top,
                                                       box->bottom - box->top, visibleHeight, ty);
        // A changed value raises valueChanged within this call, so the pass has already moved the
        // contents when the next step measures the control.
        if (value)
            vScroll_->setValue(*value);
    }
    if (const auto box = measure(control)) { // read again: the vertical move may have moved it
        const double visibleWidth = inner.width() * tx - (vScroll_->isHidden() ? 0 : vScroll_->width() * tx);
        const auto value = layout::ScrollIntoViewValue(barState(*hScroll_, hScroll_->height() * ty), box->left,
                                                       box->right - box->left, visibleWidth, tx);
        if (value)
            hScroll_->setValue(*value);
    }
}

void ZbscrollPanel::LayoutContents(bool vertical, bool horizontal) {
    // Passes do not nest: a request that comes while one is running is dropped, not queued.
    if (busy_)
        return;
    const QScopedValueRollback busy(busy_, true);
    const double tx = twipsPerPixelX(), ty = twipsPerPixelY();
    const QRect inner = contentsRect();

    layout::ScrollLayoutInput input;
    input.vertical = vertical;
    input.horizontal = horizontal;
    input.innerLeft = inner.left() * tx;
    input.innerTop = inner.top() * ty;
    input.innerWidth = inner.width() * tx;
    input.innerHeight = inner.height() * ty;
    input.twipsPerPixelX = tx;
    input.twipsPerPixelY = ty;
    input.verticalBar = barState(*vScroll_, vScroll_->width() * tx);
    input.horizontalBar = barState(*hScroll_, hScroll_->height() * ty);
    input.cornerWidth = picHider_->width() * tx;
    input.cornerHeight = picHider_->height() * ty;
    input.appliedX = appliedX_;
    input.appliedY = appliedY_;

    QList<QObject*> movable;
    for (QObject* control : Contents()) {
        if (const auto box = measure(*control)) {
            // Remembers exactly the controls that were measured, so the shift below reaches those
            // the result was worked out from and leaves out controls without a position.
            movable.append(control);
            input.contents.push_back(*box);
        }
    }

    const layout::ScrollLayoutResult result = layout::LayoutContents(input);
    // dx and dy are this pass's movement, added to where the controls are now; the applied offsets
    // are stored separately for the next pass.
    if (result.dx != 0 || result.dy != 0) {
        for (QObject* control : movable)
            shift(*control, result.dx, result.dy);
    }
    appliedX_ = result.appliedX;
    appliedY_ = result.appliedY;

    hScroll_->setVisible(result.horizontalBar.visible);
    vScroll_->setVisible(result.verticalBar.visible);
    picHider_->setVisible(result.cornerVisible);
    if (result.cornerVisible)
        picHider_->move(twipsToPixelsX(result.cornerLeft), twipsToPixelsY(result.cornerTop));
    // Settings made here raise the bars' change notifications, whose passes
    // return at once through the busy flag.
    applyBar(*vScroll_, result.verticalBar);
    applyBar(*hScroll_, result.horizontalBar);
}

void ZbscrollPanel::FirstTimeSetUp() {
    bringPartsToFront();
    LayoutContents(true, true);
}

void ZbscrollPanel::Resized() { LayoutContents(true, true); }

void ZbscrollPanel::ContentAdded() { LayoutContents(true, true); }

void ZbscrollPanel::applyBackColor(const QColor& color) {
    ZblayoutFrame::applyBackColor(color);
    // The corner piece fills itself from its own Window colour, so it has to be given the panel's
    // new colour explicitly.
    QPalette colours = picHider_->palette();
    colours.setColor(QPalette::Window, color);
    picHider_->setPalette(colours);
}

void ZbscrollPanel::ReadProperties(const platform::gui::PropertyBag& bag) {
    readCommonProperties(bag, SavedDefaults);
    applyCommonProperties();
}

void ZbscrollPanel::WriteProperties(platform::gui::PropertyBag& bag) const { writeCommonProperties(bag); }

bool ZbscrollPanel::ShowsNear(const QWidget& control) const {
    const QRect view = rect();
    // Half the panel's size is added on each side: a panel 240 by 200 pixels reaches from -120 to
    // 360 across and from -100 to 300 down. The control's geometry is compared in the panel's
    // coordinates, which fits a direct child.
    const QRect nearby = view.adjusted(-view.width() / 2, -view.height() / 2, view.width() / 2, view.height() / 2);
    if (control.geometry().intersects(nearby))
        return true;
    const QWidget* focus = QApplication::focusWidget();
    // A control holding the focus counts as near however far it has been scrolled away, also when
    // the focus is on a widget inside it. With no focus widget the answer is false.
    return focus && (focus == &control || control.isAncestorOf(focus));
}
