#pragma once

#include "app/EmailCommand.h"
#include "core/services/ImageServer.h"
#include "platform/gui/Picture.h"

#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class ShapeControl;

namespace modMain {
class Jobs;
class MainWindowBusy;
class MainWindowStatus;
} // namespace modMain
namespace platform::gui {
class MailHandOver;
}

// The dialog "Email Wondra!": a preview of the picture, the size of the JPEG
// thumbnail to send (100, 200 or 400 pixels), "&Send", which hands the
// message with the thumbnail and, where there is one, the design file to
// the user's mail program for the user to address and send, and "&Cancel"
// (also Escape).
//
//     frmEmail form(services, {.DisplayPicture = picture, .Pattern = text, .AsArtWork = false}, owner);
//     const bool handedOver = form.Ask();

// What the dialog sends.
struct EmailRequest {
    // The picture to send.
    platform::gui::Picture DisplayPicture = {};
    // The page's design text; empty for none.
    std::string Pattern = {};
    // True for art work and other processed pictures, false for a grid
    // design: chooses how the picture is scaled.
    bool AsArtWork = false;
};

class frmEmail : public QDialog {
    Q_OBJECT

public:
    struct Services {
        modMain::MainWindowBusy& busy;
        modMain::MainWindowStatus& status;
        // The window's jobs; the preview and the thumbnail are made as the
        // dialog's own.
        modMain::Jobs& jobs;
        platform::gui::MailHandOver& mail;
        EmailFolder& folder;
        core::ImageServer server = core::ImageServer();
        std::function<core::Currency()> clock = {}; // modGlobal::GetSystemTimeMs when none
        // How Ask shows the loaded dialog: modally (exec) when empty. A test
        // drives the dialog here instead.
        std::function<void(frmEmail&)> showModal = {};
    };

    frmEmail(Services services, EmailRequest request, QWidget* owner = nullptr);

    // Loads the dialog and shows it modally (unless the user stopped the
    // preview): true when the message was handed over, false when not.
    bool Ask();
    // The loading alone, Ask's first step, for tests that drive the dialog
    // without showing it modally: asks whether a mail program can take the
    // message (message 510 with the reason when not; the dialog opens all
    // the same), and draws the preview, fitted into the preview box as the
    // dialog's job (message 10 when it cannot be). False when the user
    // stopped the fitting: the dialog is then not to be shown.
    bool Load();

    // The thumbnail size of the selected option (its tag).
    int32_t ThumbnailSize() const;
    // "&Send": hands the message over and hides the dialog; a failure is
    // message 500 with the reason, and the dialog stays open. Its thumbnail
    // is made as a job that Escape or Cancel stops: nothing is sent then,
    // nothing is said, and the dialog stays open.
    void Send();

private:
    void MakeControls();

    // Draws the preview of the request's picture; false when stopped.
    bool DrawPreview();

    Services services_;
    const EmailRequest request_;

    // The form's controls, each named as here (tests find them by name).
    QLabel* picPreview;
    ShapeControl* shpBack;
    QLabel* Image1;
    ShapeControl* Shape1;
    QGroupBox* frSize;
    std::array<QRadioButton*, 3> optSize;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
};
