/*
 * Decides by a file lock whether this process is the first copy, and lets a later copy wake it
 * through a datagram socket in the same folder. Construction runs in a fixed order: the folder is
 * checked, then the lock is tried, and the socket is opened just for the copy that got the lock.
 * Each step that fails leaves its reason in the problem text, and the role stays unguarded if the
 * folder or lock was the cause. Later the second copy sends one fixed text, and the first copy
 * compares what arrives with the same constant.
 */
#include "platform/SingleInstance.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::string_view ActivationRequest = "Tesselo: come to the front";
constexpr const char* LockName = "instance.lock";
constexpr const char* SocketName = "instance.socket";
// Requests read per call; more wait for the next call, so a flood cannot
// hold the user-interface thread.
constexpr int RequestsPerCall = 32;

// The socket's address; false when the path does not fit.
bool socketAddress(const std::filesystem::path& path, sockaddr_un& address) {
    const std::string text = path.string();
    // Equal size is refused as well, because the terminating zero needs a byte: where sun_path has
    // 108 bytes, a path of 107 fits.
    if (text.size() >= sizeof(address.sun_path))
        return false;
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

} // namespace

std::filesystem::path singleInstanceFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // An unset, empty or relative value is passed over, since a relative one would give a
    // different folder for each working directory and copies would miss each other.
    if (runtime && runtime[0] == '/')
        return std::filesystem::path(runtime) / "tesselo";
    return std::filesystem::path("/tmp") / ("tesselo-" + std::to_string(geteuid()));
}

SingleInstance::SingleInstance(const std::filesystem::path& folder) : folder_(folder) {
    if (!prepareFolder())
        return;
    takeLock();
    // A failure in listen() leaves the role at First: the lock still keeps other copies out,
    // though they cannot reach this one.
    if (role_ == Role::First)
        listen();
}

SingleInstance::~SingleInstance() {
    if (socket_ >= 0) {
        // Removed before the lock goes, so it never removes the socket of
        // a copy that starts after this one.
        ::unlink((folder_ / SocketName).c_str());
        ::close(socket_);
    }
    if (lock_ >= 0)
        ::close(lock_);
}

// Must be called before anything else can change errno. The result is false so that
// prepareFolder() can return it directly.
bool SingleInstance::fail(std::string_view what) {
    problem_ = std::string(what) + " " + folder_.string() + ": " + std::strerror(errno);
    return false;
}

bool SingleInstance::prepareFolder() {
    // A folder that exists already is no failure here; the checks below decide whether it can be
    // used.
    if (::mkdir(folder_.c_str(), 0700) != 0 && errno != EEXIST)
        return fail("Cannot create");
    struct stat status {};
    // lstat does not follow a symbolic link, so a link in the folder's place is seen as a link and
    // fails the directory test.
    if (::lstat(folder_.c_str(), &status) != 0)
        return fail("Cannot inspect");
    if (!S_ISDIR(status.st_mode) || status.st_uid != ::geteuid()) {
        problem_ = "Not a folder of this user: " + folder_.string();
        return false;
    }
    // Mode 0755 leaves 055 under the mask and is reset to 0700; mode 0700 leaves 0 and needs no
    // change.
    if ((status.st_mode & 077) != 0 && ::chmod(folder_.c_str(), 0700) != 0)
        return fail("Cannot make private");
    return true;
}

void SingleInstance::takeLock() {
    // O_CLOEXEC matters for the lock: a program started from this one would otherwise inherit the
    // descriptor and could hold the lock after this copy ends.
    lock_ = ::open((folder_ / LockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock_ < 0) {
        fail("Cannot open the lock in");
        return;
    }
    // With LOCK_NB a taken lock answers EWOULDBLOCK at once instead of waiting. That one error
    // means a second copy; other errors leave the role unguarded.
    if (::flock(lock_, LOCK_EX | LOCK_NB) == 0)
        role_ = Role::First;
    else if (errno == EWOULDBLOCK)
        role_ = Role::Second;
    else
        fail("Cannot lock in");
}

void SingleInstance::listen() {
    sockaddr_un address;
    if (!socketAddress(folder_ / SocketName, address)) {
        problem_ = "Folder name too long for a socket: " + folder_.string();
        return;
    }
    socket_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket_ < 0) {
        fail("Cannot make a socket for");
        return;
    }
    const int on = 1;
    // The lock holder owns the name: a socket left by an earlier copy goes.
    ::unlink(address.sun_path);
    // Credentials are switched on before the name is bound, so no datagram can arrive without the
    // sender's identity attached.
    if (::setsockopt(socket_, SOL_SOCKET, SO_PASSCRED, &on, sizeof(on)) != 0 ||
        ::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        fail("Cannot listen in");
        ::close(socket_);
        // Back to -1, so that the destructor neither closes the number again nor removes the
        // socket name, and requestDescriptor() reports that nothing listens.
        socket_ = -1;
    }
}

bool SingleInstance::requestActivation() const {
    if (role_ != Role::Second)
        return false;
    sockaddr_un address;
    if (!socketAddress(folder_ / SocketName, address))
        return false;
    const int sender = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (sender < 0)
        return false;
    // MSG_DONTWAIT makes a full queue at the first copy a failed request, not a hang of the
    // starting program.
    const ssize_t sent = ::sendto(sender, ActivationRequest.data(), ActivationRequest.size(), MSG_DONTWAIT,
                                  reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    ::close(sender);
    return sent == static_cast<ssize_t>(ActivationRequest.size());
}

bool SingleInstance::takeActivationRequests() {
    if (socket_ < 0)
        return false;
    bool activate = false;
    // With 40 datagrams waiting, 32 are read and 8 stay queued; the socket remains readable, so a
    // watcher of the descriptor is called again. An interrupted read uses up one turn as well.
    for (int i = 0; i < RequestsPerCall; ++i) {
        // Larger than the 26-byte request, so a longer datagram is either compared at its full
        // length or marked as truncated.
        char data[64];
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
        iovec part{data, sizeof(data)};
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof(control);
        const ssize_t received = ::recvmsg(socket_, &message, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
        if (received < 0) {
            if (errno == EINTR)
                continue;
            break; // nothing more waits
        }
        // A datagram or control data that was cut short cannot be judged, so it is dropped and the
        // next one is read.
        if (message.msg_flags & (MSG_TRUNC | MSG_CTRUNC))
            continue;
        // Stays false when no credentials came along, which drops the datagram.
        bool fromThisUser = false;
        for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
            if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_CREDENTIALS) {
                ucred credentials;
                std::memcpy(&credentials, CMSG_DATA(header), sizeof(credentials));
                fromThisUser = credentials.uid == ::geteuid();
            }
        }
        // The received length is part of the comparison, so a request with extra bytes after it
        // does not match. The loop goes on after a match, and several requests end in one true
        // answer.
        if (fromThisUser && std::string_view(data, static_cast<size_t>(received)) == ActivationRequest)
            activate = true;
    }
    return activate;
}

} // namespace platform
