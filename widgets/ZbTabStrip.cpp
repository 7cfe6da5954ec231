/*
 * Keeps a row of tabs and the two lines beneath it in step with the strip's settings. Changes of
 * count, font or size go through RebuildTabs, which loads or unloads tabs; clicks and
 * setSelectedTab go through ActivateTab, which records the index in selected_. Both end in
 * LayoutTabs, which does nothing until Show has run, then places the tabs, moves the lines and
 * sets the strip's height. paintEvent just draws the line records that LayoutTabs left behind.
 */
#include "widgets/ZbTabStrip.h"

#include "platform/gui/ColorValue.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/TwipsGeometry.h"
#include "widgets/ZbTabStripLayout.h"
#include "widgets/ZbtabProperties.h"

#include <QApplication>
#include <QPainter>
#include <QScopedValueRollback>

using platform::gui::colorValue;
using platform::gui::geometryTwips;
using platform::gui::PropertyBag;
using platform::gui::readProperty;

namespace {

constexpr double defaultTabWidth = 1200;
constexpr double defaultTabHeight = 600;
QFont defaultFont() { return QFont(QStringLiteral("Tahoma"), 8); }

// The strip as it is first placed: one tab, the base line under it.
constexpr platform::gui::TwipsRect designStrip{0, 0, 4800, 660};
// Tab 0 keeps this geometry until the first layout, so TabHeight reads the height given here, not
// the default of 600, before Show.
constexpr platform::gui::TwipsRect designTab{60, 60, 1200, 585};

} // namespace

ZbTabStrip::ZbTabStrip(QWidget* parent)
    : QWidget(parent),
      TabButton_(QStringLiteral("TabButton"), [](QWidget* container, const Zbtab&) { return new Zbtab(container); }),
      backColor_(platform::gui::SystemColorButtonFace), tabWidth_(defaultTabWidth), tabHeight_(defaultTabHeight),
      font_(defaultFont()) {
    setProperty(Zbtab::ContainerBackColorProperty, backColor_);
    platform::gui::resizeTwips(*this, designStrip.width, designStrip.height);
    // Tab 0 is made here and not by RebuildTabs, so it is connected here and gets no "Tab 1"
    // caption.
    Zbtab& first = TabButton_.Place(0, new Zbtab(this));
    platform::gui::setGeometryTwips(first, designTab);
    connectTab(first, 0);

    lineBlank_ = {0, 645, 0, 645, colorValue(0xFC, 0xFC, 0xFB), false};
    LineLine_ = {0, 645, designStrip.width, 645, colorValue(0x91, 0x9B, 0x9C), true};
    // Qt otherwise sends move events only while a button is held, and mouseMoveEvent needs the
    // plain ones to clear the hover look.
    setMouseTracking(true);
    connect(qApp, &QApplication::focusChanged, this, &ZbTabStrip::focusChanged);
}

void ZbTabStrip::Show() {
    // Must precede LayoutTabs, which returns at once while this is false.
    shown_ = true;
    for (int index : TabButton_.Indexes())
        TabButton_(index).setVisible(true);
    lineBlank_.Visible = true;
    LayoutTabs();
}

void ZbTabStrip::Refresh() { LayoutTabs(); }

// Asks the tabs themselves, not selected_. After setSelectedTab(7) on three tabs this gives -1
// while selected_ stays 7, so a tab 7 loaded later comes to the front at its layout.
int16_t ZbTabStrip::SelectedTab() const {
    for (int index : TabButton_.Indexes())
        if (TabButton_(index).ForegroundTab())
            return static_cast<int16_t>(index);
    return -1;
}

void ZbTabStrip::setSelectedTab(int16_t index) { ActivateTab(index); }

int32_t ZbTabStrip::BackColor() const { return TabButton_(0).BackColor(); }

void ZbTabStrip::setBackColor(int32_t color) {
    backColor_ = color;
    setProperty(Zbtab::ContainerBackColorProperty, backColor_);
    update();
    for (int index : TabButton_.Indexes())
        TabButton_(index).setBackColor(color);
}

std::string ZbTabStrip::Caption(int16_t index) const { return TabButton_(index).Caption(); }

void ZbTabStrip::setCaption(int16_t index, const std::string& caption) { TabButton_(index).setCaption(caption); }

void ZbTabStrip::setFont(const QFont& font) {
    font_ = font;
    RebuildTabs(upperBound_);
}

// A count of 3 gives the upper bound 2, which RebuildTabs receives as an argument because
// upperBound_ still holds the old bound until it returns.
void ZbTabStrip::setTabs(int16_t count) {
    const int last = count - 1;
    if (last != upperBound_)
        RebuildTabs(last);
    upperBound_ = static_cast<int16_t>(last);
}

void ZbTabStrip::setTabWidth(double twips) {
    // Stored before the rebuild, since LayoutTabs takes the width from this field.
    tabWidth_ = twips;
    if (geometryTwips(TabButton_(0)).width != twips)
        RebuildTabs(upperBound_);
}

double ZbTabStrip::TabHeight() const { return geometryTwips(TabButton_(0)).height; }

void ZbTabStrip::setTabHeight(double twips) {
    tabHeight_ = twips;
    if (geometryTwips(TabButton_(0)).height != twips)
        RebuildTabs(upperBound_);
}

void ZbTabStrip::ReadProperties(const PropertyBag& bag) {
    readProperty(bag, "Font", defaultFont(), [&](const QVariant& v) { font_ = widgets::propertyFont(v); });
    readProperty(bag, "Tabs", 0, [&](const QVariant& v) {
        // The upper limit is 32766 so that Tabs, which adds one, still fits in 16 bits.
        upperBound_ = static_cast<int16_t>(platform::gui::propertyWholeNumber(v, -32768, 32766));
    });
    readProperty(bag, "TabWidth", defaultTabWidth, [&](const QVariant& v) { tabWidth_ = widgets::propertyNumber(v); });
    readProperty(bag, "TabHeight", defaultTabHeight,
                 [&](const QVariant& v) { tabHeight_ = widgets::propertyNumber(v); });
}

void ZbTabStrip::WriteProperties(PropertyBag& bag) const {
    bag.WriteProperty(QStringLiteral("Font"), font_);
    bag.WriteProperty(QStringLiteral("Tabs"), upperBound_);
    bag.WriteProperty(QStringLiteral("TabWidth"), tabWidth_);
    bag.WriteProperty(QStringLiteral("TabHeight"), tabHeight_);
}

void ZbTabStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), platform::gui::toQColor(backColor_));
    // The order matters: lineBlank_ comes second so that it covers part of the base line.
    for (const TabStripLine* line : {&LineLine_, &lineBlank_}) {
        if (!line->Visible)
            continue;
        // A line covers its first point, not its last.
        const int x1 = platform::gui::twipsToPixelsX(line->X1);
        const int x2 = platform::gui::twipsToPixelsX(line->X2);
        const int y = platform::gui::twipsToPixelsY(line->Y1);
        // Ends on the same pixel draw nothing. At 15 twips per pixel a line from 0 to 4800 fills
        // pixels 0 to 319.
        if (x2 > x1)
            painter.fillRect(x1, y, x2 - x1, 1, platform::gui::toQColor(line->BorderColor));
    }
}

// Once the strip is shown, a resize from outside keeps its width only, as LayoutTabs sets the
// height again. Reacting to the layout's own resize would be harmful during setTabs: upperBound_
// is still the old bound then, and the rebuild would undo the loading.
void ZbTabStrip::resizeEvent(QResizeEvent*) {
    // The layout sizing the strip needs no second pass.
    if (!layingOut_)
        RebuildTabs(upperBound_);
}

void ZbTabStrip::mouseMoveEvent(QMouseEvent*) { ClearHoverExcept(-1); }

void ZbTabStrip::ActivateTab(int16_t index) {
    // The tabs are set here as well as in LayoutTabs because that does nothing before Show, and
    // SelectedTab must be right by then too.
    for (int i : TabButton_.Indexes())
        TabButton_(i).setForegroundTab(i == index);
    selected_ = index;
    LayoutTabs();
    // The signal passes its argument by reference, so a copy is handed out and a slot that changes
    // it cannot alter selected_.
    int16_t raised = index;
    emit TabSelected(raised);
}

// An index that no tab has, such as -1, clears the hover look of every tab.
void ZbTabStrip::ClearHoverExcept(int index) {
    for (int i : TabButton_.Indexes())
        if (i != index)
            TabButton_(i).NoHover();
}

// Unloads from the top down and loads upwards, so the indexes stay without gaps. Tab 0 is never
// unloaded, even for a last of -1. Tabs that stay keep their captions; only new ones are named,
// index 2 as "Tab 3".
void ZbTabStrip::RebuildTabs(int last) {
    while (TabButton_.UBound() > last && TabButton_.UBound() > 0)
        TabButton_.Unload(TabButton_.UBound());
    while (TabButton_.UBound() < last) {
        const int index = TabButton_.UBound() + 1;
        Zbtab& tab = TabButton_.Load(index);
        tab.setCaption("Tab " + std::to_string(index + 1));
        connectTab(tab, index);
    }
    for (int index = 0; index <= last; ++index)
        TabButton_(index).setFont(font_);
    LayoutTabs();
}

void ZbTabStrip::LayoutTabs() {
    if (!shown_ || layingOut_)
        return;
    // Resizing the strip below can bring control back through resizeEvent. The rollback resets the
    // flag on every way out, an exception included.
    const QScopedValueRollback layingOut(layingOut_, true);
    using platform::gui::pixelsToTwipsY;
    lineBlank_.Visible = false;

    // Counts the tabs really loaded, not upperBound_, which can differ from them after
    // ReadProperties or within setTabs.
    const auto places = widgets::PlaceTabs(TabButton_.UBound(), selected_, tabWidth_, tabHeight_,
                                           platform::gui::twipsPerPixelX(), platform::gui::twipsPerPixelY());
    for (size_t i = 0; i < places.size(); ++i) {
        Zbtab& tab = TabButton_(static_cast<int>(i));
        const widgets::TabPlace& place = places[i];
        platform::gui::setGeometryTwips(tab, {place.left, place.top, place.width, place.height});
        tab.setForegroundTab(place.front);
    }

    // The gap under the front tab; with no front tab the line stays where it
    // was, hidden.
    const auto first = geometryTwips(TabButton_(0));
    if (const Zbtab* front = TabButton_.at(selected_)) {
        const auto place = geometryTwips(*front);
        // The gap stays inside the front tab's edges: for a tab at 30 that is 1260 wide it runs
        // from 31 to 1288.
        lineBlank_.X1 = place.left + 1;
        lineBlank_.X2 = lineBlank_.X1 + place.width - 3;
        // PlaceTabs gives all tabs the same top and height, so tab 0's lower edge serves for the
        // front tab as well, for instance 60 + 600 = 660.
        lineBlank_.Y1 = lineBlank_.Y2 = first.top + first.height;
        lineBlank_.Visible = true;
    }
    LineLine_.X1 = 0;
    LineLine_.X2 = geometryTwips(*this).width;
    LineLine_.Y1 = LineLine_.Y2 = lineBlank_.Y1;

    // Leaves one pixel for the base line: at 15 twips per pixel a line at 660 makes the strip 675
    // high.
    platform::gui::resizeTwips(*this, geometryTwips(*this).width, LineLine_.Y1 + pixelsToTwipsY(1));
    update();
}

// Call this once per tab, or one click would raise TabSelected twice. The index is captured by
// value and stays right because RebuildTabs unloads only from the top.
void ZbTabStrip::connectTab(Zbtab& tab, int index) {
    connect(&tab, &Zbtab::Click, this, [this, index] { ActivateTab(static_cast<int16_t>(index)); });
    connect(&tab, &Zbtab::Hover, this, [this, index] { ClearHoverExcept(index); });
}

// The signal covers the whole application, so only focus leaving the strip counts; a move between
// two tabs changes nothing. When no widget takes the focus, now is null and counts as outside.
void ZbTabStrip::focusChanged(QWidget* old, QWidget* now) {
    if (holds(old) && !holds(now))
        ClearHoverExcept(-1);
}

// isAncestorOf does not count the widget itself, hence the separate comparison.
bool ZbTabStrip::holds(const QWidget* widget) const { return widget && (widget == this || isAncestorOf(widget)); }
