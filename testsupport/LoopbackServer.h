#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <thread>

namespace testsupport {

// A TCP server on 127.0.0.1 and an ephemeral port that accepts one client
// and runs a script on a thread of its own. The script gets the connected
// socket, which is closed when the script returns. The destructor waits for
// the thread, so no test leaves a server or socket behind; every wait inside
// is bounded, so a client that never comes cannot hang the suite.
class LoopbackServer {
public:
    using Script = std::function<void(int clientFd)>;

    explicit LoopbackServer(Script script);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    uint16_t port() const { return port_; }

    // Helpers for scripts.
    // Reads until count bytes or the peer's close or the give-up
    // (testsupport::GiveUpAfter without a byte); answers what came.
    static std::string readBytes(int fd, size_t count);
    static void writeBytes(int fd, const std::string& bytes);
    // Until the peer goes away (or the give-up passes).
    static void waitForClose(int fd) { readBytes(fd, SIZE_MAX); }
    // Makes the closing of the socket a reset (RST), not an orderly close.
    static void resetOnClose(int fd);

private:
    int listenFd_ = -1;
    uint16_t port_ = 0;
    std::thread thread_;
};

// A port on 127.0.0.1 that refuses every connection for the object's life:
// a socket holds it bound without listening, so no other test of the run can
// take it meanwhile (Linux answers a connection to it with a reset).
class ClosedLoopbackPort {
public:
    ClosedLoopbackPort();
    ~ClosedLoopbackPort();
    ClosedLoopbackPort(const ClosedLoopbackPort&) = delete;
    ClosedLoopbackPort& operator=(const ClosedLoopbackPort&) = delete;

    uint16_t port() const { return port_; }

private:
    int fd_ = -1;
    uint16_t port_ = 0;
};

} // namespace testsupport
