#include "app/AddressHandOver.h"

#include "core/ui/modMainMessages.h"
#include "platform/gui/UrlOpener.h"

#include <QClipboard>
#include <QGuiApplication>

void OpenAddressInBrowser(platform::gui::UrlOpener& urls, const std::string& address) {
    if (urls.OpenUrl(address))
        return;
    QGuiApplication::clipboard()->setText(QString::fromStdString(address));
    constexpr char CR = '\r';
    modMain::MessageDialog(std::string("No web browser could be started to open this address:") + CR + CR + address +
                               CR + CR + "It is on the clipboard: paste it into your web browser's address bar.",
                           "Tesselo! online", true, false);
}
