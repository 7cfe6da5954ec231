#include "platform/widgets/GuardedApplication.h"

namespace platform::widgets {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    guard_.run([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

GuardedApplication* GuardedApplication::instance() {
    return dynamic_cast<GuardedApplication*>(QCoreApplication::instance());
}

} // namespace platform::widgets
