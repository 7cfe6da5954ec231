#include "platform/gui/UrlOpener.h"

#include <QDesktopServices>
#include <QObject>
#include <QUrl>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Takes the addresses the desktop would hand to the browser.
class RecordingHandler : public QObject {
    Q_OBJECT

public:
    std::vector<std::string> opened;

public slots:
    void open(const QUrl& url) { opened.push_back(url.toString(QUrl::FullyEncoded).toStdString()); }
};

} // namespace

TEST(UrlOpener, HandsTheAddressToTheDesktopWithoutEncodingItAgain) {
    RecordingHandler handler;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &handler, "open");
    platform::gui::DesktopUrlOpener opener;

    const std::string form = "https://site.example/reg/Zbportal.dll/Support?OS=Debian+12+%28x%2B1%29&Video=";
    EXPECT_TRUE(opener.OpenUrl(form));
    EXPECT_FALSE(opener.OpenUrl("https://site.example/a b")); // not a valid address: nothing opens
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));

    EXPECT_EQ(handler.opened, std::vector<std::string>{form});
}

#include "UrlOpener_test.moc"
