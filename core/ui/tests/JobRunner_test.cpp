// Jobs on a worker thread: the window turning meanwhile, the step count,
// Cancel and Escape, failures, input and re-entry while a job runs.
#include "core/ui/JobCancelBox.h"
#include "core/ui/JobRunner.h"
#include "core/ui/modMainMessages.h"
#include "core/ui/tests/FakeMainWindow.h"
#include "core/ui/tests/ModalDialogDriver.h"
#include "testsupport/EscapeWhenWaiting.h"
#include "testsupport/GiveUp.h"
#include "testsupport/JobTestSupport.h"
#include "testsupport/Outcomes.h"
#include "testsupport/RecordingImageServer.h"
#include "testsupport/StoppableImageServer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <vector>

using jobtest::cancelButton;
using jobtest::Poll;
using jobtest::waitFor;
using modMain::Job;
using modMain::JobRunner;
using modMain::JobSteps;
using Strings = std::vector<std::string>;

namespace {

// Status text for a step counted from 1; jobs take this function as their second part, and
// stepOf3(2) gives "Step 2 of 3".
std::string stepOf3(int step) { return "Step " + std::to_string(step) + " of 3"; }

// One fake window fills both of the runner's roles, so busy commands and status texts land in the
// same object. It is declared before the runner, which holds pointers to it: members are destroyed
// in reverse order, so the window outlives the runner.
class JobRunnerTest : public testing::Test {
protected:
    FakeMainWindow window;
    JobRunner runner{&window, &window};
};

} // namespace

TEST_F(JobRunnerTest, SlowStepsRunWhileTheEventLoopTurnsAndTheStatusLineCountsThem) {
    // Each step lasts until the window's loop has turned during it.
    const jobtest::WindowTurns turns;
    // Written on the worker and read by the test only after the run has returned, so neither this
    // vector nor the thread id needs a lock.
    std::vector<bool> turnedInStep;
    std::thread::id worker;
    const std::optional<int> result = modMain::RunForResult(
        runner,
        [&](JobSteps& steps) {
            worker = std::this_thread::get_id();
            for (int step = 1; step <= 3; ++step) {
                turnedInStep.push_back(turns.awaitTurn());
                // The first step is counted without a call, so three steps take two calls of Next.
                // A call after the last step would count a step too many.
                if (step < 3)
                    steps.Next();
            }
            return 42;
        },
        stepOf3)
                                           .Value();

    EXPECT_EQ(result, 42);
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_EQ(turnedInStep, std::vector<bool>(3, true)) << "the timer fired while each step ran";
    EXPECT_EQ(window.statusTexts, (Strings{"Step 1 of 3", "Step 2 of 3", "Step 3 of 3"}));
    // Three steps share one busy period: the window is disabled and enabled once per job, not once
    // per step.
    EXPECT_EQ(window.calls,
              (Strings{"SetEnabled false", "SetMousePointer 11", "SetEnabled true", "SetMousePointer 0"}));
    EXPECT_FALSE(JobRunner::Running());
}

// WindowJobRun wraps the same two roles in a callable, so code that is handed only that callable
// gets the worker thread, step texts and busy state of a JobRunner.
TEST_F(JobRunnerTest, TheWindowsJobRunRunsEachJobAsARunnerDoes) {
    const modMain::JobRun run = modMain::WindowJobRun(&window, &window);
    std::thread::id worker;
    EXPECT_EQ(run({[&](JobSteps& steps) {
                       worker = std::this_thread::get_id();
                       steps.Next();
                   },
                   stepOf3}).State(),
              platform::Ending::Done);
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_EQ(window.statusTexts, (Strings{"Step 1 of 3", "Step 2 of 3"}));
    EXPECT_EQ(window.calls,
              (Strings{"SetEnabled false", "SetMousePointer 11", "SetEnabled true", "SetMousePointer 0"}));
    // JobCancelled thrown by the work itself becomes the Cancelled ending and does not reach the
    // caller as an exception, unlike the runtime_error in
    // AFailureOfTheWorkIsThrownOnTheGuiThreadAfterTheBusyStateEnds.
    EXPECT_EQ(run({[](JobSteps&) { throw modMain::JobCancelled{}; }}).State(), platform::Ending::Cancelled);
}

TEST_F(JobRunnerTest, CancelOrEscapeStopsTheJobBetweenSteps) {
    struct Case {
        const char* what;
        std::function<bool()> cancel; // true once it has cancelled
    };
    QWidget page;
    page.show();
    const Case cases[] = {
        {"the Cancel button",
         [] {
             // The box may not be up at the first poll; returning false then makes the poll try
             // again.
             QPushButton* button = cancelButton();
             if (button)
                 QTest::mouseClick(button, Qt::LeftButton);
             return button != nullptr;
         }},
        {"Escape on the main window's page",
         [&page] {
             QTest::keyClick(&page, Qt::Key_Escape);
             return true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::atomic<bool> started = false;
        std::atomic<bool> cancelled = false;
        // Testing started first keeps the cancel from coming before the work runs. The assignment
        // releases the waiting worker only after the click or key has been sent, so the cancel is
        // already asked for when the work reaches Next.
        Poll poll([&] { return started && (cancelled = c.cancel()); });
        int stepsRun = 0;
        const std::optional<int> result = modMain::RunForResult(runner, [&](JobSteps& steps) {
            ++stepsRun;
            started = true;
            waitFor(cancelled);
            // Next leaves the work by an exception once the job is to stop, so the second
            // increment is never reached and stepsRun stays 1.
            steps.Next();
            ++stepsRun;
            return 1;
        }).Value();
        EXPECT_FALSE(result);
        EXPECT_EQ(stepsRun, 1);
        EXPECT_TRUE(window.enabled);
        EXPECT_EQ(cancelButton(), nullptr) << "the box goes with the job";
    }
}

// The image servers a job's steps give its work stop inside a call once the
// job is to stop: a new object per call, and one kept for a run of calls.
TEST_F(JobRunnerTest, EscapeStopsACallOfTheServersTheJobsStepsGive) {
    // One stoppable server stands behind both cases, so its count of stopped calls keeps growing
    // from case to case.
    const auto stops =
        std::make_shared<testsupport::StoppableImageServer>(std::make_shared<testsupport::RecordingImageServer>());
    stops->stopIn("imh10");
    int keptMade = 0;
    // The maker receives the job's stop flag and builds a server that watches it. Counting its
    // calls shows how many objects the kept case needed.
    const modMain::KeptImageServerMaker kept = [&](const std::atomic<bool>& stop) {
        ++keptMade;
        return core::ImageServer(stops->watching(stop));
    };
    const struct {
        const char* what;
        std::function<core::ImageServer(JobSteps&)> server;
    } cases[] = {
        {"per call", [&](JobSteps& steps) { return steps.Server(core::ImageServer(stops)); }},
        {"kept", [&](JobSteps& steps) { return steps.KeptServer(kept); }},
    };
    QWidget page;
    page.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken anew for each case because the count carries over; each case must add exactly one
        // stopped call.
        const int stoppedBefore = stops->stopped();
        testsupport::EscapeWhenWaiting escape(*stops, &page);
        std::string answer;
        EXPECT_EQ(runner.Run({[&](JobSteps& steps) {
                      // endOf turns the way the call ended into text, so a stopped call does not
                      // end the work here. Check then ends it, and the failure line below is
                      // reached only if Check lets a cancelled job go on.
                      answer = testsupport::endOf(c.server(steps).imageInfo("picture"));
                      steps.Check();
                      ADD_FAILURE() << "the job went on after its cancel";
                  }}).State(),
                  platform::Ending::Cancelled);
        EXPECT_TRUE(escape.pressed());
        EXPECT_EQ(answer, "cancelled");
        EXPECT_EQ(stops->stopped(), stoppedBefore + 1);
    }
    // Only the second case asks for a kept server, and its single call makes a single object.
    EXPECT_EQ(keptMade, 1);
}

TEST_F(JobRunnerTest, ACancelDuringTheLastStepDiscardsItsResult) {
    std::atomic<bool> cancelled = false;
    Poll poll([&] {
        // Cancel comes before the flag is set: in the other order the work could finish before the
        // cancel was asked for, and the job might end as Done.
        runner.Cancel();
        return cancelled = true;
    });
    bool finished = false;
    // The work calls neither Next nor Check, so nothing interrupts it and finished becomes true.
    // The runner still has to report Cancelled after a last step that ran to its end.
    const platform::Outcome<> end = runner.Run({[&](JobSteps&) {
        waitFor(cancelled);
        finished = true;
    }});
    EXPECT_TRUE(finished);
    EXPECT_EQ(end.State(), platform::Ending::Cancelled);
}

TEST_F(JobRunnerTest, AFailureOfTheWorkIsThrownOnTheGuiThreadAfterTheBusyStateEnds) {
    int steps = 0;
    // The exception starts on the worker and has to surface from Run on the calling thread. Next
    // succeeds before the throw, so the failure falls in the second step, and steps stays 1
    // because the work is run once.
    EXPECT_THROW(runner.Run({[&](JobSteps& job) {
        ++steps;
        job.Next();
        throw std::runtime_error("broken");
    }}),
                 std::runtime_error);
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(window.enabled);
    EXPECT_EQ(window.mousePointer, modMain::DefaultPointer);
    EXPECT_FALSE(JobRunner::Running());
    // The runner is ready for the next job.
    EXPECT_EQ(runner.Run({[](JobSteps&) {}}).State(), platform::Ending::Done);
}

TEST_F(JobRunnerTest, WhileAJobRunsInputIsDroppedAndNoSecondJobStarts) {
    QPushButton button("Apply");
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    button.show();
    std::atomic<bool> tried = false;
    std::optional<platform::Outcome<>> second;
    // A separate runner, so the refusal below shows that a running job blocks all runners and not
    // just the one that started it.
    JobRunner other(nullptr, &window);
    Poll poll([&] {
        QTest::mouseClick(&button, Qt::LeftButton);
        // Run returns at once with Refused and does not call the work, which would report a test
        // failure if it ran. Waiting for the first job here would hang, as that job waits for
        // tried.
        second = other.Run({[](JobSteps&) { ADD_FAILURE() << "a second job ran"; }});
        return tried = true;
    });
    window.calls.clear();
    EXPECT_EQ(runner.Run({[&](JobSteps&) { waitFor(tried); }}).State(), platform::Ending::Done);

    // An assertion that stops the test, since reading an empty optional below would be undefined
    // behaviour.
    ASSERT_TRUE(second);
    EXPECT_EQ(second->State(), platform::Ending::Refused);
    EXPECT_EQ(second->Reason(), modMain::JobRefusedReason);
    EXPECT_EQ(clicks, 0);
    // The same click as during the job now counts, which shows that the job held back the first
    // one and that the button itself works.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1) << "input reaches the window again after the job";
}

TEST_F(JobRunnerTest, AWindowBusyAlreadyStaysBusyAfterTheJob) {
    const modMain::BusyGuard outer(window);
    // Clears the guard's own commands, so the list stays empty only if the job sends none. A job
    // that enabled the window at its end would break the busy state that outer still holds.
    window.calls.clear();
    EXPECT_EQ(runner.Run({[](JobSteps&) {}}).State(), platform::Ending::Done);
    EXPECT_TRUE(window.calls.empty());
    EXPECT_FALSE(window.enabled);
}

TEST_F(JobRunnerTest, AMessageThatOpensDuringAJobTakesTheUsersAnswerAndTheJobEndsNormally) {
    struct Case {
        const char* what;
        std::function<void(frmDialog&)> answer;
        bool answeredYes;
    };
    // Both answers must leave the job alone: Escape answers the message with false and must not
    // also count as the job's own Escape.
    const Case cases[] = {
        {"a click on OK", ModalDialogDriver::pressOK, true},
        {"Escape, the message's own Cancel", [](frmDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModalDialogDriver driver(c.answer);
        // Should the message take no answer, it is closed behind the user's
        // back once the give-up has passed, so that the test fails instead
        // of hanging.
        QTimer rescue;
        rescue.setSingleShot(true);
        QObject::connect(&rescue, &QTimer::timeout, [] {
            if (QWidget* message = QApplication::activeModalWidget())
                message->hide();
        });
        rescue.start(testsupport::GiveUpMs);
        // Opened from a timer while the job runs, as the error guard's
        // message for an error escaping a timer or a paint.
        std::atomic<bool> answered = false;
        std::optional<bool> answer;
        // With no delay the timer fires as soon as an event loop turns, which here is the one
        // inside Run, so the message opens while the job is running.
        QTimer::singleShot(0, [&] {
            answer = modMain::MessageDialog("Go on?", "Question", false, false);
            answered = true;
        });

        EXPECT_EQ(runner.Run({[&](JobSteps& steps) {
            // The work waits until the message is answered and only then calls Next. Had the
            // Escape cancelled the job as well, Next would end it and the state would be
            // Cancelled.
            waitFor(answered);
            steps.Next();
        }}).State(),
                  platform::Ending::Done);
        EXPECT_EQ(answer, c.answeredYes);
        EXPECT_EQ(driver.seen.size(), 1u);
        EXPECT_TRUE(window.enabled);
    }
}

TEST_F(JobRunnerTest, ADialogRunningItsOwnJobTakesNoInputButItsCancelBoxDoes) {
    QDialog dialog;
    QPushButton button("Apply", &dialog);
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    JobRunner dialogJobs(nullptr, &window);
    std::atomic<bool> started = false;
    std::atomic<bool> cancelled = false;
    std::optional<platform::Outcome<>> end;
    // Fires inside dialog.exec(), so the dialog is already open and modal when its job begins and
    // the cancel box appears after it.
    QTimer::singleShot(0, &dialog, [&] {
        end = dialogJobs.Run({[&](JobSteps& steps) {
            started = true;
            waitFor(cancelled);
            steps.Next();
        }});
        // Reached once Run has returned; it ends dialog.exec(), which would otherwise keep the
        // test waiting.
        dialog.accept();
    });
    Poll poll([&] {
        QPushButton* cancel = cancelButton();
        // Until the work has begun and the box exists there is nothing to cancel; false asks for
        // another poll.
        if (!started || !cancel)
            return false;
        QTest::mouseClick(&button, Qt::LeftButton);
        // Through the window system, which refuses a click on a window that
        // a modal dialog blocks.
        QWidget* box = cancel->window();
        // The click goes to the box's window, so the button's centre is mapped from the button's
        // coordinates into the window's.
        QTest::mouseClick(box->windowHandle(), Qt::LeftButton, {}, cancel->mapTo(box, cancel->rect().center()));
        return cancelled = true;
    });
    dialog.exec();

    ASSERT_TRUE(end);
    EXPECT_EQ(end->State(), platform::Ending::Cancelled);
    EXPECT_EQ(clicks, 0) << "the dialog was open before the job began";
}

TEST_F(JobRunnerTest, ACloseOfTheJobsWindowCancelsTheJobAndHappensOnceItHasEnded) {
    // Notes for each close event that arrives whether a job was running at that moment. An empty
    // list therefore means that no close event was delivered. The base class still handles the
    // event, so an accepted close really hides the window.
    class Window : public QWidget {
    public:
        std::vector<bool> closedWhileAJobRan;

    protected:
        void closeEvent(QCloseEvent* event) override {
            closedWhileAJobRan.push_back(JobRunner::Running());
            QWidget::closeEvent(event);
        }
    };
    Window jobsWindow;
    QWidget statusLine(&jobsWindow);
    // The status line is the link between the fake main window and jobsWindow: as its child, it
    // marks jobsWindow as the window the job belongs to. The window called other has no such link.
    window.statusLine = &statusLine;
    jobsWindow.show();
    Window other;
    other.show();
    std::atomic<bool> started = false;
    std::atomic<bool> closed = false;
    Poll poll([&] {
        if (!started)
            return false;
        jobtest::pressCloseBox(other);
        jobtest::pressCloseBox(jobsWindow);
        return closed = true;
    });
    int stepsRun = 0;
    EXPECT_EQ(runner.Run({[&](JobSteps& steps) {
        ++stepsRun;
        started = true;
        waitFor(closed);
        // The close of jobsWindow has asked for the cancel by now, so Next ends the work and
        // stepsRun stays 1.
        steps.Next();
        ++stepsRun;
    }}).State(),
              platform::Ending::Cancelled);
    EXPECT_EQ(stepsRun, 1);
    EXPECT_TRUE(jobsWindow.closedWhileAJobRan.empty()) << "the close waits for the job";
    EXPECT_TRUE(jobsWindow.isVisible());

    // The held close is delivered only when events are processed after Run has returned, which is
    // why the one entry recorded is false.
    QCoreApplication::processEvents();
    EXPECT_EQ(jobsWindow.closedWhileAJobRan, std::vector<bool>{false});
    EXPECT_FALSE(jobsWindow.isVisible());
    EXPECT_TRUE(other.closedWhileAJobRan.empty()) << "another window's close is input to it, and dropped";
    EXPECT_TRUE(other.isVisible());
}

TEST_F(JobRunnerTest, TheCancelBoxShowsInsideTheWindowAtTheRightEndOfItsStatusLine) {
    QWidget jobsWindow;
    jobsWindow.setGeometry(100, 80, 800, 600);
    QWidget statusLine(&jobsWindow);
    // The line fills the bottom of the window: it starts at 568 and is 32 high, which ends it at
    // the window's height of 600.
    statusLine.setGeometry(0, 568, 800, 32);
    window.statusLine = &statusLine;
    jobsWindow.show();
    QRect box;
    std::atomic<bool> shown = false;
    Poll poll([&] {
        QPushButton* cancel = cancelButton();
        if (!cancel)
            return false;
        // Read before Cancel, because the box goes away with the job. The flag is set last, so the
        // work waits until the place has been taken.
        box = cancel->window()->frameGeometry();
        runner.Cancel();
        return shown = true;
    });
    EXPECT_EQ(runner.Run({[&](JobSteps& steps) {
        waitFor(shown);
        steps.Next();
    }}).State(),
              platform::Ending::Cancelled);

    // frameGeometry of a top-level window is in screen coordinates, while the status line's own
    // place is relative to its parent, so line and window are both mapped to the screen before
    // comparing.
    const QRect line(statusLine.mapToGlobal(QPoint(0, 0)), statusLine.size());
    EXPECT_TRUE(QRect(jobsWindow.mapToGlobal(QPoint(0, 0)), jobsWindow.size()).contains(box)) << "inside the window";
    EXPECT_TRUE(box.intersects(line)) << "on the status line";
    EXPECT_GT(box.left(), line.center().x()) << "at its right end";
}

// Checks the placing as plain arithmetic on rectangles, with no window shown, so windows that
// reach past the screen can be tried on any display.
TEST(JobCancelBoxPlace, TheBoxStaysOnTheScreenInsideTheWindowByTheStatusLine) {
    const QSize box(90, 36);
    const QRect screen(0, 0, 1280, 1024);
    struct Case {
        const char* what;
        QRect window;
        QRect line; // empty: none
    };
    // In the second case the line starts at 1168, below a screen 1024 high, so the box cannot sit
    // on it and has to move up into the visible part. In the third the window runs from 900 to
    // 1699, but only the part up to 1279 can be seen.
    const Case cases[] = {
        {"a window on the screen", {100, 80, 800, 600}, {100, 648, 800, 32}},
        {"a window reaching below the screen", {100, 600, 800, 600}, {100, 1168, 800, 32}},
        {"a window reaching past the right edge", {900, 80, 800, 600}, {900, 648, 800, 32}},
        {"no status line", {100, 80, 800, 600}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Place returns just the top left corner; the box's size completes the rectangle that is
        // checked.
        const QRect placed(JobCancelBox::Place(box, c.line, c.window, screen), box);
        EXPECT_TRUE(c.window.intersected(screen).contains(placed));
        // The limits come from the visible part of the window. For the window reaching below the
        // screen that part ends at 1023, so the box's bottom must lie beyond 1023 - 2 * 36 = 951.
        // For the one past the right edge its centre is at 1089, and the box's left edge must lie
        // beyond that.
        EXPECT_GT(placed.bottom(), c.window.intersected(screen).bottom() - 2 * box.height()) << "at the bottom";
        EXPECT_GT(placed.left(), c.window.intersected(screen).center().x()) << "on the right";
    }
}
