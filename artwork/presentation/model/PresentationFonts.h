#pragma once

#include <string>
#include <vector>

// The font list of the Presentation page's caption.
namespace artwork {

// The families in the order of a sorted list: by name without regard to
// case, names equal but for case in their given order.
std::vector<std::string> SortedFonts(std::vector<std::string> families);

// The entry the list selects at first: "Comic Sans MS" when the list has
// it, else "Tahoma", else "Arial", else the first entry ("" for an empty
// list). Names compare exactly, with case.
std::string PreferredFont(const std::vector<std::string>& sortedFonts);

} // namespace artwork
