/*
 * Drives one TCP connection and describes its failures. Members that can fail clear the last
 * failure, call the platform layer, and pass any error number to recordFailure along with their
 * own name. The host and port are stored unchecked and tested in OpenConnection. From then on
 * waitMs_ bounds each wait for data, and received_ counts the connection's bytes against
 * receiveLimit_.
 */
#include "core/services/clsWsck.h"

#include <algorithm>

using namespace platform;

std::string clsWsck::SocketErrorText(int32_t number) {
    switch (number) {
    case WSAEINTR: return "Blocking call was canceled";
    case WSAEACCES: return "The requested address is a broadcast address, appropriate flag was not set";
    case WSAEFAULT: return "Argument is incorrect";
    case WSAEINVAL: return "Unsupported Winsock version";
    case WSAEMFILE: return "No more file descriptors available";
    case WSAEWOULDBLOCK: return "Nonblocking connection cannot be completed immediately";
    case WSAEINPROGRESS: return "Blocking operation is in progress";
    case WSAENOTSOCK: return "Descriptor is not a socket";
    case WSAEMSGSIZE: return "Datagram too large";
    case WSAEPROTOTYPE: return "Protocol is wrong type for socket";
    case WSAEPROTONOSUPPORT: return "Protocol not supported";
    case WSAESOCKTNOSUPPORT: return "Specified socket type not supported in this address family";
    case WSAEOPNOTSUPP: return "Socket is not of type SOCK_STREAM";
    case WSAEAFNOSUPPORT: return "Address family not supported";
    case WSAEADDRINUSE: return "Address already in use";
    case WSAEADDRNOTAVAIL: return "Address is not available from this computer";
    case WSAENETDOWN: return "Failure in network subsystem";
    case WSAENETUNREACH: return "Network unreachable";
    case WSAENETRESET: return "Connection dropped";
    case WSAECONNABORTED: return "The virtual circuit aborted";
    case WSAECONNRESET: return "The virtual circuit was reset by remote host";
    case WSAENOBUFS: return "No buffer space is available";
    case WSAEISCONN: return "Socket is already connected";
    case WSAENOTCONN: return "Socket not connected";
    case WSAESHUTDOWN: return "Socket shutdown";
    case WSAETIMEDOUT: return "Connect attempt timed out";
    case WSAECONNREFUSED: return "Connect attempt rejected";
    case WSASYSNOTREADY: return "Network not ready";
    case WSAVERNOTSUPPORTED: return "Unsupported Winsock feature";
    case WSANOTINITIALISED: return "Connection not initialised";
    // Not reported by a connection call: OpenConnection records it itself when the stored host is
    // no valid address.
    case SocketInvalidAddress: return "Invalid IP Address";
    default: return "Unexpected error";
    }
}

void clsWsck::clearFailure() {
    lastError_ = 0;
    lastErrorText_.clear();
}

// A time-out in ReceiveData, for example, reads "Connect attempt timed out (ReceiveData)".
void clsWsck::recordFailure(int32_t number, const char* member) {
    lastError_ = number;
    lastErrorText_ = SocketErrorText(number) + " (" + member + ")";
}

// Whole seconds, rounded down: 2500 ms answers 2, and 500 ms would give 0 but is raised to 1. A
// time-out set in milliseconds can answer more than the 59 that the setter below takes.
int32_t clsWsck::WaitTimeOut() const { return std::max(1, waitMs_ / 1000); }

void clsWsck::WaitTimeOut(int32_t Period) {
    if (Period >= 1 && Period <= 59)
        waitMs_ = Period * 1000;
}

void clsWsck::WaitTimeOutMs(int32_t milliseconds) {
    if (milliseconds >= 1)
        waitMs_ = milliseconds;
}

void clsWsck::ReceiveLimit(int64_t bytes) {
    // A limit of 0 is accepted: the connection then takes no data, just the peer's close.
    if (bytes >= 0)
        receiveLimit_ = bytes;
}

bool clsWsck::OpenConnection() {
    clearFailure();
    // Done before the checks, so a refused host or port also ends the previous connection.
    CloseConnection();
    // No local binding: the system picks the route and the local address
    // (the host name may well map to an address no peer can reach).
    const auto address = parseIPv4(remoteHost_);
    if (!address) {
        recordFailure(SocketInvalidAddress, "OpenConnection");
        return false;
    }
    // Must come before the cast to 16 bits below, which would turn port 65616 into 80.
    if (remotePort_ < 1 || remotePort_ > 65535) {
        recordFailure(WSAEADDRNOTAVAIL, "OpenConnection");
        return false;
    }
    int32_t error = 0;
    if (!connection_.connect(*address, static_cast<uint16_t>(remotePort_), error)) {
        recordFailure(error, "OpenConnection");
        return false;
    }
    // The limit applies to one connection, so the count starts again once a new one is made.
    received_ = 0;
    return true;
}

bool clsWsck::SendData(const std::string& data) {
    clearFailure();
    int32_t error = 0;
    if (!connection_.sendAll(data, error)) {
        recordFailure(error, "SendData");
        return false;
    }
    return true;
}

bool clsWsck::EndSending() {
    clearFailure();
    int32_t error = 0;
    if (!connection_.shutdownSending(error)) {
        recordFailure(error, "EndSending");
        return false;
    }
    return true;
}

bool clsWsck::DataAvailable() {
    clearFailure();
    int32_t error = 0;
    // Negative means failure, 0 that the time passed, and positive that a read will not have to
    // wait.
    const int ready = connection_.waitReadable(waitMs_, error);
    if (ready < 0) {
        recordFailure(error, "DataAvailable");
        return false;
    }
    return ready > 0;
}

bool clsWsck::ReceiveData(std::string& data, int32_t& BytesReceived) {
    clearFailure();
    // Both results are emptied first, so every failure below leaves them that way.
    data.clear();
    BytesReceived = 0;
    int32_t error = 0;
    const auto fail = [&](int32_t number) {
        recordFailure(number, "ReceiveData");
        return false;
    };
    const int ready = connection_.waitReadable(waitMs_, error);
    if (ready < 0)
        return fail(error);
    // A passed wait brings no error number of its own, so one is supplied. DataAvailable treats
    // the same case as a plain "no".
    if (ready == 0)
        return fail(WSAETIMEDOUT);

    char buffer[ChunkSize];
    // With a limit of 25000, full reads take 10000, 10000 and 5000 bytes, and then no room is
    // left. It can fall below 0 when the limit is lowered during a connection.
    const int64_t room = receiveLimit_ - received_;
    if (room <= 0) {
        // At the limit only the peer's close may still come.
        const long more = connection_.receive(buffer, 1, error, true);
        if (more < 0)
            return fail(error);
        // A peer that sends exactly the limit and closes thus ends normally; one more byte makes
        // it a failure.
        return more == 0 ? true : fail(WSAENOBUFS);
    }
    // Bounded by the buffer as well as by the room left, so neither can be overrun.
    const long count = connection_.receive(buffer, static_cast<size_t>(std::min<int64_t>(ChunkSize, room)), error);
    if (count < 0)
        return fail(error);
    // A close by the peer comes as a count of 0 and needs no branch: the data stays empty and the
    // answer is true.
    received_ += count;
    data.assign(buffer, static_cast<size_t>(count));
    BytesReceived = static_cast<int32_t>(count);
    return true;
}

// Leaves the last failure in place, so it can still be read after closing.
bool clsWsck::CloseConnection() {
    connection_.close();
    return true;
}

bool clsWsck::IsValidIP(const std::string& HostIP) const { return parseIPv4(HostIP).has_value(); }

// An invalid address gives the empty text and records no failure.
std::string clsWsck::RemoteHostName(const std::string& HostIP) const {
    const auto address = parseIPv4(HostIP);
    return address ? hostNameOf(*address) : std::string();
}

std::string clsWsck::RemoteHostIP(const std::string& hostname) const { return resolveIPv4(hostname); }

std::string clsWsck::LocalHostName() {
    clearFailure();
    int32_t error = 0;
    std::string name = localHostName(&error);
    if (error != 0)
        recordFailure(error, "LocalHostName");
    return name;
}

std::string clsWsck::LocalHostIP() {
    // Looked up once and kept. An empty result is not kept as an answer, so the next call tries
    // again. When the kept address is used, LocalHostName does not run and an earlier failure
    // stays recorded.
    if (localHostIP_.empty())
        localHostIP_ = RemoteHostIP(LocalHostName());
    return localHostIP_;
}

void clsWsck::SetRemoteHost(const std::string& strRemoteHost) {
    // A failed lookup is not recorded here; it shows when OpenConnection cannot parse the stored
    // host.
    remoteHost_ = IsValidIP(strRemoteHost) ? strRemoteHost : RemoteHostIP(strRemoteHost);
}
