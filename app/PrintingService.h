#pragma once

#include "platform/Outcome.h"

#include <chrono>
#include <functional>
#include <memory>

class QObject;

namespace modMain {
class Jobs;
}

// The platform's printing service (CUPS), which Qt asks on the calling
// thread as it makes a printer, a print dialog or a print, and waits for:
// one that takes the connection and never answers held the window for two
// minutes and more each time. So the window's thread reaches it only once a
// check found it answering a moment before: the check asks the service the
// same question on a thread of its own, which is left to itself when the
// service does not answer.
class PrintingService {
public:
    // What a check asks, waiting for the answer.
    using Question = std::function<void()>;

    static constexpr std::chrono::milliseconds DefaultAnswerWait{10000};
    // The reason of a check that had no answer.
    static constexpr const char* NotAnswering = "The printing service does not answer: no printer can be reached now.";

    // The program's: it asks CUPS, as its settings and CUPS_SERVER name it,
    // for its printers.
    static PrintingService& Program();

    explicit PrintingService(Question question, std::chrono::milliseconds answerWait = DefaultAnswerWait);

    // Asks in a job of jobs, the window turning and Escape stopping it:
    // done once the service answered; failed, with NotAnswering, when it
    // did not within the answer wait; cancelled when stopped. A question
    // that an earlier check left unanswered is waited for, not asked again.
    platform::Outcome<> Check(modMain::Jobs& jobs);
    // Asks without a job: once the service answered within the answer
    // wait, answered runs on the window's thread while context lives;
    // otherwise never.
    void CheckInBackground(QObject& context, std::function<void()> answered);

private:
    // One question, shared with the thread that asks it.
    struct Asking;
    std::shared_ptr<Asking> ask();

    Question question_;
    std::chrono::milliseconds answerWait_;
    std::shared_ptr<Asking> asking_;
};

// Whether a print command goes on once it reached the printing service
// (PrintingService::Check, ProgramPrinter::Reach): a service that does not
// answer is user message 600 with the reason; a stop says nothing.
bool PrintingReached(const platform::Outcome<>& reached);
