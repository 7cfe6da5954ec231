/*
 * Loads a whole regular file into memory through one descriptor, after checking its kind and size
 * on that same descriptor. The size found then fixes how much is read: later growth is ignored,
 * and a file that shrinks gives the bytes read so far. Failures of the system calls go through
 * unreadable, while a file of the wrong kind or size ends in a Refusal.
 */
#include "imageserver/FileBytes.h"

#include "imageserver/FileDescriptor.h"
#include "imageserver/MethodFrame.h"
#include "platform/Files.h"

#include <Magick++.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumexa {

namespace {

[[noreturn]] void unreadable(const std::string& path, int error) {
    throw Magick::ErrorFileOpen("unable to open image `" + path + "': " + std::strerror(error));
}

} // namespace

void requirePictureBytes(size_t size, std::string_view what) {
    if (size > kMostPictureBytes)
        throw Refusal{std::string(what) + " of " + std::to_string(size) + " bytes is larger than the " +
                      std::to_string(kMostPictureBytes >> 20) + " MiB the image server reads"};
}

std::string fileBytes(const std::string& path, const std::function<void()>& beforeEachPiece) {
    // (Without waiting: a FIFO put in the file's place would hold the open.)
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        // Kept at once, since the file check below may overwrite errno.
        const int error = errno;
        // (A socket cannot be opened at all.)
        if (platform::isSpecialFile(path))
            throw Refusal{std::string(platform::kNotRegularFile) + ": " + path};
        unreadable(path, error);
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        unreadable(path, errno);
    if (!S_ISREG(status.st_mode))
        throw Refusal{std::string(platform::kNotRegularFile) + ": " + path};
    const auto size = static_cast<size_t>(status.st_size);
    requirePictureBytes(size, "A picture file");
    std::string bytes;
    bytes.reserve(size);
    // An empty file skips the loop and gives an empty string. A 10 MiB file takes three rounds of
    // 4, 4 and 2 MiB, within the memory reserved above.
    while (bytes.size() < size) {
        if (beforeEachPiece)
            beforeEachPiece();
        size_t done = bytes.size();
        bytes.resize(std::min(size, done + kFileReadPieceBytes));
        // One read may return less than asked, so this repeats until the piece is full.
        while (done < bytes.size()) {
            const ssize_t got = ::read(file.get(), bytes.data() + done, bytes.size() - done);
            // A signal interrupted the read before it got any bytes; nothing is lost by asking
            // again.
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                unreadable(path, errno);
            if (got == 0) {
                bytes.resize(done); // cut short meanwhile: what there is
                return bytes;
            }
            done += static_cast<size_t>(got);
        }
    }
    return bytes;
}

} // namespace lumexa
