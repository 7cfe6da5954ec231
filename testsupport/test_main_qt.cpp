#include "platform/gui/Screen.h"
#include "platform/widgets/GuardedApplication.h"
#include "testsupport/TestEnvironment.h"

#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testsupport::isolateProcessEnvironment();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Events run under the program's error guard; an error escaping a handler
    // fails the running test instead of waiting on the error message.
    platform::widgets::GuardedApplication app(argc, argv);
    app.errorGuard().setPresenter([](const platform::widgets::EscapedError& error) {
        ADD_FAILURE() << "Run-time error " << error.number << " escaped an event handler: " << error.description;
    });
    // A job's worker that reads the screen fails its test, not only in debug builds.
    platform::gui::checkScreenReadsOnGuiThread(true);
    return RUN_ALL_TESTS();
}
