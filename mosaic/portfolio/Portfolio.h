#pragma once

#include "core/ui/DocumentPage.h"
#include "mosaic/portfolio/PortfolioPageMembers.h"
#include "mosaic/portfolio/PortfolioPopupMenu.h"
#include "mosaic/portfolio/PortfolioServices.h"
#include "mosaic/portfolio/model/PortfolioDocument.h"
#include "mosaic/portfolio/model/PortfolioModel.h"
#include "mosaic/portfolio/model/PortfolioNames.h"
#include "platform/gui/DrawSurface.h"
#include "platform/widgets/ControlArray.h"

#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMenu;
class ShapeControl;
class ZbpictureBox;
class ZbscrollPanel;

namespace modMain {
class MainWindowServices;
class JobSteps;
} // namespace modMain

// The Portfolio page (page 3 of the main window): shows the portfolio model
// (mosaic/portfolio/model), grid designs and art works collected as named
// thumbnails, as a flow of equal cells with drop shadows in a scroll panel,
// and turns the user's doings into calls of the model. Item k of the model
// is shown by the picture box of slot k (pItem; slot 0 placed, later slots
// loaded as copies of it; shpBack holds a shadow per slot): a slot that
// shows an item is enabled, and its box visible while in or near the
// panel's view; a free slot neither.
//
// The user adds items from the Grid Design and Art Work pages, renames them
// in place (unique names, compared trimmed and without regard to case),
// selects one (at most one is selected), deletes it, drags items into
// another order and chooses one of four thumbnail sizes; the page gathers
// its items into a portfolio document and reads them back, and prints them.
// The window's other commands it asks for by its events, which carry no
// arguments.
//
// Commands that change many slots, open a document or print hold the window
// busy; a picture that cannot be used is reported once (message 10,
// printing 600).
//
// The page holds as many items, with pictures of as many pixels, as its
// services' capacity says. A document that would give it more is refused
// (message 130, with the numbers) before anything on the page changes; its
// items are read first, in a job (a portfolio file is read there too), their
// pictures' sizes checked as their headers give them, and their boxes made
// out of sight in the same job, a piece per turn of the event loop; the page
// shows them at once with one layout when the job has ended whole.
class Portfolio : public QWidget,
                  public modMain::DocumentPage,
                  public modMain::UnsavedDocumentPage,
                  public modMain::DesignTextPage,
                  public modMain::PortfolioSelectionPage,
                  public modMain::PortfolioDocumentPage,
                  public PortfolioPageMembers {
    Q_OBJECT

public:
    // The thumbnail sizes, in pixels, of setThumbSize 0 to 3.
    static constexpr int16_t ThumbSizes[] = {75, 100, 150, 250};

    explicit Portfolio(PortfolioServices services, QWidget* parent = nullptr);
    ~Portfolio() override;

    // ---- The page contract
    QWidget& PageWidget() override { return *this; }
    // Programs the window's three bars for the page (top 9 buttons, left 2,
    // right none) and writes the document's name on the status line; the
    // first call also sets the medium thumbnail size (100 pixels).
    void Initialize() override;
    // With unsaved changes asks whether to save them: Save raises Save (the
    // window saves there and then) and lets the program close only when
    // nothing is left unsaved; Don't save lets it close; Cancel keeps it.
    bool Terminate() override;
    void ToolTopSelect(int32_t Index) override;
    void ToolLeftSelect(int32_t Tool) override;
    // The colour scheme's colour for the page and its scroll panel; the
    // items keep their white.
    void SetBackColor(int32_t color) override;
    // The selected item's picture; the empty picture when none is selected.
    platform::gui::Picture Workpicture() override;
    bool WorkpictureIsArtWork() const override { return AsArtWork(); }
    // Whether an item is selected.
    bool HasWork() const override { return GetSelectedItem() != -1; }

    // ---- Unsaved changes
    bool Dirty() const override { return model_.dirty(); }
    // Save, Don't save or Cancel from the user while there are unsaved
    // changes; Don't save without asking when there are none.
    modMain::SaveAnswer PromptToSave() override;

    // ---- The selected item
    // Its design text; "" when none is selected.
    std::string Pattern() const override;
    // Not offered: the page takes designs only as new items.
    void SetPattern(const std::string&) override {}
    int32_t GetSelectedItem() const override;
    bool AsArtWork() const override;
    std::string ItemName() const override;

    // ---- The document
    // OpenPortfolio of the store, replacing the items.
    void SetPortfolio(clsMemMan& store) override;
    // Also shows "Portfolio: " and the file name (or "(untitled)") on the
    // status line.
    void SetPortfolioName(const std::string& path) override;
    int32_t Items() const override;
    // The gathering of GatherPortfolio, for a reader's own job (the
    // watermark dialog's).
    modMain::PortfolioWork GatherPortfolioWork() const override;

    // ---- The commands' members
    bool AddItem(const platform::gui::Picture& DisplayPicture, const std::string& Pattern, const std::string& Caption,
                 bool AsImage, const std::string& Image, bool AsArtWork) override;
    void DeleteItem(int16_t Item = -1) override;
    void ClearPortfolio() override;
    void setThumbSize(int16_t size) override;
    std::string PortfolioName() const override { return model_.name(); }
    void setDirty(bool value) override { model_.setDirty(value); }
    platform::Outcome<std::shared_ptr<clsMemMan>> GatherPortfolio() override;
    platform::Outcome<> SavePortfolioFile(const std::string& path) override;
    bool OpenPortfolio(clsMemMan& store, bool Merge) override;
    bool OpenPortfolioFile(const std::string& path, bool Merge) override;
    void PrintPortfolio() override;
    void SendDesignToGrid(int16_t Slot) override;
    void ImportDesign(int16_t Slot) override;
    void ImportArtWork(int16_t Slot) override;

    // ---- The items' layout
    // The thumbnail size in pixels: every item's box, then the layout.
    void SetPicSize(int16_t Pixels) override;
    // The gap between cells and from the panel's edges (10 pixels, in twips)
    // and the cell of every item, in twips.
    int16_t ItemGap() const { return itemGap_; }
    int16_t CellWidth() const { return cellWidth_; }
    int16_t CellHeight() const { return cellHeight_; }

    // The portfolio the page shows.
    const portfolio::PortfolioModel& Model() const { return model_; }

    // Showing the page shows every box in sight at once, and a box shown for
    // the first time is dear (its parts placed, its caption laid out): a
    // document opened while the page was hidden would bring hundreds into
    // sight in one go. So the boxes leave sight before the page shows and
    // come back a piece per turn of the event loop, the user's input kept
    // out meanwhile (modMain::RunInPieces).
    void setVisible(bool visible) override;

    // How the popup menu shows at a position on the screen: its popup unless
    // replaced.
    std::function<void(QMenu& menu, QPoint globalPosition)> ShowPopup;

signals:
    // The page's events, in their numbered order. Email and Wallpaper are
    // declared and never raised: the window reaches those commands by its
    // own menus.
    void Open();
    void Save();
    void Print();
    void Copy();
    void Paste();
    void Email();
    void Wallpaper();
    void AddToMosaic();
    void SendToGrid();
    void SendToEfx();
    void SendTo();
    void Wondras();
    void SendToPresentation();
    void SetThumbSize();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // How long, and for how many slots at most, the window's thread works on
    // the boxes (making, showing or sizing them) before its event loop turns
    // again.
    static constexpr qint64 SlotsPieceMs = 10;
    static constexpr int32_t SlotsPerPiece = 50;

    void makeControls();
    ZbpictureBox* connectItem(ZbpictureBox* box);
    // The slot of a box while it is one of pItem's members.
    std::optional<int16_t> slotOf(const ZbpictureBox& box) const;

    // Slots
    ZbpictureBox& item(int16_t slot) const;
    ShapeControl& shadow(int16_t slot) const;
    // The slot shows an item of the model.
    bool showsItem(int slot) const { return slot >= 0 && slot < model_.count(); }
    void setInUse(int16_t slot, bool inUse);
    std::vector<int> loadedSlots() const;
    // Loads the slots up to `slot` that are not loaded yet (slots are
    // loaded from 0 up and unloaded from the top down, so the loaded ones
    // have no gaps).
    void loadSlotsTo(int16_t slot);
    // The model's items first to last - 1 shown in their slots, in use.
    void showItems(int32_t first, int32_t last);
    // The item's picture, values and caption in the box.
    void showItemIn(ZbpictureBox& box, const portfolio::Item& shown);
    // The slot emptied and out of use, its shadow hidden.
    void freeSlot(int16_t slot);
    // Every slot in use shown only near the panel's view
    // (ZbscrollPanel::ShowsNear), its shadow following its box, as the view
    // scrolls or the layout changes: showing or hiding the page walks every
    // box shown at once, and a portfolio holds thousands. The hidden ones
    // still count for the panel's scroll range.
    void followView();
    // The slots from firstSlot up unloaded, with their shadows.
    void unloadSlotsFrom(int16_t firstSlot);
    // The same a piece per turn of the event loop.
    void unloadSlotsInPieces(int16_t firstSlot);
    // Every slot's highlight as the model's selection.
    void showSelection();
    // Whether the page takes a further item: refused, saying why, once it
    // is full. Slot numbers are 16-bit: however much the page may hold, none
    // past 32,767.
    platform::Outcome<> roomForAnother() const;
    // AddItem of the item's picture made, without its message: refused,
    // saying why, when the model does not take it (nothing is added).
    platform::Outcome<> addItem(const platform::gui::Picture& picture, const std::string& Pattern,
                                const std::string& Caption, bool AsArtWork);
    // A new item's picture, made as a job that the user may stop: a
    // thumbnail of the page's picture, or the picture of image text; failed,
    // saying why, when it cannot be made.
    platform::Outcome<platform::gui::Picture> itemPicture(const platform::gui::Picture& DisplayPicture, bool AsImage,
                                                          const std::string& Image, bool AsArtWork) const;
    void DeselectAll();
    void LayoutItems();
    // The cells of the loaded slots in use, at the panel's width.
    std::vector<std::optional<QPointF>> layoutPlaces() const;
    // each(0) to each(count - 1) on the window's thread, a piece per turn of
    // the event loop (the caller holds the window busy).
    void inPieces(size_t count, const std::function<void(size_t)>& each);
    // One such piece: each(from) on, for a moment's work; the index after
    // the last one done.
    static size_t piece(size_t from, size_t count, const std::function<void(size_t)>& each);
    // The cells of the first count slots, all in use, at the panel's width.
    std::vector<std::optional<QPointF>> cellsOfFirst(int32_t count) const;
    // The slot's box moved to its cell (nowhere without one).
    void moveToCell(int16_t slot, const std::optional<QPointF>& place);
    // The shadow follows its item's place and visibility; it stays behind
    // the items from its loading on.
    void PlaceItemShadow(int16_t slot);
    // The first box at the thumbnail size, and the cells it gives.
    void sizeFirstBox(int16_t Pixels);
    // The layout at the panel's origin, so that cells and a drop compare in
    // one set of coordinates.
    void layoutFromOrigin();
    void MoveItem(int16_t slot);

    // The items' input
    void itemKeyDown(int16_t slot, int16_t KeyCode, int16_t Shift);
    void itemMouseDown(int16_t slot, float X, float Y);
    void itemMouseMove(int16_t slot, int16_t Button, int16_t Shift, float X, float Y);
    void itemMouseUp(int16_t slot, int16_t Button, int16_t Shift, float X, float Y);
    void itemEditCaptionEnd(int16_t slot, bool& Cancel);
    void itemClick(int16_t slot);
    void itemLostFocus(int16_t slot);
    void runPopupCommand(PortfolioPopupCommand command);

    // How a document is read for the page, in its job: the items as the
    // model reads them, with the progress of each item, or why the page
    // refuses them.
    using ItemProgress = std::function<void(int32_t position, int32_t last)>;
    // The items gathered as a job and, with a path, written there in the
    // same job, which then lets the document go (done with nullptr); the
    // reason when they cannot be (none when cancelled).
    platform::Outcome<std::shared_ptr<clsMemMan>> gatheredInJob(const std::string& path);
    using DocumentRead = std::function<portfolio::DocumentReading(modMain::JobSteps&, const ItemProgress&)>;
    // OpenPortfolio and OpenPortfolioFile: the document read and, when the
    // page takes it, shown (message 10 naming the items left out); a refusal
    // (message 130 for more than the page takes, else 100, with its reason)
    // or a cancel leaves the page as it was.
    bool openDocument(bool Merge, bool hasEntries, const DocumentRead& read);
    // openDocument's work while the window is busy: the reading as a job
    // (off the GUI thread), then, when the page takes it, its items on the
    // page ("Delete portfolio item" enabled with hasEntries). What the
    // reading came to; nothing when it was cancelled.
    std::optional<portfolio::DocumentReading> loadDocument(bool Merge, bool hasEntries, const DocumentRead& read);
    // In the open's job: the slots from firstNewSlot up loaded and showing
    // the opened model's items, out of sight, a piece on the window's thread
    // at a time so that its event loop turns between them and Escape stops
    // them.
    void loadSlotsInPieces(modMain::JobSteps& steps, const portfolio::PortfolioModel& opened, int16_t firstNewSlot);
    // One piece: slots from `from` loaded and shown for a moment's work; the
    // slot after the last one done.
    int32_t loadSlotsPiece(const portfolio::PortfolioModel& opened, int32_t from);
    // After the open's job, one piece of bringing the loaded slots (those
    // of loaded from `from`) into line with the model: each shows its item,
    // comes into use or is emptied. The position after the last one done.
    size_t showSlotsPiece(const std::vector<int>& loaded, size_t from, int16_t firstNewSlot);
    // The work run on the window's thread: at once there; from a job's
    // worker, in a turn of its event loop while the worker waits. What the
    // work throws is thrown to the caller.
    void onWindowThread(const std::function<void()>& work);
    // The work a worker handed onWindowThread, when there is some.
    void runWindowCall();
    void reportFailure(int16_t Code, const std::string& reason);

    void layoutPage();

    PortfolioServices services_;
    portfolio::PortfolioModel model_;
    ZbscrollPanel* scrollPanel_;
    platform::gui::ControlArray<ZbpictureBox> pItem_;
    platform::gui::ControlArray<ShapeControl> shpBack_;
    QMenu* mnuPopup_;
    // Where ImportDesign draws a design, one pixel per cell.
    platform::gui::DrawSurface picDraw_;
    int32_t backColor_;
    int16_t itemGap_ = 0;
    int16_t cellWidth_ = 0;
    int16_t cellHeight_ = 0;
    bool dragging_ = false;
    float dragStartX_ = 0;
    float dragStartY_ = 0;
    bool initialized_ = false;
    bool comingIntoSight_ = false; // the boxes come back as the page shows
    // The work a worker hands onWindowThread, handed over under a standard
    // mutex, which the thread sanitizer sees (Qt's own queue it does not).
    struct WindowCall {
        std::mutex mutex;
        std::condition_variable ended;
        std::function<void()> work;
        bool done = false;
    } windowCall_;
    bool inResize_ = false;
};

// The Portfolio page on the page context, on the program's services (tests
// that give others make a Portfolio themselves).
std::unique_ptr<Portfolio> MakePortfolioPage(const modMain::PageContext& context, QWidget* parent = nullptr);
