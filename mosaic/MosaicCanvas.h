#pragma once

#include "mosaic/TileIndex.h"

#include <QRect>
#include <QWidget>
#include <cstdint>
#include <vector>

class MosaicModel;

// The mosaic canvas ("picMain"): one widget that shows the model's canvas,
// its kept drawing (the dot grid) under the tiles, each tile's picture at its
// place in stacking order with its selection frame, and the overlays of
// "Show children" over them; and that takes the mouse and the keys for the
// tiles, handing them on as the tiles' own events with the tile's index.
// However many tiles the mosaic holds, a paint draws only the tiles in the
// area it paints and a press looks only at the tiles under it (TileIndex).
//
// What each tile does is what a control of its own would do: the topmost
// tile under the pointer takes a press, and the moves and the release that
// follow it; positions reach the host in twips within the tile. A press
// shows the tile's frame without selecting it and gives it the focus, so
// that the keys go to it; when it loses the focus (to another tile or out of
// the canvas) its frame hides and LostFocus follows, its Selected unchanged;
// every change of the tile in the model shows its frame as its Selected
// says. Overlays take no input: a press reaches the tile beneath. The host's
// events are signals, emitted synchronously, their arguments by reference
// (layout/README.md). The model must outlive the canvas.
class MosaicCanvas : public QWidget {
    Q_OBJECT

public:
    MosaicCanvas(const MosaicModel& model, QWidget* parent);

    // ---- Following the model, as it reports its changes
    void TileChanged(int16_t Index);
    void TileStacked(int16_t Index, bool toFront);
    // Ranks every tile as the model's stack runs, repainting the tiles
    // whose place in it changed.
    void TilesRestacked();
    void HighlightsChanged();
    // Every tile and overlay anew.
    void Reset();

    // ---- What it shows
    // The topmost tile shown at a point of the canvas; -1 for none.
    int16_t TileAt(QPoint at) const;
    // Where the tile shows (empty while it is hidden).
    QRect ShownPlace(int16_t Index) const;
    bool FrameShown(int16_t Index) const;
    // The tile that takes the keys while the canvas has the focus; -1 none.
    int16_t FocusTile() const { return focusTile_; }
    // The tile elements from the bottom of the canvas to its top.
    std::vector<int16_t> Stacking() const;

signals:
    // A mouse release on the bare canvas; the position in twips.
    void MouseUp(int16_t& Button, int16_t& Shift, float& X, float& Y);

    // The tiles' events.
    void TileClick(int16_t Index);
    void TileDblClick(int16_t Index);
    void TileKeyDown(int16_t Index, int16_t& KeyCode, int16_t& Shift);
    void TileKeyPress(int16_t Index, int16_t& KeyAscii);
    void TileKeyUp(int16_t Index, int16_t& KeyCode, int16_t& Shift);
    void TileMouseDown(int16_t Index, int16_t& Button, int16_t& Shift, float& X, float& Y);
    void TileMouseMove(int16_t Index, int16_t& Button, int16_t& Shift, float& X, float& Y);
    void TileMouseUp(int16_t Index, int16_t& Button, int16_t& Shift, float& X, float& Y);
    // After the tile has hidden its frame.
    void TileLostFocus(int16_t Index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // What the canvas shows of a tile element.
    struct Shown {
        QRect place; // empty while hidden
        bool enabled = false;
        bool framed = false;
        int64_t rank = 0; // higher lies nearer the top
    };

    Shown& shown(int16_t index);
    void showTile(int16_t index);
    bool takesInput(int16_t index) const;
    // The tile takes the focus (and the keys) from the one that had it.
    void focusTile(int16_t index);
    void hideFrame(int16_t index);
    // Paints the area again at the next paint.
    void repaintArea(const QRect& area);
    // The tiles in the area from the bottom up.
    std::vector<int16_t> stackedIn(const QRect& area) const;

    const MosaicModel& model_;
    std::vector<Shown> shown_;
    int64_t topRank_ = 0;
    int64_t bottomRank_ = 0;
    TileIndex index_;
    std::vector<QRect> highlights_;
    int16_t focusTile_ = -1;
    // The tile a press went to, which the moves and the release follow; a
    // press on the bare canvas takes them itself.
    int16_t grabbed_ = -1;
    bool bareGrab_ = false;
    bool pressed_ = false; // a press that a release over the tile makes a click
    QRect dirty_;          // what the next paint paints, in one rectangle
};
