#pragma once

#include "core/model/Variant.h"

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The file form of a keyed store's value table. All numbers little-endian:
//   u16 0x200C (a table of values of any type), u16 2 (dimensions),
//   u32 column count, i32 0, u32 row count, i32 0,
//   then every cell row by row, column 0 first, each a u16 type tag
//   (Variant::Type) and its data. A text is a u16 byte count and the bytes;
//   from 65535 bytes on the count is 0xFFFF followed by a u32 count.
// Object references have no file form.
//
// Both directions stream, so a document never sits in memory twice.
namespace storefile {

inline constexpr uint16_t TableTag = 0x200C;
// The bytes before a table's first cell.
inline constexpr uint64_t HeadBytes = 2 + 2 + 8 + 8;
// Most columns a table may have; no store of the program has more than a few
// dozen, and a count beyond this is taken as damage.
inline constexpr uint32_t MaxColumns = 32767;
// The most bytes of a long text read at once (see TableReader::readRow).
inline constexpr size_t TextPieceBytes = size_t{4} << 20;

// The size in bytes of the file for a table with these cells. Raises Type
// mismatch for an object reference, so callers can refuse a store before
// they touch any file.
uint64_t fileSize(std::span<const core::Variant> cells);

// Writes the file of a table of `columns` columns (the name column included)
// whose cells are given row by row to `out` in order, in pieces (large texts
// are handed over without copying), in one pass over the cells. Raises Type
// mismatch where it meets an object reference: the pieces handed over
// before it make no file.
using ChunkHandler = std::function<void(std::string_view chunk)>;
void write(std::span<const core::Variant> cells, size_t columns, const ChunkHandler& out);
// The same for a table whose cells lie in pieces, one after the other.
void write(std::span<const std::span<const core::Variant>> pieces, size_t columns, const ChunkHandler& out);
// The whole file in memory.
std::string write(std::span<const core::Variant> cells, size_t columns);

// Reads the value at the start of the bytes (bytes after it are ignored),
// a row at a time into cells the caller holds, so that a table is read
// straight into its place.
// The constructor reads the head: a lone value that is no table gives
// isTable() false. A damaged table raises RunTimeError: Subscript out of
// range for fewer than two dimensions, Invalid file format for more, for a
// lower bound other than 0, an empty dimension, more than MaxColumns columns
// or an unknown type tag, Input past end of file when a count needs more
// bytes than are left. Every count is checked against the bytes left before
// anything is allocated for it.
class TableReader {
public:
    explicit TableReader(std::string_view bytes);
    // The same from a stream that holds `size` bytes from its position on; a
    // stream that ends early raises Input past end of file.
    TableReader(std::istream& in, uint64_t size);
    ~TableReader();
    TableReader(const TableReader&) = delete;
    TableReader& operator=(const TableReader&) = delete;

    bool isTable() const { return columns_ > 0; }
    // The table's size, the name column included; rows * columns cells
    // follow, each taking at least two bytes of the file.
    int32_t columns() const { return columns_; }
    uint32_t rows() const { return rows_; }

    // Reads the next row (at most rows() of them, in file order) over the
    // columns() cells from `cells` on. A long text (a picture) is read
    // TextPieceBytes at a time, betweenPieces (when given) run before each
    // piece after its first: what it throws ends the read there.
    void readRow(core::Variant* cells, const std::function<void()>& betweenPieces = {});

private:
    class Source;
    void readHead();

    std::unique_ptr<Source> source_;
    int32_t columns_ = 0;
    uint32_t rows_ = 0;
};

// Reading a whole table: onTable gets its size, then onRow each row in file
// order (the row may be moved from; it is refilled for the next). True for a
// table, false for a lone value that is no table; damage raises as
// TableReader does.
using TableHandler = std::function<void(int32_t columns, uint32_t rows)>;
using RowHandler = std::function<void(std::vector<core::Variant>& row)>;
bool read(std::string_view bytes, const TableHandler& onTable, const RowHandler& onRow);
bool read(std::istream& in, uint64_t size, const TableHandler& onTable, const RowHandler& onRow);

} // namespace storefile
