#pragma once

#include "mosaic/model/CanvasDrawing.h"
#include "mosaic/model/FreeElements.h"
#include "mosaic/model/MosaicElements.h"
#include "mosaic/model/MosaicLimits.h"
#include "mosaic/model/MosaicModelSink.h"
#include "mosaic/model/MosaicServices.h"
#include "mosaic/model/TileRenderings.h"
#include "platform/Outcome.h"
#include "platform/RunTimeError.h"
#include "platform/gui/Picture.h"
#include "platform/gui/Screen.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace modMain {
class JobSteps;
}

// The mosaic: parent pictures, tiles cut from them and placed on a canvas,
// and the mosaic document they are saved in. The page's widgets show this
// model (MosaicModelSink); nothing here makes a widget.
//
// Parents fill the slots 0 to n-1 of the parent list; with none, slot 0 is
// empty, disabled and hidden. Tile elements are reused lowest index first
// once freed (an element is free when its ID value is empty) and never
// removed. Indexes are 16-bit, as the page's control arrays number them; an
// index naming no element raises 340.
//
// Every change that a save would write sets Dirty. Renderings that fail
// (the server refuses, or its result is no picture) leave the tile's picture
// as it was; the commands that render report them once with user message 10.
//
// A parent's picture is converted once for its life and fitted into each
// tile size once; each look of a tile is made once and its pixels shared by
// the tiles that look alike (TileRenderings). The tiles of each parent are
// counted as they come and go, with their pixels and looks (what an opening
// of the saved mosaic would ask), and free elements kept in order, so adding,
// reading and deleting tiles cost the same however many there are. The
// commands on all the tiles of a parent change each tile once, restack the
// canvas once and change the parent's caption once, so that they take time
// in proportion to the tiles.
class MosaicModel {
public:
    // Stacking numbers start here: the first tile brought to the front gets
    // one more, the first sent to the back one less.
    static constexpr int32_t StackingBase = 50000000;

    explicit MosaicModel(MosaicServices services);
    MosaicModel(const MosaicModel&) = delete;
    MosaicModel& operator=(const MosaicModel&) = delete;

    // The widgets told of every change; nullptr for none.
    void setSink(MosaicModelSink* sink) { sink_ = sink; }

    // Unsaved changes.
    bool Dirty() const { return dirty_; }
    void setDirty(bool value) { dirty_ = value; }
    // The dot grid and its step in pixels (also the offset of a clone).
    bool ShowGrid() const { return showGrid_; }
    void setShowGrid(bool value) { showGrid_ = value; }
    int16_t GridSize() const { return gridSize_; }
    void setGridSize(int16_t pixels) { gridSize_ = pixels; }

    // Parents and tiles

    // Adds a parent, unless the same picture already is one (its JPEG through
    // the mark object equals that of a parent: then nothing changes). A
    // picture is compared as a job, which the user may stop: then nothing
    // changes either. A new picture that would take the parents past the
    // count or the pixels an opening takes is refused (message 200 says
    // why) and nothing changes. The parent gets the next six-digit ID. True
    // when the picture is among the parents, added or one of them already;
    // false when it was stopped or refused.
    bool AddItem(const platform::gui::Picture& pic, bool AsArtWork);
    void DeleteParent(const std::string& ID);
    // A new tile of parent ID (or the tile that Values describe) on top of
    // the canvas: its element index, or -1 when it cannot be rendered (its
    // element stays free; message 10) or when it would take the tiles past
    // the pixels, the fitting or the turning an opening of the saved mosaic
    // takes (nothing changes; message 200 says why).
    int16_t AddTile(const std::string& ID, const std::string& Values = {}, bool Visible = true);
    void DeleteTile(int16_t Index);
    void DeleteCurrentTile();
    void DeleteChildren(const std::string& ID);
    // A copy of the current tile, GridSize pixels right of and below it, on
    // top; refused as AddTile refuses a tile past the pixels.
    void CloneTile();
    // Gives every tile of the parent its default look; refused as a whole,
    // as AddTile refuses a tile, when the tiles enlarged would pass the
    // pixels.
    void ResetChildren(const std::string& ID);
    void ShowChildren(const std::string& ID);
    void ChildrenToFront(const std::string& ID);
    void ChildrenToBack(const std::string& ID);
    void TileToFront(int16_t Tile);
    void TileToBack(int16_t Tile);
    // Turn or mirror the current tile; refused (message 200 says why, nothing
    // changes) when its new look would take the tiles past the turning or
    // the fitting an opening of the saved mosaic takes.
    void RotateCurrentTileClockWise();
    void RotateCurrentTileAntiClockWise();
    void FlipCurrentTile();
    void FlopCurrentTile();

    // -1 without parents, else the last parent slot.
    int16_t Parents() const;
    // The first selected parent slot, -1 when none.
    int16_t CurrentParent() const;
    std::string CurrentID() const;
    int16_t CurrentChildren() const;
    // Tiles of the parents that have an ID.
    int16_t Children() const;
    // The first selected tile element, -1 when none.
    int16_t CurrentTile() const;

    // The page's routines

    // Renders the tile afresh from its parent's whole picture (nothing for
    // -1): resize into the square of its Size, then turn, mirror top to
    // bottom, mirror left to right; places it at its Top and Left values.
    // False, the tile unchanged, when a value cannot be used, the parent is
    // missing, a server call fails or its result is no picture; then
    // RenderFailure says why.
    bool RenderTile(int16_t Index);
    // Why the last rendering of a tile that failed failed, for the user
    // ("its parent picture 000003 is not in the mosaic", the image server's
    // reason, ...).
    const std::string& RenderFailure() const { return renderFailure_; }
    // "rotate" adds Delta degrees (a sum of exactly 360 becomes 0), "flip"
    // and "flop" invert; names without regard to case; nothing for -1.
    void ChangeTileValue(int16_t Index, const std::string& Name, int32_t Delta);
    void ResetTileValues(int16_t Index);
    int16_t FindParent(const std::string& ID) const;
    void DeleteParentAt(int16_t Slot);
    void DeselectParents();
    void DeselectTiles();
    void HideHighlights();
    void UpdateParentCaptions();
    int16_t CountChildren(const std::string& ID) const;
    void PlaceShadow();
    void setParentSelected(int16_t Slot, bool selected);
    void setTileSelected(int16_t Index, bool selected);
    // Stores one value of the tile as the page's input changes it (a
    // position after a drag, a size from the slider); the caller renders
    // the tile again and marks the change.
    void setTileValue(int16_t Index, const std::string& Name, const std::string& value);
    // Whether the tile may take that Size, as the slider asks: not when the
    // tiles would then pass the pixels, the fitting or the turning an opening
    // of the saved mosaic takes (message 200 says why).
    bool MayResizeTile(int16_t Index, const std::string& Size);
    // Gives the tile that Size and renders it, as the slider's size is
    // applied: false, the tile as it was, when MayResizeTile refuses it, the
    // user stopped its look's making, or its rendering fails (message 10
    // with why). Dirty when it took the size.
    bool SizeTile(int16_t Index, const std::string& Size);
    // Moves the tile's top-left corner on the canvas (pixels) as a drag or a
    // key moves it, held within MaxTileOffset of the canvas's corner; its Top
    // and Left values stay until the caller stores them.
    void setTilePlace(int16_t Index, QPoint topLeft);

    // The document and the canvas

    // Reads a mosaic file into the page, the main window busy throughout.
    // The whole file is read, checked and its tiles rendered as one job
    // (the page's runs off the GUI thread and can be cancelled), the status
    // line counting the entries, into a mosaic of its own; only a whole
    // mosaic then replaces the page's, at once. A cancel stops the reading
    // within a row of the file, an entry measured or read, or a server call
    // (the reading's server object watches the job's stop flag). A file
    // that is missing, damaged, empty or of another kind, or any of whose
    // entries cannot be used, is refused with message 200 and the reason;
    // one that asks more than the page takes (mosaic/model/MosaicLimits.h),
    // which may well be a sound mosaic, with message 230 and the numbers. A
    // refused or cancelled reading leaves the page, its name, Dirty and the
    // status line as they were. True when the whole file was read.
    bool OpenMosaic(const std::string& Path);
    // Writes the page as a mosaic file (atomically) and names the page after
    // it. The parents' pictures are converted and the file written as one
    // job (the page's runs off the GUI thread and can be cancelled), the
    // status line counting "Saving mosaic (k of n)..."; a cancelled save
    // writes nothing and keeps the page, its name, Dirty and the status
    // line. Without parents nothing is written (message 210); a failure
    // while gathering or writing gives message 220 with the reason and keeps
    // name and Dirty. True when the file was written.
    bool SaveMosaic(const std::string& Path);
    // Empties the page and starts the counters again; the canvas stays. The
    // memory the mosaic held goes back to the system.
    void NewMosaic();
    const std::string& MosaicName() const { return mosaicName_; }
    // Also shows "Mosaic: " and the file name on the status line, "Untitled"
    // for the empty name.
    void setMosaicName(const std::string& name);
    // The canvas size in twips (at least 0, at most MaxCanvasSide pixels a
    // side and MaxCanvasArea pixels in all); Dirty when the size changed.
    void MosaicSize(float MosaicWidth, float MosaicHeight);
    // Sizes the canvas to the tiles (at least 128 pixels a side) and moves
    // them to its top-left corner (a tile that would come to lie beyond
    // MaxTileOffset stays there); nothing without tiles.
    void FitToChildren();
    // Clears the canvas drawing and draws the dot grid when ShowGrid is on
    // and GridSize at least 1.
    void UpdateGrid();
    // The tiles painted back to front (by Order) at their places on the
    // canvas's size; the empty picture when there is no tile.
    platform::gui::Picture Workpicture() const;
    // The same as the work of a job's step: the tiles' pictures and places,
    // the canvas's size and the window's colour are taken now, so the work
    // may run on the job's worker while the page stays as it is; it stops
    // between tiles when its job is cancelled.
    std::function<platform::gui::Picture(modMain::JobSteps&)> WorkpictureWork() const;
    // Whether Workpicture has tiles to paint, without painting them.
    bool HasTiles() const;
    void ShowLoadedTiles();

    // What the widgets show

    // The largest canvas: what the image server takes as one picture.
    static constexpr int MaxCanvasSide = mosaic::MaxCanvasSide;
    static constexpr int64_t MaxCanvasArea = mosaic::MaxCanvasArea;

    const std::vector<MosaicParent>& ParentSlots() const { return parents_; }
    const std::vector<MosaicTile>& TileSlots() const { return tiles_; }
    const std::vector<MosaicHighlight>& HighlightSlots() const { return highlights_; }
    // Tile elements from the bottom of the canvas to its top.
    const std::vector<int16_t>& TileStack() const { return stack_; }
    // The canvas's kept drawing (the dot grid), its size the mosaic's size.
    CanvasDrawing& Canvas() { return canvas_; }
    const CanvasDrawing& Canvas() const { return canvas_; }
    bool CanvasVisible() const { return canvasVisible_; }
    // The canvas's top-left corner in its scroll panel, which the page lays out.
    QPoint CanvasPlace() const { return canvasPlace_; }
    void setCanvasPlace(QPoint place);
    // The shadow shape behind the canvas.
    QRect Shadow() const { return shadow_; }
    bool ShadowVisible() const { return canvasVisible_; }

private:
    // Parents
    MosaicParent& parentAt(int16_t slot);
    const MosaicParent& parentAt(int16_t slot) const;
    // The parent's picture as BMP image text, as its picture box gives it
    // (made once).
    std::string_view parentImage(const MosaicParent& parent) const;
    // The picture as BMP image text through `server`; nothing when the
    // server refuses it, with its reason in *failure when given.
    static std::optional<core::ImageBytes> parentBitmap(const platform::gui::Picture& picture,
                                                        core::ImageServer server, std::string* failure = nullptr);
    // A document's parent: its picture the BMP the image server made of the
    // document's, which is also what its tiles are fitted from and what a
    // save writes; the ID that of Values, which must be a whole number not
    // in use, else RunTimeError and nothing is added. Never compared with
    // the other parents nor refused.
    void addReadParent(core::ImageBytes bitmap, bool AsArtWork, const std::string& Values);
    // Gives the parent a slot, the last or the empty first, and shows it.
    void takeParent(MosaicParent parent, bool AsArtWork, int32_t nextCounter);
    // Whether the picture is a parent's already, and what it was compared as.
    struct Likeness {
        bool duplicate = false;
        std::string comparison;
    };
    // A picture is compared in a job (the page's runs off the GUI thread),
    // which the user may stop: then it ends as that job did.
    platform::Outcome<Likeness> compareWithParents(const platform::gui::Picture& pic) const;
    void parentsChanged();
    // Gives an enabled slot the caption of its tiles' count: true when it
    // changed.
    bool captionParent(int16_t slot);
    // The slots by ID again, after parents moved.
    void indexParents();

    // Tiles
    // When the parents' captions follow a change of a tile's ID: at once,
    // or once a command that changes many tiles has changed them all
    // (recaption).
    enum class Captions { Now, Later };
    MosaicTile& tileAt(int16_t index);
    const MosaicTile& tileAt(int16_t index) const;
    // AddTile without its message: the element, or -1 (freed) when it could
    // not be rendered.
    int16_t placeTile(const std::string& ID, const std::string& Values, bool Visible);
    int16_t freeTileElement();
    // A new element after the last, free.
    int16_t loadTileElement();
    void freeTile(int16_t index, Captions captions = Captions::Now);
    // Keeps the free elements and the counts of each parent's tiles (and
    // their captions) after the tile's ID may have changed from before.
    void tileRetagged(int16_t index, const std::string& before, Captions captions = Captions::Now);
    // Gives the parent of that ID the caption of its tiles' count.
    void recaption(const std::string& id);
    // The place in pixels that the tile's Top and Left values give, when
    // they are whole numbers.
    static std::optional<QPoint> placeOf(const MosaicTile& tile, const platform::gui::TwipsPerPixel& screen);
    // The finished picture of a tile of the parent that looks so: kept, made
    // by the command's job (madeLook_), or made here and kept; nothing, with
    // why in failure, when it cannot be made (RunTimeError when the parent's
    // values or picture cannot be used).
    std::optional<QImage> lookPicture(const MosaicParent& parent, const TileAppearance& appearance,
                                      std::string& failure) const;
    // How the renderings tell the parent's tiles that look so apart
    // (RunTimeError when the parent's values cannot be read).
    static TileRenderings::Look renderingLook(const MosaicParent& parent, const TileAppearance& appearance);
    // A look a command's job made, for the renderings of that command, and
    // how its making ended: the picture, or why there is none (the image
    // server's reason, or the run-time error a rendering raises).
    struct MadeLook {
        TileRenderings::Look look;
        std::optional<QImage> picture;
        std::string failure;
        std::optional<RunTimeError> error;
    };
    enum class LookMaking { Ready, Stopped };
    // Before a command renders a tile that looks as `values` ask: the look,
    // when it is not kept, is made as a job (the window turns while the
    // server works, and the user may stop it), so that no server call holds
    // the window. Stopped when the job was stopped or refused: the command
    // then changes nothing. Otherwise the renderings of the command find it
    // made (madeLook_, until the command forgets it) however little the
    // renderings keep. Values naming no parent, or whose look cannot be read,
    // are Ready at once: the rendering says why it fails.
    LookMaking makeLookInJob(const MosaicValues& values);
    // The tile shows the picture at the place, at the picture's size.
    void showPicture(int16_t index, QPoint place, const QImage& picture, const platform::gui::TwipsPerPixel& screen);
    // The tile's look finished from its parent: fitted from the parent's
    // picture (kept), then turned by rotate degrees (the tile's own angle,
    // which shows as the look's turn) and mirrored through the server.
    // Nothing, with why in failure, when a server call fails or its result
    // is no picture.
    std::optional<QImage> renderLook(const MosaicParent& parent, const TileRenderings::Look& look, int32_t rotate,
                                     std::string& failure) const;
    // The same through `server`, on any thread: the parent fitted into the
    // look's square is `fitted`, or made from parentBitmap() and handed back
    // in fittedMade.
    static std::optional<QImage> finishLook(core::ImageServer server,
                                            const std::function<std::string_view()>& parentBitmap,
                                            const std::string* fitted, const TileRenderings::Look& look,
                                            int32_t rotate, std::optional<std::string>& fittedMade,
                                            std::string& failure);
    // The parent's picture as BMP image text through `server`, as its
    // picture box hands it out; RunTimeError InvalidPicture when the server
    // refuses it.
    static core::ImageBytes convertedParent(const platform::gui::Picture& picture, core::ImageServer server);
    void raiseTile(int16_t index);
    void lowerTile(int16_t index);
    void stackTile(int16_t index, bool toFront);
    // Brings every tile of the parent to the front, or sends it to the back.
    void stackChildren(const std::string& ID, bool toFront);
    // Changes the tile's values and renders it; when the rendering fails the
    // values go back to what they were (the picture never changed).
    bool changeAndRender(int16_t index, const std::function<void()>& change);
    // Turns or mirrors the current tile and renders it, reporting a failure.
    void changeCurrentTile(const std::string& name, int32_t delta);
    void tileChanged(int16_t index);
    // The messages that refuse a mosaic, with the reason: a file that is no
    // mosaic the page can read; a file, or what a command would make of the
    // page, that is more than the page takes.
    static constexpr int UserErrorInvalidMosaic = 200;
    static constexpr int UserErrorMosaicTooLarge = 230;
    // Message 10 with RenderFailure when a command's rendering failed.
    void reportRenderFailure(bool failed);
    // Whether the page refuses what a command would make of it, for the
    // reason given (as an opening of its saved mosaic would): then message
    // 230 says why, and the command changes nothing.
    bool refusedForOpening(const std::optional<std::string>& refusal);
    // The same for tiles asking `more` pixels than now
    // (mosaic::TilePixelsRefusal).
    bool tilePixelsRefused(int64_t more);
    // The same for a tile's look becoming `after` instead of `before`
    // (nothing: no tile), for the fitting and the turning it asks
    // (mosaic::LookCounts).
    bool lookRefused(const std::optional<mosaic::TileLook>& before, const std::optional<mosaic::TileLook>& after);
    // The same for one more tile of that many pixels and that look (its
    // count as well).
    bool newTileRefused(int64_t pixels, const std::optional<mosaic::TileLook>& look);
    // The same for the parents with one more picture of that many pixels.
    bool parentRefused(int64_t pixels);
    // The pixels of the parent's picture, as its tiles' looks are fitted
    // from it.
    static int64_t parentPixels(const MosaicParent& parent);

    // Document and canvas
    // Reads the document into this mosaic, new and not shown, on the job's
    // thread: it reads no screen (its twips are handed in) and calls the
    // server through one object made there. Checks everything the document
    // holds (values, parents and their pictures, every tile rendered) and
    // counts its entries on steps; the tile elements are those of a page
    // that had elementsBefore of them, all freed. The canvas size the
    // document asks for, or refused with the numbers when it asks more than
    // the page takes; JobFailed with the reason when it is no mosaic the
    // page can read.
    platform::Outcome<QSize> readDocument(const std::string& path, size_t elementsBefore, modMain::JobSteps& steps,
                                          std::atomic<int32_t>& entries);
    class EntryCount;
    // Converts and adds the document's parents, refusing them once their
    // pictures ask more than the page takes; counts each entry.
    std::optional<std::string> readParents(clsMemMan& store, mosaic::DocumentDemands& demands, EntryCount& count);
    // Places every tile the document holds; a tile whose values or parent
    // cannot be used raises.
    void readTiles(clsMemMan& store, EntryCount& count);
    // Takes the mosaic read over, the page's own going to read, and shows it.
    void adopt(MosaicModel& read, QSize canvas);
    // What the page lets go of at once: the mosaic it replaced, or the
    // parents and the tiles it emptied.
    struct Released {
        std::unique_ptr<MosaicModel> mosaic = {};
        std::vector<MosaicParent> parents = {};
        std::vector<MosaicTile::Held> tiles = {};
    };
    // Frees it, and gives the heap's free memory back to the system when
    // asked, in the background (platform::ReleaseInBackground): tens of
    // thousands of tiles' values and the parents' pictures take longer to
    // free, and their pages longer to give back, than the window may stand
    // still, and no job of the page's is left for Escape to wait on.
    // Nothing of the page is touched.
    void release(Released gone, bool giveBackMemory);
    // Every tile of a parent freed and the parents emptied at once; what
    // they held is handed back for release().
    Released emptyPage();
    // The page as a save takes it on the window's thread, for its job to
    // convert and write: nothing here is the page's own, so a cancelled save
    // leaves the page as it was.
    struct DocumentToWrite {
        struct Parent {
            std::string id;
            platform::gui::Picture picture;
            // Its BMP image text once made (by the page before, or the job).
            std::optional<core::ImageBytes> bitmap;
            std::string values;
            std::string asArtWork;
            // Where the page keeps the bitmap the job made.
            std::shared_ptr<ParentMade> made;
        };
        struct Tile {
            int16_t index;
            std::string order;
            std::string id;
            // A copy of its values, which the job numbers and writes.
            MosaicValues values;
        };
        std::vector<Parent> parents;
        // From back to front, numbered anew.
        std::vector<Tile> tiles;
        std::vector<core::Variant> header;
    };
    // Thousands of tiles take longer to gather than the window may stand
    // still: they are gathered, and numbered anew once written, a piece at a
    // time (services_.runInPieces).
    DocumentToWrite documentToWrite() const;
    // Converts the parents' pictures (a step each) and writes the document
    // (the last step), on the job's thread: JobFailed with the writer's
    // reason when the file cannot be written.
    void writeDocument(DocumentToWrite& document, const std::string& path, modMain::JobSteps& steps) const;
    // The page once its document is written: the tiles' new stacking
    // numbers and the parents' bitmaps.
    void documentWritten(const DocumentToWrite& document);
    // The tile's stacking number: nothing when it has none, TypeMismatch
    // when it is no 32-bit number (which no document can bring).
    static std::optional<int32_t> tileOrder(const MosaicTile& tile);
    // each(0) to each(count - 1) on the window's thread, a piece of a few
    // hundred at a time (services_.runInPieces).
    void tilesInPieces(size_t count, const std::function<void(size_t)>& each) const;
    static constexpr size_t TilesPerPiece = 500;
    static constexpr qint64 TilesPieceMs = 20;
    void setCanvasSizePixels(int width, int height);
    void canvasChanged();
    // The screen's twips per pixel, or those handed to a reading.
    platform::gui::TwipsPerPixel twips() const;

    MosaicServices services_;
    std::optional<platform::gui::TwipsPerPixel> handedTwips_;
    MosaicModelSink* sink_ = nullptr;

    std::vector<MosaicParent> parents_;
    std::vector<MosaicTile> tiles_;
    // What the tiles ask together, which each tile keeps up to date
    // (MosaicTile::countIn), and the pixels of the parents' pictures; it goes
    // with tiles_ and parents_.
    std::unique_ptr<TileTally> tally_ = std::make_unique<TileTally>();
    std::vector<MosaicHighlight> highlights_;
    std::vector<int16_t> stack_;
    // The first slot of each parent ID ("" for the empty slot 0).
    std::unordered_map<std::string, int16_t> parentSlots_;
    // How many tile elements carry each ID ("" counts the free ones).
    std::unordered_map<std::string, int32_t> tilesOf_;
    FreeElements freeTiles_;
    // Tiles placed hidden that ShowLoadedTiles has not shown yet.
    std::vector<int16_t> hiddenTiles_;
    mutable TileRenderings renderings_;
    std::optional<MadeLook> madeLook_;
    std::string renderFailure_;
    uint64_t parentSerial_ = 0;

    int32_t parentCounter_ = 0;
    int32_t tileCounter_ = 0;
    int32_t frontCounter_ = StackingBase;
    int32_t backCounter_ = StackingBase;
    bool dirty_ = false;
    bool showGrid_ = false;
    int16_t gridSize_ = 0;
    std::string mosaicName_;

    CanvasDrawing canvas_;
    QPoint canvasPlace_;
    bool canvasVisible_ = false;
    QRect shadow_;
};
