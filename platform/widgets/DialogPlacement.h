#pragma once

class QWidget;

namespace platform::gui {

// Places a dialog about to show centred on its owner's window (on its
// screen without an owner), kept on that screen, where Qt's first showing
// of a dialog would place it; a dialog placed already stays where it is.
// Qt's own placing learns the size of a window's frame from the other
// windows it finds in a walk over every widget of the program: with the
// thousands of controls of a large portfolio, a stretch of its own at each
// showing.
void CentreOnOwner(QWidget& dialog);

} // namespace platform::gui
