/*
 * Builds the page's popup menus from short item tables and routes each chosen item to the caller
 * as a command, so the menus themselves hold no mosaic logic. The public makers create a named,
 * parented menu, fill it from a table and append the shared submenu. Object names serve as keys
 * after that: the enabling step looks actions up by name, so it needs no pointers kept from the
 * building.
 */
#include "mosaic/MosaicPopupMenus.h"

#include <QAction>
#include <QMenu>

namespace {

using Command = MosaicPopupCommand;

// One item; an item without a name is a separator.
struct Item {
    const char* name = nullptr;
    const char* caption = nullptr;
    // The default has no effect on a separator, since addItems skips nameless items before it
    // connects anything.
    Command command = Command::NewChild;
};

constexpr Item Separator{};

// The items that act on the current parent's tiles.
constexpr const char* ParentChildrenItems[] = {"mnuPPshow", "mnuPPreset", "mnuPPfront", "mnuPPback",
                                               "mnuPPdeleteChildren"};

// The menu is a child of the given widget and is deleted with it; with a null parent the caller
// owns it.
QMenu* makeMenu(QWidget* parent, const char* name) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(name);
    return menu;
}

void addItems(QMenu& menu, std::initializer_list<Item> items, const MosaicPopupChosen& chosen) {
    for (const Item& item : items) {
        if (!item.name) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromUtf8(item.caption));
        action->setObjectName(item.name);
        // The function and the command are captured by value, because the item list and the
        // caller's reference may be gone when the user chooses. With the menu as context, the
        // connection ends when the menu is destroyed.
        QObject::connect(action, &QAction::triggered, &menu, [chosen, command = item.command] { chosen(command); });
    }
}

// The "Send to" submenu with its two targets.
void addSendTo(QMenu& menu, const char* gridName, const char* presentationName, const MosaicPopupChosen& chosen) {
    QMenu* sendTo = menu.addMenu(QStringLiteral("Send to"));
    addItems(*sendTo,
             {{gridName, "Send to Grid Design...", Command::SendToGrid},
              {presentationName, "Send to Presentation", Command::SendToPresentation}},
             chosen);
}

} // namespace

QMenu* MakeParentPopup(QWidget* parent, const MosaicPopupChosen& chosen) {
    QMenu* menu = makeMenu(parent, "mnuPopParent");
    addItems(*menu,
             {{"mnuPPnew", "New child", Command::NewChild},
              Separator,
              {"mnuPPshow", "Show children", Command::ShowChildren},
              {"mnuPPreset", "Reset children", Command::ResetChildren},
              {"mnuPPfront", "Bring children to front", Command::ChildrenToFront},
              {"mnuPPback", "Put children to back", Command::ChildrenToBack},
              Separator,
              {"mnuPPdeleteChildren", "Delete children", Command::DeleteChildren},
              {"mnuPPdelete", "Delete", Command::DeleteParent},
              Separator},
             chosen);
    // The submenu is appended last, so the separator that closes the list above stands between it
    // and "Delete".
    addSendTo(*menu, "mnuPPsendToGrid", "mnuPPsendToPresentation", chosen);
    return menu;
}

QMenu* MakeChildrenPopup(QWidget* parent, const MosaicPopupChosen& chosen) {
    QMenu* menu = makeMenu(parent, "mnuPopupChildren");
    addItems(*menu,
             {{"mnuChFront", "Bring to front", Command::TileToFront},
              {"mnuChBack", "Put to back", Command::TileToBack},
              Separator,
              {"mnuChRotateClockwise", "Rotate clockwise", Command::RotateClockwise},
              {"mnuChRotateAntiClockwise", "Rotate anti-clockwise", Command::RotateAntiClockwise},
              {"mnuChVertical", "Flip vertical", Command::FlipVertical},
              {"mnuChHorizontal", "Flip horizontal", Command::FlipHorizontal},
              Separator,
              {"mnuChClone", "Clone", Command::Clone},
              Separator,
              {"mnuChDelete", "Delete", Command::DeleteTile},
              Separator},
             chosen);
    addSendTo(*menu, "mnuChSendToGrid", "mnuChSendToPresentation", chosen);
    return menu;
}

QMenu* MakePicturePopup(QWidget* parent, const MosaicPopupChosen& chosen) {
    QMenu* menu = makeMenu(parent, "mnuPopupPicture");
    addSendTo(*menu, "mnuPicSendToGrid", "mnuPicSendToPresentation", chosen);
    return menu;
}

// Works in both directions, so one menu can serve parent after parent: 0 tiles disables the listed
// items, 3 enables them again. A name that matches no action is skipped silently, so renaming an
// item in MakeParentPopup needs the same change in ParentChildrenItems.
void EnableParentPopup(QMenu& mnuPopParent, int16_t CurrentChildren) {
    for (const char* name : ParentChildrenItems)
        if (auto* action = mnuPopParent.findChild<QAction*>(name))
            action->setEnabled(CurrentChildren > 0);
}
