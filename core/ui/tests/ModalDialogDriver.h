#pragma once

#include "platform/widgets/frmDialog.h"
#include "testsupport/NamedControl.h"

#include <QApplication>
#include <QElapsedTimer>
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
        clock_.start();
        timer_.start(5);
    }

    // The buttons are pressed as a user presses them, with the mouse: the
    // events pass the application's event filters (a running job's too).
    static void pressOK(frmDialog& dialog) { QTest::mouseClick(&button(dialog, "cmdOK"), Qt::LeftButton); }
    static void pressNo(frmDialog& dialog) { QTest::mouseClick(&button(dialog, "cmdNo"), Qt::LeftButton); }
    static void pressCancel(frmDialog& dialog) { QTest::mouseClick(&button(dialog, "cmdCancel"), Qt::LeftButton); }

    // The dialog's button and labels by their names.
    static QPushButton& button(const frmDialog& dialog, const char* name) {
        return testsupport::control<QPushButton>(dialog, name);
    }
    static QLabel& label(const frmDialog& dialog, const char* name) { return testsupport::control<QLabel>(dialog, name); }

    std::vector<Seen> seen;

private:
    void poll() {
        auto* dialog = qobject_cast<frmDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // A property, not the address: a later dialog may reuse an earlier one's.
        const QVariant answeredAt = dialog->property("answeredAt");
        if (answeredAt.isValid()) {
            // A click sent while the dialog was still being laid out on a
            // busy machine can miss its button: answered again, not seen twice.
            if (clock_.elapsed() - answeredAt.toLongLong() > ReanswerMs) {
                dialog->setProperty("answeredAt", clock_.elapsed());
                answer_(*dialog);
            }
            return;
        }
        dialog->setProperty("answeredAt", clock_.elapsed());
        seen.push_back({dialog->windowTitle().toStdString(), label(*dialog, "lblTitle").text().toStdString(),
                        label(*dialog, "lblDialog").text().toStdString(), button(*dialog, "cmdOK").text().toStdString(),
                        button(*dialog, "cmdCancel").text().toStdString(), button(*dialog, "cmdCancel").isVisible(),
                        button(*dialog, "cmdNo").isVisible()});
        answer_(*dialog);
    }

    static constexpr qint64 ReanswerMs = 1000;
    std::function<void(frmDialog&)> answer_;
    QTimer timer_;
    QElapsedTimer clock_;
};
