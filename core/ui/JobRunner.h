#pragma once

#include "core/services/Job.h"
#include "core/ui/Jobs.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

// Long image work off the GUI thread.
//
// A job is a piece of work in steps that runs on a worker thread of its own
// while the caller waits in JobRunner::Run, which turns a local event loop
// until the job has ended, as a modal dialog's exec does. Waiting in place
// keeps callers as they were (they read the job's result where they read
// the image server's before, and find their page as they left it, since
// nothing the user does reaches it meanwhile) while the window still
// repaints and its timers fire. While a job runs:
// - the main window is busy (its BusyGuard, when it is not busy already);
//   a second job is refused;
// - input reaches only the job's Cancel box and the modal windows opened
//   since the job began (a message a timer or a paint shows, and what such
//   a window opens in turn); the rest is dropped, so no command or dialog
//   button of the page can start while the caller is half-way through its
//   own. A close of the window whose status line shows the job stops the
//   job and then goes on as a close does, once Run has returned; the close
//   boxes of other windows do nothing (code still closes its own windows);
// - Escape, or the Cancel button of a small window that shows when a job
//   takes more than a moment, asks the job to stop: the worker stops at
//   its next step and Run answers Cancelled. A cancel asked for
//   during the last step discards that step's result too, so a cancelled
//   job never hands a result to its page;
// - the status line shows the job's text for the step that runs, when the
//   job has one.
//
// The worker may use only what the job gives it: QImage, bytes and the
// image-server objects its steps give it (made on the worker, watching the
// job), never a widget or a QPixmap. The work's JobFailed ends the job
// Failed with its reason; any other failure it throws is thrown again by
// Run on the GUI thread, once, after the busy state and the worker have
// ended.
namespace modMain {

class MainWindowBusy;
class MainWindowStatus;

class JobRunner : public QObject {
    Q_OBJECT

public:
    // busy may be null (a modal dialog's own job keeps the window as the
    // dialog left it). Both must outlive the runner.
    JobRunner(MainWindowBusy* busy, MainWindowStatus* status);
    ~JobRunner() override;

    // Runs the job to its end and answers it, as a JobRun does (see
    // above). Only on the GUI thread.
    platform::Outcome<> Run(const Job& job);
    // Asks the running job to stop (Escape and the Cancel button call it).
    void Cancel();

    // Whether a job runs anywhere in the program.
    static bool Running();

    // How long a job runs before its Cancel button shows.
    static constexpr int CancelBoxDelayMs = 300;
    // How often the GUI thread shows the worker's progress.
    static constexpr int ProgressPollMs = 10;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The worker's steps of the running job.
    class WorkerSteps;
    // From the worker: the step begins; the GUI thread shows its text.
    void beginStep(int step);
    // On the GUI thread: the texts of the steps begun since the last look;
    // true once the work has ended.
    bool showProgress();
    // Whether input to a window goes through: the Cancel box, and modal
    // windows opened since the job began, with the windows they own.
    bool takesInput(const QWidget* window) const;
    // The window whose status line shows the job, when it shows.
    QWidget* jobWindow() const;

    MainWindowBusy* busy_;
    MainWindowStatus* status_;
    const Job* job_ = nullptr;
    QPointer<QWidget> cancelBox_;
    // The modal windows that showed when the job began.
    std::vector<QPointer<QWidget>> modalsBefore_;
    // The job's window, when it was asked to close during the job.
    QPointer<QWidget> closeAfterJob_;
    std::atomic<bool> cancel_ = false;
    // What the worker tells the GUI thread.
    struct Progress {
        std::mutex mutex;
        std::vector<int> steps; // begun, not yet shown
        bool ended = false;
    } progress_;
};

// Runs each job through a JobRunner of its own on these roles (see the
// constructor): the window's way to run the jobs of a model, which knows
// jobs only as a JobRun.
JobRun WindowJobRun(MainWindowBusy* busy, MainWindowStatus* status);

} // namespace modMain
