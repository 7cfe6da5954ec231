#pragma once

#include "core/ui/UserInput.h"

// A printer's sheets printed on the window's thread, one per turn of the
// event loop: while it lives the user's input is kept out of every window,
// as the busy window keeps it, except Escape, which asks the print to stop
// before its next sheet.
class SheetTurns : public modMain::InputShield {
public:
    // Turns the event loop once, so that the windows repaint and timers
    // run; true when Escape was pressed since the print began.
    bool TurnAndAskStop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool stop_ = false;
};
