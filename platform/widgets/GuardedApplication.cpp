#include "platform/widgets/GuardedApplication.h"

#include "platform/gui/NamedFont.h"

#include <QWidget>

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

namespace {

// A modal window's showing and hiding tells every control of each window it
// blocks, one by one down the whole tree, hidden or not: a page holds
// thousands of hidden controls (a portfolio's items out of view, each with
// the parts inside it). No control here acts on the news, and Qt keeps the
// blocking on the window itself, so a control out of sight, and all that is
// inside it, is passed by.
bool blockingNewsForHiddenControl(const QObject* receiver, const QEvent* event) {
    if (event->type() != QEvent::WindowBlocked && event->type() != QEvent::WindowUnblocked)
        return false;
    if (!receiver->isWidgetType())
        return false;
    const auto* control = static_cast<const QWidget*>(receiver);
    return !control->isWindow() && !control->isVisible();
}

} // namespace

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    if (blockingNewsForHiddenControl(receiver, event))
        return false;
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
