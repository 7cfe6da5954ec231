#pragma once

#include "core/services/ImageServer.h"
#include "core/ui/Jobs.h"
#include "core/ui/MainWindowRoles.h"
#include "platform/gui/Picture.h"

#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class ImportPictureBox;
class QGroupBox;
class QPushButton;
class Zbslider;

namespace imaging {
class PictureArea;
}

class frmImportPicture;

// What the import dialog is given besides the window's roles.
struct ImportPictureServices {
    // The server of the fitting, turning and final resizing.
    core::ImageServer imageServer;
    // Shows a numbered user message.
    std::function<void(int16_t Code)> reportError;
    // The window's jobs; the dialog runs its own through their ForDialog(),
    // which leaves the window as the dialog found it.
    modMain::Jobs& jobs;
    // How Ask shows the loaded dialog: modally (exec) when empty. A test
    // drives the dialog here instead.
    std::function<void(frmImportPicture&)> showModal = {};
};

// A design grid: its size in cells and its drawing colour.
struct ImportGrid {
    int16_t GridWidth = 0;
    int16_t GridHeight = 0;
    int32_t GridBackground = 0;
};

// What the dialog places, and where.
struct ImportRequest {
    platform::gui::Picture ImportPicture;
    // The dialog's caption, which names where the picture comes from.
    std::string ImportPictureName;
    // The design the picture is placed over.
    platform::gui::Picture DesignPicture;
    ImportGrid Grid;
    bool ShowTransparency = false;
};

// What OK hands back.
struct ImportResult {
    // The grid with the picture on it, one pixel a cell.
    platform::gui::Picture ImportPicture;
    // 0 to 100: how transparent the picture is to be over the design.
    uint8_t Transparency = 0;
    // The new grid the user chose, to be made before the picture is
    // placed; none to place it over the design.
    std::optional<ImportGrid> NewGrid;
};

// "Import picture": the user places a picture on the design grid, one
// picture pixel to a cell, over the current design: drags it or moves it a
// cell at a time with the arrow keys, resizes it, turns it a quarter turn,
// cuts away what hangs over the grid's edges, may switch to a new grid of
// another size and colour, and sets how transparent it is to be. OK hands
// back a picture of exactly the grid's size in pixels.
//
// The caller makes the dialog with its request and asks it:
//
//     frmImportPicture dialog(busy, status, newGrid, services, {.ImportPicture = picture, ...}, owner);
//     if (const std::optional<ImportResult> chosen = dialog.Ask()) ...
// A failing image step reports message 10 and leaves the
// picture as it was; the dialog stays usable. Every image step runs as a job
// off the GUI thread, its server calls stopping part-way when the user
// cancels it (Escape, or the job's Cancel button): a cancelled step changes
// nothing, and a cancelled first load ends the dialog before it shows.
class frmImportPicture : public QDialog {
    Q_OBJECT

public:
    frmImportPicture(modMain::MainWindowBusy& busy, modMain::MainWindowStatus& status,
                     modMain::MainWindowNewGrid& newGrid, ImportPictureServices services, ImportRequest request,
                     QWidget* parent = nullptr);
    ~frmImportPicture() override;

    // Loads the dialog and, when there is a picture, shows it (modally,
    // unless the services say otherwise): what OK handed back, nothing after
    // a cancel or without a picture.
    std::optional<ImportResult> Ask();

    // For tests that drive the dialog unshown: the loading alone (Ask's
    // first step), false without a picture; what OK handed back so far; the
    // commands as the buttons run them; the grid and picture they work on.
    bool Load();
    const ImportRequest& Request() const { return request_; }
    const std::optional<ImportResult>& Result() const { return result_; }
    // The grid the picture is placed on now: the request's, or the new one
    // chosen since.
    const ImportGrid& Grid() const { return grid_; }
    bool ChoseNewGrid() const { return choseNewGrid_; }

    void Crop(int Index);
    void Rotate(int Index);
    void ResizePicture();
    void ChooseNewGrid();
    void Reset();
    void Accept();

    // The placement grid's cell in pixels, and the picture after the crops,
    // turns and resizes so far.
    int CellSize() const { return cell_; }
    const platform::gui::Picture& WorkingPicture() const { return working_; }

private:
    // The controls, under their own names (their object names too).
    QGroupBox* frGrid;
    imaging::PictureArea* PicGrid;
    ImportPictureBox* picPicture;
    QGroupBox* frOptions;
    QGroupBox* frSize;
    Zbslider* sldSize;
    QPushButton* cmdResize;
    QGroupBox* frCrop;
    std::array<QPushButton*, 4> cmdCrop; // Top, Right, Bottom, Left
    QGroupBox* frRotate;
    std::array<QPushButton*, 2> cmdRotate; // a quarter turn clockwise, and back
    QPushButton* cmdReset;
    Zbslider* sldTransparency;
    QPushButton* cmdNew;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    void makeControls();
    void makeOptions();
    // false when the user cancelled the picture's loading, which keeps the
    // picture as it was (at the grid's corner).
    bool SetupGrid();
    // false when the user cancelled it; nothing changed then.
    bool LoadImportPicture();
    // The picture of the image text fitted into width x height (each 10 to
    // 800); the size used comes back in the arguments. Given the picture's
    // own size (shrinkFrom), only a larger picture is fitted: the size comes
    // from the caller, since the server's description of a large picture
    // measures every pixel, partly with no stop.
    static platform::gui::Picture FitPicture(const std::string& image, int32_t& width, int32_t& height,
                                             std::optional<QSize> shrinkFrom, const core::ImageServer& server);
    // Runs work(server, steps) as a job off the GUI thread, on the dialog's
    // server watching the job's stop; its value once done, else nothing.
    template <class Work>
    auto AsJob(Work work);
    void PlacePicture(int width, int height, int top, int left);
    void PlaceWorkingPicture(int top, int left);
    void CropSide(int side);
    void UpdateCropButtons();
    void status(const std::string& text) { status_.SetStatusText(text); }

    modMain::MainWindowBusy& busy_;
    modMain::MainWindowStatus& status_;
    modMain::MainWindowNewGrid& newGrid_;
    ImportPictureServices services_;
    const ImportRequest request_;
    ImportGrid grid_;
    bool choseNewGrid_ = false;
    std::optional<ImportResult> result_;
    int cell_ = 1;
    int32_t drawingColor_ = 0;
    platform::gui::Picture background_;
    // The picture as loaded, as image text: every resize starts from it.
    std::string source_;
    platform::gui::Picture working_;
};
