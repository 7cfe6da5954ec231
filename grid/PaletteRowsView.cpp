/*
 * Shows a palette of any length through seven PaletteItem widgets that are reused as the rows
 * scroll. Row k has its fixed slot, (k - 1) % SlotCount, and the slot remembers which row and
 * which model generation it last loaded. Refresh takes the scroll position, rows and highlight
 * from the model and brings the slots in line; the widgets' signals go the other way, translated
 * to row numbers. The scroll bar only emits ScrollRequested, so rows move when the model has
 * changed and Refresh is called.
 */
#include "grid/PaletteRowsView.h"

#include "grid/PaletteItem.h"
#include "grid/model/PaletteModel.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/TwipsGeometry.h"

#include <QApplication>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>

using platform::gui::twipsToPixelsY;

namespace {

constexpr double ViewportHeightTwips = 1800;
constexpr double RowWidthTwips = 3480;
// Rows in view at once: five whole ones and a part of a sixth, plus one,
// so that a row keeps its widget while the view moves by one row.
constexpr size_t SlotCount = 7;

} // namespace

PaletteRowsView::PaletteRowsView(PaletteModel& model, QWidget* parent)
    : QWidget(parent), model_(model), picPalette_(new QWidget(this)),
      FlatScrollBar1_(new QScrollBar(Qt::Vertical, this)) {
    setObjectName(QStringLiteral("Picture1"));
    picPalette_->setObjectName(QStringLiteral("picPalette"));
    picPalette_->setToolTip(QStringLiteral("This lists the colors in the current palette"));
    QPalette colours = picPalette_->palette();
    colours.setColor(QPalette::Window, platform::gui::toQColor(platform::gui::SystemColorWindow));
    picPalette_->setPalette(colours);
    picPalette_->setAutoFillBackground(true);
    platform::gui::setGeometryTwips(*picPalette_, {0, 0, 3465, ViewportHeightTwips});

    FlatScrollBar1_->setObjectName(QStringLiteral("FlatScrollBar1"));
    // Clicking the bar takes the focus, so a caption being typed is
    // committed before the rows move.
    FlatScrollBar1_->setFocusPolicy(Qt::ClickFocus);
    FlatScrollBar1_->setSingleStep(1);
    platform::gui::setGeometryTwips(*FlatScrollBar1_, {3510, 0, 225, 1725});
    connect(FlatScrollBar1_, &QScrollBar::valueChanged, this, &PaletteRowsView::ScrollRequested);

    // The handlers capture the widget, not a row number, because the widget serves different rows
    // over time; rowOf looks the row up when the signal comes. Rows count from 1, so 0 marks an
    // idle slot and nothing is emitted for it.
    for (size_t s = 0; s < SlotCount; ++s) {
        auto* item = new PaletteItem(picPalette_);
        item->setObjectName(QStringLiteral("PaletteItem1"));
        item->hide();
        slots_.push_back({item});
        connect(item, &PaletteItem::Click, this, [this, item] {
            if (const int32_t k = rowOf(item))
                emit RowClick(k);
        });
        connect(item, &PaletteItem::DelKey, this, [this, item] {
            if (const int32_t k = rowOf(item))
                emit RowDelKey(k);
        });
        connect(item, &PaletteItem::GotFocus, this, [this, item] {
            if (const int32_t k = rowOf(item))
                emit RowGotFocus(k);
        });
        connect(item, &PaletteItem::LostFocus, this, [this, item] {
            const int32_t k = rowOf(item);
            // With dropping_ set the typed caption is given up: the focus leaves, but no
            // RowLostFocus carries the text out.
            if (k && !dropping_)
                emit RowLostFocus(k, item->Caption());
        });
    }
}

// Compared in whole pixels, as the rows are drawn. With rows 24 pixels high, a top of -23 still
// shows one pixel and counts as in view, while -24 does not.
bool PaletteRowsView::isVisible(int32_t k) const {
    const int top = twipsToPixelsY(model_.RowTop(k));
    return top + twipsToPixelsY(PaletteModel::RowHeightTwips) > 0 && top < twipsToPixelsY(ViewportHeightTwips);
}

// The focus sits on a row's swatch or caption, hence the search by ancestor. With no focus widget
// at all the result is null.
PaletteItem* PaletteRowsView::focusedItem() const {
    for (const Slot& slot : slots_)
        if (slot.item->isAncestorOf(QApplication::focusWidget()))
            return slot.item;
    return nullptr;
}

int32_t PaletteRowsView::rowOf(const PaletteItem* item) const {
    for (const Slot& slot : slots_)
        if (slot.item == item)
            return slot.row;
    return 0;
}

PaletteItem* PaletteRowsView::ItemOfRow(int32_t k) const {
    if (k < 1)
        return nullptr;
    // Rows 1, 8 and 15 share slot 0, so the slot's own row number decides whether k is the one
    // shown; a row out of view gives null. The check for k < 1 must come first, as k - 1 is cast
    // to an unsigned type.
    const Slot& slot = slots_[static_cast<size_t>(k - 1) % SlotCount];
    return slot.row == k ? slot.item : nullptr;
}

void PaletteRowsView::moveFocusOff(bool commit) {
    // Has to be set before setFocus, which delivers LostFocus while it runs; the former value
    // returns when the function ends.
    const QScopedValueRollback dropping(dropping_, !commit);
    picPalette_->setFocus(Qt::OtherFocusReason);
    // A window that is not active keeps its focus widget without events.
    if (PaletteItem* item = focusedItem())
        item->clearFocus();
}

// Ends an edit with its caption reported through RowLostFocus; DropRowFocus ends it without.
void PaletteRowsView::FinishRowFocus() {
    if (focusedItem())
        moveFocusOff(true);
}

void PaletteRowsView::DropRowFocus() {
    if (focusedItem())
        moveFocusOff(false);
}

void PaletteRowsView::Refresh() {
    const PaletteScrollBar& bar = model_.ScrollBar();
    {
        // Changing the range can clamp the value, and setValue changes it too; unblocked, either
        // would send out ScrollRequested in the middle of the refresh.
        const QSignalBlocker quiet(FlatScrollBar1_);
        FlatScrollBar1_->setEnabled(bar.Enabled);
        FlatScrollBar1_->setRange(0, bar.Max);
        FlatScrollBar1_->setPageStep(bar.LargeChange);
        FlatScrollBar1_->setValue(bar.Value);
    }

    // The first row in view: the one the top of the viewport cuts, or row 1.
    int32_t first = std::max<int32_t>(1, (-model_.RowsAreaTop()) / PaletteModel::RowHeightTwips);
    // The division can name a row already above the view: with 2.5 rows scrolled away it gives 2,
    // and the loop moves on to row 3. With no rows it stops at once and every slot stays unwanted.
    while (first <= model_.RowCount() && !isVisible(first))
        ++first;
    // If rows 3 to 8 are in view they take slots 2 to 6 and 0, and slot 1 stays idle. One row
    // further down, row 9 takes slot 1 and rows 4 to 8 keep their widgets.
    std::vector<int32_t> wanted(SlotCount, 0);
    for (int32_t k = first; k <= model_.RowCount() && isVisible(k) && k - first < int32_t(SlotCount); ++k)
        wanted[static_cast<size_t>(k - 1) % SlotCount] = k;

    // An edit whose row goes away or changes under it is dropped rather
    // than given to whatever row the number now means.
    if (PaletteItem* focused = focusedItem())
        for (size_t s = 0; s < SlotCount; ++s)
            if (slots_[s].item == focused && focused->CaptionBox().hasFocus() &&
                (slots_[s].row != wanted[s] || slots_[s].generation != model_.Generation()))
                moveFocusOff(false);

    for (size_t s = 0; s < SlotCount; ++s) {
        Slot& slot = slots_[s];
        const int32_t k = wanted[s];
        if (!k) {
            // Zeroed before hiding: if the hidden widget had the focus, its LostFocus then finds
            // no row and emits nothing.
            slot.row = 0;
            slot.item->hide();
            continue;
        }
        // Colour and caption are loaded only for a new row or a new generation, so a refresh that
        // just moves a row leaves the text being typed alone. A changed colour or caption shows
        // here only if the model's Generation changed with it.
        if (slot.row != k || slot.generation != model_.Generation()) {
            slot.row = k;
            slot.generation = model_.Generation();
            slot.item->setColor(model_.Row(k).Color);
            slot.item->setCaption(model_.Row(k).Caption);
        }
        // Highlight and position can change without a new generation, so both are set at every
        // refresh.
        slot.item->setHighlight(model_.HighlightedRow() == k);
        platform::gui::setGeometryTwips(
            *slot.item, {1, double(model_.RowTop(k)), RowWidthTwips, double(PaletteModel::RowHeightTwips)});
        slot.item->show();
    }
}
