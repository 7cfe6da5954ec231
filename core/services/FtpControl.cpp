/*
 * Cuts the byte stream of a control connection into whole replies. Received bytes gather in
 * pending_; readReply receives until completeReplyLength finds a full reply there, hands that out
 * and leaves the rest for the next call.
 */
#include "core/services/FtpControl.h"

#include <algorithm>
#include <cctype>
#include <chrono>

bool FtpControl::beginsWithCode(const std::string& text) {
    // A reply's first digit says how it went (1 to 5), its second what it is
    // about (0 to 5).
    return text.size() >= 3 && text[0] >= '1' && text[0] <= '5' && text[1] >= '0' && text[1] <= '5' &&
           std::isdigit(static_cast<unsigned char>(text[2])) != 0;
}

FtpControl::FtpControl(int32_t waitTimeOutMs, Clock::time_point deadline)
    : waitTimeOutMs_(waitTimeOutMs), deadline_(deadline) {
    socket_.WaitTimeOutMs(waitTimeOutMs);
}

bool FtpControl::open(const std::string& host, int32_t port) {
    // Bytes left from an earlier connection must not be read as this one's first reply.
    pending_.clear();
    socket_.SetRemoteHost(host);
    socket_.SetRemotePort(port);
    return socket_.OpenConnection();
}

size_t FtpControl::completeReplyLength() const {
    size_t lineEnd = pending_.find('\n');
    if (lineEnd == std::string::npos)
        return 0;
    // "ddd-" opens a reply of several lines, which ends with the line that
    // begins with the same code and a blank (or the bare code).
    if (!beginsWithCode(pending_) || pending_.size() < 4 || pending_[3] != '-')
        return lineEnd + 1;
    // With "150-a", "150 b" and "226 c" pending, each ended by CR LF, the result is 14: the first
    // two lines.
    const std::string code = pending_.substr(0, 3);
    while (true) {
        const size_t lineStart = lineEnd + 1;
        lineEnd = pending_.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            return 0;
        if (pending_.compare(lineStart, 3, code) == 0) {
            // In range: the code holds no line feed, so the one found lies at this index or later.
            const char after = pending_[lineStart + 3];
            if (after == ' ' || after == '\r' || after == '\n')
                return lineEnd + 1;
        }
    }
}

std::string FtpControl::readReply() {
    // One limit for the whole reply: pieces that trickle in do not renew it.
    const auto deadline = std::min(Clock::now() + std::chrono::milliseconds(waitTimeOutMs_), deadline_);
    size_t length = completeReplyLength();
    while (length == 0) {
        if (pending_.size() > MaxReplyBytes)
            return {};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left < 1)
            return {};
        // With 10 seconds allowed and 4 used, the next receive waits 6 at most.
        socket_.WaitTimeOutMs(static_cast<int32_t>(left));
        std::string chunk;
        int32_t count = 0;
        if (!socket_.ReceiveData(chunk, count) || count == 0)
            return {};
        pending_ += chunk;
        length = completeReplyLength();
    }
    std::string reply = pending_.substr(0, length);
    pending_.erase(0, length);
    return reply;
}
