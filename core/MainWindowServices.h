#pragma once

#include "platform/gui/Picture.h"

#include <cstdint>
#include <string>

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
};

// Registers the main window of the run (nullptr unregisters it).
void SetMainWindow(MainWindowServices* window);
// The registered main window; RunTimeError ObjectVariableNotSet (91) when
// there is none.
MainWindowServices& MainWindow();

} // namespace modMain
