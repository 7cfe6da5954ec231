// The Mosaic page's answers to the user: the parent pictures, the tiles
// (press, drag, release, keys), the bare canvas, the popup menus and the
// size slider with its pause.
#include "mosaic/Mosaic.h"

#include "mosaic/MosaicView.h"
#include "mosaic/model/MosaicNumbers.h"
#include "mosaic/model/TileMoves.h"
#include "platform/gui/Screen.h"
#include "widgets/Zbslider.h"

#include <QMenu>
#include <QScopedValueRollback>
#include <QTimer>

namespace {

constexpr int16_t LeftButton = 1;
constexpr int16_t RightButton = 2;

// The time between two readings of the clock, in milliseconds.
double millisecondsBetween(core::Currency earlier, core::Currency later) {
    constexpr double TicksPerMillisecond = 10000;
    return double(later.tenThousandths - earlier.tenThousandths) / TicksPerMillisecond;
}

// A position in twips, as the widgets' events give it, in pixels.
QPoint pixelsAt(float X, float Y) { return {platform::gui::twipsToPixelsX(X), platform::gui::twipsToPixelsY(Y)}; }

} // namespace

void Mosaic::connectInput() {
    MosaicView& view = *view_;
    connect(&view, &MosaicView::parentClick, this, &Mosaic::parentClick);
    connect(&view, &MosaicView::parentDblClick, this, [this](int16_t Index) {
        model_.AddTile(model_.ParentSlots().at(static_cast<size_t>(Index)).values.Values("ID"));
    });
    connect(&view, &MosaicView::parentMouseDown, this, [this] { model_.HideHighlights(); });
    connect(&view, &MosaicView::parentMouseUp, this, &Mosaic::parentMouseUp);
    connect(&view, &MosaicView::parentDelete, this, [this](int16_t Index) { parentDelete(Index); });
    connect(&view, &MosaicView::parentLostFocus, this, &Mosaic::parentLostFocus);

    connect(&view, &MosaicView::tileClick, this, [this](int16_t Index) {
        model_.DeselectTiles();
        model_.setTileSelected(Index, true);
    });
    connect(&view, &MosaicView::tileMouseDown, this,
            [this](int16_t Index, int16_t, int16_t, float X, float Y) { tileMouseDown(Index, X, Y); });
    connect(&view, &MosaicView::tileMouseMove, this, &Mosaic::tileMouseMove);
    connect(&view, &MosaicView::tileMouseUp, this, &Mosaic::tileMouseUp);
    connect(&view, &MosaicView::tileKeyDown, this, &Mosaic::tileKeyDown);
    connect(&view, &MosaicView::tileLostFocus, this, &Mosaic::tileLostFocus);

    connect(&view, &MosaicView::canvasMouseUp, this, [this](int16_t Button, int16_t Shift, float X, float Y) {
        if (Button == RightButton && Shift == 0)
            ShowPopup(*mnuPopupPicture, view_->CanvasPointOnScreen(pixelsAt(X, Y)));
    });

    connect(&view, &MosaicView::sizeSliderDisabled, sldSize, [this] { sldSize->setEnabled(false); });
    connect(sldSize, &Zbslider::Change, this, &Mosaic::sizeChanged);
    connect(timSizer, &QTimer::timeout, this, &Mosaic::sizerTick);
}

void Mosaic::runPopupCommand(MosaicPopupCommand command) {
    using Command = MosaicPopupCommand;
    const int16_t parent = model_.CurrentParent();
    const std::string id = model_.CurrentID();
    // The parent's items act on the current parent, which the menu's
    // showing made; without one they do nothing.
    const bool forParent = command <= Command::DeleteParent;
    if (forParent && parent == -1)
        return;
    switch (command) {
    case Command::NewChild: model_.AddTile(id); break;
    case Command::ShowChildren: model_.ShowChildren(id); break;
    case Command::ResetChildren: model_.ResetChildren(id); break;
    case Command::ChildrenToFront: model_.ChildrenToFront(id); break;
    case Command::ChildrenToBack: model_.ChildrenToBack(id); break;
    case Command::DeleteChildren: model_.DeleteChildren(id); break;
    case Command::DeleteParent: model_.DeleteParentAt(parent); break;
    case Command::TileToFront: model_.TileToFront(model_.CurrentTile()); break;
    case Command::TileToBack: model_.TileToBack(model_.CurrentTile()); break;
    case Command::RotateClockwise: model_.RotateCurrentTileClockWise(); break;
    case Command::RotateAntiClockwise: model_.RotateCurrentTileAntiClockWise(); break;
    case Command::FlipVertical: model_.FlipCurrentTile(); break;
    case Command::FlipHorizontal: model_.FlopCurrentTile(); break;
    case Command::Clone: model_.CloneTile(); break;
    case Command::DeleteTile: model_.DeleteCurrentTile(); break;
    case Command::SendToGrid: emit SendToGrid(); break;
    case Command::SendToPresentation: emit SendToPresentation(); break;
    }
}

// ---- Parents

void Mosaic::parentClick(int16_t Index) {
    model_.DeselectParents();
    model_.setParentSelected(Index, true);
}

void Mosaic::parentMouseUp(int16_t Index, int16_t Button, int16_t Shift, float X, float Y) {
    parentClick(Index);
    if (Button != RightButton || Shift != 0)
        return;
    EnableParentPopup(*mnuPopParent, model_.CurrentChildren());
    ShowPopup(*mnuPopParent, view_->ParentPointOnScreen(Index, pixelsAt(X, Y)));
}

void Mosaic::parentDelete(int16_t Index) {
    model_.HideHighlights();
    model_.DeleteParentAt(Index);
}

void Mosaic::parentLostFocus(int16_t Index) {
    // A slot emptied by a deletion is no parent to mark.
    if (!model_.ParentSlots().at(static_cast<size_t>(Index)).enabled)
        return;
    model_.HideHighlights();
    model_.setParentSelected(Index, true);
}

// ---- Tiles

bool Mosaic::isTileInUse(int16_t Index) const {
    return !model_.TileSlots().at(static_cast<size_t>(Index)).ID().empty();
}

bool Mosaic::isOnTop(int16_t Index) const {
    const std::vector<int16_t>& stack = model_.TileStack();
    for (auto element = stack.rbegin(); element != stack.rend(); ++element)
        if (isTileInUse(*element))
            return *element == Index;
    return false;
}

QPointF Mosaic::tilePlaceTwips(int16_t Index) const {
    const QPoint place = model_.TileSlots().at(static_cast<size_t>(Index)).place.topLeft();
    return {double(platform::gui::pixelsToTwipsX(place.x())), double(platform::gui::pixelsToTwipsY(place.y()))};
}

void Mosaic::moveTile(int16_t Index, double left, double top) {
    model_.setTilePlace(Index, {platform::gui::twipsToPixelsX(left), platform::gui::twipsToPixelsY(top)});
}

void Mosaic::storeTilePlace(int16_t Index) {
    const QPointF place = tilePlaceTwips(Index);
    const std::string left = std::to_string(static_cast<int64_t>(place.x()));
    const std::string top = std::to_string(static_cast<int64_t>(place.y()));
    const MosaicValues& values = model_.TileSlots().at(static_cast<size_t>(Index)).values();
    if (values.Values("Left") == left && values.Values("Top") == top)
        return;
    model_.setTileValue(Index, "Left", left);
    model_.setTileValue(Index, "Top", top);
    model_.setDirty(true);
}

void Mosaic::tileMouseDown(int16_t Index, float X, float Y) {
    pressOffset_ = {X, Y};
    model_.DeselectParents();
    model_.DeselectTiles();
    model_.HideHighlights();
    const MosaicTile& tile = model_.TileSlots().at(static_cast<size_t>(Index));
    const std::string size = tile.values().Values("Size");
    if (const int16_t parent = model_.FindParent(tile.ID()); parent != -1)
        model_.setParentSelected(parent, true);
    showTileSize(size);
    sldSize->setEnabled(true);
    model_.setTileSelected(Index, true);
    // Brought to the front with the next stacking number; the mosaic only
    // changes when the tile was under another.
    const bool wasOnTop = isOnTop(Index);
    const bool wasDirty = model_.Dirty();
    model_.TileToFront(Index);
    if (wasOnTop)
        model_.setDirty(wasDirty);
}

void Mosaic::tileMouseMove(int16_t Index, int16_t Button, int16_t Shift, float X, float Y) {
    if (Button != LeftButton || Shift != 0)
        return;
    dragging_ = true;
    // The tile follows the mouse, keeping the point that was pressed under it.
    const QPointF place = tilePlaceTwips(Index);
    moveTile(Index, place.x() + (X - pressOffset_.x()), place.y() + (Y - pressOffset_.y()));
}

void Mosaic::tileMouseUp(int16_t Index, int16_t Button, int16_t Shift, float X, float Y) {
    if (dragging_) {
        dragging_ = false;
        if (model_.ShowGrid()) {
            const int32_t step = mosaic::GridStepTwips(model_.GridSize());
            const QPointF place = tilePlaceTwips(Index);
            moveTile(Index, mosaic::SnapToGrid(place.x(), step), mosaic::SnapToGrid(place.y(), step));
        }
        storeTilePlace(Index);
    }
    if (Button == RightButton && Shift == 0)
        ShowPopup(*mnuPopupChildren, view_->TilePointOnScreen(Index, pixelsAt(X, Y)));
}

void Mosaic::tileKeyDown(int16_t Index, int16_t KeyCode, int16_t Shift) {
    // The keys act on the selected tile alone: the tile that keeps them
    // after it was deselected (by a clone, or "Show children") shows no
    // frame, so nothing tells the user it would move or go.
    if (!model_.TileSlots().at(static_cast<size_t>(Index)).selected)
        return;
    const QPointF place = tilePlaceTwips(Index);
    const mosaic::TileKeyOutcome outcome =
        mosaic::TileKeyDown(KeyCode, Shift, model_.ShowGrid(), model_.GridSize(), {place.x(), place.y()});
    switch (outcome.action) {
    case mosaic::TileKeyOutcome::Action::Delete: model_.DeleteTile(Index); break;
    case mosaic::TileKeyOutcome::Action::Move:
        moveTile(Index, outcome.place.left, outcome.place.top);
        storeTilePlace(Index);
        break;
    case mosaic::TileKeyOutcome::Action::Nothing: break;
    }
}

void Mosaic::tileLostFocus(int16_t Index) {
    // The tile hid its frame; the selected tile shows it again. A tile that
    // was just deleted is no tile to select.
    if (isTileInUse(Index))
        model_.setTileSelected(Index, true);
}

// ---- The size slider

void Mosaic::showTileSize(const std::string& size) {
    // The pause that the slider's change starts is stopped at once.
    sldSize->setValue(mosaic::SliderSizeOf(size, sldSize->Min(), sldSize->Max()));
    timSizer->stop();
}

void Mosaic::sizeChanged() {
    lastSizeChange_ = clock_();
    timSizer->start();
}

void Mosaic::sizerTick() {
    if (millisecondsBetween(lastSizeChange_, clock_()) <= SizerRestMs)
        return;
    timSizer->stop();
    ApplyTileSize();
}

void Mosaic::ApplyTileSize() {
    const int16_t index = model_.CurrentTile();
    if (index == -1)
        return;
    const std::string size = model_.TileSlots().at(static_cast<size_t>(index)).values().Values("Size");
    const int16_t wanted = sldSize->Value();
    if (size.empty() || mosaic::WholeNumber(size) == wanted)
        return;
    // A size the tile does not take, or whose rendering was stopped or
    // failed, leaves the tile and the slider on the tile's own (the model
    // says why).
    if (!model_.SizeTile(index, std::to_string(wanted)))
        showTileSize(size);
}
