/*
 * Gives a test process an X display, a way to turn Qt's events while it waits, and a CUPS socket
 * that stays silent. The display is kept in one function-local static that start-up fills and the
 * name getters read. The socket is served by a thread of its own, so it goes on accepting while
 * the test's thread is busy; the two meet in atomic counters, and a pipe ends the thread.
 */
#include "SilentPeers.h"

#include "testsupport/VirtualDisplay.h"

#include <QThread>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace peers {

namespace {

struct Display {
    std::unique_ptr<testsupport::VirtualDisplay> server;
    std::string name;
    std::string why = "no display was started";
};

Display& display() {
    static Display held;
    return held;
}

} // namespace

// Must run before the application object is made, because Qt chooses its platform plugin from the
// environment then.
void StartDisplay() {
    Display& held = display();
    held.server = testsupport::VirtualDisplay::start(1280, 1024, held.why);
    if (held.server) {
        held.name = held.server->name();
        setenv("DISPLAY", held.name.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    } else {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
}

const std::string& DisplayName() { return display().name; }
const std::string& WhyNoDisplay() { return display().why; }

bool TurnUntil(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    // The condition is tested before the time, so one that already holds returns true without
    // turning any events.
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return true;
}

void PostedEvent::Post(std::function<bool()> what) {
    posted_ = true;
    // Queued, it runs from the event loop even when posted from the same thread. The lambda shares
    // ownership of the result, which may outlive the PostedEvent: 0 is unhandled, 1 said false, 2
    // said true.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [handled = handled_, what = std::move(what)] { *handled = what() ? 2 : 1; },
        Qt::QueuedConnection);
}

SilentPrintingService::SilentPrintingService() {
    const std::string path = (folder_.path() / "cups.sock").string();
    if (const char* set = std::getenv("CUPS_SERVER")) {
        hadBefore_ = true;
        before_ = set;
    }
    setenv("CUPS_SERVER", path.c_str(), 1);
    listening_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    if (::bind(listening_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listening_, 16) != 0 || ::pipe2(wake_, O_CLOEXEC) != 0)
        return;
    thread_ = std::thread([this] {
        std::vector<int> open; // the connections not closed by the other side
        for (;;) {
            // Rebuilt each round: the wake pipe is at 0, the listening socket at 1, connections
            // from 2.
            std::vector<pollfd> ready{pollfd{wake_[0], POLLIN, 0}, pollfd{listening_, POLLIN, 0}};
            for (const int connection : open)
                ready.push_back(pollfd{connection, POLLIN, 0});
            if (::poll(ready.data(), ready.size(), -1) < 0 && errno != EINTR)
                return;
            if (ready[0].revents != 0)
                return;
            if (ready[1].revents != 0) {
                const int connection = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
                if (connection >= 0) {
                    connections_.push_back(connection);
                    open.push_back(connection);
                    ++accepted_;
                }
            }
            for (size_t at = 2; at < ready.size(); ++at) {
                if (ready[at].revents == 0)
                    continue;
                char request[4096];
                if (::recv(ready[at].fd, request, sizeof(request), 0) <= 0) {
                    // Left in the list, a closed connection would be reported and counted again
                    // every round. Its descriptor stays open until the destructor, so no later
                    // connection can get the same number.
                    std::erase(open, ready[at].fd);
                    ++givenUp_;
                }
            }
        }
    });
}

SilentPrintingService::~SilentPrintingService() {
    if (thread_.joinable()) {
        const char end = 0;
        [[maybe_unused]] const ssize_t written = ::write(wake_[1], &end, 1);
        // Joined before the connections are closed, since the thread appends to that list without
        // a lock.
        thread_.join();
    }
    // Closed, the connections end what still waits on them.
    for (const int connection : connections_)
        ::close(connection);
    for (const int end : {listening_, wake_[0], wake_[1]})
        if (end >= 0)
            ::close(end);
    if (hadBefore_)
        setenv("CUPS_SERVER", before_.c_str(), 1);
    else
        unsetenv("CUPS_SERVER");
}

bool Running(pid_t process) {
    // Signal 0 only checks that the process exists.
    if (::kill(process, 0) != 0 && errno == ESRCH)
        return false;
    // Dead and not yet reaped is ended too.
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string number, name, state;
    // For "12 (sleep) Z" the third word is the state, Z for a zombie.
    stat >> number >> name >> state;
    return state != "Z";
}

} // namespace peers
