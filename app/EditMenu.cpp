/*
 * Builds the Edit menu, connects its items to EditCommands and keeps their enabled states current.
 * The states are worked out as the menu or its "Send to..." submenu opens, and Paste's also when
 * the clipboard changes. One answer from SendToState greys both the submenu and the send-to
 * drop-down, so the two agree. The connected functions use copies of this object, taken once its
 * item pointers are set.
 */
#include "app/EditMenu.h"

#include "app/ControlNames.h"
#include "app/EditCommands.h"
#include "app/MenuItem.h"
#include "core/ui/ClipboardOffers.h"
#include "core/ui/WindowServices.h"
#include "widgets/ddMenu.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <algorithm>

// The commands and the drop-down are kept as pointers, so both must outlive the menu and its
// connections.
EditMenu::EditMenu(QMenu& mnuEdit, EditCommands& commands, std::function<void()> copy, ddMenu& sendToDropDown,
                   std::function<int16_t()> shownTab)
    : commands_(&commands), sendToDropDown_(&sendToDropDown), shownTab_(std::move(shownTab)) {

    mnuEditCopy = AddMenuItem(mnuEdit, "Copy", QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuEditPaste = AddMenuItem(mnuEdit, "Paste", QKeySequence(Qt::CTRL | Qt::Key_V));
    mnuEdit.addSeparator();
    mnuEditSend = mnuEdit.addMenu(QStringLiteral("Send to..."));
    // The order has to follow SendTarget: an item's index is cast to that type when it is clicked,
    // and also picks its state in UpdateSendTo.
    const std::array<const char*, SendTargetCount> sendCaptions{
        "Send to Grid Design...", "Send to Art Work", "Send to Mosaic", "Send to Portfolio", "Send to Presentation"};
    for (size_t target = 0; target < SendTargetCount; ++target)
        mnuEditSendTo[target] = AddMenuItem(*mnuEditSend, sendCaptions[target]);
    mnuEdit.addSeparator();
    mnuEditUndo = AddMenuItem(mnuEdit, "Undo", QKeySequence(Qt::CTRL | Qt::Key_Z));
    mnuEditRedo = AddMenuItem(mnuEdit, "Redo", QKeySequence(Qt::CTRL | Qt::Key_R));
    mnuEditCommit = AddMenuItem(mnuEdit, "Commit art work");
    mnuEdit.addSeparator();
    mnuEditPalette = AddMenuItem(mnuEdit, "Color palette");

    NameControls({
        {mnuEditCopy, "mnuEditCopy"},
        {mnuEditPaste, "mnuEditPaste"},
        {mnuEditSend, "mnuEditSend"},
        {mnuEditUndo, "mnuEditUndo"},
        {mnuEditRedo, "mnuEditRedo"},
        {mnuEditCommit, "mnuEditCommit"},
        {mnuEditPalette, "mnuEditPalette"},
    });
    NameControlArray(mnuEditSendTo, "mnuEditSendTo");

    // The functions below copy this pointer, and not this EditMenu, to reach the commands.
    EditCommands* run = &commands;
    ConnectCommand(*mnuEditCopy, mnuEdit, std::move(copy));
    ConnectCommand(*mnuEditPaste, mnuEdit, [run] { run->Paste(); });
    // The index is captured by value, so each item keeps its own target after the loop has moved
    // on.
    for (size_t target = 0; target < SendTargetCount; ++target)
        ConnectCommand(*mnuEditSendTo[target], mnuEdit,
                       [run, target] { run->SendTo(static_cast<SendTarget>(target)); });
    ConnectCommand(*mnuEditUndo, mnuEdit, [run] { run->Undo(); });
    ConnectCommand(*mnuEditRedo, mnuEdit, [run] { run->Redo(); });
    ConnectCommand(*mnuEditCommit, mnuEdit, [run] { run->Commit(); });
    ConnectCommand(*mnuEditPalette, mnuEdit, [run] { run->ColorPalette(); });

    // The copy is made here, so this has to come after the items are created; an earlier one would
    // hold null pointers. It also lets the connection work without this EditMenu object.
    QObject::connect(&mnuEdit, &QMenu::aboutToShow, &mnuEdit, [menu = *this] {
        menu.Update();
        menu.UpdatePaste();
    });
    // The submenu asks for the shown tab again as it opens, so its items follow the page in front
    // at that moment.
    QObject::connect(mnuEditSend, &QMenu::aboutToShow, &mnuEdit,
                     [menu = *this] { menu.UpdateSendTo(menu.shownTab_()); });
    // Paste follows the clipboard: the program's own copies, and what the
    // clipboard's watch learns of other programs' offers.
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &mnuEdit,
                     [menu = *this] { menu.UpdatePaste(); });
    // The Edit menu is the context object, so the connection ends when the menu is destroyed, even
    // if the sender lives on.
    QObject::connect(&modMain::ClipboardOffers::Program(), &modMain::ClipboardOffers::Changed, &mnuEdit,
                     [menu = *this] { menu.UpdatePaste(); });
}

// Sets the items that depend on the shown page. Paste is left out, as it has its own trigger.
void EditMenu::Update() const {
    const EditCommands::MenuState state = commands_->EditMenuState();
    mnuEditCopy->setEnabled(state.copy);
    mnuEditUndo->setEnabled(state.undo);
    mnuEditRedo->setEnabled(state.redo);
    mnuEditCommit->setEnabled(state.commit);
    UpdateSendTo(shownTab_());
}

void EditMenu::UpdatePaste() const { mnuEditPaste->setEnabled(modMain::ClipboardHasPicture()); }

// Returns the states it applied, so a caller can use them without asking the pages a second time.
SendToStates EditMenu::UpdateSendTo(int16_t page) const {
    const SendToStates states = commands_->SendToState(page);
    for (size_t target = 0; target < SendTargetCount; ++target)
        mnuEditSendTo[target]->setEnabled(states[target]);
    // The drop-down's items come with its own commands; grey those it has.
    const int16_t items = std::min<int16_t>(sendToDropDown_->Items(), static_cast<int16_t>(SendTargetCount));
    // The smaller count bounds the loop: a drop-down with three items would get targets 0 to 2,
    // while the submenu has all its items set. The value is inverted, as the drop-down is told
    // what to disable.
    for (int16_t target = 0; target < items; ++target)
        sendToDropDown_->setItemDisabled(target, !states[static_cast<size_t>(target)]);
    return states;
}
