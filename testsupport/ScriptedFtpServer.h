#pragma once

#include "testsupport/LoopbackServer.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// A small FTP server on 127.0.0.1 and an ephemeral port for one client,
// driven by a script: it greets, answers each command line from a table of
// replies by command word, opens a passive data listener on its own
// ephemeral port when asked "PASV", and after a positive answer to "RETR"
// runs the script's transfer on the data connection, then sends the final
// reply. It records every command line as received. All of it ends with
// finish() or the destructor; every wait inside is bounded.
class ScriptedFtpServer {
public:
    struct Script {
        std::string greeting = "220 Ready\r\n";
        // Reply by upper-case command word; an empty reply sends nothing.
        // Defaults: USER 331, PASS 230, TYPE 200, RETR 150, QUIT 221,
        // anything else 502; PASV names the data listener.
        std::map<std::string, std::string> replies{};
        // The address that the passive reply names, as "h1,h2,h3,h4".
        std::string passiveAddress = "127,0,0,1";
        // The command word at which the server closes the control
        // connection without replying.
        std::string closeAt{};
        // What the data connection does once RETR has been answered with a
        // 1xx reply; the data socket is closed when it returns.
        std::function<void(int dataFd)> transfer{};
        // Sent after the transfer; empty sends nothing.
        std::string finalReply = "226 Transfer complete\r\n";
    };

    explicit ScriptedFtpServer(Script script);
    ~ScriptedFtpServer() { finish(); }
    ScriptedFtpServer(const ScriptedFtpServer&) = delete;
    ScriptedFtpServer& operator=(const ScriptedFtpServer&) = delete;

    uint16_t port() const { return control_->port(); }
    // The port of the last data listener (0 when none was opened).
    uint16_t dataPort() const { return dataPort_; }

    // Waits until the session is over (the client gone, or the give-up).
    void finish() { control_.reset(); }
    // The command lines without their "\r\n", exactly as received. Read
    // them after finish().
    const std::vector<std::string>& commands() const { return commands_; }

private:
    void serve(int fd);

    Script script_;
    std::vector<std::string> commands_;
    uint16_t dataPort_ = 0;
    std::optional<LoopbackServer> control_;
};

// Reads up to and including the next "\n" (or until the peer's close or
// the give-up); the empty text when nothing came.
std::string readLine(int fd);

} // namespace testsupport
