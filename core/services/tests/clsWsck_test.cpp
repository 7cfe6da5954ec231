/*
 * Drives clsWsck against small servers on the loopback address, each given a script that is handed
 * the connected socket. The order a client follows is host and port, OpenConnection, sending and
 * receiving, then CloseConnection; sending or receiving without a connection must fail with the
 * bad-socket number. ReceiveData answers true with a count of 0 when the peer has closed and false
 * on a failure, so the tests read LastError to tell an ordinary end from a time-out or a passed
 * limit. LastErrorText adds the name of the failing method in brackets.
 */
#include "core/services/clsWsck.h"

#include "testsupport/LoopbackServer.h"

#include <chrono>
#include <climits>
#include <gtest/gtest.h>
#include <thread>

using testsupport::LoopbackServer;

namespace {

// An ASSERT leaves only the function it stands in, so after a failed connection the calling test
// still goes on and its later checks may fail too.
void connectTo(clsWsck& client, const LoopbackServer& server) {
    client.SetRemoteHost("127.0.0.1");
    client.SetRemotePort(server.port());
    ASSERT_TRUE(client.OpenConnection()) << client.LastErrorText();
}

// Everything until the peer closes, chunk by chunk; each chunk's size too.
std::string receiveAll(clsWsck& client, std::vector<int32_t>* sizes = nullptr) {
    std::string all, chunk;
    int32_t count = 0;
    // Stops both when the peer closes (true, count 0) and on a failure (false), and keeps what
    // came before either; a caller that cares which it was checks LastError.
    while (client.ReceiveData(chunk, count) && count > 0) {
        all += chunk;
        if (sizes)
            sizes->push_back(count);
    }
    return all;
}

} // namespace

TEST(clsWsck, EndingTheSendingSideCompletesTheRequestAndReceivingGoesOn) {
    std::string request;
    LoopbackServer server([&](int fd) {
        // Reading with no size limit returns only once the client has ended its sending side, so
        // without EndSending the answer would not be sent.
        request = LoopbackServer::readBytes(fd, SIZE_MAX); // up to the end of the request
        LoopbackServer::writeBytes(fd, "answer");
    });
    clsWsck client;
    connectTo(client, server);
    ASSERT_TRUE(client.SendData("request"));
    EXPECT_TRUE(client.EndSending());
    EXPECT_EQ(receiveAll(client), "answer");
    EXPECT_EQ(request, "request");
    EXPECT_FALSE(client.SendData("more"));
    client.CloseConnection();
    EXPECT_FALSE(client.EndSending());
    EXPECT_EQ(client.LastError(), platform::WSAENOTSOCK);
}

TEST(clsWsck, ExchangesBytesAndSeesThePeerClose) {
    std::string request;
    LoopbackServer server([&](int fd) {
        request = LoopbackServer::readBytes(fd, 7);
        // The count 7 covers "world", the zero byte and "!"; built from the literal alone, the
        // text would stop at "world".
        LoopbackServer::writeBytes(fd, std::string("world\0!", 7));
    });
    clsWsck client;
    connectTo(client, server);
    EXPECT_TRUE(client.SendData("hello\r\n"));
    ASSERT_TRUE(client.DataAvailable());
    std::string data;
    int32_t count = 0;
    std::string reply;
    // A stream may split the reply, so pieces are gathered until its 7 bytes are there; stopping
    // at 7 leaves the peer's close to be seen below.
    while (reply.size() < 7 && client.ReceiveData(data, count) && count > 0)
        reply += data;
    EXPECT_EQ(reply, std::string("world\0!", 7));

    EXPECT_TRUE(client.DataAvailable()) << "a closed peer makes the socket readable";
    EXPECT_TRUE(client.ReceiveData(data, count));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(data, "");
    EXPECT_EQ(client.LastError(), 0);
    EXPECT_TRUE(client.CloseConnection());
    EXPECT_EQ(request, "hello\r\n") << "only the bytes given go on the wire, no trailing zero";
}

TEST(clsWsck, ReceivesInChunksOfAtMostTenThousandBytes) {
    std::string sent(25000, '\0');
    // The pattern repeats after 256 bytes while a full chunk of 10000 is 39 * 256 + 16, so a chunk
    // lost, doubled or swapped would shift it and show in the comparison.
    for (size_t i = 0; i < sent.size(); ++i)
        sent[i] = static_cast<char>(i * 7);
    LoopbackServer server([&](int fd) { LoopbackServer::writeBytes(fd, sent); });
    clsWsck client;
    connectTo(client, server);
    std::vector<int32_t> sizes;
    EXPECT_EQ(receiveAll(client, &sizes), sent);
    for (int32_t size : sizes)
        EXPECT_LE(size, clsWsck::ChunkSize);
}

TEST(clsWsck, APeerThatSendsNothingTimesOutEachWait) {
    LoopbackServer server(LoopbackServer::waitForClose);
    clsWsck client;
    client.WaitTimeOutMs(100);
    connectTo(client, server);
    EXPECT_FALSE(client.DataAvailable());
    EXPECT_EQ(client.LastError(), 0) << "a time-out is no failure for DataAvailable";

    // Old contents are put in first, so that the checks show a failed receive clearing both.
    std::string data = "old";
    int32_t count = 99;
    EXPECT_FALSE(client.ReceiveData(data, count));
    EXPECT_EQ(data, "");
    EXPECT_EQ(count, 0);
    EXPECT_EQ(client.LastError(), platform::WSAETIMEDOUT);
    EXPECT_EQ(client.LastErrorText(), "Connect attempt timed out (ReceiveData)");
}

TEST(clsWsck, ARefusedConnectionAnswersFalseWithItsNumber) {
    clsWsck client;
    client.SetRemoteHost("127.0.0.1");
    const testsupport::ClosedLoopbackPort nobody;
    client.SetRemotePort(nobody.port());
    EXPECT_FALSE(client.OpenConnection());
    EXPECT_EQ(client.LastError(), platform::WSAECONNREFUSED);
    EXPECT_EQ(client.LastErrorText(), "Connect attempt rejected (OpenConnection)");

    // Numbers outside 1 to 65535 fail as an unavailable address.
    for (int32_t port : {0, 65536, -1}) {
        client.SetRemotePort(port);
        EXPECT_FALSE(client.OpenConnection()) << port;
        EXPECT_EQ(client.LastError(), platform::WSAEADDRNOTAVAIL) << port;
    }
}

TEST(clsWsck, SendingToAResetPeerFailsWithoutKillingTheProgram) {
    LoopbackServer server([](int fd) { LoopbackServer::resetOnClose(fd); });
    clsWsck client;
    connectTo(client, server);
    // Waits until the reset has reached this side, which also makes the socket readable.
    ASSERT_TRUE(client.DataAvailable());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    bool sent = true;
    // A send can still be taken before the failure is noticed, so up to 50 are tried and the first
    // refused one ends the loop. LastError then belongs to that send.
    for (int attempt = 0; attempt < 50 && sent; ++attempt)
        sent = client.SendData(std::string(1000, 'x'));
    EXPECT_FALSE(sent);
    EXPECT_EQ(client.LastError(), platform::WSAECONNRESET);
    EXPECT_EQ(client.LastErrorText(), "The virtual circuit was reset by remote host (SendData)");
}

TEST(clsWsck, AConnectionAcceptsNoMoreThanItsReceiveLimit) {
    struct Case {
        // At 15000 the limit is met exactly and the close follows, so there is no error. At 15001
        // the first 15000 bytes are still delivered and the next receive fails.
        size_t served;
        bool overflows;
    } cases[] = {{15000, false}, {15001, true}, {40000, true}};
    for (const auto& c : cases) {
        LoopbackServer server([&](int fd) { LoopbackServer::writeBytes(fd, std::string(c.served, 'p')); });
        clsWsck client;
        client.ReceiveLimit(15000);
        connectTo(client, server);
        EXPECT_EQ(receiveAll(client).size(), 15000u) << c.served;
        EXPECT_EQ(client.LastError(), c.overflows ? platform::WSAENOBUFS : 0) << c.served;
        if (c.overflows) {
            EXPECT_EQ(client.LastErrorText(), "No buffer space is available (ReceiveData)");
        }
    }
}

TEST(clsWsck, AClientThatNeverConnectedFailsWithTheBadSocketError) {
    clsWsck client;
    EXPECT_TRUE(client.CloseConnection());
    EXPECT_FALSE(client.DataAvailable());
    EXPECT_EQ(client.LastErrorText(), "Descriptor is not a socket (DataAvailable)");
    std::string data;
    int32_t count = 1;
    EXPECT_FALSE(client.ReceiveData(data, count));
    EXPECT_EQ(client.LastError(), platform::WSAENOTSOCK);
    EXPECT_FALSE(client.SendData("x"));
    EXPECT_EQ(client.LastErrorText(), "Descriptor is not a socket (SendData)");
}

TEST(clsWsck, WaitTimeOutTakesOneToFiftyNineSeconds) {
    clsWsck client;
    EXPECT_EQ(client.WaitTimeOut(), 10);
    for (int32_t ignored : {0, 60, -5})
        client.WaitTimeOut(ignored);
    EXPECT_EQ(client.WaitTimeOut(), 10);
    client.WaitTimeOut(30);
    EXPECT_EQ(client.WaitTimeOut(), 30);
    EXPECT_EQ(client.WaitTimeOutMs(), 30000);
    client.WaitTimeOutMs(200);
    // 200 ms is less than a whole second and would divide to 0, a value the setter itself ignores.
    EXPECT_EQ(client.WaitTimeOut(), 1) << "a sub-second wait answers 1";
    client.WaitTimeOutMs(0);
    EXPECT_EQ(client.WaitTimeOutMs(), 200);
}

TEST(clsWsck, RecognisesDottedAddresses) {
    clsWsck client;
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {{"127.0.0.1", true},
                 {" 10.1.2.3 ", true},
                 {"127.1", true},
                 {"", false},
                 {"   ", false},
                 {"1.2.3.256", false},
                 {"host", false},
                 {"255.255.255.255", false},
                 {"192.168.0.1; rm", false}};
    for (const auto& c : cases)
        EXPECT_EQ(client.IsValidIP(c.text), c.valid) << c.text;
}

TEST(clsWsck, RemoteHostKeepsAnAddressAndResolvesAName) {
    clsWsck client;
    client.SetRemoteHost(" 127.0.0.1");
    EXPECT_EQ(client.RemoteHost(), " 127.0.0.1");
    client.SetRemoteHost("localhost");
    EXPECT_EQ(client.RemoteHost(), "127.0.0.1");
    EXPECT_FALSE(client.RemoteHostName("127.0.0.1").empty());
    EXPECT_EQ(client.RemoteHostName("no address"), "");

    // Too long for any name: refused by the resolver itself, no network asked.
    client.SetRemoteHost(std::string(300, 'x'));
    // A failed lookup leaves no host behind, so the later OpenConnection fails for its address,
    // not its port.
    EXPECT_EQ(client.RemoteHost(), "");
    client.SetRemotePort(80);
    EXPECT_FALSE(client.OpenConnection());
    EXPECT_EQ(client.LastError(), platform::SocketInvalidAddress);
    EXPECT_EQ(client.LastErrorText(), "Invalid IP Address (OpenConnection)");
}

TEST(clsWsck, ConnectsToAnAddressGivenWithBlanks) {
    LoopbackServer server([](int fd) { LoopbackServer::writeBytes(fd, "hi"); });
    clsWsck client;
    client.SetRemoteHost(" 127.0.0.1 ");
    client.SetRemotePort(server.port());
    ASSERT_TRUE(client.OpenConnection()) << client.LastErrorText();
    EXPECT_EQ(receiveAll(client), "hi");
}

TEST(clsWsck, LocalHostNameIsTheSystemsName) {
    clsWsck client;
    // Zero-filled and passed one byte short, so the name stays zero-ended even when cut.
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    EXPECT_EQ(client.LocalHostName(), name);
    EXPECT_EQ(client.LastError(), 0);
}

TEST(clsWsck, SocketErrorNumbersComeFromOneTable) {
    struct Case {
        int errnoValue;
        int32_t number;
    } cases[] = {{EBADF, platform::WSAENOTSOCK},
                 {ECONNREFUSED, platform::WSAECONNREFUSED},
                 {EPIPE, platform::WSAECONNRESET},
                 {ETIMEDOUT, platform::WSAETIMEDOUT},
                 {EAGAIN, platform::WSAEWOULDBLOCK},
                 {ENETUNREACH, platform::WSAENETUNREACH},
                 {EHOSTUNREACH, platform::WSAEHOSTUNREACH},
                 {ENOENT, ENOENT}};
    // A number the table lacks comes back unchanged, as ENOENT shows.
    for (const auto& c : cases)
        EXPECT_EQ(platform::socketErrorFromErrno(c.errnoValue), c.number) << c.errnoValue;
    EXPECT_EQ(clsWsck::SocketErrorText(platform::WSAEHOSTUNREACH), "Unexpected error");
    EXPECT_EQ(clsWsck::SocketErrorText(ENOENT), "Unexpected error");
    EXPECT_EQ(clsWsck::SocketErrorText(-1), "Invalid IP Address");
    EXPECT_EQ(clsWsck::SocketErrorText(10093), "Connection not initialised");
}
