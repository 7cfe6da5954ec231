#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// The rows of a drawing surface as text, "#" where a pixel has the colour
// and "." elsewhere, so a test can state a small picture at a glance.
template <typename Surface>
std::vector<std::string> surfaceRows(const Surface& surface, int32_t color) {
    std::vector<std::string> result;
    for (int y = 0; y < surface.heightPixels(); ++y) {
        std::string row;
        for (int x = 0; x < surface.widthPixels(); ++x)
            row += surface.point(x, y) == color ? '#' : '.';
        result.push_back(row);
    }
    return result;
}

} // namespace testsupport
