// The canvas: its size, the dot grid drawn on it, and the mosaic composed
// into one picture.
#include "mosaic/model/MosaicModel.h"

#include "core/services/Job.h"
#include "mosaic/model/DrawingGround.h"
#include "mosaic/model/MosaicNumbers.h"
#include "platform/gui/ColorValue.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr int SmallestFittedSide = 128;

// Paints the picture at its own size with its top-left corner at the place,
// cut to the drawing; pixels are copied, not blended. The common picture of
// 32-bit pixels is copied row by row, which costs far less per tile than a
// painter's draw. The drawing is of 32-bit pixels and not shared.
void paintAt(uchar* drawingBits, qsizetype drawingStride, const QRect& drawingRect, QPainter& painter, QPoint place,
             const QImage& picture) {
    if (picture.format() != QImage::Format_RGB32) {
        painter.drawImage(place, picture);
        return;
    }
    const QRect area = QRect(place, picture.size()).intersected(drawingRect);
    if (area.isEmpty())
        return;
    const size_t rowBytes = size_t(area.width()) * sizeof(QRgb);
    const qsizetype pictureStride = picture.bytesPerLine();
    const uchar* from = picture.constBits() + (area.top() - place.y()) * pictureStride +
                        (area.left() - place.x()) * qsizetype(sizeof(QRgb));
    uchar* to = drawingBits + area.top() * drawingStride + area.left() * qsizetype(sizeof(QRgb));
    for (int row = 0; row < area.height(); ++row, from += pictureStride, to += drawingStride)
        std::memcpy(to, from, rowBytes);
}

// Twips to pixels for a size that may be anything a caller hands over.
int sizePixels(double twips, int twipsPerPixel) {
    if (!(twips > 0))
        return 0;
    return static_cast<int>(std::nearbyint(std::min(twips / twipsPerPixel, double(MosaicModel::MaxCanvasSide))));
}

} // namespace

void MosaicModel::setCanvasSizePixels(int width, int height) {
    width = std::clamp(width, 0, MaxCanvasSide);
    height = std::clamp(height, 0, MaxCanvasSide);
    if (width > 0 && int64_t(width) * height > MaxCanvasArea)
        height = static_cast<int>(MaxCanvasArea / width);
    canvas_.resizePixels(width, height);
}

void MosaicModel::MosaicSize(float MosaicWidth, float MosaicHeight) {
    const QSize before(canvas_.widthPixels(), canvas_.heightPixels());
    const platform::gui::TwipsPerPixel screen = twips();
    setCanvasSizePixels(sizePixels(MosaicWidth, screen.x), sizePixels(MosaicHeight, screen.y));
    PlaceShadow();
    if (sink_)
        sink_->CanvasPanelReset();
    // The size given again (the size dialog confirmed unchanged) is no change.
    if (QSize(canvas_.widthPixels(), canvas_.heightPixels()) != before)
        dirty_ = true;
}

void MosaicModel::FitToChildren() {
    int top = INT_MAX;
    int left = INT_MAX;
    int bottom = INT_MIN;
    int right = INT_MIN;
    for (const MosaicTile& tile : tiles_) {
        if (tile.ID().empty())
            continue;
        top = std::min(top, tile.place.top());
        left = std::min(left, tile.place.left());
        bottom = std::max(bottom, tile.place.top() + tile.place.height());
        right = std::max(right, tile.place.left() + tile.place.width());
    }
    if (top == INT_MAX)
        return;
    setCanvasSizePixels(std::max(right - left, SmallestFittedSide), std::max(bottom - top, SmallestFittedSide));
    PlaceShadow();
    if (sink_)
        sink_->CanvasPanelReset();
    UpdateGrid();
    const platform::gui::TwipsPerPixel screen = twips();
    for (size_t index = 0; index < tiles_.size(); ++index) {
        MosaicTile& tile = tiles_[index];
        if (tile.ID().empty())
            continue;
        // A tile as far from the others as a largest canvas lies outside
        // the canvas anywhere beyond that.
        tile.place.moveTopLeft({mosaic::HeldTileOffset(int64_t(tile.place.left()) - left),
                                mosaic::HeldTileOffset(int64_t(tile.place.top()) - top)});
        tile.setPlaceValues(screen.pixelsToTwipsY(tile.place.top()), screen.pixelsToTwipsX(tile.place.left()));
        tileChanged(static_cast<int16_t>(index));
    }
    dirty_ = true;
}

void MosaicModel::UpdateGrid() {
    canvas_.cls();
    // One black point every GridSize pixels from the top-left pixel; a step
    // below one pixel would never reach the edge: no grid then.
    if (showGrid_ && gridSize_ >= 1)
        canvas_.drawGrid(gridSize_);
}

bool MosaicModel::HasTiles() const {
    return std::any_of(tiles_.begin(), tiles_.end(), [](const MosaicTile& tile) { return tile.hasOrder(); });
}

platform::gui::Picture MosaicModel::Workpicture() const {
    platform::gui::Picture picture;
    modMain::RunInline({[&](modMain::JobSteps& steps) { picture = WorkpictureWork()(steps); }});
    return picture;
}

std::function<platform::gui::Picture(modMain::JobSteps&)> MosaicModel::WorkpictureWork() const {
    std::vector<std::pair<int32_t, int16_t>> backToFront;
    for (size_t index = 0; index < tiles_.size(); ++index)
        if (const std::optional<int32_t> order = tileOrder(tiles_[index]))
            backToFront.emplace_back(*order, static_cast<int16_t>(index));
    if (backToFront.empty())
        return [](modMain::JobSteps&) { return platform::gui::Picture(); };
    std::stable_sort(backToFront.begin(), backToFront.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Copies of the tiles' pictures share their pixels with the page's.
    std::vector<std::pair<QPoint, QImage>> placed;
    placed.reserve(backToFront.size());
    for (const auto& [order, index] : backToFront) {
        const MosaicTile& tile = tiles_[static_cast<size_t>(index)];
        if (!tile.picture.isEmpty())
            placed.emplace_back(tile.place.topLeft(), tile.picture.image());
    }
    const QSize size(canvas_.widthPixels(), canvas_.heightPixels());
    // The tiles on the window colour at their own size; neither the grid
    // nor the page's colour is part of the picture.
    const QColor ground = platform::gui::toQColor(platform::gui::SystemColorWindow);

    return [placed = std::move(placed), size, ground](modMain::JobSteps& steps) {
        QImage drawing = DrawingOnGround(size, ground, [&steps] { steps.Check(); });
        if (drawing.isNull())
            return platform::gui::Picture();
        uchar* bits = drawing.bits();
        const qsizetype stride = drawing.bytesPerLine();
        QPainter painter(&drawing);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        constexpr size_t TilesBetweenChecks = 256;
        for (size_t k = 0; k < placed.size(); ++k) {
            if (k % TilesBetweenChecks == 0)
                steps.Check();
            paintAt(bits, stride, drawing.rect(), painter, placed[k].first, placed[k].second);
        }
        painter.end();
        return platform::gui::Picture(std::move(drawing));
    };
}
