#include "core/services/modImgFetch.h"

#include "testsupport/BuiltImageServer.h"
#include "testsupport/GiveUp.h"
#include "testsupport/ImageBytes.h"
#include "testsupport/LocalPictureSvgs.h"
#include "testsupport/LoopbackServer.h"
#include "testsupport/Outcomes.h"
#include "testsupport/RecordingImageServer.h"
#include "testsupport/ScriptedFtpServer.h"
#include "testsupport/StoppableImageServer.h"
#include "testsupport/TempDir.h"

#include <QImage>
#include <chrono>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using modImgFetch::FetchLimits;
using testsupport::LoopbackServer;
using testsupport::ScriptedFtpServer;
using testsupport::textOf;
namespace fs = std::filesystem;

namespace {

// A failed outcome shows here with "failed: " in front. The reasons in brackets follow the first
// text, so failedToRetrieve, which looks at the start alone, accepts any of them but not a failure
// to connect.
const std::string kUnableToRetrieve = "failed: Unable to retrieve image using HTTP/FTP";
const std::string kUnableToConnect = "failed: Unable to connect to server";
const std::string kNoPicture = kUnableToRetrieve + " ( The server did not send a picture)";
const std::string kTooLong = kUnableToRetrieve + " ( The fetch took longer than allowed)";

bool failedToRetrieve(const std::string& result) { return result.starts_with(kUnableToRetrieve); }

// The file has zero bytes in its header as well, so a fetch that handled it as zero-ended text
// would return it cut short.
std::string pngBytes() {
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(QColor(0, 0, 0, 0)); // zero bytes in the pixel data
    image.setPixel(1, 1, qRgb(200, 10, 0));
    return testsupport::imageBytes("PNG", image);
}

std::string announcing(size_t bytes) {
    return "150 Opening BINARY mode data connection for pic.png (" + std::to_string(bytes) + " bytes)\r\n";
}

// Reads the request line, answers, ends its side and keeps whatever else the
// client sends until it closes.
std::function<void(int)> answersWith(std::string answer, std::string& received) {
    // The answer is moved into the closure, but received stays a reference: the caller's string
    // must outlive the server. Ending the sending side tells the client that the answer is
    // complete, while reading goes on to the client's close, so anything it sends beyond the
    // request line is recorded and fails the comparison.
    return [answer = std::move(answer), &received](int fd) {
        received = testsupport::readLine(fd);
        LoopbackServer::writeBytes(fd, answer);
        ::shutdown(fd, SHUT_WR);
        received += LoopbackServer::readBytes(fd, SIZE_MAX);
    };
}

// Data connection behaviours.
std::function<void(int)> sends(std::string bytes) {
    return [bytes = std::move(bytes)](int fd) { LoopbackServer::writeBytes(fd, bytes); };
}

// Until the client goes (or the give-up has passed).
void sendEndlessly(int fd) {
    const std::string chunk(65536, 'x');
    const auto end = std::chrono::steady_clock::now() + testsupport::GiveUpAfter;
    // MSG_NOSIGNAL makes a send to a client that has gone return -1, which ends the loop; without
    // it the signal for a broken pipe would end the whole test program.
    while (std::chrono::steady_clock::now() < end && ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL) > 0) {
    }
}

// Python's own web server on 127.0.0.1 and a port of its choosing, serving
// the folder while the object lives; port 0 when python3 cannot be started.
class PythonWebServer {
public:
    // Starts the server with its output on a pipe and reads the port from the first line it
    // prints. Since that line comes from the server itself, the port is known before a test
    // connects. On a failure port_ stays 0 and the test is skipped.
    explicit PythonWebServer(const fs::path& folder) {
        int output[2];
        if (::pipe2(output, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The copy made as standard output stays open in the child, while the pipe's own two
        // descriptors close when the program starts. The child then holds a single write end, so
        // its exit can be seen as the end of the pipe.
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0); // its request log
        const std::string directory = folder.string();
        // "-u" stops Python from holding back the first line because its output is a pipe, and
        // port "0" lets the system pick a free one.
        const char* arguments[] = {"python3", "-u",        "-m",          "http.server",     "0",
                                   "--bind",  "127.0.0.1", "--directory", directory.c_str(), nullptr};
        if (posix_spawnp(&pid_, "python3", &actions, nullptr, const_cast<char* const*>(arguments), environ) != 0)
            pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(output[1]);
        // "Serving HTTP on 127.0.0.1 port 40123 (http://127.0.0.1:40123/) ..."
        std::string line;
        char c = 0;
        pollfd ready{output[0], POLLIN, 0};
        // Takes one byte at a time, so nothing past the line is read. Each wait is limited to 10
        // seconds, and a server that dies ends the pipe, because this side has closed its write
        // end; either way the loop stops with a line that may hold no port.
        while (pid_ && line.find('\n') == std::string::npos && ::poll(&ready, 1, 10000) > 0 &&
               ::read(output[0], &c, 1) == 1)
            line += c;
        ::close(output[0]);
        // " port " is 6 characters long, so the number starts at at + 6, and atoi stops at the
        // blank after it: "port 40123 (" gives 40123.
        if (const size_t at = line.find(" port "); at != std::string::npos)
            port_ = static_cast<uint16_t>(std::atoi(line.c_str() + at + 6));
    }
    ~PythonWebServer() {
        // A pid of 0 would send the signal to the test's own process group, hence the check.
        // Waiting afterwards reaps the child, so that none is left ended but unreaped.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    PythonWebServer(const PythonWebServer&) = delete;
    PythonWebServer& operator=(const PythonWebServer&) = delete;

    uint16_t port() const { return port_; }

private:
    pid_t pid_ = 0;
    uint16_t port_ = 0;
};

// Listing the folder opens a descriptor that is counted as well; this happens in both counts, so
// it cancels out when they are compared.
size_t openDescriptors() {
    return static_cast<size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

class ImageFetch : public ::testing::Test {
protected:
    void SetUp() override {
        descriptorsBefore_ = openDescriptors();
        // Describes PNG bytes only, as the server describes only what it can
        // read; answers every conversion with a fixed text.
        fakeServer->respond = [](const testsupport::RecordingImageServer::Call& call) {
            if (call.method == "imh10")
                return std::string(call.text(1).starts_with("\x89PNG") ? "type=PNG|width=3|height=2" : "");
            return std::string("bitmap image text");
        };
    }
    // Runs after the test body's own objects are gone, so servers declared there no longer count.
    void TearDown() override { EXPECT_EQ(openDescriptors(), descriptorsBefore_) << "a socket or file was left open"; }

    // Keeps the result first and finishes the server before returning, so that callers look at its
    // commands when the session is over. With user and password left empty no login is sent.
    std::string fetchByFtp(ScriptedFtpServer& server, const std::string& path = "pic.png", const std::string& user = "",
                           const std::string& password = "") {
        std::string result =
            textOf(modImgFetch::FetchByFTP("127.0.0.1", server.port(), path, user, password, limits, imageServer));
        server.finish();
        return result;
    }

    // The server lives only inside this call: when a test looks at the text its script recorded,
    // the server is already gone.
    std::string fetchByHttp(const std::function<void(int)>& script, const std::string& path = "/pic.png") {
        LoopbackServer server(script);
        return textOf(modImgFetch::FetchByHTTP("127.0.0.1", server.port(), path, limits, imageServer));
    }

    // A wait of 300 ms keeps the tests with silent servers short; the cap is 1 MiB, 1048576 bytes,
    // which the tests of endless or oversized transfers rely on.
    FetchLimits limits{300, 1024 * 1024};
    std::shared_ptr<testsupport::RecordingImageServer> fakeServer =
        std::make_shared<testsupport::RecordingImageServer>();
    // Built from fakeServer, so it has to be declared after it: members are initialised in the
    // order of their declaration.
    core::ImageServer imageServer{fakeServer};

    // The image server as built, registered in `registry`. Once loaded, it
    // keeps its temporary folder's lock open for the process's life, so the
    // open descriptors are counted from its first call on.
    bool useBuiltServer(const testsupport::TempDir& registry) {
        const auto builtServer = testsupport::builtImageServer(registry.path());
        if (!builtServer)
            return false;
        imageServer = core::ImageServer(builtServer);
        imageServer.imageInfo(pngBytes());
        // Counts anew after the first call has loaded the server. A test must call this before it
        // opens sockets of its own, or those would be in the count and TearDown would find fewer.
        descriptorsBefore_ = openDescriptors();
        return true;
    }

private:
    size_t descriptorsBefore_ = 0;
};

// ---- FTP --------------------------------------------------------------------

TEST_F(ImageFetch, FtpFetchesAPngWithLoginInBinaryPassiveMode) {
    // A reply of several lines ends at the line with a blank after its code, here "220 Ready" and
    // "230 Logged in". A client that took "220-Welcome" for the whole reply would match each later
    // answer to the wrong command.
    const std::string png = pngBytes();
    ScriptedFtpServer server(
        {.greeting = "220-Welcome\r\n220-to the test\r\n220 Ready\r\n",
         .replies = {{"PASS", "230-Greetings\r\n230 Logged in\r\n"}, {"RETR", announcing(png.size())}},
         .transfer = sends(png)});
    EXPECT_EQ(fetchByFtp(server, "pic.png", "anonymous", "me@example.org"), png);
    const std::vector<std::string> expected{"user anonymous", "pass me@example.org", "TYPE I", "SIZE pic.png",
                                            "PASV",           "RETR pic.png",        "QUIT"};
    EXPECT_EQ(server.commands(), expected) << "protocol bytes only: no zero byte after a command";
    EXPECT_EQ(fakeServer->methods(), std::vector<std::string>{"imh10"}) << "a PNG comes back as fetched";
}

TEST_F(ImageFetch, FtpWithoutUserAndPasswordSkipsTheLoginAndTakesRepliesThatComeTogether) {
    const std::string png = pngBytes();
    // No size announced, and the final reply comes in one piece with the
    // opening one.
    ScriptedFtpServer server(
        {.replies = {{"RETR", "150 Opening\r\n226 Done\r\n"}}, .transfer = sends(png), .finalReply = ""});
    // The 226 may arrive before the data has been read, and the server sends no other final reply.
    // A client that dropped what it had read past the 150 line would wait in vain and fail.
    EXPECT_EQ(fetchByFtp(server), png);
    const std::vector<std::string> expected{"TYPE I", "SIZE pic.png", "PASV", "RETR pic.png", "QUIT"};
    EXPECT_EQ(server.commands(), expected);
}

TEST_F(ImageFetch, FtpRequestsTheNameAfterABackslashAndAServerPathWhole) {
    const std::string png = pngBytes();
    // A path with backslashes is cut to the name after the last one, a path with slashes goes out
    // whole, and outer blanks are dropped.
    struct Case {
        std::string path, requested;
    } cases[] = {
        {"C:\\images\\pic.png", "pic.png"}, {"/pub/images/pic.png", "/pub/images/pic.png"}, {" pic.png ", "pic.png"}};
    for (const auto& c : cases) {
        ScriptedFtpServer server({.transfer = sends(png)});
        EXPECT_EQ(fetchByFtp(server, c.path), png) << c.path;
        ASSERT_EQ(server.commands().size(), 5u) << c.path;
        EXPECT_EQ(server.commands()[1], "SIZE " + c.requested);
        EXPECT_EQ(server.commands()[3], "RETR " + c.requested);
    }
}

TEST_F(ImageFetch, FtpDataGoesToTheControlPeerWhateverAddressThePassiveReplyNames) {
    // Nothing listens on 127.0.0.2 (the data listener is on 127.0.0.1 only),
    // so trusting the reply's address would fail to connect.
    const std::string png = pngBytes();
    ScriptedFtpServer server({.passiveAddress = "127,0,0,2", .transfer = sends(png)});
    EXPECT_EQ(fetchByFtp(server), png);
    EXPECT_GT(server.dataPort(), 0);
}

// RFC 959 lets a server log the user in on the name alone, as anonymous
// servers do.
TEST_F(ImageFetch, FtpTakesALoginOnTheUserNameAloneAndSendsNoPassword) {
    const std::string png = pngBytes();
    // A PASS sent after either reply would be answered with 503 and would also show in the
    // recorded commands.
    for (const char* reply : {"230 Logged in\r\n", "230-Welcome\r\n230 Logged in\r\n"}) {
        ScriptedFtpServer server(
            {.replies = {{"USER", reply}, {"PASS", "503 Already logged in\r\n"}}, .transfer = sends(png)});
        EXPECT_EQ(fetchByFtp(server, "pic.png", "anonymous", "me@example.org"), png) << reply;
        const std::vector<std::string> expected{"user anonymous", "TYPE I",       "SIZE pic.png",
                                                "PASV",           "RETR pic.png", "QUIT"};
        EXPECT_EQ(server.commands(), expected) << reply;
    }
}

TEST_F(ImageFetch, FtpFailsOnEveryRefusingOrUnusableReply) {
    // A passive reply gives the port as its last two numbers, high part first: 200,10 would be 200
    // * 256 + 10 = 51210. Hence 300 cannot be such a part, five numbers are too few, and 0,0 names
    // no port. In the last two cases the data arrives and only the reply after it reports the
    // failure.
    struct Case {
        const char* name;
        std::map<std::string, std::string> replies;
        std::string finalReply;
        std::string lastCommand;
    } cases[] = {
        {"user refused", {{"USER", "530 Not allowed\r\n"}}, "", "user anonymous"},
        {"password refused", {{"PASS", "530 Login incorrect: secret-pw\r\n"}}, "", "pass secret-pw"},
        {"passive refused", {{"PASV", "500 PASV not understood\r\n"}}, "", "PASV"},
        {"passive without parentheses", {{"PASV", "227 Entering Passive Mode 127,0,0,1,200,10\r\n"}}, "", "PASV"},
        {"passive with five numbers", {{"PASV", "227 Entering Passive Mode (127,0,0,1,200)\r\n"}}, "", "PASV"},
        {"passive number above 255", {{"PASV", "227 Entering Passive Mode (127,0,0,1,300,10)\r\n"}}, "", "PASV"},
        {"passive port 0", {{"PASV", "227 Entering Passive Mode (127,0,0,1,0,0)\r\n"}}, "", "PASV"},
        {"file refused", {{"RETR", "550 No such file\r\n"}}, "", "RETR pic.png"},
        {"transfer aborted", {}, "426 Connection closed; transfer aborted\r\n", "RETR pic.png"},
        {"local error", {}, "451 Local error in processing\r\n", "RETR pic.png"},
    };
    for (const auto& c : cases) {
        ScriptedFtpServer server({.replies = c.replies, .transfer = sends("image"), .finalReply = c.finalReply});
        const std::string result = fetchByFtp(server, "pic.png", "anonymous", "secret-pw");
        EXPECT_TRUE(failedToRetrieve(result)) << c.name << ": " << result;
        // One server repeats the password in its refusal, so a failure text that quoted the reply
        // would reveal it.
        EXPECT_EQ(result.find("secret-pw"), std::string::npos) << c.name;
        ASSERT_FALSE(server.commands().empty()) << c.name;
        EXPECT_EQ(server.commands().back(), c.lastCommand) << c.name << ": nothing is sent after a failure";
    }
}

TEST_F(ImageFetch, FtpFailsWhenTheServerClosesEarly) {
    const std::string png = pngBytes();
    // A transfer counts as whole only if the bytes match an announced size, the connection ends
    // normally, the final reply follows and at least something was sent. Each of the last four
    // cases breaks one of these; with "no final reply" the entire picture has arrived and the
    // fetch still fails.
    struct Case {
        const char* name;
        ScriptedFtpServer::Script script;
    } cases[] = {
        {"control closed at login", {.closeAt = "PASS"}},
        {"control closed at the request", {.closeAt = "RETR"}},
        {"fewer bytes than announced",
         {.replies = {{"RETR", announcing(png.size())}}, .transfer = sends(png.substr(0, png.size() / 2))}},
        {"no final reply", {.transfer = sends(png), .finalReply = ""}},
        {"data connection reset",
         {.transfer =
              [&](int fd) {
                  LoopbackServer::writeBytes(fd, png.substr(0, 20));
                  LoopbackServer::resetOnClose(fd);
              }}},
        {"nothing sent", {.transfer = sends("")}},
    };
    for (auto& c : cases) {
        ScriptedFtpServer server(c.script);
        const std::string result = fetchByFtp(server, "pic.png", "anonymous", "pw");
        EXPECT_TRUE(failedToRetrieve(result)) << c.name << ": " << result;
    }
}

TEST_F(ImageFetch, FtpFailsWithinTheWaitWhenTheServerFallsSilent) {
    // An empty text in a script makes the server say nothing at that point, so it is the client's
    // 300 ms wait that has to end the fetch.
    struct Case {
        const char* name;
        ScriptedFtpServer::Script script;
    } cases[] = {
        {"no greeting and no replies",
         {.greeting = "", .replies = {{"USER", ""}, {"TYPE", ""}, {"PASV", ""}, {"QUIT", ""}}}},
        {"no answer to the request", {.replies = {{"RETR", ""}}}},
        {"data connection silent", {.transfer = LoopbackServer::waitForClose}},
    };
    for (auto& c : cases) {
        ScriptedFtpServer server(c.script);
        const auto start = std::chrono::steady_clock::now();
        const std::string result = fetchByFtp(server, "pic.png", "anonymous", "pw");
        EXPECT_TRUE(failedToRetrieve(result)) << c.name << ": " << result;
        // The server stays silent until the client goes, or until the
        // give-up: a failure before that came from the client's own wait.
        EXPECT_LT(std::chrono::steady_clock::now() - start, testsupport::GiveUpAfter) << c.name;
    }
}

// A peer that is no FTP server, or falls silent, is reported as what it
// did, not as a server that refused the login.
TEST_F(ImageFetch, FtpSaysWhetherTheServerDidNotAnswerOrWasNotUnderstood) {
    const std::string noAnswer = kUnableToRetrieve + " ( The server did not answer)";
    const std::string notUnderstood = kUnableToRetrieve + " ( The server's answer was not understood)";
    const std::map<std::string, std::string> silent{{"USER", ""}, {"TYPE", ""}, {"SIZE", ""}, {"PASV", ""}};
    // Three digits at the start are not enough for a reply code: 999 and 290 are not understood,
    // whereas 421 is understood and refuses. The flood is 20000 bytes longer than the longest
    // reply the client takes and has no line end, so it must be given up without waiting for one.
    struct Case {
        const char* name;
        ScriptedFtpServer::Script script;
        std::string user, expected;
    } cases[] = {
        {"no greeting", {.greeting = "", .replies = silent}, "anonymous", noAnswer},
        {"a flood for a greeting",
         {.greeting = "220-" + std::string(FtpControl::MaxReplyBytes + 20000, 'x')},
         "anonymous",
         notUnderstood},
        {"a greeting that is no reply", {.greeting = "SSH-2.0-OpenSSH_9.2\r\n"}, "anonymous", notUnderstood},
        {"a greeting with no reply code", {.greeting = "999 what\r\n"}, "anonymous", notUnderstood},
        {"a greeting with no reply code, without a login", {.greeting = "290 what\r\n"}, "", notUnderstood},
        {"a greeting that turns the user away",
         {.greeting = "421 Too many users\r\n"},
         "anonymous",
         kUnableToRetrieve + " ( The server refused the connection)"},
        {"ready later, then not at all",
         {.greeting = "120 Ready in 1 minute\r\n421 Not today\r\n"},
         "",
         kUnableToRetrieve + " ( The server refused the connection)"},
        {"silent after the greeting", {.replies = silent}, "anonymous", noAnswer},
        {"silent after the greeting, without a login", {.replies = silent}, "", noAnswer},
        {"closed after the greeting", {.closeAt = "USER"}, "anonymous", noAnswer},
        {"an answer to the name that is no reply", {.replies = {{"USER", "Who?\r\n"}}}, "anonymous", notUnderstood},
        {"silent at the password", {.replies = {{"PASS", ""}}}, "anonymous", noAnswer},
        {"silent at the request", {.replies = {{"RETR", ""}}}, "anonymous", noAnswer},
        {"the name refused",
         {.replies = {{"USER", "530 Not allowed\r\n"}}},
         "anonymous",
         kUnableToRetrieve + " ( The server refused the user name)"},
    };
    for (auto& c : cases) {
        ScriptedFtpServer server(c.script);
        EXPECT_EQ(fetchByFtp(server, "pic.png", c.user, "pw"), c.expected) << c.name;
        // Both sides are true or both false: no command was recorded exactly when the case changed
        // the greeting. This relies on the script's default greeting being "220 Ready\r\n"; with
        // another default the check would fail for the cases that keep it.
        EXPECT_EQ(server.commands().empty(), c.script.greeting != "220 Ready\r\n")
            << c.name << ": nothing is sent to a server that gives no positive greeting";
    }
}

// A server may first say when it will be ready, and greet once it is.
TEST_F(ImageFetch, FtpWaitsForTheGreetingAfterAPreliminaryReply) {
    const std::string png = pngBytes();
    ScriptedFtpServer server({.greeting = "120 Ready in a moment\r\n220 Ready\r\n", .transfer = sends(png)});
    EXPECT_EQ(fetchByFtp(server), png);
    EXPECT_EQ(server.commands().front(), "TYPE I");
}

TEST_F(ImageFetch, FtpFailsOnMoreThanAnnouncedOrAllowed) {
    // An announced size is a limit of its own: 150 bytes fail against 100 although both are far
    // below the cap. The unannounced stream has to be stopped by the cap, and 2 MiB announced is
    // already twice as much as allowed.
    struct Case {
        const char* name;
        ScriptedFtpServer::Script script;
    } cases[] = {
        {"more bytes than announced",
         {.replies = {{"RETR", announcing(100)}}, .transfer = sends(std::string(150, 'x'))}},
        {"endless stream", {.transfer = sendEndlessly}},
        {"endless stream announced small", {.replies = {{"RETR", announcing(100)}}, .transfer = sendEndlessly}},
        {"announced beyond the cap", {.replies = {{"RETR", announcing(2 * 1024 * 1024)}}, .transfer = sendEndlessly}},
    };
    for (auto& c : cases) {
        ScriptedFtpServer server(c.script);
        const std::string result = fetchByFtp(server);
        EXPECT_TRUE(failedToRetrieve(result)) << c.name << ": " << result.substr(0, 80);
    }
}

TEST_F(ImageFetch, FtpFetchesExactlyTheCapButNoMore) {
    limits.maxImageBytes = 30000;
    const std::string png = pngBytes();
    // Padding brings the picture to 30000 bytes, the cap itself, and below to one more. The fake
    // image server looks only at the first bytes, so the padding does not make it refuse the
    // picture.
    ScriptedFtpServer atCap({.transfer = sends(png + std::string(30000 - png.size(), 'x'))});
    EXPECT_EQ(fetchByFtp(atCap).size(), 30000u);
    ScriptedFtpServer beyond({.transfer = sends(png + std::string(30001 - png.size(), 'x'))});
    EXPECT_TRUE(failedToRetrieve(fetchByFtp(beyond)));
}

// Many servers name no size in their opening reply: the answer to SIZE then
// tells whether the transfer was whole.
TEST_F(ImageFetch, FtpHoldsTheTransferToTheSizeTheServerGivesForTheFile) {
    const std::string png = pngBytes();
    const std::string sized = "213 " + std::to_string(png.size()) + "\r\n";
    // The answer to SIZE counts only when it is a 213. In the last case 5 bytes are missing, yet
    // the fetch succeeds: with neither an announced size nor a usable answer there is nothing to
    // compare with, and the picture's start is intact.
    struct Case {
        const char* name;
        std::string sizeReply, sent;
        bool fetched;
    } cases[] = {
        {"whole file", sized, png, true},
        {"cut short", sized, png.substr(0, png.size() - 5), false},
        {"more than the size", sized, png + "tail", false},
        {"size refused", "550 Could not get file size\r\n", png, true},
        {"size not understood", "500 Unknown command\r\n", png.substr(0, png.size() - 5), true},
    };
    for (const auto& c : cases) {
        ScriptedFtpServer server({.replies = {{"SIZE", c.sizeReply}}, .transfer = sends(c.sent)});
        const std::string result = fetchByFtp(server, "/pub/pic.png");
        if (c.fetched)
            EXPECT_EQ(result, c.sent) << c.name;
        else
            EXPECT_TRUE(failedToRetrieve(result)) << c.name << ": " << result.substr(0, 80);
        ASSERT_GE(server.commands().size(), 2u) << c.name;
        EXPECT_EQ(server.commands()[0], "TYPE I") << c.name;
        EXPECT_EQ(server.commands()[1], "SIZE /pub/pic.png") << c.name;
    }
}

TEST_F(ImageFetch, FtpEndsAFetchThatOutlastsItsTimeLimitHoweverBusyEachWait) {
    // Each byte comes well within the wait, however late a busy machine
    // lets it come; the whole picture would take seconds.
    limits.waitTimeOutMs = testsupport::GiveUpMs;
    // With 40 ms between bytes only about ten fit into 400 ms, fewer than any PNG has, so the
    // fetch cannot finish first. Each single wait is satisfied, which leaves the overall limit as
    // the one thing that can end it.
    limits.timeLimitMs = 400;
    const std::string png = pngBytes();
    ScriptedFtpServer server({.transfer = [&png](int fd) {
        for (char byte : png) {
            if (::send(fd, &byte, 1, MSG_NOSIGNAL) != 1)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        }
    }});
    EXPECT_EQ(fetchByFtp(server), kTooLong);
}

TEST_F(ImageFetch, FtpRefusesLineBreaksBeforeConnecting) {
    // A carriage return or a line feed alone is refused as well as the pair, in each of the three
    // texts that go into a command.
    struct Case {
        std::string path, user, password;
    } cases[] = {
        {"pic.png\r\nDELE pic.png", "anonymous", "pw"},
        {"pic.png", "anonymous\r\nDELE pic.png", "pw"},
        {"pic.png", "anonymous", "pw\nDELE pic.png"},
        {"pic.png\rDELE pic.png", "", ""},
    };
    // A connection attempt would fail as "Unable to connect".
    const testsupport::ClosedLoopbackPort nobody;
    for (const auto& c : cases) {
        const std::string result =
            textOf(modImgFetch::FetchByFTP("127.0.0.1", nobody.port(), c.path, c.user, c.password, limits));
        EXPECT_TRUE(failedToRetrieve(result)) << result;
        EXPECT_NE(result.find("Line break"), std::string::npos) << result;
        EXPECT_EQ(result.find("DELE"), std::string::npos) << "no part of the input in the text";
    }
}

TEST_F(ImageFetch, FtpCannotConnectToControlOrData) {
    const testsupport::ClosedLoopbackPort nobody;
    EXPECT_EQ(textOf(modImgFetch::FetchByFTP("127.0.0.1", nobody.port(), "pic.png", "", "", limits)), kUnableToConnect);
    // Splits the closed port into the two numbers of a passive reply: 40123 would be 156 and 187,
    // as 156 * 256 + 187 = 40123. The control connection works here, so the failure comes from the
    // data connection.
    ScriptedFtpServer server(
        {.replies = {{"PASV", "227 Entering Passive Mode (127,0,0,1," + std::to_string(nobody.port() / 256) + "," +
                                  std::to_string(nobody.port() % 256) + ")\r\n"}}});
    EXPECT_EQ(fetchByFtp(server), kUnableToConnect);
}

TEST_F(ImageFetch, FtpTurnsAReadOnlyOrUnknownTypeIntoBitmapImageText) {
    for (const char* path : {"drawing.svg", "scan.tif"}) {
        ScriptedFtpServer server({.transfer = sends("fetched bytes")});
        EXPECT_EQ(fetchByFtp(server, path), "bitmap image text") << path;
    }
    // Converted as image data: no file is read.
    EXPECT_EQ(fakeServer->described(),
              (std::vector<std::string>{"imh07(100, len, BMP, @in)", "imh07(100, len, BMP, @in)"}));
    EXPECT_EQ(fakeServer->imageOf(2), "fetched bytes");
}

// A file whose extension names no picture type is made a bitmap by the real
// image server: bytes that are no picture give the program's message, not
// the image server's words.
TEST_F(ImageFetch, AFileOfNoPictureTypeThatIsNoPictureFailsWithTheProgramsMessage) {
    testsupport::TempDir registry;
    ASSERT_TRUE(useBuiltServer(registry));
    const std::string notes = "Shopping list: bread, milk\n";
    for (const char* path : {"notes.xyz", "README"}) {
        ScriptedFtpServer server({.transfer = sends(notes)});
        EXPECT_EQ(fetchByFtp(server, path), kNoPicture) << path;
        std::string received;
        EXPECT_EQ(fetchByHttp(answersWith(notes, received), path), kNoPicture) << path;
    }
    // A picture under such a name still comes back, as a bitmap.
    ScriptedFtpServer server({.transfer = sends(pngBytes())});
    const std::string bitmap = fetchByFtp(server, "pic.xyz");
    // A BMP file starts with these two letters.
    EXPECT_TRUE(bitmap.starts_with("BM")) << bitmap.substr(0, 80);
}

// A picture the image server refuses fails with the server's reason, as
// fetched under its own type or under one made a bitmap.
TEST_F(ImageFetch, APictureTheImageServerRefusesFailsWithItsReason) {
    testsupport::TempDir registry;
    ASSERT_TRUE(useBuiltServer(registry));
    // The wait and the cap are raised so that neither ends the fetch before the image server has
    // given its refusal.
    limits.waitTimeOutMs = 5000;
    limits.maxImageBytes = 64 * 1024 * 1024;
    // 6000 * 6000 = 36000000 pixels is above the limit of 33554432 while each side is below 16000,
    // so the pixel count alone causes the refusal. One bit per pixel keeps the image at about 4.5
    // MB in memory.
    QImage mono(6000, 6000, QImage::Format_Mono);
    mono.fill(0);
    const std::string huge = testsupport::imageBytes("PNG", mono);
    const std::string refused = kUnableToRetrieve + " ( The picture was refused: Picture 6000x6000 is beyond the "
                                                    "limits of 16000x16000 and 33554432 pixels)";
    for (const char* path : {"huge.png", "huge.xyz"}) {
        ScriptedFtpServer server({.transfer = sends(huge)});
        EXPECT_EQ(fetchByFtp(server, path), refused) << path;
        std::string received;
        EXPECT_EQ(fetchByHttp(answersWith(huge, received), path), refused) << path;
    }
}

// A peer's SVG that names a picture of the user's (under a name of a type
// the server only reads, of no type it knows, or of none) reaches the image
// server as image data, which draws no file it names: the fetch never holds
// that picture's pixels.
TEST_F(ImageFetch, NoFetchShowsAPictureOfTheUsersThatAFetchedSvgNames) {
    testsupport::TempDir registry;
    ASSERT_TRUE(useBuiltServer(registry));
    limits.waitTimeOutMs = 5000;
    const testsupport::LocalPictureSvgs own(registry.path());
    for (const auto& form : own.forms())
        for (const char* path : {"/drawing.pct", "/drawing.xyz", "/drawing"}) {
            std::string received;
            // The end of the lambda destroys the HTTP server before the FTP one is set up. The
            // outcome is kept as it is, not turned into text, so that the loop below can tell
            // fetched bytes from a failure.
            const platform::Outcome<std::string> overHttp = [&] {
                LoopbackServer server(answersWith(form.svg, received));
                return modImgFetch::FetchByHTTP("127.0.0.1", server.port(), path, limits, imageServer);
            }();
            ScriptedFtpServer ftp({.transfer = sends(form.svg)});
            const platform::Outcome<std::string> overFtp =
                modImgFetch::FetchByFTP("127.0.0.1", ftp.port(), path, "", "", limits, imageServer);
            ftp.finish();
            for (const auto* fetched : {&overHttp, &overFtp}) {
                // Either result is accepted: a picture without the local one's pixels, or a
                // failure to retrieve.
                if (*fetched)
                    EXPECT_FALSE(own.showsLocalPicture(**fetched)) << form.name << ", " << path;
                else
                    EXPECT_TRUE(failedToRetrieve(textOf(*fetched))) << form.name << ", " << path;
            }
        }
}

// A GIF of many frames is read for its first: it comes back under any name.
TEST_F(ImageFetch, AGifOfAThousandFramesComesBackUnderAnyName) {
    testsupport::TempDir registry;
    ASSERT_TRUE(useBuiltServer(registry));
    limits.waitTimeOutMs = 5000;
    // 1 x 1 pixels, two colours; each frame one white pixel.
    std::string gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00", 19);
    // The length 15 is given because the literal holds zero bytes; without it each frame would be
    // a lone comma. The whole file is 19 + 1000 * 15 + 1 = 15020 bytes, far below the cap.
    for (int frame = 0; frame < 1000; ++frame)
        gif += std::string(",\0\0\0\0\1\0\1\0\0\2\2D\1\0", 15);
    gif += ";";
    for (const char* path : {"/frames.gif", "/frames.xyz"}) {
        std::string received;
        const std::string fetched = fetchByHttp(answersWith(gif, received), path);
        EXPECT_EQ(testsupport::decodedImage(fetched).size(), QSize(1, 1)) << path << ": " << fetched.substr(0, 80);
    }
}

// Where the image server sees a picture but will not take it, its reason
// reaches the user; where it sees none, the fetch says so.
TEST_F(ImageFetch, APictureTheServerWillNotTakeFailsWithTheServersReason) {
    const std::string frames = "GIF89a and a thousand frames";
    // For the .xyz name the description decides what a failed conversion means. With "type=GIF"
    // there is a picture, so the conversion's words are shown; with an empty description there is
    // none, and "no decode delegate" gives way to kNoPicture. The .gif name needs no conversion,
    // so there the description alone decides.
    struct Case {
        const char* name;
        std::string path, description, conversion, expected;
    } cases[] = {
        {"a picture the conversion refuses", "/frames.xyz", "type=GIF|width=300|height=300",
         core::errorResult("memory allocation failed"),
         kUnableToRetrieve + " ( The picture was refused: memory allocation failed)"},
        {"a picture the description refuses", "/frames.xyz", core::errorResult("Picture 20000x20000 is beyond"),
         core::errorResult("Picture 20000x20000 is beyond"),
         kUnableToRetrieve + " ( The picture was refused: Picture 20000x20000 is beyond)"},
        {"no picture at all", "/frames.xyz", "", core::errorResult("no decode delegate"), kNoPicture},
        {"a picture of its own type refused", "/frames.gif", core::errorResult("too many frames"), "",
         kUnableToRetrieve + " ( The picture was refused: too many frames)"},
        {"no picture of its own type", "/frames.gif", "", "", kNoPicture},
    };
    for (const auto& c : cases) {
        fakeServer->reset();
        fakeServer->script = {{"imh10", c.description}, {"imh07", c.conversion}};
        std::string received;
        EXPECT_EQ(fetchByHttp(answersWith(frames, received), c.path), c.expected) << c.name;
    }
}

// The fetch's time limit holds for the image server's reading of the
// picture too: a reading still going then stops part-way.
TEST_F(ImageFetch, TheTimeLimitStopsTheImageServersReadingOfThePicture) {
    // A wait longer than the time limit leaves the limit as what ends the fetch. Two names over
    // two protocols each run into 10 seconds, so this test takes about 40.
    limits.waitTimeOutMs = 60000;
    // Long enough for a small picture to come over loopback on a busy
    // machine, so that the limit falls while the server reads it.
    limits.timeLimitMs = 10000;
    const std::string png = pngBytes();
    // Pairs each name with the call that reads it: a .png is only described, an .xyz is converted,
    // so both kinds of reading are stopped once.
    for (const auto& [path, reading] : {std::pair{"/pic.png", "imh10"}, std::pair{"/pic.xyz", "imh07"}}) {
        // The reading waits until it is stopped.
        auto stoppable = std::make_shared<testsupport::StoppableImageServer>(fakeServer);
        stoppable->stopIn(reading);
        imageServer = core::ImageServer(stoppable);
        std::string received;
        EXPECT_EQ(fetchByHttp(answersWith(png, received), path), kTooLong) << path;
        ScriptedFtpServer server({.transfer = sends(png)});
        EXPECT_EQ(fetchByFtp(server, path), kTooLong) << path;
        // One stop over HTTP and one over FTP; the wrapper is new for each name, so its count
        // starts again.
        EXPECT_EQ(stoppable->stopped(), 2) << path;
    }
}

// ---- HTTP -------------------------------------------------------------------

TEST_F(ImageFetch, HttpFetchesAPngWithOneRequestLine) {
    const std::string png = pngBytes();
    // The request names no HTTP version, which is the oldest form of the protocol, where the
    // answer is the file's bytes alone. A path without a leading slash is given one.
    struct Case {
        std::string path, request;
    } cases[] = {{"/images/pic.png", "GET /images/pic.png\r\n"}, {"pic.png", "GET /pic.png\r\n"}};
    for (const auto& c : cases) {
        std::string received;
        EXPECT_EQ(fetchByHttp(answersWith(png, received), c.path), png) << c.path;
        EXPECT_EQ(received, c.request) << "protocol bytes only: no zero byte, no header lines";
    }
    EXPECT_EQ(fakeServer->methods(), (std::vector<std::string>{"imh10", "imh10"}));
}

// As a server that reads header lines after the request line does.
TEST_F(ImageFetch, HttpRequestIsCompleteForAServerThatAnswersOnlyAtItsEnd) {
    const std::string png = pngBytes();
    std::string received;
    // The script answers only once the client has ended its sending side. A client that kept it
    // open would wait for an answer while the server waited for more of the request.
    const std::string result = fetchByHttp([&](int fd) {
        received = LoopbackServer::readBytes(fd, SIZE_MAX); // up to the end of the request
        LoopbackServer::writeBytes(fd, png);
    });
    EXPECT_EQ(result, png);
    EXPECT_EQ(received, "GET /pic.png\r\n");
}

// Python's web server reads header lines after a one-line request too, and
// answers it with the file's bytes alone, or with an error page alone.
TEST_F(ImageFetch, HttpFetchesFromPythonsWebServer) {
    testsupport::TempDir folder;
    const std::string png = pngBytes();
    testsupport::writeFile(folder.path() / "pic.png", png);
    const PythonWebServer web(folder.path());
    if (web.port() == 0)
        GTEST_SKIP() << "python3 is not installed, so its web server cannot be tried";
    limits.waitTimeOutMs = 5000;
    EXPECT_EQ(textOf(modImgFetch::FetchByHTTP("127.0.0.1", web.port(), "/pic.png", limits, imageServer)), png);
    // The error page arrives like any other answer, without a status line, so only the image
    // server can tell that it is no picture.
    EXPECT_EQ(textOf(modImgFetch::FetchByHTTP("127.0.0.1", web.port(), "missing.png", limits, imageServer)),
              kNoPicture);
}

TEST_F(ImageFetch, AnAnswerThatIsNoPictureFailsBothFetches) {
    const std::string errorPage = "<html><head><title>404 Not Found</title></head><body>Not Found</body></html>\n";
    std::string received;
    // The name ends in .png, yet the bytes decide: the fake describes only what starts like a PNG.
    EXPECT_EQ(fetchByHttp(answersWith(errorPage, received)), kNoPicture);
    ScriptedFtpServer server({.transfer = sends(errorPage)});
    EXPECT_EQ(fetchByFtp(server), kNoPicture);
    EXPECT_EQ(fakeServer->methods(), (std::vector<std::string>{"imh10", "imh10"}));
    EXPECT_EQ(fakeServer->imageOf(1), errorPage);
}

TEST_F(ImageFetch, HttpFailsOnAStatusLineEarlyCloseOrReset) {
    std::string received;
    // A status line fails the fetch even when it reports 200, because the header lines would
    // otherwise be taken for the start of the picture; its letters may be in either case.
    struct Case {
        const char* name;
        std::function<void(int)> script;
    } cases[] = {
        {"status line", answersWith("HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nimage", received)},
        {"status line in any case", answersWith("hTtP/1.1 404 Not Found\r\n\r\n", received)},
        {"closed without an answer", answersWith("", received)},
        {"reset in the middle",
         [](int fd) {
             testsupport::readLine(fd);
             // These bytes start like a PNG, so the failure has to come from the reset and not
             // from the look of the data.
             LoopbackServer::writeBytes(fd, "\x89PNG\r\n");
             LoopbackServer::resetOnClose(fd);
         }},
    };
    for (const auto& c : cases) {
        const std::string result = fetchByHttp(c.script);
        EXPECT_TRUE(failedToRetrieve(result)) << c.name << ": " << result;
    }
}

TEST_F(ImageFetch, HttpFailsOnceItsTimeIsUpOrItsCapIsPassed) {
    // The trickle sends a byte every 20 ms, well within the 300 ms wait, and at 50 bytes a second
    // the cap of 1048576 would take more than five hours. Only a limit on the whole fetch can end
    // it before the give-up.
    struct Case {
        const char* name;
        std::function<void(int)> script;
    } cases[] = {
        {"silent", LoopbackServer::waitForClose},
        {"endless stream", sendEndlessly},
        {"trickle that never ends",
         [](int fd) {
             const auto end = std::chrono::steady_clock::now() + testsupport::GiveUpAfter;
             while (std::chrono::steady_clock::now() < end && ::send(fd, "x", 1, MSG_NOSIGNAL) == 1)
                 std::this_thread::sleep_for(std::chrono::milliseconds(20));
         }},
    };
    for (const auto& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        const std::string result = fetchByHttp(c.script);
        EXPECT_TRUE(failedToRetrieve(result)) << c.name << ": " << result.substr(0, 80);
        // The server keeps on until the client goes, or until the give-up:
        // a failure before that came from the client's own limits.
        EXPECT_LT(std::chrono::steady_clock::now() - start, testsupport::GiveUpAfter) << c.name;
    }
}

TEST_F(ImageFetch, HttpRefusesALineBreakAndReportsAFailedConnection) {
    const testsupport::ClosedLoopbackPort nobody;
    // Nothing listens on this port, so a text about the line break shows that the path was checked
    // before connecting; the next fetch, with a plain path, fails to connect.
    const std::string refused =
        textOf(modImgFetch::FetchByHTTP("127.0.0.1", nobody.port(), "/pic.png\r\nHost: elsewhere", limits));
    EXPECT_TRUE(failedToRetrieve(refused)) << refused;
    EXPECT_NE(refused.find("Line break"), std::string::npos) << refused;
    EXPECT_EQ(textOf(modImgFetch::FetchByHTTP("127.0.0.1", nobody.port(), "/pic.png", limits)), kUnableToConnect);
}

TEST_F(ImageFetch, HttpTurnsAnUnknownTypeIntoBitmapImageText) {
    std::string received;
    EXPECT_EQ(fetchByHttp(answersWith("fetched bytes", received), "/scan.tif"), "bitmap image text");
    EXPECT_EQ(fakeServer->described(), std::vector<std::string>{"imh07(100, len, BMP, @in)"});
    EXPECT_EQ(fakeServer->imageOf(1), "fetched bytes");
}

} // namespace
