/*
 * Turns two corner cells into an ellipse and the ellipse into runs of cells: between fixes the
 * centre and semi-axes, and spans solves the ellipse equation once for each row.
 */
#include "grid/model/RoundShape.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Cells exactly on the ellipse's edge count as inside, whatever the rounding.
constexpr double Tolerance = 1e-9;

int32_t middle(int32_t from, int32_t to) {
    return static_cast<int32_t>(std::nearbyint(std::min(from, to) + std::abs(to - from) * 0.5));
}

} // namespace

RoundShape RoundShape::between(int32_t startColumn, int32_t startRow, int32_t endColumn, int32_t endRow) {
    return {middle(startColumn, endColumn), middle(startRow, endRow), std::abs(endColumn - startColumn) * 0.5,
            std::abs(endRow - startRow) * 0.5};
}

std::vector<RoundShape::Span> RoundShape::spans() const {
    std::vector<Span> rows;
    const auto top = static_cast<int32_t>(std::ceil(centreRow - semiAxisY - Tolerance));
    const auto bottom = static_cast<int32_t>(std::floor(centreRow + semiAxisY + Tolerance));
    for (int32_t row = top; row <= bottom; ++row) {
        // A flat shape has semi-axis 0, so t = 0 avoids a division by zero and gives the full
        // width.
        const double t = semiAxisY > 0 ? (row - centreRow) / semiAxisY : 0.0;
        // Tolerance can admit a row with t * t just above 1, hence the max before the root.
        const double halfWidth = semiAxisX * std::sqrt(std::max(0.0, 1.0 - t * t));
        rows.push_back({row, static_cast<int32_t>(std::ceil(centreColumn - halfWidth - Tolerance)),
                        static_cast<int32_t>(std::floor(centreColumn + halfWidth + Tolerance))});
    }
    return rows;
}
