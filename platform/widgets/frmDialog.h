#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QPushButton;
class QScrollArea;

// The message dialog form, captioned "Tesselo!" like the main window. Set
// Title, Message and OKonly (or YesNoCancel), call ShowModal, then read OK
// (and No).
class frmDialog : public QDialog {
    Q_OBJECT

public:
    explicit frmDialog(QWidget* parent = nullptr);

    std::string Title;
    std::string Message;
    bool OKonly = false;      // hides the Cancel button
    bool YesNoCancel = false; // three answers: "&Yes", "&No" and "&Cancel"
    bool OK = false;          // true when the OK ("&Yes") button closed the dialog
    bool No = false;          // true when the "&No" button of YesNoCancel closed it

    // Its load step (Cancel hidden for OKonly; for YesNoCancel the three
    // buttons captioned and side by side; texts into the labels, OK and No
    // false), then shown modally until a button, Escape or the close box
    // hides it. Escape and the close box answer as Cancel does, also when
    // OKonly hides that button.
    void ShowModal();

    QLabel* lblTitle;
    QLabel* lblDialog;      // the message, inside scrDialog
    QScrollArea* scrDialog; // the message's place: it scrolls a message longer than the place
    QPushButton* cmdCancel;
    QPushButton* cmdOK;
    QPushButton* cmdNo; // shown only for YesNoCancel

protected:
    void paintEvent(QPaintEvent* event) override;
};
