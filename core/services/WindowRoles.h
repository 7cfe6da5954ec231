#pragma once

#include <cstdint>
#include <string>

class QWidget;

// The two roles of the main window that models take as well as pages: its
// busy state and its status line. A model keeps the window busy and shows
// its progress through them without seeing the window; a test hands in a
// fake of the two.
namespace modMain {

// Mouse pointers the busy state puts on the main window.
inline constexpr int16_t DefaultPointer = 0;
inline constexpr int16_t HourglassPointer = 11;

// The window's own Enabled and MousePointer, which the busy state sets. A
// disabled main window takes no keyboard or mouse input, its pages included.
class MainWindowBusy {
public:
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual int16_t MousePointer() const = 0;
    virtual void SetMousePointer(int16_t pointer) = 0;

protected:
    ~MainWindowBusy() = default;
};

// The one progress text of the program, on the window's status line.
class MainWindowStatus {
public:
    virtual std::string StatusText() const = 0;
    // Shows the text at once (the line repaints before this returns); the
    // empty text clears it.
    virtual void SetStatusText(const std::string& text) = 0;
    // The widget that shows the line, in the window the text belongs to: a
    // running job shows its Cancel box there, and holds a close of that
    // window until it has stopped. None when the line shows nowhere.
    virtual QWidget* StatusLine() const { return nullptr; }

protected:
    ~MainWindowStatus() = default;
};

// Disables the window with the hourglass pointer, and restores it. There is
// no count: the first EndBusy ends any number of BeginBusy calls.
inline void BeginBusy(MainWindowBusy& window) {
    window.SetEnabled(false);
    window.SetMousePointer(HourglassPointer);
}
inline void EndBusy(MainWindowBusy& window) {
    window.SetEnabled(true);
    window.SetMousePointer(DefaultPointer);
}

// Keeps the window busy for the length of a scope: BeginBusy when made,
// EndBusy when left, however it is left, so an error cannot leave the
// window disabled. Like EndBusy it keeps no count: the first guard to end
// ends the busy state of any guard around it too. The window must outlive
// the guard.
class BusyGuard {
public:
    explicit BusyGuard(MainWindowBusy& window) : window_(window) { BeginBusy(window_); }
    ~BusyGuard() { EndBusy(window_); }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    MainWindowBusy& window_;
};

} // namespace modMain
