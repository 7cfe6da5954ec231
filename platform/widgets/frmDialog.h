#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QPushButton;

// The message dialog form, captioned "Tesselo!" like the main window. Set
// Title, Message and OKonly, call ShowModal, then read OK.
class frmDialog : public QDialog {
    Q_OBJECT

public:
    explicit frmDialog(QWidget* parent = nullptr);

    std::string Title;
    std::string Message;
    bool OKonly = false; // hides the Cancel button
    bool OK = false;     // true when the OK button closed the dialog

    // Its load step (Cancel hidden for OKonly, texts into the labels, OK
    // false), then shown modally until a button, Escape or the close box
    // hides it.
    void ShowModal();

    QLabel* lblTitle;
    QLabel* lblDialog;
    QPushButton* cmdCancel; // pressed by the Escape key while it shows
    QPushButton* cmdOK;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
