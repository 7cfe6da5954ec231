#pragma once

#include "core/model/Variant.h"
#include "core/ui/DocumentPage.h"
#include "core/ui/MainWindowRoles.h"
#include "mosaic/MosaicPageMembers.h"
#include "mosaic/MosaicPopupMenus.h"
#include "mosaic/model/MosaicModel.h"

#include <QPoint>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class MosaicView;
class QGroupBox;
class QMenu;
class QTimer;
class Zbslider;

namespace modMain {
struct PageContext;
}

// The Mosaic page (page 2 of the main window): parent pictures in the frame
// "Parent tiles" on the left, the canvas with its tiles on the right, and
// the size slider of the selected tile above the frame. It shows the mosaic
// model through its view, turns the window's tool-bar clicks, the popup
// menus, the mouse and the keys into the model's operations, and tells the
// window about the user's other commands by its events, which carry no
// arguments.
//
// Every change of the mosaic marks it unsaved (Dirty): besides the model's
// own operations, a drag or a key that moves a tile, a new size from the
// slider, and a press that brings a tile forward from under another.
class Mosaic : public QWidget,
               public modMain::DocumentPage,
               public modMain::ComposedPicturePage,
               public modMain::GridLinesPage,
               public modMain::GridSizePage,
               public modMain::UnsavedDocumentPage,
               public MosaicPageMembers {
    Q_OBJECT

public:
    // The time in milliseconds (modGlobal::GetSystemTimeMs unless replaced).
    using Clock = std::function<core::Currency()>;

    // The size slider applies its value once it has rested longer than this.
    static constexpr int SizerIntervalMs = 10;
    static constexpr int64_t SizerRestMs = 250;

    Mosaic(modMain::MainWindowToolBars& toolBars, MosaicServices services, Clock clock = {}, QWidget* parent = nullptr);
    ~Mosaic() override;

    // ---- The page contract
    QWidget& PageWidget() override { return *this; }
    // Programs the window's three bars for the page (top 9 buttons, left 12,
    // right none) and writes the document's name on the status line; the
    // first call also empties the page and draws the grid, unless a
    // document came to the page before it was first shown (a picture sent
    // to it, a file opened into it), which it keeps.
    void Initialize() override;
    // With unsaved changes asks whether to save them: Save raises Save (the
    // window saves there and then) and lets the program close only when
    // nothing is left unsaved; Don't save lets it close; Cancel keeps it.
    bool Terminate() override;
    void ToolTopSelect(int32_t Index) override;
    void ToolLeftSelect(int32_t Index) override;
    // The colour scheme's colour for the page, both scroll panels, the frame,
    // the slider and the parent pictures; the canvas, its shadow and the
    // tiles keep theirs.
    int32_t BackColor() const { return backColor_; }
    void SetBackColor(int32_t color) override;
    // The tiles composed on the canvas's size; the empty picture without tiles.
    platform::gui::Picture Workpicture() override;
    modMain::PictureWork WorkpictureWork() const override { return model_.WorkpictureWork(); }
    bool WorkpictureIsArtWork() const override { return true; }
    // Whether there are tiles, without composing them.
    bool HasWork() const override { return model_.HasTiles(); }

    // ---- Grid lines and step (take effect at UpdateGrid)
    bool ShowGrid() const override;
    void SetShowGrid(bool value) override;
    void UpdateGrid() override;
    int32_t GridSize() const override;
    void SetGridSize(int32_t pixels) override;

    // ---- Unsaved changes
    bool Dirty() const override;
    // Save, Don't save or Cancel from the user while there are unsaved
    // changes; Don't save without asking when there are none.
    modMain::SaveAnswer PromptToSave() override;

    // ---- The commands' members
    bool OpenMosaic(const std::string& Path) override;
    bool SaveMosaic(const std::string& Path) override;
    void NewMosaic() override;
    std::string MosaicName() const override;
    void SetMosaicName(const std::string& Path) override;
    float MosaicWidth() const override;
    float MosaicHeight() const override;
    void MosaicSize(float MosaicWidth, float MosaicHeight) override;
    void FitToChildren() override;
    bool AddItem(const platform::gui::Picture& pic, bool AsArtWork) override;
    int16_t Parents() const override;
    int16_t Children() const override;
    int16_t CurrentParent() const override;
    std::string CurrentID() const override;
    int16_t CurrentChildren() const override;
    int16_t CurrentTile() const override;
    int16_t AddTile(const std::string& ID) override;
    void ShowChildren(const std::string& ID) override;
    void ResetChildren(const std::string& ID) override;
    void ChildrenToFront(const std::string& ID) override;
    void ChildrenToBack(const std::string& ID) override;
    void DeleteChildren(const std::string& ID) override;
    void DeleteParent(const std::string& ID) override;
    void TileToFront(int16_t Tile) override;
    void TileToBack(int16_t Tile) override;
    void RotateCurrentTileClockWise() override;
    void RotateCurrentTileAntiClockWise() override;
    void FlipCurrentTile() override;
    void FlopCurrentTile() override;
    void CloneTile() override;
    void DeleteCurrentTile() override;

    // Gives the selected tile the slider's size and renders it (its look
    // made in a job that Escape stops); nothing without a selected tile, for
    // a tile without a Size value, or when the size is the tile's already. A
    // size refused (past what an opening takes), a rendering stopped or one
    // that fails keeps the tile as it was, and the slider shows its size
    // again; a failed rendering is reported with why (message 10).
    void ApplyTileSize();

    // The model the page shows, for reading; the page alone changes it.
    const MosaicModel& Model() const { return model_; }

    // How a popup menu shows at a position on the screen: its popup unless
    // replaced.
    std::function<void(QMenu& menu, QPoint globalPosition)> ShowPopup;

signals:
    // The page's events, in their numbered order. The first is declared for
    // that numbering and never raised; so are Wallpaper and Email, whose
    // commands the window reaches by its own menus. The "Grid settings"
    // button raises GridSizeEvent: GridSize is the grid step.
    void Reserved();
    void SendToGrid();
    void SendToPresentation();
    void SendTo();
    void Wondras();
    void ResizeMosaic();
    void FitMosaic();
    void GridSizeEvent();
    void Open();
    void Save();
    void Print();
    void Copy();
    void Paste();
    void Wallpaper();
    void Email();

protected:
    void resizeEvent(QResizeEvent* event) override;

    // Tests and benchmarks set a page up through its model directly
    // (mosaic/tests/MosaicModelAccess.h).
    friend struct MosaicModelAccess;

private:
    void makeControls();
    void connectInput();
    void runPopupCommand(MosaicPopupCommand command);

    // Parents
    void parentClick(int16_t Index);
    void parentMouseUp(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void parentDelete(int16_t Index);
    void parentLostFocus(int16_t Index);
    // Tiles
    void tileMouseDown(int16_t Index, float X, float Y);
    void tileMouseMove(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void tileMouseUp(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void tileKeyDown(int16_t Index, int16_t KeyCode, int16_t Shift);
    void tileLostFocus(int16_t Index);
    bool isTileInUse(int16_t Index) const;
    bool isOnTop(int16_t Index) const;
    // The tile's place in twips, and moving it there; storing its Top and
    // Left values from its place marks the mosaic changed when they changed.
    QPointF tilePlaceTwips(int16_t Index) const;
    void moveTile(int16_t Index, double left, double top);
    void storeTilePlace(int16_t Index);
    // The size slider and its pause
    // Shows a tile's Size value on the slider without rendering the tile.
    void showTileSize(const std::string& size);
    void sizeChanged();
    void sizerTick();
    // The page's layout when its size changes.
    void layoutPage();
    // The document that came to the page before its first showing is its
    // first, with the grid drawn: that showing empties nothing.
    void keepFirstDocument();

    modMain::MainWindowToolBars& toolBars_;
    Clock clock_;
    MosaicModel model_;
    std::unique_ptr<MosaicView> view_;
    int32_t backColor_;
    // The page holds its first document: the empty mosaic of its first
    // showing, or what came to it before.
    bool activated_ = false;
    QPointF pressOffset_; // twips within the tile last pressed
    bool dragging_ = false;
    core::Currency lastSizeChange_;
    bool layingOut_ = false;

    // The page's own controls, under their names (their object names).
    QGroupBox* frTiles;
    Zbslider* sldSize;
    QTimer* timSizer;
    QMenu* mnuPopParent;
    QMenu* mnuPopupChildren;
    QMenu* mnuPopupPicture;
};

// The services of the program's page on the page context: the window's busy
// state and status line, messages through modMain::ReportError, the image
// servers (a kept one for each reading), documents read as the context's
// jobs, and its screen.
MosaicServices ProgramMosaicServices(const modMain::PageContext& context);

// The Mosaic page on the page context, on the program's services (tests
// that give others make a Mosaic themselves).
std::unique_ptr<Mosaic> MakeMosaicPage(const modMain::PageContext& context, Mosaic::Clock clock = {},
                                       QWidget* parent = nullptr);
