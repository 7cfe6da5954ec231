#include "imageserver/ByteSink.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <unistd.h>

namespace lumexa {

void FileSink::append(std::string_view bytes) {
    if (gathered_.size() + bytes.size() > kTemporaryFileWriteBytes) {
        flush();
        if (bytes.size() >= kTemporaryFileWriteBytes) {
            write(bytes);
            return;
        }
    }
    if (gathered_.capacity() < kTemporaryFileWriteBytes)
        gathered_.reserve(kTemporaryFileWriteBytes);
    gathered_ += bytes;
}

void FileSink::flush() {
    write(gathered_);
    gathered_.clear();
}

void FileSink::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw std::runtime_error(std::string("Unable to write a temporary file: ") + std::strerror(errno));
        bytes.remove_prefix(static_cast<size_t>(written));
    }
}

void FileSink::clear() {
    gathered_.clear();
    if (ftruncate(descriptor_, 0) != 0 || lseek(descriptor_, 0, SEEK_SET) != 0)
        throw std::runtime_error(std::string("Unable to empty a temporary file: ") + std::strerror(errno));
}

FileStream::FileStream(int descriptor) {
    const int duplicate = dup(descriptor);
    if (duplicate < 0)
        return;
    file_ = fdopen(duplicate, "wb");
    if (!file_) {
        ::close(duplicate);
        return;
    }
    buffer_ = std::make_unique_for_overwrite<char[]>(kTemporaryFileWriteBytes);
    setvbuf(file_, buffer_.get(), _IOFBF, kTemporaryFileWriteBytes);
}

FileStream::~FileStream() { close(); }

bool FileStream::close() {
    if (!file_)
        return false;
    // (A write that failed in the middle may be followed by ones that did
    // not: the stream's error mark tells of it.)
    const bool flushed = fflush(file_) == 0 && !ferror(file_);
    const bool closed = fclose(file_) == 0;
    file_ = nullptr;
    return flushed && closed;
}

} // namespace lumexa
