/*
 * Carries encoded bytes to an open file or into memory. FileSink gathers pieces and writes them to
 * its descriptor; the two stream classes serve writers that need a FILE*, one over a duplicated
 * descriptor, the other through callbacks on a shared MemoryStreamBytes. FileSink reports failure
 * by throwing, the streams through the result of close(), which callers therefore have to check.
 * FileSink does not flush on destruction, so flush() must follow the last append.
 */
#include "imageserver/ByteSink.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <unistd.h>

namespace lumexa {

void FileSink::append(std::string_view bytes) {
    // What is gathered goes out first, which keeps the bytes in order. With 1,000,000 gathered,
    // 100,000 more would pass 1,048,576: the million is written and the new piece starts the next
    // batch. A piece of a full batch or more skips the buffer.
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
    // A write may take fewer bytes than offered, so the rest is offered again; one interrupted by
    // a signal is simply repeated.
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
    // Truncating leaves the file offset where it was; without the seek the next write would land
    // past the new end and leave a gap of zeros.
    if (ftruncate(descriptor_, 0) != 0 || lseek(descriptor_, 0, SEEK_SET) != 0)
        throw std::runtime_error(std::string("Unable to empty a temporary file: ") + std::strerror(errno));
}

FileStream::FileStream(int descriptor) {
    // Closing the stream closes its descriptor, so it gets a duplicate and the caller's stays
    // open. Both share one file offset.
    const int duplicate = dup(descriptor);
    if (duplicate < 0)
        return;
    file_ = fdopen(duplicate, "wb");
    // A failed fdopen does not take over the descriptor, so it is closed here.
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
    // Closes even after a failed flush, so that the stream is released either way.
    const bool closed = fclose(file_) == 0;
    file_ = nullptr;
    return flushed && closed;
}

struct MemoryStreamBytes {
    std::string text;
    size_t at = 0;
    bool failed = false;
};

namespace {

ssize_t writeInMemory(void* cookie, const char* data, size_t size) {
    auto& bytes = *static_cast<MemoryStreamBytes*>(cookie);
    try {
        // Grows only past the end, so a write after seeking back replaces bytes in place. After a
        // seek beyond the end the gap fills with zeros: 2 bytes at 10 in a text of 4 make it 12
        // long.
        if (bytes.text.size() < bytes.at + size)
            bytes.text.resize(bytes.at + size);
        std::memcpy(bytes.text.data() + bytes.at, data, size);
    } catch (const std::bad_alloc&) {
        bytes.failed = true;
        return -1;
    }
    bytes.at += size;
    return static_cast<ssize_t>(size);
}

// (Writers that link what they wrote read it back: TIFF's pyramid its
// directories.)
ssize_t readInMemory(void* cookie, char* data, size_t size) {
    auto& bytes = *static_cast<MemoryStreamBytes*>(cookie);
    const size_t read = bytes.at < bytes.text.size() ? std::min(size, bytes.text.size() - bytes.at) : 0;
    std::memcpy(data, bytes.text.data() + bytes.at, read);
    bytes.at += read;
    return static_cast<ssize_t>(read);
}

int seekInMemory(void* cookie, off64_t* offset, int whence) {
    auto& bytes = *static_cast<MemoryStreamBytes*>(cookie);
    const off64_t from = whence == SEEK_SET ? 0
                         : whence == SEEK_CUR ? static_cast<off64_t>(bytes.at)
                                              : static_cast<off64_t>(bytes.text.size());
    // Tested before adding, so the sum can neither fall below 0 nor overflow: from 10, an offset
    // of -10 is accepted and -11 refused.
    if (*offset < -from || *offset > std::numeric_limits<off64_t>::max() - from)
        return -1;
    bytes.at = static_cast<size_t>(from + *offset);
    *offset = from + *offset;
    return 0;
}

} // namespace

MemoryStream::MemoryStream()
    : bytes_(std::make_unique<MemoryStreamBytes>()),
      file_(fopencookie(bytes_.get(), "w+b",
                        cookie_io_functions_t{&readInMemory, &writeInMemory, &seekInMemory, nullptr})) {}

MemoryStream::~MemoryStream() {
    // Runs before the members are destroyed, so the last buffered bytes still have bytes_ to go
    // to.
    if (file_)
        fclose(file_);
}

std::optional<std::string> MemoryStream::close() {
    if (!file_)
        return std::nullopt;
    const bool flushed = fflush(file_) == 0 && !ferror(file_);
    fclose(file_);
    file_ = nullptr;
    if (!flushed || bytes_->failed)
        return std::nullopt;
    return std::move(bytes_->text);
}

} // namespace lumexa
