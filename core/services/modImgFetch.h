#pragma once

#include "core/services/FtpControl.h"
#include "core/services/ImageServer.h"

#include <cstdint>
#include <string>

// Fetching the bytes of one image file from an FTP or web server as image
// text. A file of a type the image server can only read (or of an extension
// the type table does not know) comes back as BMP image text.
//
// Bytes that the image server cannot read as a picture (say, a server's
// error page), also those of a file that must be read through a temporary
// file by its extension, are no image: the fetch fails with 210 and the
// reason "The server did not send a picture". A picture the image server
// refuses (say, one beyond its size limits) fails with 210 and the reason
// "The picture was refused: " and the image server's own reason.
//
// Every failure is a failed outcome whose reason is the image object error
// text of 200 ("Unable to connect to server") when a connection cannot be
// opened, else of 210 ("Unable to retrieve image using HTTP/FTP") with a short
// reason. No text ever holds the password. Only the read-only conversion
// raises to the caller (RunTimeError when its temporary file cannot be made).
namespace modImgFetch {

struct FetchLimits {
    // Each wait for the server; also the whole time an HTTP transfer may take.
    int32_t waitTimeOutMs = 10000;
    // Most bytes one image may have; a longer transfer fails.
    int64_t maxImageBytes = 64ll * 1024 * 1024;
    // The whole time an FTP fetch may take, from the greeting to the final
    // reply, however busy the server keeps each wait.
    int32_t ftpTimeLimitMs = 120000;
};

// A passive-mode binary FTP retrieval. The file requested is the path's
// name after its last "\" (or ":"), so a path with "/" separators only is
// requested whole; an empty user or password skips that login step, and so
// does a server that answers the user name with "logged in" (230): it gets
// no password.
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
