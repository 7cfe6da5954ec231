#pragma once

#include <cstdint>

// What the mosaic model tells the widgets that show it (the page's parent
// boxes, canvas, tiles, overlays, shadow and scroll panels), each right after
// the change. Every call reads the model's state again; none carries data.
class MosaicModelSink {
public:
    // The parent slots changed (their number, pictures, values, captions,
    // selection or visibility): show them and stack them again.
    virtual void ParentsChanged() = 0;
    // Only parent slot Slot changed (its caption, selection, or it was added
    // after the last): show that one.
    virtual void ParentChanged(int16_t Slot) = 0;
    // Tile element Index changed (values, picture, place, selection, enabled
    // state or visibility); it may be a new element.
    virtual void TileChanged(int16_t Index) = 0;
    // Tile element Index went to the top of the canvas (toFront) or to its
    // bottom.
    virtual void TileStacked(int16_t Index, bool toFront) = 0;
    // Many tiles went to the top or the bottom at once, and their values
    // changed (a parent's tiles to the front or back): stack every tile as
    // the model's order now runs.
    virtual void TilesRestacked() = 0;
    // The overlays changed; every visible one lies in front.
    virtual void HighlightsChanged() = 0;
    // The canvas's size, place or visibility, or the shadow, changed.
    virtual void CanvasChanged() = 0;
    // "Show children" disables the tile size slider.
    virtual void SizeSliderDisabled() = 0;
    // The scroll panels: the parents' panel is reset or refreshed, the
    // canvas's reset.
    virtual void ParentPanelReset() = 0;
    virtual void ParentPanelRefresh() = 0;
    virtual void CanvasPanelReset() = 0;
    // The page shows what has changed so far, before the model goes on.
    virtual void Repaint() = 0;
    // Every element changed at once (a document read replaced the mosaic):
    // show them all anew.
    virtual void MosaicReplaced() = 0;

protected:
    ~MosaicModelSink() = default;
};
