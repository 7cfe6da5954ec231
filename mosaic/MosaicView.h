#pragma once

#include "core/services/ImageServer.h"
#include "mosaic/model/MosaicModelSink.h"
#include "platform/widgets/ControlArray.h"
#include "platform/widgets/TwipsGeometry.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <cstdint>

class MosaicCanvas;
class MosaicModel;
class ShapeControl;
class ZbpictureBox;
class ZbscrollPanel;

// The mosaic page's widgets, showing a MosaicModel: the parent pictures
// (picTile, picture boxes stacked in ZbscrollPanel2), the canvas (picMain in
// ZbscrollPanel1) with its shadow (shpBack); the canvas draws the tiles and
// the overlays of "Show children" itself and takes their input
// (MosaicCanvas). It makes them as children of the page it is given (the
// parents' panel in the holder given for it, else in the page), follows
// every change the model reports and keeps the canvas's stacking in the
// model's order of operations. The page lays out the two panels and handles
// the input, which the view hands on as the events of the parents' control
// array and of the tiles, each with the index of its member. The model must
// outlive the view. The widgets stay the view's own: the page places the
// panels and asks for places through the view.
class MosaicView : public QObject, public MosaicModelSink {
    Q_OBJECT

public:
    MosaicView(QWidget& page, MosaicModel& model, core::ImageServer server = core::ImageServer(),
               QWidget* parentsHolder = nullptr);
    ~MosaicView() override;

    // ---- What the page lays out and asks (tests reach the widgets by their
    // object names)
    // Places the canvas's panel (twips in the page) and scrolls it back to
    // its start.
    void PlaceCanvasPanel(const platform::gui::TwipsRect& place);
    // The parents' panel's place in twips within its holder, and placing it.
    platform::gui::TwipsRect ParentsPanelPlace() const;
    void PlaceParentsPanel(const platform::gui::TwipsRect& place);
    // The page's colour for both panels and every parent picture; the
    // canvas, its shadow and the tiles keep theirs.
    void SetBackColor(int32_t color);
    // Where a point in pixels of the canvas, of a parent's picture or of a
    // tile lies on the screen, for a popup menu to show there.
    QPoint CanvasPointOnScreen(QPoint at) const;
    QPoint ParentPointOnScreen(int16_t Slot, QPoint at) const;
    QPoint TilePointOnScreen(int16_t Index, QPoint at) const;

    // Stacks the parent pictures: every one at the left of the first, the
    // first 5 pixels from the top and each next 5 pixels below the one
    // before. Nothing while the first slot is disabled.
    void LayoutParents();

    void ParentsChanged() override;
    void ParentChanged(int16_t Slot) override;
    void TileChanged(int16_t Index) override;
    void TileStacked(int16_t Index, bool toFront) override;
    void TilesRestacked() override;
    void HighlightsChanged() override;
    void CanvasChanged() override;
    void SizeSliderDisabled() override { emit sizeSliderDisabled(); }
    void ParentPanelReset() override;
    void ParentPanelRefresh() override;
    void CanvasPanelReset() override;
    void Repaint() override;
    void MosaicReplaced() override;

signals:
    // "Show children" wants the page's tile size slider disabled.
    void sizeSliderDisabled();
    // The model's parents or tiles changed: their number, values or
    // selection.
    void elementsChanged();

    // The parent pictures' input; positions in twips within the picture.
    // LostFocus comes after the box has dealt with the loss itself.
    void parentClick(int16_t Index);
    void parentDblClick(int16_t Index);
    void parentMouseDown(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void parentMouseUp(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void parentDelete(int16_t Index, int16_t Shift);
    void parentLostFocus(int16_t Index);
    // The tiles' input; positions in twips within the tile. LostFocus comes
    // after the tile has hidden its frame.
    void tileClick(int16_t Index);
    void tileKeyDown(int16_t Index, int16_t KeyCode, int16_t Shift);
    void tileMouseDown(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void tileMouseMove(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void tileMouseUp(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void tileLostFocus(int16_t Index);
    // A mouse release on the bare canvas; the position in twips.
    void canvasMouseUp(int16_t Button, int16_t Shift, float X, float Y);

private:
    ZbpictureBox& parentBox(int slot);
    // Shows the slot's parent in its box: whether the parents need laying
    // out again (its height or its enabled state changed).
    bool showParent(size_t slot);
    // Hands the member's input on with its index (while it is a member).
    ZbpictureBox* connectParent(ZbpictureBox* box);
    void connectTiles();

    QWidget& page_;
    MosaicModel& model_;
    core::ImageServer server_;
    ZbscrollPanel* scrollPanel1_;
    ZbscrollPanel* scrollPanel2_;
    ShapeControl* shpBack_;
    MosaicCanvas* picMain_;
    platform::gui::ControlArray<ZbpictureBox> picTile_;
    QPoint canvasPlace_; // where the canvas was last placed, before any scrolling
    static constexpr qint64 RepaintIntervalMs = 100;
    QElapsedTimer lastRepaint_;
};
