#pragma once

#include "core/model/Variant.h"

#include <cstdint>
#include <functional>
#include <istream>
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
// Most columns a table may have; no store of the program has more than a few
// dozen, and a count beyond this is taken as damage.
inline constexpr uint32_t MaxColumns = 32767;

// The size in bytes of the file for a table with these cells. Raises Type
// mismatch for an object reference, so callers can refuse a store before
// they touch any file.
uint64_t fileSize(std::span<const core::Variant> cells);

// Writes the file of a table of `columns` columns (the name column included)
// whose cells are given row by row to `out` in order, in pieces (large texts are handed over
// without copying). Raises Type mismatch for an object reference before
// handing over anything.
using ChunkHandler = std::function<void(std::string_view chunk)>;
void write(std::span<const core::Variant> cells, size_t columns, const ChunkHandler& out);
// The whole file in memory.
std::string write(std::span<const core::Variant> cells, size_t columns);

// The table's size, the name column included; rows * columns cells follow,
// each taking at least two bytes of the file.
using TableHandler = std::function<void(int32_t columns, uint32_t rows)>;
using RowHandler = std::function<void(std::vector<core::Variant>& row)>;

// Reads the value at the start of the bytes; bytes after it are ignored.
// For a table: calls onTable with its size, then onRow for each row in file
// order (the row may be moved from; it is refilled for the next), and
// returns true. A lone value that is no table gives false.
// A damaged table raises RunTimeError: Subscript out of range for fewer than
// two dimensions, Invalid file format for more, for a lower bound other than
// 0, an empty dimension, more than MaxColumns columns or an unknown type tag,
// Input past end of file when a count needs more bytes than are left. Every
// count is checked against the bytes left before anything is allocated for
// it.
bool read(std::string_view bytes, const TableHandler& onTable, const RowHandler& onRow);
// The same from a stream that holds `size` bytes from its position on; a
// stream that ends early raises Input past end of file.
bool read(std::istream& in, uint64_t size, const TableHandler& onTable, const RowHandler& onRow);

} // namespace storefile
