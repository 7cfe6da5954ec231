// The error guard around event handlers and the application that runs every
// event through it.
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/GuardedApplication.h"

#include "platform/RunTimeError.h"
#include "platform/widgets/frmDialog.h"
#include "testsupport/NamedControl.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <vector>

using platform::widgets::ErrorGuard;
using platform::widgets::EscapedError;
using platform::widgets::GuardedApplication;

namespace {

// An error as a presenter received it, comparable by value so that a test can check the whole list
// of errors, their order included.
struct Shown {
    int number;
    std::string description;
    bool operator==(const Shown&) const = default;
};

} // namespace

TEST(EscapedError, EveryExceptionBecomesANumberAndAText) {
    const struct {
        const char* name;
        std::function<void()> raise;
        Shown expected;
    } cases[] = {
        {"run-time error", [] { throw RunTimeError(ErrorNumber::InvalidPicture); }, {481, "Invalid picture"}},
        {"own description",
         [] { throw RunTimeError(1010, "Control is not suitable"); },
         {1010, "Control is not suitable"}},
        {"out of memory", [] { throw std::bad_alloc(); }, {7, "Out of memory"}},
        {"other std::exception", [] { throw std::out_of_range("index 9 past the end"); }, {51, "index 9 past the end"}},
        {"not an exception class", [] { throw 42; }, {51, "Internal error"}},
    };
    for (const auto& c : cases) {
        std::exception_ptr escaped;
        try {
            c.raise();
        } catch (...) {
            // Holding the exception pointer keeps the exception alive after the handler ends, so
            // it can be described outside the catch block. Catching everything is needed because
            // one case throws a plain int.
            escaped = std::current_exception();
        }
        const EscapedError error = platform::widgets::describeEscapedError(escaped);
        EXPECT_EQ((Shown{error.number, error.description}), c.expected) << c.name;
    }
    // Two carriage returns leave a blank line between number and text; the message dialog turns
    // them into line feeds.
    EXPECT_EQ(platform::widgets::escapedErrorText({7, "Out of memory"}), "Run-time error '7':\r\rOut of memory");
}

TEST(ErrorGuard, ShowsWhatEscapesAndOnlyLogsWhatEscapesWhileShowing) {
    std::vector<Shown> shown;
    ErrorGuard guard;
    guard.setPresenter([&](const EscapedError& error) {
        // An error that escapes while another is being shown must not be presented too, or this
        // presenter would call itself without end. The list therefore ends with two errors,
        // although four were thrown.
        shown.push_back({error.number, error.description});
        // The message's event loop runs a handler that fails again.
        EXPECT_FALSE(guard.run([] { throw RunTimeError(ErrorNumber::Overflow); }));
    });
    // The result tells whether the handler ran to its end: true here, false for the handlers below
    // that throw.
    EXPECT_TRUE(guard.run([] {}));
    EXPECT_FALSE(guard.run([] { throw RunTimeError(ErrorNumber::FileNotFound); }));
    EXPECT_FALSE(guard.run([] { throw std::bad_alloc(); })); // shown again once the first has closed
    EXPECT_EQ(shown, (std::vector<Shown>{{53, "File not found"}, {7, "Out of memory"}}));
}

TEST(ErrorGuard, ByDefaultShowsTheMessageDialog) {
    std::string title, message;
    bool cancelVisible = true;
    // The guard's call blocks in the dialog's own event loop until the dialog closes, so the
    // answer has to come from a timer that fires inside that loop.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<frmDialog*>(QApplication::activeModalWidget());
        // The timer may fire before the dialog is up; it then does nothing and tries again 5 ms
        // later.
        if (!dialog || !dialog->isVisible())
            return;
        // The texts and the button's state are copied out before the click, because the dialog is
        // discarded once it closes.
        title = testsupport::control<QLabel>(*dialog, "lblTitle").text().toStdString();
        message = testsupport::control<QLabel>(*dialog, "lblDialog").text().toStdString();
        cancelVisible = testsupport::control<QPushButton>(*dialog, "cmdCancel").isVisible();
        testsupport::control<QPushButton>(*dialog, "cmdOK").click();
    });
    // Started before the guard runs, since the next statement does not return while the dialog is
    // open.
    answer.start(5);
    ErrorGuard guard;
    EXPECT_FALSE(guard.run([] { throw RunTimeError(ErrorNumber::PathNotFound); }));
    EXPECT_EQ(title, "Error");
    EXPECT_EQ(message, "Run-time error '76':\n\nPath not found");
    EXPECT_FALSE(cancelVisible);
}

namespace {

// A widget whose mouse press fails; it records the keys it receives.
class FailingWidget : public QWidget {
public:
    // Holds only the keys whose handler finished; F throws before it is recorded.
    std::vector<int> keys;

protected:
    void mousePressEvent(QMouseEvent*) override { throw RunTimeError(ErrorNumber::InvalidPicture); }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_F)
            throw std::runtime_error("key F failed");
        keys.push_back(event->key());
    }
};

// The running application's errors recorded instead of shown.
struct GuardedApplicationTest : testing::Test {
    void SetUp() override {
        application = GuardedApplication::instance();
        // These tests need the test program to run a GuardedApplication; without one, set-up stops
        // here and the test body is skipped.
        ASSERT_NE(application, nullptr);
        // The guard belongs to the application and outlives the test. The presenter before this
        // one is kept so that TearDown can put it back.
        previous = application->errorGuard().setPresenter([this](const EscapedError& error) {
            shown.push_back({error.number, error.description});
        });
    }
    // Runs even when set-up failed, hence the check for null. The presenter refers to this
    // fixture, so it must be replaced before the fixture is destroyed.
    void TearDown() override {
        if (application)
            application->errorGuard().setPresenter(previous);
    }

    GuardedApplication* application = nullptr;
    ErrorGuard::Presenter previous;
    std::vector<Shown> shown;
};

} // namespace

TEST_F(GuardedApplicationTest, AFailingHandlerShowsItsErrorAndLaterEventsAreStillDelivered) {
    FailingWidget widget;
    widget.show();
    // A click is a press and a release; only the press throws, so one error is expected.
    QTest::mouseClick(&widget, Qt::LeftButton);
    EXPECT_EQ(shown, (std::vector<Shown>{{481, "Invalid picture"}}));

    QTest::keyClick(&widget, Qt::Key_A);
    QTest::keyClick(&widget, Qt::Key_F);
    QTest::keyClick(&widget, Qt::Key_B);
    // F fails between A and B, yet B still arrives: an error ends only the handling of its own
    // event.
    EXPECT_EQ(widget.keys, (std::vector<int>{Qt::Key_A, Qt::Key_B}));
    EXPECT_EQ(shown.back(), (Shown{51, "key F failed"}));

    // Posted events too: the queue goes on after the one that failed.
    QCoreApplication::postEvent(&widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_F, Qt::NoModifier));
    QCoreApplication::postEvent(&widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier));
    // Delivers both posted keys in one call. F throws first, and C must still be taken from the
    // queue after it.
    QCoreApplication::sendPostedEvents(&widget, QEvent::KeyPress);
    EXPECT_EQ(widget.keys, (std::vector<int>{Qt::Key_A, Qt::Key_B, Qt::Key_C}));
    // One error from the mouse press, one from the F sent directly and one from the F posted.
    EXPECT_EQ(shown.size(), 3u);
}

TEST_F(GuardedApplicationTest, ACommandShowsItsErrorAtItsEntryAndTheSignalReturnsNormally) {
    QAction action;
    action.setCheckable(true);
    std::vector<bool> checks;
    // The check state is recorded before the throw, so the list shows that the command was entered
    // each time, even though it failed.
    QObject::connect(&action, &QAction::toggled, &action, platform::widgets::guardedCommand<bool>([&](bool checked) {
        checks.push_back(checked);
        throw RunTimeError(ErrorNumber::InvalidPicture);
    }));
    // Emitted outside any event: only the command's own guard stands between
    // the error and the emitter.
    EXPECT_NO_THROW(action.toggle());
    EXPECT_EQ(shown, (std::vector<Shown>{{481, "Invalid picture"}}));
    EXPECT_NO_THROW(action.toggle());
    // The failure neither disconnects the command nor stops the action: the second toggle calls it
    // again, now with false, and shows a second error.
    EXPECT_EQ(checks, (std::vector<bool>{true, false}));
    EXPECT_EQ(shown.size(), 2u);
}
