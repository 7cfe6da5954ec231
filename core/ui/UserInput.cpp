/*
 * Swallows user input through an application-wide event filter that stays installed while the
 * shield lives. An event is tested by type first, then by scope, and passes unless both match.
 */
#include "core/ui/UserInput.h"

#include <QCoreApplication>

namespace modMain {

namespace {

// What a disabled control refuses besides the input proper: the pointer
// passing over it and a drag coming over it.
bool IsPointerPassing(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseMove:
    case QEvent::TabletMove:
    case QEvent::DragEnter:
    case QEvent::DragMove: return true;
    default: return false;
    }
}

} // namespace

bool IsUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::Drop:
    case QEvent::Close: return true;
    default: return false;
    }
}

// scoped_ remembers that a scope was given, because the QPointer turns null when that widget is
// destroyed; the shield then blocks nothing instead of every window.
InputShield::InputShield(QWidget* scope) : scope_(scope), scoped_(scope != nullptr) {
    QCoreApplication::instance()->installEventFilter(this);
}

InputShield::~InputShield() { QCoreApplication::instance()->removeEventFilter(this); }

bool InputShield::inScope(QObject* watched) const {
    if (!scoped_)
        return true;
    const auto* widget = qobject_cast<const QWidget*>(watched);
    // isAncestorOf stays within one window, so a dialog parented to the scope keeps its input.
    return widget && scope_ && (widget == scope_ || scope_->isAncestorOf(widget));
}

bool InputShield::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (!IsUserInput(type) && !IsPointerPassing(type))
        return false;
    if ((type == QEvent::Close && !event->spontaneous()) || !inScope(watched))
        return false;
    // Returning true only stops delivery; ignoring a close also tells Qt to keep the window open.
    event->ignore();
    return true;
}

} // namespace modMain
