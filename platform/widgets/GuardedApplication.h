#pragma once

#include "platform/widgets/ErrorGuard.h"

#include <QApplication>

namespace platform::widgets {

// The program's application object: every event goes through one ErrorGuard,
// so an exception escaping an event handler (and whatever the handler calls:
// slots, timers, the pages' code) shows the program's error message instead
// of ending the program, and later events are delivered as before. The event
// that failed counts as not handled. Its default font is the forms' font.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    ErrorGuard& errorGuard() { return guard_; }

    // The running application when it is a GuardedApplication, else nullptr.
    static GuardedApplication* instance();

private:
    ErrorGuard guard_;
};

} // namespace platform::widgets
