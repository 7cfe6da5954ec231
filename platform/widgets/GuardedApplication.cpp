#include "platform/widgets/GuardedApplication.h"

#include "platform/gui/NamedFont.h"

namespace platform::widgets {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // Every window and control that names no font of its own uses the
    // forms' font, as the forms were laid out for.
    platform::gui::useInterfaceFamily();
    QApplication::setFont(platform::gui::formFont());
    // Before each repaint Qt looks, for every changed control, through all
    // the controls stacked above it for opaque ones that hide it: quadratic
    // in the controls of one parent, and a page holds thousands side by
    // side (a portfolio's items and their shadows). Painting what such a
    // control hides costs far less. (Read once, at the first repaint.)
    qputenv("QT_NO_SUBTRACTOPAQUESIBLINGS", "1");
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
