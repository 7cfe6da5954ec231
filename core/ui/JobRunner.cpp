#include "core/ui/JobRunner.h"

#include "core/ui/JobCancelBox.h"
#include "core/ui/MainWindowRoles.h"
#include "core/ui/modMainMessages.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace modMain {

namespace {

// Jobs running in the program; only the GUI thread counts them.
int runningJobs = 0;

bool isInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::Drop:
    case QEvent::Close: return true;
    default: return false;
    }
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

JobEnd JobRunner::Run(const Job& job) {
    if (runningJobs > 0)
        return JobEnd::Refused;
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
    std::unique_ptr<JobCancelBox> box;
    QTimer showBox;
    QCoreApplication* application = QCoreApplication::instance();
    if (qobject_cast<QApplication*>(application)) {
        box = std::make_unique<JobCancelBox>([this] { Cancel(); });
        cancelBox_ = box.get();
        const QPointer<QWidget> window = QApplication::activeWindow();
        showBox.setSingleShot(true);
        connect(&showBox, &QTimer::timeout, box.get(), [&box, window] { box->showNear(window); });
        showBox.start(CancelBoxDelayMs);
    }
    if (application)
        application->installEventFilter(this);

    std::exception_ptr failure;
    std::thread worker([&] {
        WorkerSteps steps(*this, job.firstStep);
        try {
            job.work(steps);
        } catch (const JobCancelled&) {
            cancel_ = true;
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
    cancelBox_ = nullptr;
    box.reset();
    job_ = nullptr;
    busy.reset();
    if (failure && !cancel_)
        std::rethrow_exception(failure);
    return cancel_ ? JobEnd::Cancelled : JobEnd::Done;
}

bool JobRunner::fromCancelBox(QObject* watched) const {
    if (!cancelBox_)
        return false;
    for (QObject* object = watched; object; object = object->parent())
        if (object == cancelBox_)
            return true;
    const auto* window = qobject_cast<QWindow*>(watched);
    return window && window == static_cast<QWidget*>(cancelBox_)->windowHandle();
}

bool JobRunner::eventFilter(QObject* watched, QEvent* event) {
    if (!isInput(event->type()))
        return false;
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        Cancel();
    else if (fromCancelBox(watched))
        return false;
    // Whatever else the user does waits for no one: it is dropped, not
    // delivered after the job.
    event->ignore();
    return true;
}

} // namespace modMain
