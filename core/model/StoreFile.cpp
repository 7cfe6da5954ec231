#include "core/model/StoreFile.h"

#include "platform/RunTimeError.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <type_traits>

using core::Currency;
using core::Date;
using core::Null;
using core::Variant;

namespace storefile {

namespace {

using Type = Variant::Type;

constexpr uint16_t LongTextMarker = 0xFFFF;
// Texts at least this long go to the output as they are, not through the
// staging buffer.
constexpr size_t DirectTextSize = 4096;
constexpr size_t StagingSize = 64 * 1024;

[[noreturn]] void raise(ErrorNumber number) { throw RunTimeError(number); }

uint64_t encodedSize(const Variant& cell) {
    switch (cell.type()) {
    case Type::Empty:
    case Type::Null: return 2;
    case Type::Byte: return 2 + 1;
    case Type::Integer:
    case Type::Boolean: return 2 + 2;
    case Type::Long:
    case Type::Single: return 2 + 4;
    case Type::Double:
    case Type::Currency:
    case Type::Date: return 2 + 8;
    case Type::String: {
        uint64_t length = cell.get<std::string>()->size();
        if (length > std::numeric_limits<uint32_t>::max())
            raise(ErrorNumber::Overflow);
        return 2 + (length >= LongTextMarker ? 2 + 4 : 2) + length;
    }
    case Type::Object: break;
    }
    throw RunTimeError(ErrorNumber::TypeMismatch, "Type mismatch: an object reference cannot be written to a file");
}

// Collects the small pieces of the file and hands them on in large chunks.
class Writer {
public:
    explicit Writer(const ChunkHandler& out) : out_(out), staging_(StagingSize, '\0') {}

    template <typename T>
    void put(T value) {
        static_assert(std::is_integral_v<T>);
        makeRoom(sizeof(T));
        auto bits = static_cast<std::make_unsigned_t<T>>(value);
        for (size_t i = 0; i < sizeof(T); ++i)
            staging_[used_++] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    }
    void putFloat(float value) { put(std::bit_cast<uint32_t>(value)); }
    void putDouble(double value) { put(std::bit_cast<uint64_t>(value)); }

    void putCell(const Variant& cell) {
        put(static_cast<uint16_t>(cell.type()));
        switch (cell.type()) {
        case Type::Empty:
        case Type::Null:
        case Type::Object: break;
        case Type::Integer: put(*cell.get<int16_t>()); break;
        case Type::Long: put(*cell.get<int32_t>()); break;
        case Type::Byte: put(*cell.get<uint8_t>()); break;
        case Type::Single: putFloat(*cell.get<float>()); break;
        case Type::Double: putDouble(*cell.get<double>()); break;
        case Type::Currency: put(cell.get<Currency>()->tenThousandths); break;
        case Type::Date: putDouble(cell.get<Date>()->days); break;
        case Type::Boolean: put(static_cast<uint16_t>(*cell.get<bool>() ? 0xFFFF : 0)); break;
        case Type::String: {
            const std::string& text = *cell.get<std::string>();
            if (text.size() >= LongTextMarker) {
                put(LongTextMarker);
                put(static_cast<uint32_t>(text.size()));
            } else {
                put(static_cast<uint16_t>(text.size()));
            }
            if (text.size() >= DirectTextSize) {
                flush();
                out_(text);
            } else {
                makeRoom(text.size());
                std::memcpy(staging_.data() + used_, text.data(), text.size());
                used_ += text.size();
            }
            break;
        }
        }
    }

    void flush() {
        if (used_ > 0)
            out_(std::string_view(staging_.data(), used_));
        used_ = 0;
    }

private:
    // At most DirectTextSize bytes.
    void makeRoom(size_t bytes) {
        if (used_ + bytes > staging_.size())
            flush();
    }

    const ChunkHandler& out_;
    std::string staging_;
    size_t used_ = 0;
};

// Bytes of a store file held in memory.
class MemorySource {
public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
    uint64_t left() const { return bytes_.size() - position_; }
    void copyTo(char* into, size_t count) {
        std::memcpy(into, bytes_.data() + position_, count);
        position_ += count;
    }

private:
    std::string_view bytes_;
    size_t position_ = 0;
};

// Bytes of a store file read from a stream as they are needed, in large
// pieces: most cells are a few bytes each.
class StreamSource {
public:
    StreamSource(std::istream& in, uint64_t size) : in_(in), left_(size), unread_(size) {}
    uint64_t left() const { return left_; }
    // At most left() bytes.
    void copyTo(char* into, size_t count) {
        left_ -= count;
        const size_t buffered = std::min(count, buffer_.size() - position_);
        std::memcpy(into, buffer_.data() + position_, buffered);
        position_ += buffered;
        into += buffered;
        count -= buffered;
        if (count == 0)
            return;
        if (count >= BufferSize) { // a large text goes straight to its place
            readExactly(into, count);
            return;
        }
        buffer_.resize(static_cast<size_t>(std::min<uint64_t>(BufferSize, unread_)));
        readExactly(buffer_.data(), buffer_.size());
        std::memcpy(into, buffer_.data(), count);
        position_ = count;
    }

private:
    static constexpr size_t BufferSize = 64 * 1024;

    void readExactly(char* into, size_t count) {
        in_.read(into, static_cast<std::streamsize>(count));
        if (static_cast<size_t>(in_.gcount()) != count) // the file shrank while being read
            raise(ErrorNumber::InputPastEndOfFile);
        unread_ -= count;
    }

    std::istream& in_;
    uint64_t left_;   // not yet handed out
    uint64_t unread_; // not yet read from the stream
    std::string buffer_;
    size_t position_ = 0;
};

template <typename Source>
class Reader {
public:
    explicit Reader(Source& source) : source_(source) {}

    uint64_t left() const { return source_.left(); }

    void need(uint64_t count) const {
        if (count > left())
            raise(ErrorNumber::InputPastEndOfFile);
    }

    template <typename T>
    T get() {
        static_assert(std::is_integral_v<T>);
        need(sizeof(T));
        unsigned char bytes[sizeof(T)];
        source_.copyTo(reinterpret_cast<char*>(bytes), sizeof(T));
        std::make_unsigned_t<T> bits = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            bits |= static_cast<std::make_unsigned_t<T>>(bytes[i]) << (8 * i);
        return static_cast<T>(bits);
    }

    void getCell(Variant& cell) {
        switch (static_cast<Type>(get<uint16_t>())) {
        case Type::Empty: cell = Variant(); return;
        case Type::Null: cell = Variant(Null{}); return;
        case Type::Integer: cell = get<int16_t>(); return;
        case Type::Long: cell = get<int32_t>(); return;
        case Type::Byte: cell = get<uint8_t>(); return;
        case Type::Single: cell = std::bit_cast<float>(get<uint32_t>()); return;
        case Type::Double: cell = std::bit_cast<double>(get<uint64_t>()); return;
        case Type::Currency: cell = Currency{get<int64_t>()}; return;
        case Type::Date: cell = Date{std::bit_cast<double>(get<uint64_t>())}; return;
        case Type::Boolean: cell = get<uint16_t>() != 0; return;
        case Type::String: {
            uint32_t length = get<uint16_t>();
            if (length == LongTextMarker)
                length = get<uint32_t>();
            need(length);
            std::string text(length, '\0');
            source_.copyTo(text.data(), length);
            cell = std::move(text);
            return;
        }
        case Type::Object: break;
        }
        raise(ErrorNumber::InvalidFileFormat);
    }

private:
    Source& source_;
};

bool isScalarTag(uint16_t tag) {
    switch (static_cast<Type>(tag)) {
    case Type::Empty:
    case Type::Null:
    case Type::Integer:
    case Type::Long:
    case Type::Single:
    case Type::Double:
    case Type::Currency:
    case Type::Date:
    case Type::String:
    case Type::Boolean:
    case Type::Byte: return true;
    case Type::Object: return false;
    }
    return false;
}

template <typename Source>
bool readTable(Source& source, const TableHandler& onTable, const RowHandler& onRow) {
    Reader<Source> reader(source);
    uint16_t tag = reader.template get<uint16_t>();
    if (tag != TableTag) {
        if (isScalarTag(tag))
            return false;
        raise(ErrorNumber::InvalidFileFormat);
    }
    uint16_t dimensions = reader.template get<uint16_t>();
    if (dimensions < 2)
        raise(ErrorNumber::SubscriptOutOfRange);
    if (dimensions > 2)
        raise(ErrorNumber::InvalidFileFormat);
    uint32_t columns = reader.template get<uint32_t>();
    int32_t columnsLowerBound = reader.template get<int32_t>();
    uint32_t rows = reader.template get<uint32_t>();
    int32_t rowsLowerBound = reader.template get<int32_t>();
    if (columnsLowerBound != 0 || rowsLowerBound != 0 || columns == 0 || columns > MaxColumns || rows == 0)
        raise(ErrorNumber::InvalidFileFormat);
    // Every cell takes at least its two-byte tag (the product fits 64 bits).
    if (uint64_t{columns} * rows > reader.left() / 2)
        raise(ErrorNumber::InputPastEndOfFile);

    onTable(static_cast<int32_t>(columns), rows);
    std::vector<Variant> row(columns);
    for (uint32_t r = 0; r < rows; ++r) {
        for (Variant& cell : row)
            reader.getCell(cell);
        onRow(row);
    }
    return true;
}

} // namespace

uint64_t fileSize(std::span<const Variant> cells) {
    uint64_t total = 2 + 2 + 8 + 8;
    for (const Variant& cell : cells)
        total += encodedSize(cell);
    return total;
}

void write(std::span<const Variant> cells, size_t columns, const ChunkHandler& out) {
    fileSize(cells); // refuses object references before anything is handed over
    Writer writer(out);
    writer.put(TableTag);
    writer.put(uint16_t{2});
    writer.put(static_cast<uint32_t>(columns));
    writer.put(int32_t{0});
    writer.put(static_cast<uint32_t>(columns ? cells.size() / columns : 0));
    writer.put(int32_t{0});
    for (const Variant& cell : cells)
        writer.putCell(cell);
    writer.flush();
}

std::string write(std::span<const Variant> cells, size_t columns) {
    std::string bytes;
    bytes.reserve(fileSize(cells));
    write(cells, columns, [&](std::string_view chunk) { bytes.append(chunk); });
    return bytes;
}

bool read(std::string_view bytes, const TableHandler& onTable, const RowHandler& onRow) {
    MemorySource source(bytes);
    return readTable(source, onTable, onRow);
}

bool read(std::istream& in, uint64_t size, const TableHandler& onTable, const RowHandler& onRow) {
    StreamSource source(in, size);
    return readTable(source, onTable, onRow);
}

} // namespace storefile
