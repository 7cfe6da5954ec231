/*
 * Forwards the design model's status, busy and palette calls to the main window through a
 * reference, so each read asks the window anew.
 */
#include "grid/GridPageAdapters.h"

#include "core/ui/MainWindowRoles.h"
#include "core/ui/modMainMessages.h"

void WindowGridStatus::SetStatusText(const std::string& text) { window_.SetStatusText(text); }

void WindowGridBusy::BeginBusy() { modMain::BeginBusy(window_); }

void WindowGridBusy::EndBusy() { modMain::EndBusy(window_); }

// The list is a fresh one in the window's order; changing it leaves the window's palette alone.
std::vector<clsZbPaletteItem> WindowPalette::CurrentPalette() {
    std::vector<clsZbPaletteItem> items;
    for (const modMain::PaletteColor& entry : window_.PaletteColors())
        items.emplace_back(entry.color, entry.name);
    return items;
}

std::string WindowPalette::CurrentPaletteName() { return window_.PaletteName(); }

bool WindowPalette::AddColor(int32_t Color) { return window_.AddPaletteColor(Color); }

void WindowPalette::RemoveColor(int32_t Color) { window_.RemovePaletteColor(Color); }
