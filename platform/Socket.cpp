/*
 * Wraps the POSIX socket and resolver calls for IPv4 and translates their errno values into the
 * WSA numbers the program reports. The free functions convert between text, names and addresses,
 * with addresses kept in network byte order throughout, so a parsed address can go straight into
 * TcpConnection::connect. A connection owns one descriptor, and -1 stands for none; its other
 * operations check for that before they touch the system. Calls cut off by a signal are repeated
 * and do not count as failures.
 */
#include "platform/Socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

// Several errno values can share one result, so the mapping cannot be reversed: EMFILE and ENFILE
// both become WSAEMFILE.
int32_t socketErrorFromErrno(int error) {
    switch (error) {
    case EINTR: return WSAEINTR;
    case EACCES: return WSAEACCES;
    case EFAULT: return WSAEFAULT;
    case EINVAL: return WSAEINVAL;
    case EMFILE:
    case ENFILE: return WSAEMFILE;
    case EWOULDBLOCK: return WSAEWOULDBLOCK; // same value as EAGAIN here
    case EINPROGRESS:
    case EALREADY: return WSAEINPROGRESS;
    case EBADF:
    case ENOTSOCK: return WSAENOTSOCK;
    case EMSGSIZE: return WSAEMSGSIZE;
    case EPROTOTYPE: return WSAEPROTOTYPE;
    case EPROTONOSUPPORT: return WSAEPROTONOSUPPORT;
    case ESOCKTNOSUPPORT: return WSAESOCKTNOSUPPORT;
    case EOPNOTSUPP: return WSAEOPNOTSUPP;
    case EAFNOSUPPORT: return WSAEAFNOSUPPORT;
    case EADDRINUSE: return WSAEADDRINUSE;
    case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
    case ENETDOWN: return WSAENETDOWN;
    case ENETUNREACH: return WSAENETUNREACH;
    case ENETRESET: return WSAENETRESET;
    case ECONNABORTED: return WSAECONNABORTED;
    case ECONNRESET:
    case EPIPE: return WSAECONNRESET; // sending to a peer that has gone
    case ENOBUFS:
    case ENOMEM: return WSAENOBUFS;
    case EISCONN: return WSAEISCONN;
    case ENOTCONN: return WSAENOTCONN;
    case ESHUTDOWN: return WSAESHUTDOWN;
    case ETIMEDOUT: return WSAETIMEDOUT;
    case ECONNREFUSED: return WSAECONNREFUSED;
    case EHOSTDOWN: return WSAEHOSTDOWN;
    case EHOSTUNREACH: return WSAEHOSTUNREACH;
    default: return error;
    }
}

std::optional<uint32_t> parseIPv4(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    // Empty text and text of blanks alone end here, before the length below is computed from a
    // missing position.
    if (first == std::string::npos)
        return std::nullopt;
    const std::string trimmed = text.substr(first, text.find_last_not_of(' ') - first + 1);
    const in_addr_t address = ::inet_addr(trimmed.c_str());
    if (address == INADDR_NONE)
        return std::nullopt;
    return address;
}

std::string formatIPv4(uint32_t networkOrder) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&networkOrder);
    return std::to_string(bytes[0]) + "." + std::to_string(bytes[1]) + "." + std::to_string(bytes[2]) + "." +
           std::to_string(bytes[3]);
}

std::string resolveIPv4(const std::string& name) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Without a socket type the resolver may list the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || !found)
        return "";
    std::string text;
    for (addrinfo* entry = found; entry; entry = entry->ai_next) {
        if (entry->ai_family == AF_INET) {
            // The text is a copy, so it outlives the list that is freed below.
            text = formatIPv4(reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr);
            break;
        }
    }
    ::freeaddrinfo(found);
    return text;
}

std::string hostNameOf(uint32_t networkOrder) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = networkOrder;
    char name[NI_MAXHOST] = {};
    // NI_NAMEREQD makes an address without a name an error; otherwise the call would answer with
    // the numeric address as if it were a name.
    if (::getnameinfo(reinterpret_cast<const sockaddr*>(&address), sizeof address, name, sizeof name, nullptr, 0,
                      NI_NAMEREQD) != 0)
        return "";
    return name;
}

std::string localHostName(int32_t* error) {
    char name[256] = {};
    // The last byte is held back and stays zero from the initialiser, so the name is terminated
    // even if the system cuts it off.
    if (::gethostname(name, sizeof name - 1) != 0) {
        // Callers that do not need the reason may pass a null pointer.
        if (error)
            *error = socketErrorFromErrno(errno);
        return "";
    }
    return name;
}

bool TcpConnection::connect(uint32_t addressNetworkOrder, uint16_t port, int32_t& error) {
    // An earlier descriptor is closed first, since fd_ is overwritten next and the old one would
    // be lost.
    close();
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        error = socketErrorFromErrno(errno);
        return false;
    }
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    // The port comes in host order and is swapped here, while the address is already in network
    // order and is stored as it is.
    remote.sin_port = htons(port);
    remote.sin_addr.s_addr = addressNetworkOrder;
    int result;
    do {
        result = ::connect(fd_, reinterpret_cast<const sockaddr*>(&remote), sizeof remote);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        error = socketErrorFromErrno(errno);
        return false;
    }
    return true;
}

int TcpConnection::waitReadable(int timeoutMs, int32_t& error) const {
    if (fd_ < 0) {
        error = WSAENOTSOCK;
        return -1;
    }
    // As poll defines it, a timeout of 0 looks without waiting and a negative one waits without
    // limit.
    pollfd entry{fd_, POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&entry, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0) {
        error = socketErrorFromErrno(errno);
        return -1;
    }
    // poll reports a descriptor that is not open through revents with a positive result, so this
    // test must come before the one for readable.
    if (ready > 0 && (entry.revents & POLLNVAL)) {
        error = WSAENOTSOCK;
        return -1;
    }
    return ready > 0 ? 1 : 0; // POLLHUP and POLLERR count as readable: recv tells what happened
}

long TcpConnection::receive(char* buffer, size_t size, int32_t& error, bool peekOnly) {
    if (fd_ < 0) {
        error = WSAENOTSOCK;
        return -1;
    }
    ssize_t count;
    do {
        // MSG_PEEK copies the bytes but leaves them queued, so the next receive gets them again.
        count = ::recv(fd_, buffer, size, peekOnly ? MSG_PEEK : 0);
    } while (count < 0 && errno == EINTR);
    // A count of 0 is not an error and leaves the error argument untouched.
    if (count < 0)
        error = socketErrorFromErrno(errno);
    return static_cast<long>(count);
}

bool TcpConnection::sendAll(const std::string& bytes, int32_t& error) {
    if (fd_ < 0) {
        error = WSAENOTSOCK;
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        // One send may take part of the bytes: if 600 of 1000 go out, the next turn starts at 600
        // with 400 left. With MSG_NOSIGNAL a vanished peer shows up as EPIPE, reported as
        // WSAECONNRESET. After a failure, the bytes of earlier turns may already be on their way.
        ssize_t sent = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR)
                continue;
            error = socketErrorFromErrno(errno);
            return false;
        }
        done += static_cast<size_t>(sent);
    }
    return true;
}

bool TcpConnection::shutdownSending(int32_t& error) {
    if (fd_ < 0) {
        error = WSAENOTSOCK;
        return false;
    }
    // Closes the sending half: the peer reads end of data once it has taken what was sent before,
    // and can still answer.
    if (::shutdown(fd_, SHUT_WR) != 0) {
        error = socketErrorFromErrno(errno);
        return false;
    }
    return true;
}

void TcpConnection::close() {
    if (fd_ < 0)
        return;
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    // Marks the connection as closed, which makes a second close(), such as the destructor's, do
    // nothing and keeps a reused descriptor number from being closed by mistake.
    fd_ = -1;
}

} // namespace platform
