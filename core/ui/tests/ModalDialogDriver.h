#pragma once

#include "platform/widgets/frmDialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>

// Answers the message dialogs that show modally while it lives: each time
// one is up it records what the dialog shows, then runs the answer on it
// (which must close it).
class ModalDialogDriver {
public:
    struct Seen {
        std::string caption; // the window's
        std::string title;
        std::string message; // as the label shows it
        std::string okCaption;
        std::string cancelCaption;
        bool cancelVisible;
        bool noVisible; // the third answer of a question
    };

    explicit ModalDialogDriver(std::function<void(frmDialog&)> answer) : answer_(std::move(answer)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start(5);
    }

    // The buttons are pressed as a user presses them, with the mouse: the
    // events pass the application's event filters (a running job's too).
    static void pressOK(frmDialog& dialog) { QTest::mouseClick(dialog.cmdOK, Qt::LeftButton); }
    static void pressNo(frmDialog& dialog) { QTest::mouseClick(dialog.cmdNo, Qt::LeftButton); }
    static void pressCancel(frmDialog& dialog) { QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton); }

    std::vector<Seen> seen;

private:
    void poll() {
        auto* dialog = qobject_cast<frmDialog*>(QApplication::activeModalWidget());
        // A property, not the address: a later dialog may reuse an earlier one's.
        if (!dialog || !dialog->isVisible() || dialog->property("answered").toBool())
            return;
        dialog->setProperty("answered", true);
        seen.push_back({dialog->windowTitle().toStdString(), dialog->lblTitle->text().toStdString(),
                        dialog->lblDialog->text().toStdString(), dialog->cmdOK->text().toStdString(),
                        dialog->cmdCancel->text().toStdString(), dialog->cmdCancel->isVisible(),
                        dialog->cmdNo->isVisible()});
        answer_(*dialog);
    }

    std::function<void(frmDialog&)> answer_;
    QTimer timer_;
};
