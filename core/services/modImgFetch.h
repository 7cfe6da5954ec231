#pragma once

#include "core/services/FtpControl.h"
#include "core/services/ImageServer.h"

#include <cstdint>
#include <string>

// Fetching the bytes of one image file from an FTP or web server as image
// text. A file of a type the image server can only read (or of an extension
// the type table does not know) comes back as BMP image text.
//
// The fetched bytes reach the image server as image data, never as a file it
// reads by name: an SVG read by name may draw any picture it names, so a
// peer could have the user's own pictures copied into the one fetched. So a
// type that carries no signature (the server tells a picture's type from
// its bytes) cannot be fetched.
//
// Bytes in which the image server sees no picture (say, a server's error
// page) fail with 210 and the reason "The server did not send a picture". A
// picture the image server refuses (say, one beyond its size limits) fails
// with 210 and the reason "The picture was refused: " and the image server's
// own reason.
//
// Every failure is a failed outcome whose reason is the image object error
// text of 200 ("Unable to connect to server") when a connection cannot be
// opened, else of 210 ("Unable to retrieve image using HTTP/FTP") with a short
// reason. No text ever holds the password.
namespace modImgFetch {

struct FetchLimits {
    // Each wait for the server; also the whole time an HTTP transfer may take.
    int32_t waitTimeOutMs = 10000;
    // Most bytes one image may have; a longer transfer fails.
    int64_t maxImageBytes = 64ll * 1024 * 1024;
    // The whole time a fetch may take, from the connection to the image
    // server's reading of the picture, however busy the server keeps each
    // wait; a reading still going then stops part-way.
    int32_t timeLimitMs = 120000;
};

// A passive-mode binary FTP retrieval. The file requested is the path's
// name after its last "\" (or ":"), so a path with "/" separators only is
// requested whole; an empty user or password skips that login step, and so
// does a server that answers the user name with "logged in" (230): it gets
// no password. The server must greet with a positive reply (220), after a
// preliminary one (120) where it sends one; every reply must begin with a
// reply code (a first digit of 1 to 5, a second of 0 to 5).
// The data connection goes to the control connection's peer, whatever
// address the passive reply names. A transfer counts only when the server's
// final reply is positive and the bytes match the size the server gave,
// in its answer to SIZE or else in its opening reply.
platform::Outcome<std::string> FetchByFTP(const std::string& server, int32_t port, const std::string& path,
                                          const std::string& user, const std::string& password,
                                          const FetchLimits& limits = {},
                                          core::ImageServer imageServer = core::ImageServer());

// The one-line request "GET <path>" (a "/" put in front when missing), with
// no version and no header lines, after which the sending side of the
// connection is shut, so that a server that reads header lines up to the
// end of the request answers too. The server's whole answer, up to its
// close, is the image, and an answer that begins with "HTTP/" (a status
// line) fails.
platform::Outcome<std::string> FetchByHTTP(const std::string& server, int32_t port, const std::string& path,
                                           const FetchLimits& limits = {},
                                           core::ImageServer imageServer = core::ImageServer());

// Sends one command line (with its line end) and answers the server's whole
// reply, or "" when sending fails or no reply comes within the wait.
std::string SendFTPCommand(const std::string& commandLine, FtpControl& control);

} // namespace modImgFetch
