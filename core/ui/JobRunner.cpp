#include "core/ui/JobRunner.h"

#include "core/ui/JobCancelBox.h"
#include "core/ui/MainWindowRoles.h"
#include "core/ui/UserInput.h"
#include "core/ui/modMainMessages.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>

namespace modMain {

namespace {

// Jobs running in the program; only the GUI thread counts them.
int runningJobs = 0;

// The window an input event is for: the window of the widget it goes to,
// or of the widget that owns the object it goes to (a shortcut, an
// action); none when no widget owns it.
QWidget* windowOf(QObject* watched) {
    for (QObject* object = watched; object; object = object->parent())
        if (object->isWidgetType())
            return static_cast<QWidget*>(object)->window();
    return nullptr;
}

// The modal windows on the screen.
std::vector<QPointer<QWidget>> shownModals() {
    std::vector<QPointer<QWidget>> modals;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isModal() && window->isVisible())
            modals.emplace_back(window);
    return modals;
}

} // namespace

class JobRunner::WorkerSteps final : public JobSteps {
public:
    WorkerSteps(JobRunner& runner, int first) : JobSteps(first, runner.cancel_), runner_(runner) {}

private:
    void begun(int step) override { runner_.beginStep(step); }

    JobRunner& runner_;
};

JobRun WindowJobRun(MainWindowBusy* busy, MainWindowStatus* status) {
    return [busy, status](const Job& job) { return JobRunner(busy, status).Run(job); };
}

JobRunner::JobRunner(MainWindowBusy* busy, MainWindowStatus* status) : busy_(busy), status_(status) {}

JobRunner::~JobRunner() = default;

bool JobRunner::Running() { return runningJobs > 0; }

void JobRunner::Cancel() { cancel_ = true; }

void JobRunner::beginStep(int step) {
    const std::lock_guard lock(progress_.mutex);
    progress_.steps.push_back(step);
}

bool JobRunner::showProgress() {
    std::vector<int> steps;
    bool ended = false;
    {
        const std::lock_guard lock(progress_.mutex);
        steps.swap(progress_.steps);
        ended = progress_.ended;
    }
    if (job_->stepText && status_)
        for (const int step : steps)
            status_->SetStatusText(job_->stepText(step));
    return ended;
}

platform::Outcome<> JobRunner::Run(const Job& job) {
    if (runningJobs > 0)
        return platform::Outcome<>::Refused(std::string(JobRefusedReason));
    ++runningJobs;
    struct Counted {
        ~Counted() { --runningJobs; }
    } counted;
    std::optional<BusyGuard> busy;
    if (busy_ && busy_->Enabled())
        busy.emplace(*busy_);

    job_ = &job;
    cancel_ = false;
    progress_.steps.clear();
    progress_.ended = false;
    if (job.stepText && status_ && job.firstStep > 0)
        status_->SetStatusText(job.stepText(job.firstStep));

    // The Cancel button shows only when the job takes more than a moment,
    // so that short jobs do not flash a window.
    QTimer showBox;
    QCoreApplication* application = QCoreApplication::instance();
    if (qobject_cast<QApplication*>(application)) {
        modalsBefore_ = shownModals();
        // A modal dialog that runs its own job would block a box of the
        // main window.
        QWidget* const owner = QApplication::activeModalWidget();
        cancelBox_ = new JobCancelBox(owner, [this] { Cancel(); });
        const QPointer<QWidget> window = owner ? owner : QApplication::activeWindow();
        showBox.setSingleShot(true);
        connect(&showBox, &QTimer::timeout, cancelBox_, [this, window] {
            static_cast<JobCancelBox*>(cancelBox_.data())
                ->showBeside(status_ ? status_->StatusLine() : nullptr, window);
        });
        showBox.start(CancelBoxDelayMs);
    }
    if (application)
        application->installEventFilter(this);

    std::exception_ptr failure;
    std::optional<std::string> failedReason;
    std::thread worker([&] {
        WorkerSteps steps(*this, job.firstStep);
        try {
            job.work(steps);
        } catch (const JobCancelled&) {
            cancel_ = true;
        } catch (JobFailed& failed) {
            failedReason = std::move(failed.reason);
        } catch (...) {
            failure = std::current_exception();
        }
        const std::lock_guard lock(progress_.mutex);
        progress_.ended = true;
    });
    // The GUI thread looks at the worker's progress as the loop turns: the
    // two share nothing but the state under progress_.mutex. (A program
    // without an application, such as a fuzz target, has no loop to turn
    // and just waits.)
    if (application) {
        QEventLoop loop;
        QTimer poll;
        connect(&poll, &QTimer::timeout, &loop, [this, &loop] {
            if (showProgress())
                loop.quit();
        });
        poll.start(ProgressPollMs);
        loop.exec();
    }
    worker.join();
    showProgress();

    if (application)
        application->removeEventFilter(this);
    // (The box goes with the dialog that owns it, should that go first.)
    delete cancelBox_.data();
    modalsBefore_.clear();
    job_ = nullptr;
    busy.reset();
    // The close goes on once the caller is done with the job, as the close
    // box's would have.
    if (const QPointer<QWidget> closing = std::exchange(closeAfterJob_, nullptr))
        QMetaObject::invokeMethod(
            closing.data(), [closing] { closing->close(); }, Qt::QueuedConnection);
    if (cancel_)
        return platform::Outcome<>::Cancelled();
    if (failure)
        std::rethrow_exception(failure);
    if (failedReason)
        return platform::Outcome<>::Failed(std::move(*failedReason));
    return platform::Outcome<>::Done();
}

QWidget* JobRunner::jobWindow() const {
    QWidget* line = status_ ? status_->StatusLine() : nullptr;
    return line ? line->window() : nullptr;
}

bool JobRunner::takesInput(const QWidget* window) const {
    const auto openedBefore = [this](const QWidget* modal) {
        return std::find(modalsBefore_.begin(), modalsBefore_.end(), modal) != modalsBefore_.end();
    };
    // From the window to the windows that own it.
    for (; window; window = window->parentWidget() ? window->parentWidget()->window() : nullptr)
        if (window == cancelBox_ || (window->isModal() && !openedBefore(window)))
            return true;
    return false;
}

bool JobRunner::eventFilter(QObject* watched, QEvent* event) {
    // A window of the platform hands its input on to its widget, where it
    // is judged.
    if (!IsUserInput(event->type()) || watched->isWindowType())
        return false;
    QWidget* const window = windowOf(watched);
    if (event->type() == QEvent::Close) {
        if (window && window == jobWindow()) {
            // Not lost: it waits for the job, which it stops.
            closeAfterJob_ = window;
            Cancel();
            event->ignore();
            return true;
        }
        // Only the window system's close (a close box) is the user's: code
        // closes its own windows, as a dialog does when it ends.
        if (!event->spontaneous())
            return false;
    }
    const bool escape = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
    if (takesInput(window) && !(escape && window == cancelBox_))
        return false;
    if (escape)
        Cancel();
    // Whatever else the user does waits for no one: it is dropped, not
    // delivered after the job.
    event->ignore();
    return true;
}

} // namespace modMain
