#include "platform/gui/UrlOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform::gui {

bool DesktopUrlOpener::OpenUrl(const std::string& address) {
    // Strict parsing keeps an encoded address as it is ("+" and "%2B" stay
    // apart) and refuses one that is not a valid address.
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    return url.isValid() && QDesktopServices::openUrl(url);
}

} // namespace platform::gui
