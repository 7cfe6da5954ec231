// main() of the tests of the window against other programs that never
// answer: the application runs on X11, on a virtual display of the
// process's own (Xvfb), so that Qt reaches the clipboard's owners as the
// program does. Without Xvfb it runs offscreen, and the tests that need the
// display say why they skip.
#include "SilentPeers.h"

#include "platform/gui/Screen.h"
#include "platform/widgets/GuardedApplication.h"
#include "testsupport/TestEnvironment.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
    testing::InitGoogleTest(&argc, argv);
    testsupport::isolateProcessEnvironment();
    if (listing)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    else
        peers::StartDisplay();
    platform::widgets::GuardedApplication app(argc, argv);
    app.errorGuard().setPresenter([](const platform::widgets::EscapedError& error) {
        ADD_FAILURE() << "Run-time error " << error.number << " escaped an event handler: " << error.description;
    });
    platform::gui::checkScreenReadsOnGuiThread(true);
    const int result = RUN_ALL_TESTS();
    return result;
}
