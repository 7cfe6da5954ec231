#include "app/AddressHandOver.h"

#include "core/ui/Jobs.h"
#include "platform/gui/UrlOpener.h"
#include "platform/widgets/TwipsGeometry.h"
#include "platform/widgets/frmDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <memory>

void OpenAddressInBrowser(modMain::Jobs& jobs, platform::gui::UrlOpener& urls, const std::string& address) {
    const platform::Outcome<bool> opened = modMain::RunForResult(
        jobs, [&](modMain::JobSteps& steps) { return urls.OpenUrl(address, [&steps] { return steps.Stopping(); }); },
        [](int) { return std::string("Opening your web browser..."); });
    // Stopped, or not begun: nothing to tell.
    if (!opened || *opened)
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
