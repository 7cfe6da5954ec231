#pragma once

class QLineEdit;
class QString;

namespace platform::gui {

// Shows a text that a document or a file brings in a one-line box the user
// may edit. A line edit holds at most its maxLength() characters (32,767
// unless told) and cuts a longer text as it is set, and a later edit would
// hand on the cut text as the whole one. So a text that fits is shown
// editable with the box's usual tool tip; a longer one is shown as its
// beginning in the box locked read-only, whose tool tip says why, and the
// caller keeps the whole text. (Letting the box hold it all is no answer:
// a line edit lays out its whole text at each paint.) True when the box
// holds the whole text.
bool showWholeOrLocked(QLineEdit& box, const QString& text, const QString& usualToolTip);

} // namespace platform::gui
