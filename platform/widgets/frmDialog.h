#pragma once

#include <QDialog>
#include <optional>
#include <string>

class QLabel;
class QPushButton;
class QScrollArea;

// The buttons the message dialog offers.
enum class MessageButtons {
    OKCancel,
    OKOnly,      // Cancel hidden; Escape and the close box still answer as Cancel does
    YesNo,       // "&Yes" and "&No", the second answering as Cancel does
    YesNoCancel, // three answers: "&Yes", "&No" and "&Cancel"
};

// What the message dialog shows.
struct MessageRequest {
    std::string Title = {};
    std::string Message = {};
    MessageButtons Buttons = MessageButtons::OKCancel;
};

// The answers besides Cancel: the OK ("&Yes") button, and the "&No" of
// YesNoCancel.
enum class MessageAnswer { OK, No };

// The message dialog form, captioned "Tesselo!" like the main window:
//
//     frmDialog dialog({.Title = "Error", .Message = text, .Buttons = MessageButtons::OKOnly}, owner);
//     if (dialog.Ask() == MessageAnswer::OK) ...
//
// Its controls carry their names as object names (lblTitle, lblDialog,
// scrDialog, cmdOK, cmdNo, cmdCancel), which tests press them by.
class frmDialog : public QDialog {
    Q_OBJECT

public:
    explicit frmDialog(MessageRequest request, QWidget* parent = nullptr);

    // Shown modally until a button, Escape or the close box hides it: the
    // answer, or nothing for Cancel, Escape and the close box (also when
    // MessageButtons::OKOnly hides that button).
    std::optional<MessageAnswer> Ask();

protected:
    void paintEvent(QPaintEvent* event) override;

    // For a form that shows more below the message: the message's place cut
    // to this height, and its label, whose font and colours the rest takes.
    void setMessageHeightTwips(double twips);
    const QLabel& MessageLabel() const { return *lblDialog; }

private:
    const MessageRequest request_;
    std::optional<MessageAnswer> answer_;

    QLabel* lblTitle;
    QLabel* lblDialog;      // the message, inside scrDialog
    QScrollArea* scrDialog; // the message's place: it scrolls a message longer than the place
    QPushButton* cmdCancel;
    QPushButton* cmdOK;
    QPushButton* cmdNo; // shown only for YesNoCancel
};
