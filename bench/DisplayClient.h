#pragma once

// Another program on the display server the benchmark's window shows on:
// its own connection, served by a thread of its own, that
// - pings the window as a window manager does (_NET_WM_PING, every 20 ms)
//   and times each answer: the window's toolkit answers from its event
//   loop, so the longest wait is the longest time the window, as the
//   user's display sees it, did not answer;
// - pastes what the window's program put on the clipboard, in a type of
//   the program's offer, as another program's Paste does;
// - copies a file's bytes to the clipboard, as another program's Copy
//   does, for the window's program to paste;
// - takes the clipboard and never answers, as a program that stopped.
// Every member is called from one thread (the window's); the display's
// answers come on the client's own thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace responsiveness {

class DisplayClient {
public:
    // Connects to the display; nothing (and why) when it cannot.
    static std::unique_ptr<DisplayClient> connect(const std::string& display, std::string& why);
    ~DisplayClient();
    DisplayClient(const DisplayClient&) = delete;
    DisplayClient& operator=(const DisplayClient&) = delete;

    // Begins pinging the window (its display server's id), forgetting the
    // waits of earlier pings; the first ping is sent before it returns.
    void startPinging(uint32_t window);
    // Sends no more pings.
    void stopPinging();
    // Whether every ping sent has been answered.
    bool allAnswered() const;
    // The longest wait for an answer, in ms, of the pings since
    // startPinging; a ping not answered yet counts as waiting until now.
    double longestWaitMs() const;

    // Asks the clipboard's owner for its content as the type ("image/png",
    // "TARGETS"); requestDone tells when the answer has come whole, and
    // requestResult gives it: the bytes, for TARGETS the names of the types
    // offered, one a line; nothing when the owner refused.
    void requestClipboard(const std::string& type);
    bool requestDone() const;
    std::optional<std::string> requestResult() const;

    // Takes the clipboard, offering the bytes as the type.
    void offerClipboard(const std::string& type, std::string bytes);
    // Takes the clipboard and answers no request, not even for its types.
    void takeClipboardSilently();

private:
    struct Connection;
    explicit DisplayClient(std::unique_ptr<Connection> connection);

    std::unique_ptr<Connection> connection_;
};

} // namespace responsiveness
