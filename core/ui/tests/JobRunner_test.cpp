// Jobs on a worker thread: the window turning meanwhile, the step count,
// Cancel and Escape, failures, input and re-entry while a job runs.
#include "core/ui/JobRunner.h"
#include "core/ui/modMainMessages.h"
#include "core/ui/tests/FakeMainWindow.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

using modMain::Job;
using modMain::JobEnd;
using modMain::JobRunner;
using modMain::JobSteps;
using Strings = std::vector<std::string>;
using namespace std::chrono_literals;

namespace {

std::string stepOf3(int step) { return "Step " + std::to_string(step) + " of 3"; }

// Waits on the worker until flag is set (or a generous time has passed, so
// that a broken test ends).
void waitFor(const std::atomic<bool>& flag) {
    for (int i = 0; i < 1000 && !flag; ++i)
        std::this_thread::sleep_for(5ms);
}

QPushButton* cancelButton() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* button = window->findChild<QPushButton*>("cmdCancelJob"); button && window->isVisible())
            return button;
    return nullptr;
}

// Runs action from the event loop every few milliseconds until it says it
// is done.
class Poll {
public:
    explicit Poll(std::function<bool()> action) {
        QObject::connect(&timer_, &QTimer::timeout, [this, action = std::move(action)] {
            if (action())
                timer_.stop();
        });
        timer_.start(5);
    }

private:
    QTimer timer_;
};

class JobRunnerTest : public testing::Test {
protected:
    FakeMainWindow window;
    JobRunner runner{&window, &window};
};

} // namespace

TEST_F(JobRunnerTest, SlowStepsRunWhileTheEventLoopTurnsAndTheStatusLineCountsThem) {
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(5);
    std::thread::id worker;
    const std::optional<int> result = modMain::RunForResult(
        runner,
        [&](JobSteps& steps) {
            worker = std::this_thread::get_id();
            for (int step = 1; step <= 3; ++step) {
                std::this_thread::sleep_for(40ms);
                if (step < 3)
                    steps.Next();
            }
            return 42;
        },
        stepOf3);

    EXPECT_EQ(result, 42);
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_GT(ticks, 3) << "the timer fired while the job ran";
    EXPECT_EQ(window.statusTexts, (Strings{"Step 1 of 3", "Step 2 of 3", "Step 3 of 3"}));
    EXPECT_EQ(window.calls,
              (Strings{"SetEnabled false", "SetMousePointer 11", "SetEnabled true", "SetMousePointer 0"}));
    EXPECT_FALSE(JobRunner::Running());
}

TEST_F(JobRunnerTest, TheWindowsJobRunRunsEachJobAsARunnerDoes) {
    const modMain::JobRun run = modMain::WindowJobRun(&window, &window);
    std::thread::id worker;
    EXPECT_EQ(run({[&](JobSteps& steps) {
                       worker = std::this_thread::get_id();
                       steps.Next();
                   },
                   stepOf3}),
              JobEnd::Done);
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_EQ(window.statusTexts, (Strings{"Step 1 of 3", "Step 2 of 3"}));
    EXPECT_EQ(window.calls,
              (Strings{"SetEnabled false", "SetMousePointer 11", "SetEnabled true", "SetMousePointer 0"}));
    EXPECT_EQ(run({[](JobSteps&) { throw modMain::JobCancelled{}; }}), JobEnd::Cancelled);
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
        Poll poll([&] { return started && (cancelled = c.cancel()); });
        int stepsRun = 0;
        const std::optional<int> result = modMain::RunForResult(runner, [&](JobSteps& steps) {
            ++stepsRun;
            started = true;
            waitFor(cancelled);
            steps.Next();
            ++stepsRun;
            return 1;
        });
        EXPECT_FALSE(result);
        EXPECT_EQ(stepsRun, 1);
        EXPECT_TRUE(window.enabled);
        EXPECT_EQ(cancelButton(), nullptr) << "the box goes with the job";
    }
}

TEST_F(JobRunnerTest, ACancelDuringTheLastStepDiscardsItsResult) {
    std::atomic<bool> cancelled = false;
    Poll poll([&] {
        runner.Cancel();
        return cancelled = true;
    });
    bool finished = false;
    const JobEnd end = runner.Run({[&](JobSteps&) {
        waitFor(cancelled);
        finished = true;
    }});
    EXPECT_TRUE(finished);
    EXPECT_EQ(end, JobEnd::Cancelled);
}

TEST_F(JobRunnerTest, AFailureOfTheWorkIsThrownOnTheGuiThreadAfterTheBusyStateEnds) {
    int steps = 0;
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
    EXPECT_EQ(runner.Run({[](JobSteps&) {}}), JobEnd::Done);
}

TEST_F(JobRunnerTest, WhileAJobRunsInputIsDroppedAndNoSecondJobStarts) {
    QPushButton button("Apply");
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    button.show();
    std::atomic<bool> tried = false;
    std::optional<JobEnd> second;
    JobRunner other(nullptr, &window);
    Poll poll([&] {
        QTest::mouseClick(&button, Qt::LeftButton);
        second = other.Run({[](JobSteps&) { ADD_FAILURE() << "a second job ran"; }});
        return tried = true;
    });
    window.calls.clear();
    EXPECT_EQ(runner.Run({[&](JobSteps&) { waitFor(tried); }}), JobEnd::Done);

    EXPECT_EQ(second, JobEnd::Refused);
    EXPECT_EQ(clicks, 0);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1) << "input reaches the window again after the job";
}

TEST_F(JobRunnerTest, AWindowBusyAlreadyStaysBusyAfterTheJob) {
    const modMain::BusyGuard outer(window);
    window.calls.clear();
    EXPECT_EQ(runner.Run({[](JobSteps&) {}}), JobEnd::Done);
    EXPECT_TRUE(window.calls.empty());
    EXPECT_FALSE(window.enabled);
}
