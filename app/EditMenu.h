#pragma once

#include "app/SendTo.h"

#include <array>
#include <cstdint>
#include <functional>

class EditCommands;
class QAction;
class QMenu;
class ddMenu;

// The Edit menu's items, in their order, each named as here (the Send to
// items share one name), and what keeps their states: the commands, and the
// send-to drop-down whose items follow the Send to items.
struct EditMenu {
    QAction* mnuEditCopy = nullptr;
    QAction* mnuEditPaste = nullptr;
    QMenu* mnuEditSend = nullptr;
    // Send to Grid Design, Art Work, Mosaic, Portfolio, Presentation.
    std::array<QAction*, SendTargetCount> mnuEditSendTo{};
    QAction* mnuEditUndo = nullptr;
    QAction* mnuEditRedo = nullptr;
    QAction* mnuEditCommit = nullptr;
    QAction* mnuEditPalette = nullptr;

    EditCommands* commands = nullptr;
    ddMenu* sendToDropDown = nullptr;
    // The tab shown (the tab strip's SelectedTab).
    std::function<int16_t()> shownTab;
};

// Fills the Edit menu and connects its items; Copy runs copy. Paste follows
// the clipboard. Opening the menu, or its Send to submenu, sets its items
// again as UpdateEditMenu and UpdatePaste do.
EditMenu MakeEditMenu(QMenu& mnuEdit, EditCommands& commands, std::function<void()> copy, ddMenu& sendToDropDown,
                      std::function<int16_t()> shownTab);

// Sets Copy, Undo, Redo, Commit and the Send to items (and the send-to
// drop-down's) by the shown page, without making its picture.
void UpdateEditMenu(const EditMenu& menu);
// Enables Paste while the clipboard holds a picture.
void UpdatePaste(const EditMenu& menu);

// Enables the five Send to items for the page and greys the send-to
// drop-down's items (those it has) to match.
void UpdateSendToState(const EditMenu& menu, int16_t page);
