#include "core/services/modImgFetch.h"

#include "core/model/clsImageTypes.h"
#include "core/services/DeadlineStop.h"
#include "core/services/modImgUtils.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <optional>
#include <regex>
#include <string_view>
#include <vector>

namespace modImgFetch {

namespace {

constexpr int32_t kUnableToConnect = 200;
constexpr int32_t kUnableToRetrieve = 210;
constexpr const char* kTooLong = "The fetch took longer than allowed";

using Clock = std::chrono::steady_clock;

// Whole milliseconds from now to the deadline; 0 or less once it has passed.
int64_t millisecondsUntil(Clock::time_point deadline) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
}

platform::Outcome<std::string> failure(int32_t code, const std::string& reason = {}) {
    return platform::Outcome<std::string>::Failed(modImgUtils::ImageErrorText(code, reason));
}

// A line break would end the command it is put in and start another.
bool hasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

bool beginsWith(const std::string& text, char c) { return !text.empty() && text.front() == c; }

// What is wrong with a reply the fetch waits for, before its code is
// judged: none came (the server fell silent or closed the connection), or
// what came is no reply (it begins with no code, or is longer than a reply
// may be). Nothing when it is a reply.
const char* replyFault(const std::string& reply, const FtpControl& control) {
    if (reply.empty())
        return control.overflowed() ? "The server's answer was not understood" : "The server did not answer";
    return FtpControl::beginsWithCode(reply) ? nullptr : "The server's answer was not understood";
}

std::string trimBlanks(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The name requested from the FTP server: after the last "\", else after the
// last ":", trimmed. "/" is the server's own separator, so a path written
// with it is requested whole.
std::string remoteFileName(const std::string& path) {
    size_t cut = path.rfind('\\');
    if (cut == std::string::npos)
        cut = path.rfind(':');
    return trimBlanks(cut == std::string::npos ? path : path.substr(cut + 1));
}

// The data port of a passive reply "... (h1,h2,h3,h4,p1,p2)": p1 * 256 + p2;
// 0 when the reply holds no six numbers from 0 to 255 in parentheses. The
// address part is checked for form only: the data connection goes to the
// control connection's peer.
int32_t passivePort(const std::string& reply) {
    const size_t open = reply.find('(');
    const size_t close = open == std::string::npos ? open : reply.find(')', open);
    if (close == std::string::npos)
        return 0;
    std::vector<int32_t> numbers;
    std::string_view inner(reply.data() + open + 1, close - open - 1);
    while (numbers.size() < 6) {
        const size_t comma = inner.find(',');
        const std::string part = trimBlanks(std::string(inner.substr(0, comma)));
        if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos)
            return 0;
        const int32_t value = std::stoi(part);
        if (value > 255)
            return 0;
        numbers.push_back(value);
        if (comma == std::string_view::npos)
            break;
        inner.remove_prefix(comma + 1);
    }
    return numbers.size() == 6 ? numbers[4] * 256 + numbers[5] : 0;
}

// The size a server announces in its opening reply, "... (1234 bytes)".
std::optional<int64_t> announcedSize(const std::string& reply) {
    static const std::regex pattern(R"(\((\d{1,18}) bytes\))", std::regex::icase);
    std::smatch match;
    if (!std::regex_search(reply, match, pattern))
        return std::nullopt;
    return std::stoll(match[1].str());
}

// The size in a positive answer to SIZE, "213 1234"; nothing for a refusal.
std::optional<int64_t> sizeAnswer(const std::string& reply) {
    static const std::regex pattern(R"(^213 +(\d{1,18})\s*$)");
    std::smatch match;
    if (!std::regex_match(reply, match, pattern))
        return std::nullopt;
    return std::stoll(match[1].str());
}

const char* receiveFailureReason(int32_t socketError) {
    switch (socketError) {
    case platform::WSAENOBUFS: return "The image is larger than allowed";
    case platform::WSAETIMEDOUT: return "The server did not answer in time";
    default: return "The transfer broke off";
    }
}

// Whether an image description names the picture's width, as one of a
// picture does.
bool describesPicture(std::string_view information) {
    while (!information.empty()) {
        const size_t bar = information.find('|');
        if (information.substr(0, bar).starts_with("width="))
            return true;
        if (bar == std::string_view::npos)
            break;
        information.remove_prefix(bar + 1);
    }
    return false;
}

// Why the image server takes no picture from fetched bytes, as its
// description of them (given as image data) tells: a picture it refuses,
// with its reason (say, too large) or, where the description gives none,
// `reasonIfPicture`; else that the bytes are no picture at all.
platform::Outcome<std::string> notUsable(const platform::Outcome<std::string>& description,
                                         const std::string& reasonIfPicture = {}) {
    if (description.IsCancelled())
        return failure(kUnableToRetrieve, kTooLong);
    if (!description)
        return failure(kUnableToRetrieve, "The picture was refused: " + description.Reason());
    if (describesPicture(*description) && !reasonIfPicture.empty())
        return failure(kUnableToRetrieve, "The picture was refused: " + reasonIfPicture);
    return failure(kUnableToRetrieve, "The server did not send a picture");
}

// The fetched bytes as the caller gets them, each server call made on the
// bytes as image data and stopped part-way at the deadline. Files of a type
// the image server can only read arrive as BMP image text; other bytes
// count only when the server describes a picture in them (a server's error
// page is none).
platform::Outcome<std::string> asUsableImage(std::string image, const std::string& path,
                                             const core::ImageServer& imageServer, Clock::time_point deadline) {
    const DeadlineStop stop(deadline);
    core::ImageServer server = imageServer.watching(stop.flag());
    clsImageTypes types;
    if (types.ReadOnly(types.NameType(modImgUtils::GetImageExtension(path)))) {
        platform::Outcome<std::string> bitmap = server.convert(100, "BMP", image);
        if (bitmap)
            return bitmap;
        if (bitmap.IsCancelled())
            return failure(kUnableToRetrieve, kTooLong);
        return notUsable(server.imageInfo(image), bitmap.Reason());
    }
    const platform::Outcome<std::string> description = server.imageInfo(image);
    if (!description || !describesPicture(*description))
        return notUsable(description);
    return platform::Outcome<std::string>::Done(std::move(image));
}

bool isStatusLine(const std::string& answer) {
    static constexpr std::string_view kStatus = "http/";
    if (answer.size() < kStatus.size())
        return false;
    for (size_t i = 0; i < kStatus.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(answer[i])) != kStatus[i])
            return false;
    return true;
}

} // namespace

std::string SendFTPCommand(const std::string& commandLine, FtpControl& control) {
    if (!control.send(commandLine))
        return {};
    return control.readReply();
}

platform::Outcome<std::string> FetchByFTP(const std::string& server, int32_t port, const std::string& path,
                                          const std::string& user, const std::string& password,
                                          const FetchLimits& limits, core::ImageServer imageServer) {
    if (hasLineBreak(user))
        return failure(kUnableToRetrieve, "Line break in the user name");
    if (hasLineBreak(password))
        return failure(kUnableToRetrieve, "Line break in the password");
    if (hasLineBreak(path))
        return failure(kUnableToRetrieve, "Line break in the path");
    const std::string name = remoteFileName(path);

    // However busy a server keeps each wait, the fetch ends by this time.
    const auto deadline = Clock::now() + std::chrono::milliseconds(limits.timeLimitMs);
    FtpControl control(limits.waitTimeOutMs, deadline);
    if (!control.open(server, port))
        return failure(kUnableToConnect);
    const auto fail = [&control, deadline](const char* reason) {
        control.close();
        return failure(kUnableToRetrieve, millisecondsUntil(deadline) < 1 ? kTooLong : reason);
    };
    // A server that sends no greeting, or no reply, is not talked to; nor is
    // one that turns the user away (421). One that first says when it will
    // be ready (120) greets once it is.
    std::string greeting = control.readReply();
    if (beginsWith(greeting, '1'))
        greeting = control.readReply();
    if (const char* fault = replyFault(greeting, control))
        return fail(fault);
    if (!beginsWith(greeting, '2'))
        return fail("The server refused the connection");

    // A server may log the user in on the name alone (230, as anonymous
    // servers do); it is then asked for no password.
    bool loggedIn = false;
    if (!user.empty()) {
        const std::string reply = SendFTPCommand("user " + user + "\r\n", control);
        if (const char* fault = replyFault(reply, control))
            return fail(fault);
        loggedIn = beginsWith(reply, '2');
        if (!loggedIn && !beginsWith(reply, '3'))
            return fail("The server refused the user name");
    }
    if (!loggedIn && !password.empty()) {
        const std::string reply = SendFTPCommand("pass " + password + "\r\n", control);
        if (const char* fault = replyFault(reply, control))
            return fail(fault);
        if (!beginsWith(reply, '2'))
            return fail("The server refused the login");
    }
    SendFTPCommand("TYPE I\r\n", control);
    // Many servers name no size in their opening reply; without one, a
    // transfer cut short would pass for the whole file.
    const std::optional<int64_t> size = sizeAnswer(SendFTPCommand("SIZE " + name + "\r\n", control));
    const std::string passive = SendFTPCommand("PASV\r\n", control);
    if (const char* fault = replyFault(passive, control))
        return fail(fault);
    const int32_t dataPort = passivePort(passive);
    if (dataPort == 0)
        return fail("No usable passive reply");

    clsWsck data;
    data.WaitTimeOutMs(limits.waitTimeOutMs);
    data.ReceiveLimit(limits.maxImageBytes);
    data.SetRemoteHost(control.peerAddress());
    data.SetRemotePort(dataPort);
    if (!data.OpenConnection()) {
        control.close();
        return failure(kUnableToConnect);
    }
    if (!control.send("RETR " + name + "\r\n"))
        return fail("The request could not be sent");
    const std::string opening = control.readReply();
    if (const char* fault = replyFault(opening, control))
        return fail(fault);
    if (!beginsWith(opening, '1'))
        return fail("The server did not send the file");
    const auto expected = size ? size : announcedSize(opening);
    if (expected && *expected > limits.maxImageBytes)
        return fail("The image is larger than allowed");

    std::string image;
    while (true) {
        const int64_t left = millisecondsUntil(deadline);
        if (left < 1)
            return fail(kTooLong);
        data.WaitTimeOutMs(static_cast<int32_t>(std::min<int64_t>(limits.waitTimeOutMs, left)));
        std::string chunk;
        int32_t count = 0;
        if (!data.ReceiveData(chunk, count))
            return fail(receiveFailureReason(data.LastError()));
        if (count == 0)
            break;
        image += chunk;
        if (expected && static_cast<int64_t>(image.size()) > *expected)
            return fail("The server sent more than the size it gave");
    }
    data.CloseConnection();
    const std::string finalReply = control.readReply();
    if (const char* fault = replyFault(finalReply, control))
        return fail(fault);
    if (!beginsWith(finalReply, '2'))
        return fail("The server did not complete the transfer");
    if (expected && static_cast<int64_t>(image.size()) < *expected)
        return fail("The server sent less than the size it gave");
    if (image.empty())
        return fail("The server sent no image");
    SendFTPCommand("QUIT\r\n", control);
    control.close();
    return asUsableImage(std::move(image), path, imageServer, deadline);
}

platform::Outcome<std::string> FetchByHTTP(const std::string& server, int32_t port, const std::string& path,
                                           const FetchLimits& limits, core::ImageServer imageServer) {
    if (hasLineBreak(path))
        return failure(kUnableToRetrieve, "Line break in the path");
    const std::string request = "GET " + (path.starts_with('/') ? path : "/" + path) + "\r\n";
    // However long each part takes, the fetch ends by this time.
    const auto fetchDeadline = Clock::now() + std::chrono::milliseconds(limits.timeLimitMs);

    clsWsck client;
    client.ReceiveLimit(limits.maxImageBytes);
    client.SetRemoteHost(server);
    client.SetRemotePort(port);
    if (!client.OpenConnection())
        return failure(kUnableToConnect);
    // The request is complete: a server that goes on reading header lines
    // sees its end.
    if (!client.SendData(request) || !client.EndSending())
        return failure(kUnableToRetrieve, "The request could not be sent");

    // The whole answer must come within one wait time-out, so a server that
    // trickles or never ends cannot hold the program.
    const auto deadline = std::min(Clock::now() + std::chrono::milliseconds(limits.waitTimeOutMs), fetchDeadline);
    std::string answer;
    while (true) {
        const int64_t left = millisecondsUntil(deadline);
        if (left < 1)
            return failure(kUnableToRetrieve, "The server did not answer in time");
        client.WaitTimeOutMs(static_cast<int32_t>(left));
        std::string chunk;
        int32_t count = 0;
        if (!client.ReceiveData(chunk, count))
            return failure(kUnableToRetrieve, receiveFailureReason(client.LastError()));
        if (count == 0)
            break;
        answer += chunk;
        if (isStatusLine(answer))
            return failure(kUnableToRetrieve, "The server answered with a status line");
    }
    client.CloseConnection();
    if (answer.empty())
        return failure(kUnableToRetrieve, "The server sent no image");
    return asUsableImage(std::move(answer), path, imageServer, fetchDeadline);
}

} // namespace modImgFetch
