#pragma once

#include <QDialog>
#include <QTest>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

// Escape closes every dialog as Cancel, wherever the focus is. For each
// control of the dialog that can take the focus (and the dialog itself),
// this shows the dialog, presses Escape in that control as a user does and
// sees the dialog hidden and cancelled: rejected, or as the dialog's own
// cancelled() tells (which then forgets the answer for the next press). It
// returns the controls where it was not, each as "object name (class)";
// empty when Escape cancels everywhere. The dialog is left hidden.
inline std::vector<std::string> ControlsEscapeDoesNotCancel(QDialog& dialog,
                                                            const std::function<bool()>& cancelled = {}) {
    constexpr int NotAnswered = -1;
    std::vector<QWidget*> controls{&dialog};
    dialog.show();
    for (QWidget* control : dialog.findChildren<QWidget*>())
        if (control->focusPolicy() != Qt::NoFocus && control->isVisibleTo(&dialog) && control->isEnabled())
            controls.push_back(control);
    std::vector<std::string> missed;
    for (QWidget* control : controls) {
        dialog.show();
        dialog.setResult(NotAnswered);
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Escape);
        const bool answeredCancel = cancelled ? cancelled() : dialog.result() == QDialog::Rejected;
        if (dialog.isVisible() || !answeredCancel)
            missed.push_back(control->objectName().toStdString() + " (" + control->metaObject()->className() + ")");
    }
    dialog.hide();
    return missed;
}
