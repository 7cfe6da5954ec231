/*
 * Shows a column of menu rows on a face rectangle with a shadow, and fits its own size to them.
 * RebuildItems keeps row 0 as the pattern, loads the others after it, and sets the heights;
 * SizePanel then sets the widths. The rows' MouseMove and Click signals come back with an index
 * through connectRow, to move the highlight or emit ItemClick. Captions, icons and disabled states
 * are passed straight to the rows, and the panel keeps no copy.
 */
#include "widgets/ddMenu.h"

#include "platform/gui/ColorValue.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/TwipsGeometry.h"
#include "widgets/ShapeControl.h"
#include "widgets/ddMenuLayout.h"

#include <QScopedValueRollback>
#include <algorithm>

using platform::gui::geometryTwips;
using platform::gui::Picture;

namespace {

constexpr double firstRowLeft = 60;
constexpr double firstRowTop = 30;

} // namespace

// Later siblings stack on top in Qt, so the shadow is created before the face, and row 0 after
// both.
ddMenu::ddMenu(QWidget* parent, core::ImageServer server)
    : QWidget(parent), server_(std::move(server)), shpShadow_(new ShapeControl(ShapeControl::Kind::Rectangle, this)),
      shpBack_(new ShapeControl(ShapeControl::Kind::Rectangle, this)),
      ddMenuItem1_(QStringLiteral("ddMenuItem1"),
                   [this](QWidget* container, const ddMenuItem&) { return new ddMenuItem(container, server_); }) {
    shpShadow_->setObjectName(QStringLiteral("shpShadow"));
    shpShadow_->setNoBorder();
    shpShadow_->setFillColor(platform::gui::SystemColorButtonShadow);
    shpBack_->setObjectName(QStringLiteral("shpBack"));
    shpBack_->setNoBorder();
    shpBack_->setFillColor(platform::gui::SystemColorButtonFace);
    ddMenuItem& first = ddMenuItem1_.Place(0, new ddMenuItem(this, server_));
    platform::gui::moveTwips(first, firstRowLeft, firstRowTop);
    first.hide();
    // Row 0 is never unloaded, so it is connected once here and skipped in RebuildItems; a second
    // connection would emit ItemClick twice for a click.
    connectRow(first, 0);
    // Without tracking, move events arrive only while a button is held, and mouseMoveEvent could
    // not clear the highlight on hovering.
    setMouseTracking(true);
    RebuildItems(items_);
}

int32_t ddMenu::BackColor() const { return shpBack_->FillColor(); }

void ddMenu::setBackColor(int32_t color) {
    shpBack_->setFillColor(color);
    for (int index : ddMenuItem1_.Indexes())
        ddMenuItem1_(index).setBackColor(color);
}

int32_t ddMenu::ShadowColor() const { return shpShadow_->FillColor(); }

void ddMenu::setShadowColor(int32_t color) { shpShadow_->setFillColor(color); }

void ddMenu::setItems(int16_t count) {
    items_ = count;
    RebuildItems(count);
}

bool ddMenu::ItemDisabled(int16_t index) const { return ddMenuItem1_(index).Disabled(); }

void ddMenu::setItemDisabled(int16_t index, bool disabled) { ddMenuItem1_(index).setDisabled(disabled); }

const Picture& ddMenu::ItemIcon(int16_t index) const { return ddMenuItem1_(index).ItemIcon(); }

void ddMenu::setItemIcon(int16_t index, const Picture& icon) { ddMenuItem1_(index).setItemIcon(icon); }

std::string ddMenu::ItemCaption(int16_t index) const { return ddMenuItem1_(index).ItemCaption(); }

void ddMenu::setItemCaption(int16_t index, const std::string& caption) { ddMenuItem1_(index).setItemCaption(caption); }

void ddMenu::resizeEvent(QResizeEvent*) { SizePanel(); }

void ddMenu::mouseMoveEvent(QMouseEvent*) {
    // Over the face, outside the rows: no row stays highlighted.
    for (int index : ddMenuItem1_.Indexes())
        ddMenuItem1_(index).setBackColor(BackColor());
}

// Keeps exactly the rows asked for: surplus rows never stay loaded, and a
// count of 0 or less shows none.
void ddMenu::RebuildItems(int rows) {
    // Unloading from the highest index down ends with row 0 alone, whose place and size are read
    // below.
    while (ddMenuItem1_.UBound() > 0)
        ddMenuItem1_.Unload(ddMenuItem1_.UBound());
    ddMenuItem& first = ddMenuItem1_(0);
    const auto firstPlace = geometryTwips(first);
    const auto tops =
        widgets::RowTops(std::max(rows, 0), firstPlace.top, firstPlace.height, platform::gui::twipsPerPixelY());
    for (int k = 0; k < static_cast<int>(tops.size()); ++k) {
        ddMenuItem* row = &first;
        if (k > 0) {
            row = &ddMenuItem1_.Load(k);
            connectRow(*row, k);
            platform::gui::moveTwips(*row, firstPlace.left, tops[static_cast<size_t>(k)]);
        }
        row->setVisible(true);
        row->setBackColor(BackColor());
    }
    // Row 0 stays loaded even for an empty menu, so it is hidden instead.
    first.setVisible(rows > 0);

    const auto last = geometryTwips(ddMenuItem1_(ddMenuItem1_.UBound()));
    const double bottom = rows > 0 ? last.top + last.height : firstPlace.top;
    const int py = platform::gui::twipsPerPixelY();
    // Two pixels of margin lie below the last row, and two more of shadow below the face. With no
    // rows, a first top of 30 and 15 twips per pixel, the face is 60 high and the panel 90.
    const double backHeight = bottom + 2 * py;
    platform::gui::resizeTwips(*shpBack_, geometryTwips(*shpBack_).width, backHeight);
    platform::gui::resizeTwips(*shpShadow_, geometryTwips(*shpShadow_).width, backHeight + 2 * py);
    platform::gui::resizeTwips(*this, geometryTwips(*this).width, backHeight + 2 * py);
    // Called directly because an unchanged size sends no resize event, and a hidden widget gets
    // its event only when shown.
    SizePanel();
}

void ddMenu::SizePanel() {
    // Resizing this widget below can send a resize event straight back here; the flag ends that
    // recursion.
    if (sizing_)
        return;
    const QScopedValueRollback sizing(sizing_, true);
    const auto first = geometryTwips(ddMenuItem1_(0));
    const int px = platform::gui::twipsPerPixelX();
    // Widths follow row 0 alone. With left 60, width 1800 and 15 twips per pixel, the face is 1890
    // wide and the panel 1920.
    const double backWidth = first.left + first.width + 2 * px;
    platform::gui::resizeTwips(*shpBack_, backWidth, geometryTwips(*shpBack_).height);
    platform::gui::resizeTwips(*shpShadow_, backWidth + 2 * px, geometryTwips(*shpShadow_).height);
    platform::gui::resizeTwips(*this, backWidth + 2 * px, geometryTwips(*this).height);
}

void ddMenu::connectRow(ddMenuItem& row, int index) {
    connect(&row, &ddMenuItem::MouseMove, this,
            [this, index](int16_t&, int16_t&, float&, float&) { highlight(index); });
    connect(&row, &ddMenuItem::Click, this, [this, index] { clickRow(index); });
}

void ddMenu::highlight(int index) {
    for (int i : ddMenuItem1_.Indexes())
        ddMenuItem1_(i).setHiColor(i == index ? activeColor_ : BackColor());
}

// The highlight is cleared before the signal, so it is already gone while handlers run.
void ddMenu::clickRow(int index) {
    for (int i : ddMenuItem1_.Indexes())
        ddMenuItem1_(i).setHiColor(BackColor());
    int16_t raised = static_cast<int16_t>(index);
    emit ItemClick(raised);
}
