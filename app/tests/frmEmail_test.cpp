#include "FileCommandFakes.h"
#include "ModalAnswer.h"
#include "WondraFixture.h"
#include "app/PageTable.h"
#include "app/frmEmail.h"
#include "platform/gui/tests/StubPrograms.h"
#include "testsupport/NamedControl.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

// Tools > E-mail on the main window with the program's pages: the dialog
// shows the Grid Design page's design fitted to its preview by a job of its
// own, the status line as it was; a design the server cannot fit is message
// 10, and the dialog opens all the same.
TEST_F(WondraTest, TheMainWindowsEmailDialogShowsThePreviewItsJobFittedOrMessage10) {
    StubPrograms stubs;
    stubs.add("xdg-email");
    auto server = std::make_shared<ForwardingServer>(std::make_shared<core::LumexaConnection>());
    frmWondra::Environment program = environment();
    program.pages = ProgramPages();
    program.imageServers.perCall = core::ImageServer(server);
    frmWondra window(std::move(program));
    ASSERT_TRUE(window.Show());
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    std::vector<std::string> seen;
    ModalAnswer<frmEmail> shown([&](frmEmail& dialog) {
        seen.push_back(std::to_string(testsupport::named<QLabel>(dialog, "picPreview")->pixmap().width()) + " '" +
                       window.StatusText() + "'");
        dialog.reject();
    });
    window.SetStatusText("");
    namedAction(window, "mnuToolsEmail")->trigger();
    EXPECT_TRUE(driver.seen.empty());

    server->refuse = [](const std::string& call) { return call.starts_with("imh08"); };
    namedAction(window, "mnuToolsEmail")->trigger();
    EXPECT_EQ(messageCodes(driver), std::vector<int>{10});
    EXPECT_EQ(seen, (std::vector<std::string>{"233 ''", "0 ''"}));
    EXPECT_TRUE(stubs.runs().empty());
}

} // namespace
