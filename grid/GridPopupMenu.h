#pragma once

#include "grid/model/GridViewState.h"

#include <functional>
#include <vector>

class QMenu;

// Fills the menu afresh with the items in order, each item of a submenu in
// a submenu of that caption, a separator after those that ask for one;
// choosing an item calls chosen with its command.
void FillGridPopupMenu(QMenu& menu, const std::vector<GridPopupItem>& items,
                       const std::function<void(GridPopupCommand)>& chosen);
