#pragma once

#include "core/Variant.h"

#include <cstdint>
#include <functional>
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
namespace storefile {

inline constexpr uint16_t TableTag = 0x200C;

// The bytes of a table of `columns` columns (the name column included) whose
// cells are given row by row. Raises Type mismatch for an object reference
// (before producing anything).
std::string write(std::span<const Variant> cells, size_t columns);

using ColumnsHandler = std::function<void(int32_t columns)>;
using RowHandler = std::function<void(std::vector<Variant>& row)>;

// Reads the value at the start of the bytes; bytes after it are ignored.
// For a table: calls onColumns with its column count, then onRow for each row
// in file order (the row may be moved from; it is refilled for the next),
// and returns true. A lone value that is no table gives false.
// A damaged table raises RunTimeError: Subscript out of range for fewer than
// two dimensions, Invalid file format for more, for a lower bound other than
// 0, an empty dimension or an unknown type tag, Input past end of file when a
// count needs more bytes than are left. Every count is checked against the
// bytes left before anything is allocated for it.
bool read(std::string_view bytes, const ColumnsHandler& onColumns, const RowHandler& onRow);

} // namespace storefile
