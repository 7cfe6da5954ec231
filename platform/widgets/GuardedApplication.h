#pragma once

#include "platform/widgets/ErrorGuard.h"

#include <QApplication>
#include <utility>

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

// The guard commands run under: the application's when it is a
// GuardedApplication (so one fault shows one message, and tests record it),
// else one of its own that shows the message dialog.
ErrorGuard& commandGuard();

// The command as a slot that runs it under commandGuard(): an error the
// command throws is shown at its entry, and no exception unwinds through the
// signal delivery that called it (which Qt leaves undefined). Args are the
// arguments the command takes from the signal, none by default.
template <typename... Args, typename Command>
auto guardedCommand(Command command) {
    return [command = std::move(command)](Args... args) {
        commandGuard().run([&] { command(std::forward<Args>(args)...); });
    };
}

} // namespace platform::widgets
