/*
 * Works out where the thumbnails stand on the panel and which slot a dragged one falls into. Slots
 * not in use have no place and are skipped, but slot numbers still count them.
 */
#include "mosaic/portfolio/model/PortfolioLayout.h"

namespace portfolio {

std::vector<std::optional<QPointF>> LayoutPositions(const std::vector<bool>& inUse, int16_t itemGap, int16_t cellWidth,
                                                    int16_t cellHeight, float panelWidth) {
    std::vector<std::optional<QPointF>> places(inUse.size());
    float x = itemGap;
    float y = itemGap;
    for (size_t slot = 0; slot < inUse.size(); ++slot) {
        if (!inUse[slot])
            continue;
        places[slot] = QPointF(x, y);
        x += static_cast<float>(cellWidth + itemGap);
        // Tested after placing, so even a narrow panel gets one item a row. With gap 10, cells 100
        // wide and a panel of 340 the limit is 220: items stand at 10 and 120, and 230 wraps.
        if (x > panelWidth - static_cast<float>(cellWidth) - 2.0f * static_cast<float>(itemGap)) {
            y += static_cast<float>(cellHeight + itemGap);
            x = itemGap;
        }
    }
    return places;
}

int16_t DropTarget(const std::vector<std::optional<QRectF>>& cells, int16_t dragged, QPointF centre, int16_t itemGap) {
    // Each cell is widened by half a gap on every side, so neighbours one gap apart meet and a
    // drop between them still hits one.
    const float half = static_cast<float>(itemGap) / 2.0f;
    const auto cx = static_cast<float>(centre.x());
    const auto cy = static_cast<float>(centre.y());
    int16_t last = -1;
    std::optional<int16_t> insertAt;
    for (size_t slot = 0; slot < cells.size(); ++slot) {
        if (!cells[slot])
            continue;
        const auto here = static_cast<int16_t>(slot);
        last = here;
        if (insertAt)
            continue;
        const auto left = static_cast<float>(cells[slot]->left());
        const auto top = static_cast<float>(cells[slot]->top());
        const auto width = static_cast<float>(cells[slot]->width());
        const auto height = static_cast<float>(cells[slot]->height());
        if (left - half <= cx && cx <= left + width + half && top - half <= cy && cy <= top + height + half)
            insertAt = cx < left + half + width / 2.0f ? here : static_cast<int16_t>(here + 1);
    }
    if (!insertAt)
        return last;
    // Taking the dragged item out moves later slots down one: dragging 1 to before 4 gives 3.
    return *insertAt <= dragged ? *insertAt : static_cast<int16_t>(*insertAt - 1);
}

} // namespace portfolio
