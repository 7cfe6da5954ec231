#pragma once

#include "app/SendTo.h"

#include <array>
#include <cstdint>
#include <functional>

class EditCommands;
class QAction;
class QMenu;
class ddMenu;

// The Edit menu. Its items, in their order, are named as the members here
// (the Send to items share one name; tests find them by name). Copy runs
// copy; Paste follows the clipboard. Opening the menu, or its Send to
// submenu, sets its items again as Update, UpdatePaste and UpdateSendTo do.
class EditMenu {
public:
    // Fills the Edit menu and connects its items. The send-to drop-down's
    // items follow the Send to items; shownTab gives the tab shown (the tab
    // strip's SelectedTab).
    EditMenu(QMenu& mnuEdit, EditCommands& commands, std::function<void()> copy, ddMenu& sendToDropDown,
             std::function<int16_t()> shownTab);

    // Sets Copy, Undo, Redo, Commit and the Send to items (and the send-to
    // drop-down's) by the shown page, without making its picture.
    void Update() const;
    // Enables Paste while the clipboard holds a picture, as far as the
    // window's thread knows without asking another program (ClipboardHasPicture).
    void UpdatePaste() const;
    // Enables the five Send to items for the page and greys the send-to
    // drop-down's items (those it has) to match; the states set.
    SendToStates UpdateSendTo(int16_t page) const;

private:
    QAction* mnuEditCopy = nullptr;
    QAction* mnuEditPaste = nullptr;
    QMenu* mnuEditSend = nullptr;
    // Send to Grid Design, Art Work, Mosaic, Portfolio, Presentation.
    std::array<QAction*, SendTargetCount> mnuEditSendTo{};
    QAction* mnuEditUndo = nullptr;
    QAction* mnuEditRedo = nullptr;
    QAction* mnuEditCommit = nullptr;
    QAction* mnuEditPalette = nullptr;

    EditCommands* commands_ = nullptr;
    ddMenu* sendToDropDown_ = nullptr;
    std::function<int16_t()> shownTab_;
};
