#pragma once

// What the tests of the window against silent peers share: the process's
// X display, a wait that turns the event loop, an event posted to the
// window's thread, and peers that never answer.

#include "testsupport/TempDir.h"

#include <QCoreApplication>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace peers {

// Starts the process's virtual display and points Qt at it (X11); without
// one Qt runs offscreen.
void StartDisplay();
// The display's name (":N"); empty without one, WhyNoDisplay says why.
const std::string& DisplayName();
const std::string& WhyNoDisplay();

// Turns the window's event loop until done says so; false when it never
// does (a minute, which only ends a broken test).
bool TurnUntil(const std::function<bool()>& done);

// An event posted to the window's thread: handled once the thread turns
// its event loop, whatever it waits for meanwhile.
class PostedEvent {
public:
    // Posts it; what says, as it is handled, is kept.
    void Post(std::function<bool()> what = [] { return true; });
    bool Posted() const { return posted_; }
    // Whether it was handled, and what said then.
    bool Handled() const { return *handled_ > 0; }
    bool Said() const { return *handled_ == 2; }

private:
    bool posted_ = false;
    std::shared_ptr<int> handled_ = std::make_shared<int>(0);
};

// A printing service that takes every connection, reads the requests and
// never answers: a socket that CUPS_SERVER names while it lives. Its
// connections are held open until it goes.
class SilentPrintingService {
public:
    SilentPrintingService();
    ~SilentPrintingService();
    SilentPrintingService(const SilentPrintingService&) = delete;
    SilentPrintingService& operator=(const SilentPrintingService&) = delete;

    // The connections taken so far, and those of them that the asking
    // program closed, having waited in vain.
    int Accepted() const { return accepted_; }
    int GivenUp() const { return givenUp_; }

private:
    testsupport::TempDir folder_;
    std::string before_;
    bool hadBefore_ = false;
    int listening_ = -1;
    int wake_[2] = {-1, -1};
    std::atomic<int> accepted_ = 0;
    std::atomic<int> givenUp_ = 0;
    std::vector<int> connections_;
    std::thread thread_;
};

// Whether the process is running (not ended, or ended and not reaped).
bool Running(pid_t process);

} // namespace peers
