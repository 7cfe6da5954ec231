#pragma once

#include "grid/model/PaletteModel.h"

#include <ostream>

// Failing comparisons of rows show captions and colours.
inline void PrintTo(const PaletteRow& row, std::ostream* out) {
    *out << '"' << row.Caption << "\"=" << std::hex << "0x" << row.Color << std::dec;
}
