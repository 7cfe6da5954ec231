#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// The current user's folder for the single-instance lock and request
// socket: "tesselo" in $XDG_RUNTIME_DIR, else "tesselo-<uid>" in /tmp.
std::filesystem::path singleInstanceFolder();

// At most one running copy of the program per user.
//
// The first copy holds an exclusive lock on a file in a private folder (mode
// 0700, owned by the user) for as long as it runs, and listens on a datagram
// socket beside it. A later start finds the lock taken, asks the first copy
// to come to the front and ends. The lock goes with the process that holds
// it, so a copy that crashed leaves nothing that blocks the next start.
//
// The socket carries one request and nothing else: a datagram that is not
// exactly the activation request, or that comes from another user, is
// dropped unread. Nothing a peer sends names a file or a command.
class SingleInstance {
public:
    enum class Role {
        First,     // this process holds the lock
        Second,    // another copy holds it
        Unguarded, // the folder or lock could not be used; the copy runs alone
    };

    // Prepares the folder (created with mode 0700; an existing one must be
    // a folder of this user, and loses any group or other rights) and tries
    // to take the lock in it.
    explicit SingleInstance(const std::filesystem::path& folder);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    Role role() const { return role_; }
    // Why the copy is unguarded or does not listen; "" when all is well.
    const std::string& problem() const { return problem_; }

    // Second copy: asks the first copy to come to the front, without waiting
    // for it; true when the request was handed over.
    bool requestActivation() const;

    // First copy: the socket to watch for requests (readable when one
    // waits); -1 when this copy does not listen.
    int requestDescriptor() const { return socket_; }
    // First copy: reads the waiting requests; true when one of them was an
    // activation request from this user.
    bool takeActivationRequests();

private:
    bool prepareFolder();
    void takeLock();
    void listen();
    bool fail(std::string_view what); // records the problem with errno's text

    std::filesystem::path folder_;
    Role role_ = Role::Unguarded;
    std::string problem_;
    int lock_ = -1;
    int socket_ = -1;
};

} // namespace platform
