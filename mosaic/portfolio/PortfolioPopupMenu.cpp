/*
 * Builds the popup menu and its submenu from short tables of name, caption and command. Choosing
 * an action passes its command to the one function the caller gave. The object names set while
 * building are how the menu's enabling step finds "Paste" again.
 */
#include "mosaic/portfolio/PortfolioPopupMenu.h"

#include <QAction>
#include <QMenu>

namespace {

using Command = PortfolioPopupCommand;

struct Item {
    const char* name;
    const char* caption;
    Command command;
};

void addItems(QMenu& menu, std::initializer_list<Item> items, const PortfolioPopupChosen& chosen) {
    for (const Item& item : items) {
        QAction* action = menu.addAction(QString::fromUtf8(item.caption));
        action->setObjectName(item.name);
        // The function and the command are captured by value, so the caller's own may be gone when
        // an action fires. The menu as context ends the connection with it.
        QObject::connect(action, &QAction::triggered, &menu, [chosen, command = item.command] { chosen(command); });
    }
}

} // namespace

QMenu* MakePortfolioPopup(QWidget* parent, const PortfolioPopupChosen& chosen) {
    auto* menu = new QMenu(parent);
    menu->setObjectName("mnuPopup");
    addItems(*menu,
             {{"mnuPopCopy", "Copy", Command::Copy},
              {"mnuPopPaste", "Paste", Command::Paste},
              {"mnuPopPrint", "Print", Command::Print}},
             chosen);
    menu->addSeparator();
    addItems(*menu, {{"mnuPopDelete", "Delete", Command::Delete}}, chosen);
    menu->addSeparator();
    QMenu* sendTo = menu->addMenu(QStringLiteral("Send to"));
    sendTo->setObjectName("mnuPopSendTo");
    addItems(*sendTo,
             {{"mnuPopSendToGrid", "Send to Grid Design", Command::SendToGrid},
              {"mnuPopSendToEfx", "Send to Art Work", Command::SendToEfx},
              {"mnuPopSendToMosaic", "Send to Mosaic", Command::SendToMosaic},
              {"mnuPopSendToPresentation", "Send to Presentation", Command::SendToPresentation}},
             chosen);
    return menu;
}

void EnablePortfolioPopup(QMenu& mnuPopup, bool clipboardHasPicture) {
    // Found by the object name given at building; a menu without such an action is left as it is.
    if (auto* paste = mnuPopup.findChild<QAction*>("mnuPopPaste"))
        paste->setEnabled(clipboardHasPicture);
}
