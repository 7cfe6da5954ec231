#include "platform/widgets/GuardedApplication.h"

#include "platform/gui/NamedFont.h"

namespace platform::widgets {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // Every window and control that names no font of its own uses the
    // forms' font, as the forms were laid out for.
    platform::gui::useInterfaceFamily();
    QApplication::setFont(platform::gui::formFont());
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    guard_.run([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

GuardedApplication* GuardedApplication::instance() {
    return dynamic_cast<GuardedApplication*>(QCoreApplication::instance());
}

ErrorGuard& commandGuard() {
    if (GuardedApplication* application = GuardedApplication::instance())
        return application->errorGuard();
    static ErrorGuard own;
    return own;
}

} // namespace platform::widgets
