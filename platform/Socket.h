#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Socket error numbers, as the program reports them to users.
enum SocketError : int32_t {
    WSAEINTR = 10004,
    WSAEACCES = 10013,
    WSAEFAULT = 10014,
    WSAEINVAL = 10022,
    WSAEMFILE = 10024,
    WSAEWOULDBLOCK = 10035,
    WSAEINPROGRESS = 10036,
    WSAENOTSOCK = 10038,
    WSAEMSGSIZE = 10040,
    WSAEPROTOTYPE = 10041,
    WSAEPROTONOSUPPORT = 10043,
    WSAESOCKTNOSUPPORT = 10044,
    WSAEOPNOTSUPP = 10045,
    WSAEAFNOSUPPORT = 10047,
    WSAEADDRINUSE = 10048,
    WSAEADDRNOTAVAIL = 10049,
    WSAENETDOWN = 10050,
    WSAENETUNREACH = 10051,
    WSAENETRESET = 10052,
    WSAECONNABORTED = 10053,
    WSAECONNRESET = 10054,
    WSAENOBUFS = 10055,
    WSAEISCONN = 10056,
    WSAENOTCONN = 10057,
    WSAESHUTDOWN = 10058,
    WSAETIMEDOUT = 10060,
    WSAECONNREFUSED = 10061,
    WSAEHOSTDOWN = 10064,
    WSAEHOSTUNREACH = 10065,
    WSASYSNOTREADY = 10091,
    WSAVERNOTSUPPORTED = 10092,
    WSANOTINITIALISED = 10093,
    SocketInvalidAddress = -1, // a host text that is no IPv4 address
};

// The socket error number of a POSIX errno value; an errno without a
// counterpart is passed through unchanged.
int32_t socketErrorFromErrno(int error);

// The address of a dotted IPv4 text (as inet_addr reads it, surrounding
// blanks removed) in network byte order; nothing for other text and for the
// all-ones address.
std::optional<uint32_t> parseIPv4(const std::string& text);
std::string formatIPv4(uint32_t networkOrder);

// The first IPv4 address of a host name as dotted text, or "".
std::string resolveIPv4(const std::string& name);
// The host name of an address (network byte order), or "".
std::string hostNameOf(uint32_t networkOrder);
// This computer's host name; "" with the socket error number in *error.
std::string localHostName(int32_t* error);

// One blocking IPv4 TCP client connection. Failures answer false (or -1)
// and give a socket error number. Sending never raises SIGPIPE.
class TcpConnection {
public:
    TcpConnection() = default;
    ~TcpConnection() { close(); }
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;

    bool isOpen() const { return fd_ >= 0; }

    // Opens a new socket (closing any earlier one) and connects it.
    bool connect(uint32_t addressNetworkOrder, uint16_t port, int32_t& error);

    // 1 when data can be read or the peer has closed, 0 when timeoutMs
    // passed first, -1 on failure.
    int waitReadable(int timeoutMs, int32_t& error) const;

    // One recv of at most size bytes: the count (0 when the peer has closed)
    // or -1. With peekOnly the bytes stay queued.
    long receive(char* buffer, size_t size, int32_t& error, bool peekOnly = false);

    // Sends every byte; false on the first failure.
    bool sendAll(const std::string& bytes, int32_t& error);

    // Tells the peer that nothing more will be sent; receiving goes on.
    bool shutdownSending(int32_t& error);

    // Shuts the connection down both ways and closes the socket.
    void close();

private:
    int fd_ = -1;
};

} // namespace platform
