/*
 * Tests how FtpControl cuts a byte stream into replies, against a loopback server that runs a
 * small script for each connection. The first test splits and joins replies at awkward places, the
 * second gives input that never completes a reply and expects an empty text in good time.
 */
#include "core/services/FtpControl.h"

#include "testsupport/GiveUp.h"
#include "testsupport/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <thread>

using testsupport::LoopbackServer;

namespace {

// The pause makes it likely that the client reads the pieces separately instead of receiving them
// joined.
void waitABit() { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }

} // namespace

TEST(FtpControl, ReadsWholeRepliesWhateverPiecesTheyArriveIn) {
    LoopbackServer server([](int fd) {
        LoopbackServer::writeBytes(fd, "220-Wel");
        waitABit();
        // This piece ends one reply and begins the next, so the client must keep "331 Pass" for
        // the following readReply.
        LoopbackServer::writeBytes(fd, "come\r\n230 not the end\r\n220 Ready\r\n331 Pass");
        waitABit();
        LoopbackServer::writeBytes(fd, "word required\r\n150 Opening\n226 Done\r\n");
        LoopbackServer::readBytes(fd, SIZE_MAX);
    });
    FtpControl control(testsupport::GiveUpMs);
    ASSERT_TRUE(control.open("127.0.0.1", server.port()));
    // A reply opened by "220-" runs on until a line starting with "220 "; the 230 line has another
    // code and stays inside it.
    EXPECT_EQ(control.readReply(), "220-Welcome\r\n230 not the end\r\n220 Ready\r\n");
    EXPECT_EQ(control.readReply(), "331 Password required\r\n");
    EXPECT_EQ(control.readReply(), "150 Opening\n") << "a bare line feed ends a line too";
    EXPECT_EQ(control.readReply(), "226 Done\r\n");
}

TEST(FtpControl, GivesNoReplyForAnEndlessLineASilentOrAClosedServer) {
    struct Case {
        const char* name;
        LoopbackServer::Script script;
    } cases[] = {
        {"endless line",
         [](int fd) {
             LoopbackServer::writeBytes(fd, "220-");
             // There is no line end here, so the size limit has to stop the reading.
             LoopbackServer::writeBytes(fd, std::string(FtpControl::MaxReplyBytes + 20000, 'x'));
             LoopbackServer::readBytes(fd, SIZE_MAX);
         }},
        {"reply that never ends",
         [](int fd) {
             LoopbackServer::writeBytes(fd, "220-Hello\r\n");
             LoopbackServer::readBytes(fd, SIZE_MAX);
         }},
        {"closed in the middle", [](int fd) { LoopbackServer::writeBytes(fd, "220 Rea"); }},
    };
    for (const auto& c : cases) {
        LoopbackServer server(c.script);
        FtpControl control(200);
        ASSERT_TRUE(control.open("127.0.0.1", server.port())) << c.name;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(control.readReply(), "") << c.name;
        // The server keeps on until the client goes, or until the give-up:
        // an answer before that came from the client's own limits.
        EXPECT_LT(std::chrono::steady_clock::now() - start, testsupport::GiveUpAfter) << c.name;
    }
}
