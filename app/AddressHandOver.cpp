#include "app/AddressHandOver.h"

#include "platform/gui/UrlOpener.h"
#include "platform/widgets/TwipsGeometry.h"
#include "platform/widgets/frmDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <memory>

namespace {

// The waiting pointer while it lives.
struct WaitingPointer {
    WaitingPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitingPointer() { QGuiApplication::restoreOverrideCursor(); }
    WaitingPointer(const WaitingPointer&) = delete;
    WaitingPointer& operator=(const WaitingPointer&) = delete;
};

bool opens(platform::gui::UrlOpener& urls, const std::string& address) {
    const WaitingPointer waiting;
    return urls.OpenUrl(address);
}

} // namespace

void OpenAddressInBrowser(platform::gui::UrlOpener& urls, const std::string& address) {
    if (opens(urls, address))
        return;
    QGuiApplication::clipboard()->setText(QString::fromStdString(address));
    ShowAddressNotOpened(address);
}

void ShowAddressNotOpened(const std::string& address) {
    QApplication::beep();
    auto dialog = std::make_unique<frmDialog>(QApplication::activeWindow());
    dialog->Title = "Tesselo! online";
    dialog->Message = "No web browser could be started to open the address below. It is on the clipboard: paste it "
                      "into your web browser's address bar.";
    dialog->OKonly = true;
    platform::gui::setGeometryTwips(*dialog->scrDialog, {2820, 1080, 2925, 1110});

    // Below the message, across the dialog: the address in the message's
    // colours, broken anywhere to fit, for the user to select and copy.
    auto* txtAddress = new QPlainTextEdit(QString::fromStdString(address), dialog.get());
    txtAddress->setObjectName(QStringLiteral("txtAddress"));
    txtAddress->setReadOnly(true);
    txtAddress->setWordWrapMode(QTextOption::WrapAnywhere);
    txtAddress->setFrameShape(QFrame::NoFrame);
    txtAddress->setFont(dialog->lblDialog->font());
    QPalette colors = txtAddress->palette();
    colors.setColor(QPalette::Base, Qt::transparent);
    colors.setColor(QPalette::Text, dialog->lblDialog->palette().color(QPalette::WindowText));
    txtAddress->setPalette(colors);
    txtAddress->viewport()->setAutoFillBackground(false);
    platform::gui::setGeometryTwips(*txtAddress, {240, 2250, 5505, 1230});
    dialog->ShowModal();
}
