#include "app/AddressHandOver.h"

#include "platform/gui/UrlOpener.h"
#include "platform/widgets/TwipsGeometry.h"
#include "platform/widgets/frmDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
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

namespace {

// The message that no browser opened the address, with the address below it
// for the user to select and copy.
class AddressNotOpened : public frmDialog {
public:
    AddressNotOpened(const std::string& address, QWidget* parent)
        : frmDialog({.Title = "Tesselo! online",
                     .Message = "No web browser could be started to open the address below. It is on the clipboard: "
                                "paste it into your web browser's address bar.",
                     .Buttons = MessageButtons::OKOnly},
                    parent) {
        setMessageHeightTwips(1110);
        // Below the message, across the dialog: the address in the message's
        // colours, broken anywhere to fit, for the user to select and copy.
        auto* txtAddress = new QPlainTextEdit(QString::fromStdString(address), this);
        txtAddress->setObjectName(QStringLiteral("txtAddress"));
        txtAddress->setReadOnly(true);
        txtAddress->setWordWrapMode(QTextOption::WrapAnywhere);
        txtAddress->setFrameShape(QFrame::NoFrame);
        txtAddress->setFont(MessageLabel().font());
        QPalette colors = txtAddress->palette();
        colors.setColor(QPalette::Base, Qt::transparent);
        colors.setColor(QPalette::Text, MessageLabel().palette().color(QPalette::WindowText));
        txtAddress->setPalette(colors);
        txtAddress->viewport()->setAutoFillBackground(false);
        platform::gui::setGeometryTwips(*txtAddress, {240, 2250, 5505, 1230});
    }
};

} // namespace

void ShowAddressNotOpened(const std::string& address) {
    QApplication::beep();
    auto dialog = std::make_unique<AddressNotOpened>(address, QApplication::activeWindow());
    dialog->Ask();
}
