#pragma once

#include <cstdint>
#include <functional>

class QMenu;
class QWidget;

// The Mosaic page's three popup menus, which never show in a menu bar: on a
// parent picture (mnuPopParent), on a tile (mnuPopupChildren) and on the bare
// canvas (mnuPopupPicture). Each item is an action named as the menu item
// ("mnuPPshow"); "Send to" is a submenu. Choosing an item calls the chosen
// function with its command.
enum class MosaicPopupCommand {
    NewChild,
    ShowChildren,
    ResetChildren,
    ChildrenToFront,
    ChildrenToBack,
    DeleteChildren,
    DeleteParent,
    TileToFront,
    TileToBack,
    RotateClockwise,
    RotateAntiClockwise,
    FlipVertical,
    FlipHorizontal,
    Clone,
    DeleteTile,
    SendToGrid,
    SendToPresentation,
};

using MosaicPopupChosen = std::function<void(MosaicPopupCommand)>;

QMenu* MakeParentPopup(QWidget* parent, const MosaicPopupChosen& chosen);
QMenu* MakeChildrenPopup(QWidget* parent, const MosaicPopupChosen& chosen);
QMenu* MakePicturePopup(QWidget* parent, const MosaicPopupChosen& chosen);

// Before the parent menu shows: the items that act on the parent's tiles
// ("Show children", "Reset children", "Bring children to front", "Put
// children to back", "Delete children") are enabled only when it has any;
// the others always are.
void EnableParentPopup(QMenu& mnuPopParent, int16_t CurrentChildren);
