/*
 * Builds the forms' controls in two steps: made constructs a control and sets its name, tip and
 * filling, and placed gives it its geometry in twips. The makers with a place go through both and
 * return the control, the others stop after the first.
 */
#include "platform/widgets/FormControls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace platform::gui {

namespace {

template <typename Control>
Control* made(QWidget* parent, const char* name, const char* caption, const char* toolTip, bool filled) {
    // The parent owns the control and deletes it, so callers keep the pointer only to use it. A
    // null caption becomes an empty string.
    auto* control = new Control(QString::fromUtf8(caption), parent);
    if (name)
        control->setObjectName(QString::fromUtf8(name));
    if (toolTip)
        control->setToolTip(QString::fromUtf8(toolTip));
    if (filled)
        control->setAutoFillBackground(true);
    return control;
}

// Hands the same pointer back with its own type, so a maker can wrap the construction and return
// the result in one expression.
template <typename Control>
Control* placed(Control* control, const TwipsRect& place) {
    setGeometryTwips(*control, place);
    return control;
}

} // namespace

QGroupBox* makeFrame(QWidget* parent, const char* name, const char* caption, const ControlLook& look) {
    return made<QGroupBox>(parent, name, caption, look.toolTip, look.filled);
}

QGroupBox* makeFrame(QWidget* parent, const char* name, const char* caption, const TwipsRect& place,
                     const ControlLook& look) {
    return placed(makeFrame(parent, name, caption, look), place);
}

QPushButton* makeButton(QWidget* parent, const char* name, const char* caption, const ButtonLook& look) {
    // ButtonLook has no filled setting, so a button keeps Qt's own background handling.
    auto* button = made<QPushButton>(parent, name, caption, look.toolTip, false);
    // (Qt's own default depends on whether the parent is a dialog: it is only
    // ever turned off.)
    if (!look.autoDefault)
        button->setAutoDefault(false);
    return button;
}

QPushButton* makeButton(QWidget* parent, const char* name, const char* caption, const TwipsRect& place,
                        const ButtonLook& look) {
    return placed(makeButton(parent, name, caption, look), place);
}

QLabel* makeLabel(QWidget* parent, const char* name, const char* caption, const ControlLook& look) {
    return made<QLabel>(parent, name, caption, look.toolTip, look.filled);
}

QLabel* makeLabel(QWidget* parent, const char* name, const char* caption, const TwipsRect& place,
                  const ControlLook& look) {
    return placed(makeLabel(parent, name, caption, look), place);
}

QCheckBox* makeCheckBox(QWidget* parent, const char* name, const char* caption, const TwipsRect& place,
                        const ControlLook& look) {
    return placed(made<QCheckBox>(parent, name, caption, look.toolTip, look.filled), place);
}

QRadioButton* makeOption(QWidget* parent, const char* name, const char* caption, const TwipsRect& place,
                         const ControlLook& look) {
    return placed(made<QRadioButton>(parent, name, caption, look.toolTip, look.filled), place);
}

void silenceParts(QWidget& form) {
    // The search goes down the whole tree, so parts inside frames are silenced too. Only the
    // signals the parts emit are blocked, not those of the form itself, and nothing here unblocks
    // them again.
    for (QWidget* part : form.findChildren<QWidget*>())
        part->blockSignals(true);
}

} // namespace platform::gui
