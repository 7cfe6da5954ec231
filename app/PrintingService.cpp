#include "app/PrintingService.h"

#include "core/ui/Jobs.h"
#include "core/ui/modMainMessages.h"

#include <QObject>
#include <QTimer>
#include <condition_variable>
#include <cups/cups.h>
#include <thread>

namespace {

// How often a wait looks at its stop, and a check in the background at its
// answer.
constexpr std::chrono::milliseconds LookEvery{20};

// The service's printers, as Qt's printers ask for them (the same server
// and the same wait).
void askForPrinters() {
    cups_dest_t* printers = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &printers);
    cupsFreeDests(count, printers);
}

} // namespace

struct PrintingService::Asking {
    std::mutex mutex;
    std::condition_variable ended;
    bool answered = false;

    bool Answered() {
        const std::lock_guard lock(mutex);
        return answered;
    }
};

PrintingService& PrintingService::Program() {
    static PrintingService service(askForPrinters);
    return service;
}

PrintingService::PrintingService(Question question, std::chrono::milliseconds answerWait)
    : question_(std::move(question)), answerWait_(answerWait) {}

std::shared_ptr<PrintingService::Asking> PrintingService::ask() {
    if (asking_ && !asking_->Answered())
        return asking_;
    asking_ = std::make_shared<Asking>();
    // Left to itself: a service that never answers keeps it for good. It
    // touches nothing but the question and what it shares.
    std::thread([asking = asking_, question = question_] {
        question();
        {
            const std::lock_guard lock(asking->mutex);
            asking->answered = true;
        }
        asking->ended.notify_all();
    }).detach();
    return asking_;
}

platform::Outcome<> PrintingService::Check(modMain::Jobs& jobs) {
    const std::shared_ptr<Asking> asking = ask();
    return jobs.Run({[asking, wait = answerWait_](modMain::JobSteps& steps) {
                         const auto due = std::chrono::steady_clock::now() + wait;
                         std::unique_lock lock(asking->mutex);
                         while (!asking->answered) {
                             steps.Check();
                             if (std::chrono::steady_clock::now() >= due)
                                 throw modMain::JobFailed{NotAnswering};
                             asking->ended.wait_for(lock, LookEvery);
                         }
                     },
                     // The status line keeps what it shows.
                     {},
                     0});
}

void PrintingService::CheckInBackground(QObject& context, std::function<void()> answered) {
    const std::shared_ptr<Asking> asking = ask();
    const auto due = std::chrono::steady_clock::now() + answerWait_;
    auto* look = new QTimer(&context);
    QObject::connect(look, &QTimer::timeout, &context, [look, asking, due, answered = std::move(answered)] {
        const bool done = asking->Answered();
        if (!done && std::chrono::steady_clock::now() < due)
            return;
        look->deleteLater();
        look->stop();
        if (done)
            answered();
    });
    look->start(LookEvery);
}

bool PrintingReached(const platform::Outcome<>& reached) {
    if (!reached && !reached.IsCancelled())
        modMain::ReportError(600, {reached.Reason()});
    return reached.IsDone();
}
