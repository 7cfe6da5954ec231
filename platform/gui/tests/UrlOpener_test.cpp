/*
 * Checks how a web address reaches the desktop: through the xdg-open program where the PATH has
 * one, otherwise through QDesktopServices. StubPrograms replaces the PATH for the length of a
 * test, so the script it writes, or its absence, decides which way is taken. The script's exit
 * code and running time stand for what the desktop does.
 */
#include "platform/gui/UrlOpener.h"
#include "platform/gui/tests/StubPrograms.h"
#include "testsupport/GiveUp.h"

#include <QDesktopServices>
#include <QObject>
#include <QUrl>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const std::string Form = "https://site.example/reg/Zbportal.dll/Support?OS=Debian+12+%28x%2B1%29&Video=";

// Takes the addresses the desktop would hand to the browser.
class RecordingHandler : public QObject {
    Q_OBJECT

public:
    std::vector<std::string> opened;

public slots:
    // Fully encoded, the address can be compared byte for byte with the one handed in.
    void open(const QUrl& url) { opened.push_back(url.toString(QUrl::FullyEncoded).toStdString()); }
};

} // namespace

TEST(UrlOpener, HandsTheWholeAddressToXdgOpenAndReadsItsExitCode) {
    StubPrograms stubs;
    stubs.add("xdg-open");
    const struct {
        const char* exitCode;
        bool opened;
    } cases[] = {{"0", true}, {"3", false}, {"4", false}};
    for (const auto& c : cases) {
        testsupport::ScopedEnvironmentVariable exit("TESSELO_STUB_EXIT", c.exitCode);
        EXPECT_EQ(platform::gui::DesktopUrlOpener().OpenUrl(Form, {}), c.opened) << c.exitCode;
    }
    EXPECT_EQ(stubs.runs(), std::vector<StubPrograms::Run>(3, {"xdg-open", {Form}}));

    // Not a valid whole address: nothing is started.
    for (const char* address : {"https://site.example/a b", "-x", "site.example/page"})
        EXPECT_FALSE(platform::gui::DesktopUrlOpener().OpenUrl(address, {})) << address;
    // Still the three runs from the exit codes above, so the refused addresses started no program.
    EXPECT_EQ(stubs.runs().size(), 3u);
}

TEST(UrlOpener, WaitsForXdgOpenThatTakesSecondsToFindNoBrowser) {
    StubPrograms stubs;
    // The script names sleep by its full path because the PATH holds nothing but the stub.
    stubs.add("xdg-open", "/bin/sleep 2.3");
    testsupport::ScopedEnvironmentVariable exit("TESSELO_STUB_EXIT", "3");
    EXPECT_FALSE(platform::gui::DesktopUrlOpener().OpenUrl(Form, {}));
}

TEST(UrlOpener, ABrowserThatKeepsXdgOpenWaitingHasTheAddressAndRunsOn) {
    StubPrograms stubs;
    const std::filesystem::path release = stubs.folder() / "release";
    const std::filesystem::path ended = stubs.folder() / "ended";
    stubs.add("xdg-open",
              "while [ ! -e '" + release.string() + "' ]; do /bin/sleep 0.01; done; : > '" + ended.string() + "'");
    EXPECT_TRUE(platform::gui::DesktopUrlOpener(30).OpenUrl(Form, {}));

    // The answer came while the script was still waiting for the release file, so its last line
    // has not run.
    EXPECT_FALSE(std::filesystem::exists(ended));
    testsupport::writeFile(release, "");
    EXPECT_TRUE(testsupport::waitUntil([&ended] { return std::filesystem::exists(ended); }));
}

TEST(UrlOpener, WithoutXdgOpenTheDesktopServicesHaveTheAddressAsItStands) {
    StubPrograms stubs;
    RecordingHandler handler;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &handler, "open");
    EXPECT_TRUE(platform::gui::DesktopUrlOpener().OpenUrl(Form, {}));
    EXPECT_FALSE(platform::gui::DesktopUrlOpener().OpenUrl("https://site.example/a b", {}));
    // Qt keeps a bare pointer to the handler, so it is taken out before the local object goes.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    EXPECT_EQ(handler.opened, std::vector<std::string>{Form});
}

#include "UrlOpener_test.moc"
