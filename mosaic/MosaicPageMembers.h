#pragma once

#include "platform/gui/Picture.h"

#include <cstdint>
#include <string>

// What the main window's commands use of the Mosaic page beyond the page
// contract (core/ui/DocumentPage.h; its grid lines, grid step and unsaved
// changes are the capabilities there): the document, the canvas, the
// parents and tiles the menus act on.
class MosaicPageMembers {
public:
    // ---- The document
    // Reads a mosaic file into the page (busy meanwhile), shown yet or not;
    // a file that is no mosaic is reported (message 200) and changes
    // nothing. True when the whole file was read.
    virtual bool OpenMosaic(const std::string& Path) = 0;
    // Writes the page as a mosaic file and names the page after it, in a
    // job that Escape stops (then nothing is written and nothing changes);
    // a failure is reported (messages 210, 220). True when written.
    virtual bool SaveMosaic(const std::string& Path) = 0;
    // Empties the page ("Untitled", no unsaved changes); the canvas keeps
    // its size.
    virtual void NewMosaic() = 0;
    // The document's path; setting it also writes the status line.
    virtual std::string MosaicName() const = 0;
    virtual void SetMosaicName(const std::string& Path) = 0;

    // ---- The canvas, in twips
    virtual float MosaicWidth() const = 0;
    virtual float MosaicHeight() const = 0;
    virtual void MosaicSize(float MosaicWidth, float MosaicHeight) = 0;
    // The canvas fitted to the tiles, which move to its top-left corner.
    virtual void FitToChildren() = 0;
    // Draws the dot grid afresh (after ShowGrid, GridSize or the size
    // changed).
    virtual void UpdateGrid() = 0;

    // ---- Parents and tiles
    // Adds the picture as a parent unless it is one already; compared in a
    // job that Escape stops, adding nothing. True when the picture is among
    // the parents (added, or one already); false when stopped or refused.
    // The page takes it whether it was shown yet or not.
    virtual bool AddItem(const platform::gui::Picture& pic, bool AsArtWork) = 0;
    // -1 without parents, else the last parent slot.
    virtual int16_t Parents() const = 0;
    // The number of tiles.
    virtual int16_t Children() const = 0;
    // The selected parent's slot and ID (-1 and "" when none), and its tiles.
    virtual int16_t CurrentParent() const = 0;
    virtual std::string CurrentID() const = 0;
    virtual int16_t CurrentChildren() const = 0;
    // The selected tile, -1 when none.
    virtual int16_t CurrentTile() const = 0;

    // ---- The "Parents" commands, each for a parent ID
    // A new tile of the parent; its index, -1 when it could not be made.
    virtual int16_t AddTile(const std::string& ID) = 0;
    virtual void ShowChildren(const std::string& ID) = 0;
    virtual void ResetChildren(const std::string& ID) = 0;
    virtual void ChildrenToFront(const std::string& ID) = 0;
    virtual void ChildrenToBack(const std::string& ID) = 0;
    virtual void DeleteChildren(const std::string& ID) = 0;
    virtual void DeleteParent(const std::string& ID) = 0;

    // ---- The "Children" commands (-1 and no current tile do nothing)
    virtual void TileToFront(int16_t Tile) = 0;
    virtual void TileToBack(int16_t Tile) = 0;
    virtual void RotateCurrentTileClockWise() = 0;
    virtual void RotateCurrentTileAntiClockWise() = 0;
    virtual void FlipCurrentTile() = 0;
    virtual void FlopCurrentTile() = 0;
    virtual void CloneTile() = 0;
    virtual void DeleteCurrentTile() = 0;

protected:
    ~MosaicPageMembers() = default;
};
