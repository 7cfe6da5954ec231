#include "app/EditMenu.h"

#include "app/ControlNames.h"
#include "app/EditCommands.h"
#include "app/MenuItem.h"
#include "core/ui/WindowServices.h"
#include "widgets/ddMenu.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <algorithm>

EditMenu MakeEditMenu(QMenu& mnuEdit, EditCommands& commands, std::function<void()> copy, ddMenu& sendToDropDown,
                      std::function<int16_t()> shownTab) {
    EditMenu made;
    made.commands = &commands;
    made.sendToDropDown = &sendToDropDown;
    made.shownTab = std::move(shownTab);

    made.mnuEditCopy = AddMenuItem(mnuEdit, "Copy", QKeySequence(Qt::CTRL | Qt::Key_C));
    made.mnuEditPaste = AddMenuItem(mnuEdit, "Paste", QKeySequence(Qt::CTRL | Qt::Key_V));
    mnuEdit.addSeparator();
    made.mnuEditSend = mnuEdit.addMenu(QStringLiteral("Send to..."));
    const std::array<const char*, SendTargetCount> sendCaptions{
        "Send to Grid Design...", "Send to Art Work", "Send to Mosaic", "Send to Portfolio", "Send to Presentation"};
    for (size_t target = 0; target < SendTargetCount; ++target)
        made.mnuEditSendTo[target] = AddMenuItem(*made.mnuEditSend, sendCaptions[target]);
    mnuEdit.addSeparator();
    made.mnuEditUndo = AddMenuItem(mnuEdit, "Undo", QKeySequence(Qt::CTRL | Qt::Key_Z));
    made.mnuEditRedo = AddMenuItem(mnuEdit, "Redo", QKeySequence(Qt::CTRL | Qt::Key_R));
    made.mnuEditCommit = AddMenuItem(mnuEdit, "Commit art work");
    mnuEdit.addSeparator();
    made.mnuEditPalette = AddMenuItem(mnuEdit, "Color palette");

    NameControls({
        {made.mnuEditCopy, "mnuEditCopy"},
        {made.mnuEditPaste, "mnuEditPaste"},
        {made.mnuEditSend, "mnuEditSend"},
        {made.mnuEditUndo, "mnuEditUndo"},
        {made.mnuEditRedo, "mnuEditRedo"},
        {made.mnuEditCommit, "mnuEditCommit"},
        {made.mnuEditPalette, "mnuEditPalette"},
    });
    NameControlArray(made.mnuEditSendTo, "mnuEditSendTo");

    EditCommands* run = &commands;
    ConnectCommand(*made.mnuEditCopy, mnuEdit, std::move(copy));
    ConnectCommand(*made.mnuEditPaste, mnuEdit, [run] { run->Paste(); });
    for (size_t target = 0; target < SendTargetCount; ++target)
        ConnectCommand(*made.mnuEditSendTo[target], mnuEdit,
                       [run, target] { run->SendTo(static_cast<SendTarget>(target)); });
    ConnectCommand(*made.mnuEditUndo, mnuEdit, [run] { run->Undo(); });
    ConnectCommand(*made.mnuEditRedo, mnuEdit, [run] { run->Redo(); });
    ConnectCommand(*made.mnuEditCommit, mnuEdit, [run] { run->Commit(); });
    ConnectCommand(*made.mnuEditPalette, mnuEdit, [run] { run->ColorPalette(); });

    QObject::connect(&mnuEdit, &QMenu::aboutToShow, &mnuEdit, [made] {
        UpdateEditMenu(made);
        UpdatePaste(made);
    });
    QObject::connect(made.mnuEditSend, &QMenu::aboutToShow, &mnuEdit,
                     [made] { UpdateSendToState(made, made.shownTab()); });
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &mnuEdit, [made] { UpdatePaste(made); });
    return made;
}

void UpdateEditMenu(const EditMenu& menu) {
    const EditCommands::MenuState state = menu.commands->EditMenuState();
    menu.mnuEditCopy->setEnabled(state.copy);
    menu.mnuEditUndo->setEnabled(state.undo);
    menu.mnuEditRedo->setEnabled(state.redo);
    menu.mnuEditCommit->setEnabled(state.commit);
    UpdateSendToState(menu, menu.shownTab());
}

void UpdatePaste(const EditMenu& menu) { menu.mnuEditPaste->setEnabled(modMain::ClipboardHasPicture()); }

void UpdateSendToState(const EditMenu& menu, int16_t page) {
    const SendToStates states = menu.commands->SendToState(page);
    for (size_t target = 0; target < SendTargetCount; ++target)
        menu.mnuEditSendTo[target]->setEnabled(states[target]);
    // The drop-down's items come with its own commands; grey those it has.
    const int16_t items = std::min<int16_t>(menu.sendToDropDown->Items(), static_cast<int16_t>(SendTargetCount));
    for (int16_t target = 0; target < items; ++target)
        menu.sendToDropDown->setItemDisabled(target, !states[static_cast<size_t>(target)]);
}
