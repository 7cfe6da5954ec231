#pragma once

#include <cstddef>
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
};

class TextSink : public ByteSink {
public:
    void expect(size_t size) override { bytes.reserve(size); }
    void append(std::string_view more) override { bytes += more; }
    void clear() override { bytes.clear(); }
    std::string bytes;
};

// Appends to an open file, from its start.
class FileSink : public ByteSink {
public:
    explicit FileSink(int descriptor) : descriptor_(descriptor) {}
    void append(std::string_view bytes) override;
    void clear() override;

private:
    int descriptor_;
};

} // namespace lumexa
