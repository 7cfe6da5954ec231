/*
 * Plays one FTP session from a script. The control listener's handler runs serve(), which records
 * each command line and then replies or closes. PASV opens a second listener whose handler waits
 * on a shared future; the answer to RETR settles that future, so the transfer cannot begin before
 * the client has been answered.
 */
#include "testsupport/ScriptedFtpServer.h"

#include "testsupport/GiveUp.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <future>

namespace testsupport {

namespace {

std::string commandWord(const std::string& line) {
    std::string word = line.substr(0, line.find(' '));
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return word;
}

std::string defaultReply(const std::string& word) {
    if (word == "USER")
        return "331 Password required\r\n";
    if (word == "PASS")
        return "230 Logged in\r\n";
    if (word == "TYPE")
        return "200 Type set to I\r\n";
    if (word == "RETR")
        return "150 Opening BINARY mode data connection\r\n";
    if (word == "QUIT")
        return "221 Goodbye\r\n";
    return "502 Command not implemented\r\n";
}

} // namespace

std::string readLine(int fd) {
    std::string line;
    while (line.empty() || line.back() != '\n') {
        const std::string next = LoopbackServer::readBytes(fd, 1);
        if (next.empty())
            break;
        line += next;
    }
    return line;
}

ScriptedFtpServer::ScriptedFtpServer(Script script) : script_(std::move(script)) {
    // Started in the body, once the script and the other members that serve() uses are built.
    control_.emplace([this](int fd) { serve(fd); });
}

void ScriptedFtpServer::serve(int fd) {
    std::promise<bool> startTransfer;
    std::shared_future<bool> transferStarts = startTransfer.get_future().share();
    bool transferDecided = false;
    // A promise takes one value and set_value() throws on a second, so only the first decision
    // counts.
    const auto decideTransfer = [&](bool start) {
        if (!transferDecided)
            startTransfer.set_value(start);
        transferDecided = true;
    };
    std::optional<LoopbackServer> data;

    LoopbackServer::writeBytes(fd, script_.greeting);
    while (true) {
        std::string line = readLine(fd);
        if (line.empty())
            break;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        // Recorded before the closeAt check, so the command that ends the session is in the list
        // too.
        commands_.push_back(line);
        const std::string word = commandWord(line);
        if (word == script_.closeAt)
            break;
        const auto scripted = script_.replies.find(word);
        // A scripted PASV reply opens no listener. A second PASV while one is open gets the
        // default 502.
        if (word == "PASV" && scripted == script_.replies.end() && !data) {
            data.emplace([this, transferStarts](int dataFd) {
                if (transferStarts.wait_for(GiveUpAfter) == std::future_status::ready &&
                    transferStarts.get() && script_.transfer)
                    script_.transfer(dataFd);
            });
            dataPort_ = data->port();
            // The port goes out as two decimal bytes, high one first: 50000 becomes 195,80, as 195
            // * 256 + 80 = 50000.
            LoopbackServer::writeBytes(fd, "227 Entering Passive Mode (" + script_.passiveAddress + "," +
                                               std::to_string(dataPort_ / 256) + "," + std::to_string(dataPort_ % 256) +
                                               ")\r\n");
            continue;
        }
        const std::string reply = scripted == script_.replies.end() ? defaultReply(word) : scripted->second;
        LoopbackServer::writeBytes(fd, reply);
        if (word == "RETR") {
            // A first digit of 1 marks a preliminary reply with another to follow. A scripted "550
            // ..." therefore starts no transfer and sends no final reply.
            const bool sending = !reply.empty() && reply.front() == '1';
            decideTransfer(sending);
            if (sending) {
                data.reset(); // the transfer is over and its socket closed
                LoopbackServer::writeBytes(fd, script_.finalReply);
            }
        }
        if (word == "QUIT")
            break;
    }
    // Releases a data handler still waiting when the session ends without a RETR, so it need not
    // sit out GiveUpAfter.
    decideTransfer(false);
}

} // namespace testsupport
