/*
 * Builds one small window that holds the awkward cases of the menu listing and compares two lists
 * taken from it by name: every item, and those a user could choose at the moment. The constructor
 * lays the menus out in the order the expected lists give, and each test makes a window of its
 * own, so what one test opens, disables or hides does not reach the next.
 */
#include "app/tests/WindowMenuItems.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A window with a menu bar too narrow for its menus (the bar keeps those it
// has no room for in a menu of its own, holding the same items), an array
// of items, an unnamed item, a hidden item, a submenu the menu disables as
// it opens, and a pop-up menu on a part of the window.
class MenuWindow {
public:
    MenuWindow() {
        window.resize(120, 200);
        QMenu* file = window.menuBar()->addMenu(QStringLiteral("File"));
        name(file->addAction(QStringLiteral("Open")), "mnuOpen");
        QMenu* send = file->addMenu(QStringLiteral("Send"));
        // Two items share one name, so they are listed as "mnuSendTo(0)" and "mnuSendTo(1)".
        for (const char* target : {"Grid", "Mosaic"})
            name(send->addAction(QString::fromLatin1(target)), "mnuSendTo");
        file->addSeparator();
        file->addAction(QStringLiteral("Unnamed"));
        name(file->addAction(QStringLiteral("Hidden")), "mnuHidden")->setVisible(false);
        QMenu* edit = window.menuBar()->addMenu(QStringLiteral("Edit"));
        QMenu* children = edit->addMenu(QStringLiteral("Children"));
        name(children->addAction(QStringLiteral("Rotate")), "mnuRotate");
        // Children is disabled only by the signal, so allItems, which opens nothing, still finds
        // it enabled, while choosableItems sends the signal first and drops mnuRotate.
        QObject::connect(edit, &QMenu::aboutToShow, edit, [children] { children->setEnabled(false); });
        for (const char* more : {"View", "Tools", "Window", "Help"})
            name(window.menuBar()->addMenu(QString::fromLatin1(more))->addAction(QStringLiteral("Item")),
                 (std::string("mnu") + more).c_str());
        // Made before the window shows: a child widget added to a window already shown stays
        // hidden, and the pop-up's item would then not be choosable. The menu's parent is this
        // part, which makes it the item's owner.
        part = new QWidget(&window);
        auto* popup = new QMenu(part);
        popup->setObjectName(QStringLiteral("mnuPopup"));
        name(popup->addAction(QStringLiteral("Delete")), "mnuPopDelete");
        window.show();
        QApplication::processEvents();
    }

    static QAction* name(QAction* action, const char* objectName) {
        action->setObjectName(QString::fromLatin1(objectName));
        return action;
    }

    QMainWindow window;
    QWidget* part;
};

std::vector<std::string> names(const std::vector<windowmenus::MenuItem>& items) {
    std::vector<std::string> listed;
    for (const windowmenus::MenuItem& item : items)
        listed.push_back(item.name);
    return listed;
}

TEST(WindowMenuItems, EveryItemOfTheMenuBarAndOfThePopUpMenusIsListedOnceByItsName) {
    MenuWindow menus;
    const std::vector<windowmenus::MenuItem> items = windowmenus::allItems(menus.window);
    // Menu bar first, then pop-ups. The item without an object name appears by its path.
    EXPECT_EQ(names(items),
              (std::vector<std::string>{"mnuOpen", "mnuSendTo(0)", "mnuSendTo(1)", "File > Unnamed", "mnuHidden",
                                        "mnuRotate", "mnuView", "mnuTools", "mnuWindow", "mnuHelp", "mnuPopDelete"}));
    EXPECT_EQ(items[2].path, "File > Send > Mosaic");
    EXPECT_FALSE(items[2].popup);
    EXPECT_TRUE(items.back().popup);
    EXPECT_EQ(items.back().owner, menus.part);
}

TEST(WindowMenuItems, ChoosableItemsAreThoseShownAndEnabledOnceTheMenusOpenAndThePopUpsOfPartsShown) {
    MenuWindow menus;
    EXPECT_EQ(names(windowmenus::choosableItems(menus.window)),
              (std::vector<std::string>{"mnuOpen", "mnuSendTo(0)", "mnuSendTo(1)", "File > Unnamed", "mnuView",
                                        "mnuTools", "mnuWindow", "mnuHelp", "mnuPopDelete"}));
    // The pop-up menu itself is never shown; its item goes because its owner is hidden.
    menus.part->hide();
    const std::vector<std::string> hidden = names(windowmenus::choosableItems(menus.window));
    EXPECT_EQ(std::count(hidden.begin(), hidden.end(), "mnuPopDelete"), 0);
}

} // namespace
