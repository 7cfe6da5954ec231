#pragma once

#include "core/services/clsWsck.h"

#include <chrono>
#include <cstdint>
#include <string>

// The control connection of an FTP session: command lines out, whole replies
// in. A reply may span several lines ("150-..." up to "150 ...") and arrive
// in pieces, and two replies may arrive in one piece (a quick server sends
// "150" and "226" together), so what comes after one reply is kept for the
// next.
class FtpControl {
public:
    // Most bytes one reply may take; a longer one counts as no reply.
    static constexpr size_t MaxReplyBytes = 64 * 1024;

    using Clock = std::chrono::steady_clock;

    // Each reply must be complete within waitTimeOutMs, and by the deadline.
    explicit FtpControl(int32_t waitTimeOutMs, Clock::time_point deadline = Clock::time_point::max());

    bool open(const std::string& host, int32_t port);
    // The connected peer's dotted address.
    const std::string& peerAddress() const { return socket_.RemoteHost(); }

    bool send(const std::string& commandLine) { return socket_.SendData(commandLine); }
    // The next whole reply with its line ends; "" when none came complete
    // within the wait time-out (or the server closed, or the receive failed),
    // or when more came than one reply may hold.
    std::string readReply();
    // Whether what the server sent since the last whole reply is more than
    // one reply may hold: an answer that is not understood, where "" from
    // readReply otherwise means no answer.
    bool overflowed() const { return pending_.size() > MaxReplyBytes; }
    // Whether a text begins as every reply does, with a three-digit reply
    // code ("220", not "999").
    static bool beginsWithCode(const std::string& text);

    void close() { socket_.CloseConnection(); }

private:
    // The length of the first whole reply in pending_, or 0.
    size_t completeReplyLength() const;

    clsWsck socket_;
    int32_t waitTimeOutMs_;
    Clock::time_point deadline_;
    std::string pending_;
};
