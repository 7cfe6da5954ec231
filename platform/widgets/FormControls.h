#pragma once

#include "platform/widgets/TwipsGeometry.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

// The forms' controls as their makers build them: named, captioned and placed
// in twips in one call. Captions and tips are UTF-8; a null name or tip sets
// none. The makers without a place leave the control where Qt puts it, for
// forms that lay it out later.
namespace platform::gui {

struct ControlLook {
    const char* toolTip = nullptr;
    // Fills its background with its palette's window colour, covering what
    // its parent paints behind it.
    bool filled = false;
};

struct ButtonLook {
    const char* toolTip = nullptr;
    // False: never becomes a dialog's default button by taking the focus, so
    // Enter in the dialog does not press it.
    bool autoDefault = true;
};
// A button that Enter in its dialog never presses.
inline constexpr ButtonLook NoAutoDefault{.autoDefault = false};

QGroupBox* makeFrame(QWidget* parent, const char* name, const char* caption, const ControlLook& look = {});
QGroupBox* makeFrame(QWidget* parent, const char* name, const char* caption, const TwipsRect& place,
                     const ControlLook& look = {});

QPushButton* makeButton(QWidget* parent, const char* name, const char* caption, const ButtonLook& look = {});
QPushButton* makeButton(QWidget* parent, const char* name, const char* caption, const TwipsRect& place,
                        const ButtonLook& look = {});

QLabel* makeLabel(QWidget* parent, const char* name, const char* caption, const ControlLook& look = {});
QLabel* makeLabel(QWidget* parent, const char* name, const char* caption, const TwipsRect& place,
                  const ControlLook& look = {});

QCheckBox* makeCheckBox(QWidget* parent, const char* name, const char* caption, const TwipsRect& place,
                        const ControlLook& look = {});

// An option button; the buttons of one parent form one group, of which one
// at most is chosen.
QRadioButton* makeOption(QWidget* parent, const char* name, const char* caption, const TwipsRect& place,
                         const ControlLook& look = {});

// A form's parts go with QWidget's destructor, after the form's own state:
// a form whose parts report to it calls this from its destructor, so that
// nothing they report on their way out (a value box committing as it loses
// the focus) reaches the state already gone.
void silenceParts(QWidget& form);

} // namespace platform::gui
