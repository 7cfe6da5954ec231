#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lumexa {

// Where an encoder puts its bytes as it makes them: a text in memory, or a
// file. A failure to take them throws.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    // The encoder's guess at its whole size, at least.
    virtual void expect(size_t) {}
    virtual void append(std::string_view bytes) = 0;
    // Forgets what was appended (an encoder that fails part-way).
    virtual void clear() = 0;
    // Puts down whatever the sink still holds back; after the last append.
    virtual void flush() {}
};

class TextSink : public ByteSink {
public:
    void expect(size_t size) override { bytes.reserve(size); }
    void append(std::string_view more) override { bytes += more; }
    void clear() override { bytes.clear(); }
    std::string bytes;
};

// How much goes into a temporary file with one write.
inline constexpr size_t kTemporaryFileWriteBytes = size_t{1} << 20;

// Appends to an open file, from its start. Encoders hand over their bytes
// in small pieces (a row, a PNG chunk's header and CRC); each write into a
// file on disk costs a call and an update of the file's times, which for a
// photo's 4,000 rows took more than the copying: the pieces are gathered
// and written a megabyte at a time. What is gathered reaches the file at
// flush().
class FileSink : public ByteSink {
public:
    explicit FileSink(int descriptor) : descriptor_(descriptor) {}
    void append(std::string_view bytes) override;
    void clear() override;
    void flush() override;

private:
    void write(std::string_view bytes);

    int descriptor_;
    std::string gathered_;
};

// FileSink's counterpart for a writer that takes a stream of the C library
// (ImageMagick's): a stream over a duplicate of an open file's descriptor,
// from its current offset, that writes a megabyte at a time. The library
// gives a stream 4 KB, and keeps that size when asked for a larger buffer
// without being given one: the buffer is the stream's own here.
class FileStream {
public:
    explicit FileStream(int descriptor);
    ~FileStream();
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    // None where the stream could not be opened.
    FILE* file() const { return file_; }
    // Puts down what the buffer holds and closes the stream; false where any
    // write into it failed.
    bool close();

private:
    std::unique_ptr<char[]> buffer_;
    FILE* file_ = nullptr;
};

// A stream of the C library whose bytes stay in memory, for a writer that
// takes one (ImageMagick's). It grows as far as memory allows, where
// ImageMagick's own in-memory blob stops at the largest single allocation
// the server allows. A writer may seek back and write over what it wrote
// (PSD and TIFF fill in sizes and offsets so) or read it (TIFF's pyramid
// links its directories): the bytes are all it wrote, up to the furthest
// place it reached.
class MemoryStream {
public:
    MemoryStream();
    ~MemoryStream();
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    // None where the stream could not be opened.
    FILE* file() const { return file_; }
    // Closes the stream and hands over what was written; none where a write
    // into it failed (memory ran out).
    std::optional<std::string> close();

private:
    std::unique_ptr<struct MemoryStreamBytes> bytes_;
    FILE* file_ = nullptr;
};

} // namespace lumexa
