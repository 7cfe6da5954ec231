/*
 * Shows a text in a line edit, whole and editable if it fits the box's maxLength, else only its
 * beginning, read-only. After false the box holds just part of the text, so it must not be read
 * back as the whole.
 */
#include "platform/widgets/LockedLongText.h"

#include <QLineEdit>
#include <QLocale>
#include <QString>

namespace platform::gui {

bool showWholeOrLocked(QLineEdit& box, const QString& text, const QString& usualToolTip) {
    const qsizetype room = box.maxLength();
    if (text.size() <= room) {
        // Undoes the lock that a longer text may have left on the same box.
        box.setReadOnly(false);
        box.setToolTip(usualToolTip);
        box.setText(text);
        return true;
    }
    // Not half of a character that takes two.
    const qsizetype shown = text.at(room - 1).isHighSurrogate() ? room - 1 : room;
    // Groups digits the English way whatever the user's locale, to match the sentence: 40000 reads
    // 40,000.
    const QLocale english(QLocale::English);
    box.setReadOnly(true);
    box.setToolTip(QStringLiteral("This text has %1 characters, more than this box can edit (%2). The box shows its "
                                  "beginning and cannot change it; the whole text is kept and saved.")
                       .arg(english.toString(text.size()), english.toString(room)));
    box.setText(text.left(shown));
    box.setCursorPosition(0); // its beginning in view
    return false;
}

} // namespace platform::gui
