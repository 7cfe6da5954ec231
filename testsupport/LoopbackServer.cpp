/*
 * Gives tests a real TCP peer on loopback: the constructor binds and listens, then a thread
 * accepts one client and hands its socket to the script. Reads and the wait for a client give up
 * after kWaitMs, and the helpers end quietly on errors, so a script judges by the bytes it got.
 */
#include "testsupport/LoopbackServer.h"

#include "testsupport/GiveUp.h"

#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

namespace {

// A client that works comes, sends and goes at once; this only ends a test
// whose client does not.
constexpr int kWaitMs = GiveUpMs;

// A TCP socket bound to 127.0.0.1 and an ephemeral port, which it sets.
int bindOnLoopback(uint16_t& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("socket failed");
    // Zeroed, so the port asked for is 0 and the kernel picks a free one; getsockname then reads
    // it back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot bind on loopback");
    }
    port = ntohs(address.sin_port);
    return fd;
}

int listenOnLoopback(uint16_t& port) {
    int fd = bindOnLoopback(port);
    if (::listen(fd, 4) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot listen on loopback");
    }
    return fd;
}

} // namespace

LoopbackServer::LoopbackServer(Script script) {
    listenFd_ = listenOnLoopback(port_);
    // The socket listens before the thread starts, so a client may connect as soon as the
    // constructor returns and waits in the queue until accepted.
    thread_ = std::thread([fd = listenFd_, script = std::move(script)] {
        pollfd entry{fd, POLLIN, 0};
        if (::poll(&entry, 1, kWaitMs) <= 0)
            return;
        int client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            return;
        // An exception leaving the script would end the whole test program, as it runs at the top
        // of a thread.
        script(client);
        ::close(client);
    });
}

LoopbackServer::~LoopbackServer() {
    // Joined before the close, since the thread may still be polling or accepting on this
    // descriptor.
    thread_.join();
    ::close(listenFd_);
}

std::string LoopbackServer::readBytes(int fd, size_t count) {
    std::string bytes;
    char buffer[4096];
    while (bytes.size() < count) {
        pollfd entry{fd, POLLIN, 0};
        if (::poll(&entry, 1, kWaitMs) <= 0)
            break;
        // Never takes more than is still wanted: for a count of 5000, at most 4096 and then the
        // rest, leaving later bytes for the next read.
        ssize_t n = ::recv(fd, buffer, std::min(sizeof buffer, count - bytes.size()), 0);
        if (n <= 0)
            break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    return bytes;
}

void LoopbackServer::writeBytes(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL turns a vanished peer into an error return; otherwise SIGPIPE would kill
        // the test program. A send may take only part, hence the loop.
        ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

void LoopbackServer::resetOnClose(int fd) {
    linger option{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &option, sizeof option);
}

ClosedLoopbackPort::ClosedLoopbackPort() { fd_ = bindOnLoopback(port_); }

ClosedLoopbackPort::~ClosedLoopbackPort() { ::close(fd_); }

} // namespace testsupport
