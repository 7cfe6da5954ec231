#pragma once

#include <functional>

class QMenu;
class QWidget;

// The Portfolio page's popup menu on an item (mnuPopup): "Copy", "Paste",
// "Print", "Delete" and the "Send to" submenu with "Send to Grid Design",
// "Send to Art Work", "Send to Mosaic" and "Send to Presentation". Each item
// is an action named as the menu item ("mnuPopCopy"). Choosing one calls the
// chosen function with its command.
enum class PortfolioPopupCommand {
    Copy,
    Paste,
    Print,
    Delete,
    SendToGrid,
    SendToEfx,
    SendToMosaic,
    SendToPresentation,
};

using PortfolioPopupChosen = std::function<void(PortfolioPopupCommand)>;

QMenu* MakePortfolioPopup(QWidget* parent, const PortfolioPopupChosen& chosen);

// Before the menu shows: "Paste" is enabled only while the clipboard holds a
// picture.
void EnablePortfolioPopup(QMenu& mnuPopup, bool clipboardHasPicture);
