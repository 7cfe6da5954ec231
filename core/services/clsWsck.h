#pragma once

#include "platform/Socket.h"

#include <cstdint>
#include <string>

// A small blocking TCP client for one connection: SetRemoteHost,
// SetRemotePort, OpenConnection, then SendData / DataAvailable / ReceiveData,
// then CloseConnection (or the end of the object).
//
// Members never raise. A failing member answers false (or "") and records the
// last failure: a socket error number and "<text> (<member>)"; a member
// that can fail clears it when it starts.
//
// Every wait for data (DataAvailable and ReceiveData) lasts at most the wait
// time-out, 10 s unless set otherwise, and one connection accepts at most
// ReceiveLimit bytes in all, so a stalled or endless peer cannot hold the
// program or its memory.
class clsWsck {
public:
    static constexpr int32_t ChunkSize = 10000;
    static constexpr int64_t DefaultReceiveLimit = 64ll * 1024 * 1024;

    clsWsck() = default;
    ~clsWsck() { CloseConnection(); }
    clsWsck(const clsWsck&) = delete;
    clsWsck& operator=(const clsWsck&) = delete;

    // The wait time-out in whole seconds (a sub-second time-out answers 1).
    int32_t WaitTimeOut() const;
    // Takes 1 to 59 seconds; any other value is ignored.
    void WaitTimeOut(int32_t Period);
    // The wait time-out in milliseconds, settable finer than the seconds
    // above (tests use short waits); values below 1 are ignored.
    int32_t WaitTimeOutMs() const { return waitMs_; }
    void WaitTimeOutMs(int32_t milliseconds);

    // Most bytes the connection accepts; a receive beyond fails with
    // WSAENOBUFS. Values below 0 are ignored.
    int64_t ReceiveLimit() const { return receiveLimit_; }
    void ReceiveLimit(int64_t bytes);

    // Connects to the remote host and port; true when connected.
    bool OpenConnection();
    // At most ChunkSize bytes, waiting up to the wait time-out for them.
    // True with 0 bytes and empty data when the peer has closed; false with
    // empty data and 0 bytes on a failure (WSAETIMEDOUT when nothing came).
    bool ReceiveData(std::string& data, int32_t& BytesReceived);
    // Sends exactly the bytes of data; true when all were sent.
    bool SendData(const std::string& data);
    // Tells the peer that the request is complete (nothing more will be
    // sent); receiving goes on. True when done.
    bool EndSending();
    // True when data can be read, or the peer has closed, within the wait
    // time-out; false when the time passed (nothing recorded) or on failure.
    bool DataAvailable();
    // Closes any connection; always true.
    bool CloseConnection();

    bool IsValidIP(const std::string& HostIP) const;
    std::string RemoteHostName(const std::string& HostIP) const;
    std::string RemoteHostIP(const std::string& hostname) const;
    std::string LocalHostName();
    std::string LocalHostIP();

    void SetRemotePort(int32_t lngRemotePort) { remotePort_ = lngRemotePort; }
    // A dotted address is kept as given, a name is looked up ("" when it
    // cannot be resolved).
    void SetRemoteHost(const std::string& strRemoteHost);
    const std::string& RemoteHost() const { return remoteHost_; }

    int32_t LastError() const { return lastError_; }
    const std::string& LastErrorText() const { return lastErrorText_; }

    // The text of a socket error number ("Unexpected error" for others).
    static std::string SocketErrorText(int32_t number);

private:
    void clearFailure();
    void recordFailure(int32_t number, const char* member);

    platform::TcpConnection connection_;
    int32_t remotePort_ = 0;
    std::string remoteHost_;
    std::string localHostIP_;
    int32_t waitMs_ = 10000;
    int64_t receiveLimit_ = DefaultReceiveLimit;
    int64_t received_ = 0;
    int32_t lastError_ = 0;
    std::string lastErrorText_;
};
