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
// staging buffer, and are read straight into their place.
constexpr size_t DirectTextSize = 4096;
// The small pieces go out in chunks of this much (less for a table of fewer
// cells): each chunk is a write to the disk.
constexpr size_t SmallestStaging = 64 * 1024;
constexpr size_t LargestStaging = 1024 * 1024;
constexpr size_t StagingPerCell = 16;

[[noreturn]] void raise(ErrorNumber number) { throw RunTimeError(number); }

// The file's numbers are little-endian: on a little-endian machine they are
// copied as they are. The same call turns them either way.
template <typename Unsigned>
Unsigned inFileOrder(Unsigned bits) {
    static_assert(std::is_unsigned_v<Unsigned>);
    if constexpr (std::endian::native == std::endian::little || sizeof(Unsigned) == 1)
        return bits;
    else if constexpr (sizeof(Unsigned) == 2)
        return __builtin_bswap16(bits);
    else if constexpr (sizeof(Unsigned) == 4)
        return __builtin_bswap32(bits);
    else
        return __builtin_bswap64(bits);
}

[[noreturn]] void raiseObjectReference() {
    throw RunTimeError(ErrorNumber::TypeMismatch, "Type mismatch: an object reference cannot be written to a file");
}

// A text's length as the file counts it.
uint32_t textLength(const std::string& text) {
    if (text.size() > std::numeric_limits<uint32_t>::max())
        raise(ErrorNumber::Overflow);
    return static_cast<uint32_t>(text.size());
}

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
        const uint64_t length = textLength(*cell.get<std::string>());
        return 2 + (length >= LongTextMarker ? 2 + 4 : 2) + length;
    }
    case Type::Object: break;
    }
    raiseObjectReference();
}

// Collects the small pieces of the file and hands them on in large chunks.
class Writer {
public:
    Writer(const ChunkHandler& out, size_t cells)
        : out_(out), staging_(std::clamp(cells * StagingPerCell, SmallestStaging, LargestStaging), '\0') {}

    template <typename T>
    void put(T value) {
        makeRoom(sizeof(T));
        store(value);
    }

    void putCell(const Variant& cell) {
        makeRoom(MostCellHead); // once for the cell's small parts
        const Type type = cell.type();
        if (type == Type::Object)
            raiseObjectReference();
        store(static_cast<uint16_t>(type));
        switch (type) {
        case Type::Empty:
        case Type::Null:
        case Type::Object: break;
        case Type::Integer: store(*cell.get<int16_t>()); break;
        case Type::Long: store(*cell.get<int32_t>()); break;
        case Type::Byte: store(*cell.get<uint8_t>()); break;
        case Type::Single: store(std::bit_cast<uint32_t>(*cell.get<float>())); break;
        case Type::Double: store(std::bit_cast<uint64_t>(*cell.get<double>())); break;
        case Type::Currency: store(cell.get<Currency>()->tenThousandths); break;
        case Type::Date: store(std::bit_cast<uint64_t>(cell.get<Date>()->days)); break;
        case Type::Boolean: store(static_cast<uint16_t>(*cell.get<bool>() ? 0xFFFF : 0)); break;
        case Type::String: {
            const std::string& text = *cell.get<std::string>();
            if (const uint32_t length = textLength(text); length >= LongTextMarker) {
                store(LongTextMarker);
                store(length);
            } else {
                store(static_cast<uint16_t>(text.size()));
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
    // The most a cell takes besides a text's bytes: its tag and eight bytes
    // (a double, currency or date; a long text's counts take six).
    static constexpr size_t MostCellHead = 2 + 8;

    // Room there must be.
    template <typename T>
    void store(T value) {
        static_assert(std::is_integral_v<T>);
        const auto bits = inFileOrder(static_cast<std::make_unsigned_t<T>>(value));
        std::memcpy(staging_.data() + used_, &bits, sizeof(T));
        used_ += sizeof(T);
    }

    // At most DirectTextSize bytes.
    void makeRoom(size_t bytes) {
        if (used_ + bytes > staging_.size())
            flush();
    }

    const ChunkHandler& out_;
    std::string staging_;
    size_t used_ = 0;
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

} // namespace

// The bytes of a store file, handed out in order: from memory, or read from
// a stream as they are needed, in large pieces (most cells are a few bytes
// each).
class TableReader::Source {
public:
    explicit Source(std::string_view bytes)
        : next_(bytes.data()), end_(bytes.data() + bytes.size()), left_(bytes.size()) {}
    Source(std::istream& in, uint64_t size) : left_(size), in_(&in), unread_(size), buffer_(BufferSize, '\0') {
        next_ = end_ = buffer_.data();
    }

    uint64_t left() const { return left_; }

    void need(uint64_t count) const {
        if (count > left_)
            raise(ErrorNumber::InputPastEndOfFile);
    }

    // The next `count` bytes (at most left() and DirectTextSize), valid until the
    // next call.
    const char* take(size_t count) {
        if (static_cast<size_t>(end_ - next_) < count)
            refill();
        const char* at = next_;
        next_ += count;
        left_ -= count;
        return at;
    }

    // At most left() bytes; what is not buffered goes straight to its place.
    void copyTo(char* into, size_t count) {
        const size_t buffered = std::min(count, static_cast<size_t>(end_ - next_));
        std::memcpy(into, take(buffered), buffered);
        if (count > buffered) {
            readExactly(into + buffered, count - buffered);
            left_ -= count - buffered;
        }
    }

    template <typename Unsigned>
    static Unsigned load(const char* at) {
        Unsigned bits;
        std::memcpy(&bits, at, sizeof(Unsigned));
        return bits;
    }

    template <typename T>
    T get() {
        static_assert(std::is_integral_v<T>);
        need(sizeof(T));
        return static_cast<T>(inFileOrder(load<std::make_unsigned_t<T>>(take(sizeof(T)))));
    }

    void getCell(Variant& cell, const std::function<void()>& betweenPieces) {
        // Most cells are short texts wholly in the buffer: read without a
        // check for each of their parts.
        if (const size_t buffered = static_cast<size_t>(end_ - next_); buffered >= 4) {
            const uint16_t tag = inFileOrder(load<uint16_t>(next_));
            const size_t length = inFileOrder(load<uint16_t>(next_ + 2));
            if (tag == static_cast<uint16_t>(Type::String) && length < DirectTextSize && 4 + length <= buffered) {
                cell.assignText(std::string_view(next_ + 4, length));
                next_ += 4 + length;
                left_ -= 4 + length;
                return;
            }
        }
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
            if (length < DirectTextSize) {
                cell.assignText(std::string_view(take(length), length));
            } else {
                // Its memory is filled a piece at a time too: every page of
                // a picture's text is a fault.
                std::string text;
                text.reserve(length);
                for (size_t at = 0; at < length; at += TextPieceBytes) {
                    if (at > 0 && betweenPieces)
                        betweenPieces();
                    const size_t piece = std::min<size_t>(TextPieceBytes, length - at);
                    text.resize(at + piece);
                    copyTo(text.data() + at, piece);
                }
                cell = std::move(text);
            }
            return;
        }
        case Type::Object: break;
        }
        raise(ErrorNumber::InvalidFileFormat);
    }

private:
    static constexpr size_t BufferSize = 64 * 1024;
    static_assert(DirectTextSize <= BufferSize);

    // Moves the bytes not yet taken to the front of the buffer and fills the
    // rest. Bytes in memory are all there: what they lack, left() refuses.
    void refill() {
        const size_t kept = static_cast<size_t>(end_ - next_);
        std::memmove(buffer_.data(), next_, kept);
        const size_t more = static_cast<size_t>(std::min<uint64_t>(BufferSize - kept, unread_));
        readExactly(buffer_.data() + kept, more);
        next_ = buffer_.data();
        end_ = next_ + kept + more;
    }

    void readExactly(char* into, size_t count) {
        in_->read(into, static_cast<std::streamsize>(count));
        if (static_cast<size_t>(in_->gcount()) != count) // the file shrank while being read
            raise(ErrorNumber::InputPastEndOfFile);
        unread_ -= count;
    }

    const char* next_;
    const char* end_;
    uint64_t left_; // not yet handed out
    std::istream* in_ = nullptr;
    uint64_t unread_ = 0; // not yet read from the stream
    std::string buffer_;
};

uint64_t fileSize(std::span<const Variant> cells) {
    uint64_t total = HeadBytes;
    for (const Variant& cell : cells)
        total += encodedSize(cell);
    return total;
}

void write(std::span<const Variant> cells, size_t columns, const ChunkHandler& out) {
    const std::span<const Variant> whole[] = {cells};
    write(whole, columns, out);
}

void write(std::span<const std::span<const Variant>> pieces, size_t columns, const ChunkHandler& out) {
    size_t cells = 0;
    for (const std::span<const Variant> piece : pieces)
        cells += piece.size();
    Writer writer(out, cells);
    writer.put(TableTag);
    writer.put(uint16_t{2});
    writer.put(static_cast<uint32_t>(columns));
    writer.put(int32_t{0});
    writer.put(static_cast<uint32_t>(columns ? cells / columns : 0));
    writer.put(int32_t{0});
    for (const std::span<const Variant> piece : pieces)
        for (const Variant& cell : piece)
            writer.putCell(cell);
    writer.flush();
}

std::string write(std::span<const Variant> cells, size_t columns) {
    std::string bytes;
    bytes.reserve(fileSize(cells));
    write(cells, columns, [&](std::string_view chunk) { bytes.append(chunk); });
    return bytes;
}

TableReader::TableReader(std::string_view bytes) : source_(std::make_unique<Source>(bytes)) { readHead(); }

TableReader::TableReader(std::istream& in, uint64_t size) : source_(std::make_unique<Source>(in, size)) { readHead(); }

TableReader::~TableReader() = default;

void TableReader::readHead() {
    Source& source = *source_;
    uint16_t tag = source.get<uint16_t>();
    if (tag != TableTag) {
        if (isScalarTag(tag))
            return;
        raise(ErrorNumber::InvalidFileFormat);
    }
    uint16_t dimensions = source.get<uint16_t>();
    if (dimensions < 2)
        raise(ErrorNumber::SubscriptOutOfRange);
    if (dimensions > 2)
        raise(ErrorNumber::InvalidFileFormat);
    uint32_t columns = source.get<uint32_t>();
    int32_t columnsLowerBound = source.get<int32_t>();
    uint32_t rows = source.get<uint32_t>();
    int32_t rowsLowerBound = source.get<int32_t>();
    if (columnsLowerBound != 0 || rowsLowerBound != 0 || columns == 0 || columns > MaxColumns || rows == 0)
        raise(ErrorNumber::InvalidFileFormat);
    // Every cell takes at least its two-byte tag (the product fits 64 bits).
    if (uint64_t{columns} * rows > source.left() / 2)
        raise(ErrorNumber::InputPastEndOfFile);
    columns_ = static_cast<int32_t>(columns);
    rows_ = rows;
}

void TableReader::readRow(Variant* cells, const std::function<void()>& betweenPieces) {
    for (int32_t c = 0; c < columns_; ++c)
        source_->getCell(cells[c], betweenPieces);
}

namespace {

bool readTable(TableReader& table, const TableHandler& onTable, const RowHandler& onRow) {
    if (!table.isTable())
        return false;
    onTable(table.columns(), table.rows());
    std::vector<Variant> row(static_cast<size_t>(table.columns()));
    for (uint32_t r = 0; r < table.rows(); ++r) {
        table.readRow(row.data());
        onRow(row);
    }
    return true;
}

} // namespace

bool read(std::string_view bytes, const TableHandler& onTable, const RowHandler& onRow) {
    TableReader table(bytes);
    return readTable(table, onTable, onRow);
}

bool read(std::istream& in, uint64_t size, const TableHandler& onTable, const RowHandler& onRow) {
    TableReader table(in, size);
    return readTable(table, onTable, onRow);
}

} // namespace storefile
