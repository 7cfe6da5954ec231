#pragma once

#include <QEvent>

namespace modMain {

// Whether an event of this type is the user's input (a click, a key, the
// wheel, a drop, a close): what a window that waits on work keeps out.
bool IsUserInput(QEvent::Type type);

} // namespace modMain
