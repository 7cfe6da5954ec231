// The Portfolio page's answers to the user: the items' mouse, keys, focus
// and caption editing, dragging to reorder, and the popup menu.
#include "mosaic/portfolio/Portfolio.h"

#include "core/ui/WindowServices.h"
#include "core/ui/modMainMessages.h"
#include "imaging/picturebox/ZbpictureBox.h"
#include "layout/ZbscrollPanel.h"
#include "platform/gui/InputCodes.h"
#include "platform/gui/MousePointer.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/TwipsGeometry.h"
#include "widgets/ShapeControl.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>

namespace {

constexpr int16_t F5Key = 116;
constexpr int16_t LeftButton = 1;
constexpr int16_t RightButton = 2;

} // namespace

std::optional<int16_t> Portfolio::slotOf(const ZbpictureBox& box) const {
    const std::optional<int> index = platform::gui::controlArrayIndex(box);
    if (!index || pItem_.at(*index) != &box)
        return std::nullopt;
    return static_cast<int16_t>(*index);
}

ZbpictureBox* Portfolio::connectItem(ZbpictureBox* box) {
    // Each handler runs while the box is still one of the items: an unloaded
    // box may yet finish the event that unloaded it. The box selects itself
    // as it is pressed, so any of its events may change the selection.
    const auto forSlot = [this, box](auto&& handle) {
        if (const auto slot = slotOf(*box))
            handle(*slot);
        emit Notifier().selectionChanged();
    };
    connect(box, &ZbpictureBox::KeyDown, this, [forSlot, this](int16_t& KeyCode, int16_t& Shift) {
        forSlot([&](int16_t slot) { itemKeyDown(slot, KeyCode, Shift); });
    });
    connect(box, &ZbpictureBox::MouseDown, this, [forSlot, this](int16_t&, int16_t&, float& X, float& Y) {
        forSlot([&](int16_t slot) { itemMouseDown(slot, X, Y); });
    });
    connect(box, &ZbpictureBox::MouseMove, this, [forSlot, this](int16_t& Button, int16_t& Shift, float& X, float& Y) {
        forSlot([&](int16_t slot) { itemMouseMove(slot, Button, Shift, X, Y); });
    });
    connect(box, &ZbpictureBox::MouseUp, this, [forSlot, this](int16_t& Button, int16_t& Shift, float& X, float& Y) {
        forSlot([&](int16_t slot) { itemMouseUp(slot, Button, Shift, X, Y); });
    });
    connect(box, &ZbpictureBox::Delete, this,
            [forSlot, this](int16_t) { forSlot([&](int16_t slot) { DeleteItem(slot); }); });
    connect(box, &ZbpictureBox::EditCaptionEnd, this,
            [forSlot, this](bool& Cancel) { forSlot([&](int16_t slot) { itemEditCaptionEnd(slot, Cancel); }); });
    connect(box, &ZbpictureBox::Click, this, [forSlot, this] { forSlot([&](int16_t slot) { itemClick(slot); }); });
    // Connected after the box's own handling of the focus, which drops its
    // clicked mark, so that the page's answer comes after it. The connection
    // goes with the box; the page may go first.
    connect(qApp, &QApplication::focusChanged, box, [page = QPointer(this), box](QWidget* old, QWidget* now) {
        const auto holds = [box](const QWidget* widget) {
            return widget && (widget == box || box->isAncestorOf(widget));
        };
        if (!page || !holds(old) || holds(now))
            return;
        if (const auto slot = page->slotOf(*box))
            page->itemLostFocus(*slot);
    });
    return box;
}

void Portfolio::itemKeyDown(int16_t, int16_t KeyCode, int16_t Shift) {
    if (KeyCode == F5Key && Shift == 0)
        layoutFromOrigin();
}

void Portfolio::itemMouseDown(int16_t, float X, float Y) {
    dragStartX_ = X;
    dragStartY_ = Y;
}

void Portfolio::itemMouseMove(int16_t slot, int16_t Button, int16_t Shift, float X, float Y) {
    if (Button != LeftButton || Shift != 0)
        return;
    ZbpictureBox& box = item(slot);
    if (!dragging_) {
        dragging_ = true;
        box.setMousePointer(static_cast<int16_t>(platform::gui::MousePointerNumber::Custom));
    }
    const platform::gui::TwipsRect place = platform::gui::geometryTwips(box);
    platform::gui::moveTwips(box, place.left + (X - dragStartX_), place.top + (Y - dragStartY_));
    shadow(slot).hide();
    box.raise();
}

void Portfolio::itemMouseUp(int16_t slot, int16_t Button, int16_t Shift, float X, float Y) {
    DeselectAll();
    if (dragging_) {
        item(slot).setMousePointer(static_cast<int16_t>(platform::gui::MousePointerNumber::Default));
        dragging_ = false;
        MoveItem(slot);
    }
    model_.select(slot);
    showSelection();
    if (Button == RightButton && Shift == 0 && GetSelectedItem() != -1) {
        EnablePortfolioPopup(*mnuPopup_, modMain::ClipboardHasPicture());
        const QPoint at(platform::gui::twipsToPixelsX(X), platform::gui::twipsToPixelsY(Y));
        ShowPopup(*mnuPopup_, item(slot).mapToGlobal(at));
    }
}

void Portfolio::itemEditCaptionEnd(int16_t slot, bool& Cancel) {
    if (!showsItem(slot))
        return;
    switch (model_.rename(slot, item(slot).Caption())) {
    case portfolio::Rename::Accepted: break;
    case portfolio::Rename::Blank:
        services_.beep();
        Cancel = true;
        break;
    case portfolio::Rename::InUse:
        modMain::MessageDialog("That name is already being used, please choose another name.", "Portfolio", true,
                               false);
        Cancel = true;
        break;
    }
}

void Portfolio::itemClick(int16_t slot) {
    // A click on the caption, which begins an edit, and the Enter that ends
    // one (the box then drops its own highlight) both come as a click: the
    // item whose caption is edited is the selected one.
    if (showsItem(slot)) {
        model_.select(slot);
        showSelection();
    }
}

void Portfolio::itemLostFocus(int16_t slot) {
    // The box drops its highlight with the focus; the page keeps the
    // selected item's. Losing the focus selects nothing: an item may hold it
    // unselected (an activated window that has forgotten its focus gives it
    // to the first item), and the selection must not follow it there.
    if (showsItem(slot))
        showSelection();
}

void Portfolio::runPopupCommand(PortfolioPopupCommand command) {
    using Command = PortfolioPopupCommand;
    const bool selected = GetSelectedItem() != -1;
    switch (command) {
    case Command::Copy:
        if (selected)
            emit Copy();
        break;
    case Command::Paste:
        if (selected)
            emit Paste();
        break;
    case Command::Print:
        if (selected)
            emit Print();
        break;
    case Command::Delete:
        if (selected)
            DeleteItem(static_cast<int16_t>(GetSelectedItem()));
        break;
    case Command::SendToGrid:
        if (selected)
            emit SendToGrid();
        break;
    case Command::SendToEfx:
        if (selected)
            emit SendToEfx();
        break;
    case Command::SendToMosaic: emit AddToMosaic(); break;
    case Command::SendToPresentation: emit SendToPresentation(); break;
    }
}
