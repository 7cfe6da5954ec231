#pragma once

#include "platform/gui/Picture.h"

#include <cstdint>
#include <memory>
#include <string>

class clsMemMan;

namespace modMain {

// Mouse pointers the busy state puts on the main window.
inline constexpr int16_t DefaultPointer = 0;
inline constexpr int16_t HourglassPointer = 11;

// What the core services need of the program's one main window. The main
// window implements it; the services reach it through MainWindow(), so they
// never include the window itself, and tests put a fake in its place.
class MainWindowServices {
public:
    virtual ~MainWindowServices() = default;

    // The window's own Enabled and MousePointer, which the busy state sets.
    // A disabled main window takes no keyboard or mouse input, its pages
    // included.
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual int16_t MousePointer() const = 0;
    virtual void SetMousePointer(int16_t pointer) = 0;

    // Shows the wallpaper dialog modally for the picture (resized with
    // smooth filtering when smooth is true), returns when the user closes
    // it, and discards the dialog.
    virtual void ShowWallpaperDialog(const platform::gui::Picture& workpicture, bool smooth) = 0;

    // The mark picture of the window's mark list under a key of
    // WatermarkKey ("SmallMark", "Mark", "LargeMark"); the empty picture for
    // another key.
    virtual platform::gui::Picture MarkStamp(const std::string& key) const = 0;

    // Start-up.
    // Shows the window without waiting; its load routine (splash, settings,
    // layout, default palette, help file, Grid Design page, display checks)
    // runs before it returns, after which the five pages exist.
    virtual void Show() = 0;
    // Makes page TabNumber current (PageTab: 0 Grid Design, 1 Art Work,
    // 2 Mosaic, 3 Portfolio, 4 Presentation) and initialises it.
    virtual void SelectTab(int32_t TabNumber) = 0;
    // The document loaders; each reports its own failures to the user.
    virtual void OpenDesignFromFile(const std::string& Design) = 0;
    virtual void OpenMosaicFromFile(const std::string& Mosaic) = 0;
    virtual void OPenPresentationFromFile(const std::string& Presentation) = 0;
    // Hands a keyed store to the portfolio page (its Portfolio property),
    // which replaces its items with the store's entries.
    virtual void SetPortfolio(std::shared_ptr<clsMemMan> portfolio) = 0;

    // Bringing the running copy forward when the program is started again.
    virtual bool IsMinimized() const = 0;
    virtual void Restore() = 0;
    virtual void BringToFront() = 0;
};

// Registers the main window of the run (nullptr unregisters it).
void SetMainWindow(MainWindowServices* window);
// The registered main window; RunTimeError ObjectVariableNotSet (91) when
// there is none.
MainWindowServices& MainWindow();
bool HasMainWindow();

} // namespace modMain
