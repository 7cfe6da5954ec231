#pragma once

#include "core/ui/DocumentPage.h"
#include "grid/GridPageAdapters.h"
#include "grid/GridPageMembers.h"
#include "grid/GridPageServices.h"
#include "grid/GridPictures.h"
#include "grid/GridToolBars.h"
#include "grid/model/GridDesign.h"

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class GridView;
class Palette;
class QGroupBox;
class QLabel;
class QMenu;
class ZbscrollPanel;

namespace modMain {
struct PageContext;
}

// The "Grid Design" page: a thin view over the design model (GridDesign).
// A scroll panel fills the page and holds the current-colour swatch, the
// current-tool icon, the palette strip and the design frame with the view
// and its drop shadow. The page passes the window's calls, the tool bars'
// clicks and the pointer to the model, shows what the model tells it to
// (on its own controls and on the window's tool bars while it is shown), and
// raises the model's events as signals for the main window.
class Grid : public QWidget,
             public modMain::DocumentPage,
             public modMain::GridLinesPage,
             public modMain::DesignTextPage,
             public modMain::UnsavedDocumentPage,
             public GridPageMembers {
    Q_OBJECT

public:
    explicit Grid(GridPageServices services, QWidget* parent = nullptr);
    ~Grid() override;

    // ---- The page contract
    QWidget& PageWidget() override { return *this; }
    void Initialize() override;
    // Stores the design's size for the next start; a design with unsaved
    // changes is offered for saving (the SaveDesign event saves it), and
    // false keeps the program running.
    bool Terminate() override;
    void ToolTopSelect(int32_t Tool) override;
    void ToolLeftSelect(int32_t Tool) override;
    int32_t BackColor() const;
    void SetBackColor(int32_t color) override;
    // The design, one pixel per cell.
    platform::gui::Picture Workpicture() override;
    bool WorkpictureIsArtWork() const override { return false; }
    // A design is always there.
    bool HasWork() const override { return true; }

    // ---- Grid lines (take effect at UpdateGrid)
    bool ShowGrid() const override;
    void SetShowGrid(bool value) override;
    void UpdateGrid() override;

    // ---- Design text: packed with the kept lines; a text that holds no
    // design shows message 30 and changes nothing. A design with unsaved
    // changes is offered for saving first and stays when the user keeps it.
    std::string Pattern() const override;
    void SetPattern(const std::string& text) override;

    // ---- Unsaved changes
    bool Dirty() const override;
    // "Save the changes to this design?"; DontSave without asking when
    // there are none.
    modMain::SaveAnswer PromptToSave() override;

    // ---- The commands' members
    int16_t GridWidth() const override;
    int16_t GridHeight() const override;
    int16_t GridCellSize() const override;
    void CreateNewGrid() override;
    bool CreateNewGrid(int16_t& NewGridWidth, int16_t& NewGridHeight, int32_t& NewGridColor) override;
    void MarkSaved() override;
    bool TakePattern(const std::string& text) override;
    bool SetPatternWithoutQuestion(const std::string& text) override;
    bool CanUndo() const override;
    bool CanRedo() const override;
    void StepThruHistory(int32_t Where) override;
    void AddToHistory() override;
    int32_t CurrentColor() const override;
    void SetColor(int32_t Color) override;
    bool SetWorkpicture(const platform::gui::Picture& picture) override;
    std::optional<modMain::PictureWork> PrintPictureWork() const override;
    platform::gui::Picture GridPicture() const override;

    // The model behind the page.
    GridDesign& Design() { return model_; }
    const GridDesign& Design() const { return model_; }

signals:
    // The page's events, in their numbered order. Email and Wallpaper are
    // declared for the main window but never raised. The sixteenth event,
    // the "Show/Hide grid" button, is ShowGridEvent: ShowGrid is the grid
    // lines' state.
    void StatusUpdate(std::string& Status);
    void OpenDesign();
    void SaveDesign();
    void Print();
    void Copy();
    void Paste();
    void AddToPortfolio();
    void Email();
    void Wallpaper();
    void AddToMosaic();
    void SendToPresentation();
    void SendToEfx();
    void SendTo();
    void Wondras();
    // Color holds the current drawing colour.
    void ShowColorPalette(int32_t& Color);
    void ShowGridEvent();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Sink;

    void makeControls();
    void connectControls();
    void layoutDesignFrame();
    void showBackColor();
    void showToolIcon();
    void showCurrentColor();
    void showViewPointer();
    void showPopupMenu();
    // Asks about unsaved changes before the design goes; Save raises
    // SaveDesign. Whether it may go.
    bool mayCloseDesign();

    // The page's controls, by their names (also their object names).
    ZbscrollPanel* ZbscrollPanel1;
    QGroupBox* frCurrentColor;
    QWidget* picCurrentColor;
    QGroupBox* frCurrentTool;
    QLabel* picCurrentTool;
    Palette* Palette1;
    QGroupBox* frGrid;
    QWidget* shpBack;
    GridView* PicGrid;
    QMenu* mnuPopup;

    GridPictures pictures_;
    GridToolBars toolBars_;
    WindowGridStatus status_;
    WindowGridBusy busy_;
    ReportedGridMessages messages_;
    WindowPalette palette_;
    core::ImageServer imageServer_;
    std::unique_ptr<Sink> sink_;
    GridDesign model_;
    std::shared_ptr<GridDrawingDialogs> drawingDialogs_;
    bool inResize_ = false;
};

// What MakeGridPage may be given in place of the program's own parts (tests
// give fakes here).
struct GridPageParts {
    // Null: the program's "New grid" dialog, which the page owns.
    NewGridDialog* newGridDialog = nullptr;
    // Unset: the program's drawing dialogs; an empty maker: none, so the
    // dialog tools do nothing.
    std::optional<GridDrawingDialogsMaker> makeDrawingDialogs = {};
    // Shows numbered message Code; empty: modMain::ReportError.
    std::function<void(int16_t Code)> reportError = {};
};

// The Grid Design page on the page context: the window's status line, tool
// bars and busy state, its palette, the image server for each call, and
// the program-wide grid-line colour. What the context names and the parts
// given must outlive the page.
std::unique_ptr<Grid> MakeGridPage(const modMain::PageContext& context, GridPageParts parts = {});
