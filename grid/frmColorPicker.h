#pragma once

#include "grid/model/PaletteModel.h"
#include "grid/model/clsZbPaletteItem.h"

#include <QDialog>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ActionLabel;
class ColorPreview;
class PaletteFileDialogs;
class PaletteRowsView;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class SystemColorPicker;
class Zbslider;

namespace modMain {
class HelpOpener;
class MainWindowBusy;
} // namespace modMain

// What the palette manager uses of the world around it. Null file dialogs
// or colour picker mean the platform's own; without a help opener the Help
// button opens nothing.
struct ColorPickerServices {
    modMain::HelpOpener* help = nullptr;
    PaletteFileDialogs* files = nullptr;
    SystemColorPicker* colors = nullptr;
    // The window kept busy while a palette file loads; none, none kept.
    modMain::MainWindowBusy* busy = nullptr;
};

// The palette manager: the program's one colour dialog and the keeper of
// its current palette. The upper half sets one colour, OLEcolor, by name,
// by red, green and blue sliders, as "#RRGGBB", as a colour number or
// through the platform's colour dialog, all views always agreeing
// (SyncViews). The lower half shows the palette (PaletteModel) as rows of a
// swatch and a caption, with actions to add the colour, remove a row, start
// anew, and open or save palette files.
//
// It lives for the whole run and is asked again and again: OK, Cancel and
// the close box only hide it, so the palette stays.
//
//     if (const std::optional<int32_t> color = picker.Ask({.Caption = "Palette Wondra!", .Color = start})) ...
// Busy state during a palette
// load is put on the window its services name, when they name one.
// What the palette manager is asked each time it is shown.
struct ColorPickerRequest {
    // Its window title.
    std::string Caption = {};
    // The colour in hand as it opens.
    int32_t Color = 0;
    // The palette files' extension, without the dot.
    std::string PaletteExtension = "Zbpal";
};

class frmColorPicker : public QDialog {
    Q_OBJECT

public:
    explicit frmColorPicker(ColorPickerServices services = {}, QWidget* parent = nullptr);
    ~frmColorPicker() override;

    // Shows it modally for the request: the colour in hand when OK closed
    // it; nothing for Cancel, Escape and the close box. Palette edits stay
    // either way.
    std::optional<int32_t> Ask(const ColorPickerRequest& request);

    // One entry per row, in row order (see PaletteModel::CurrentPalette).
    std::vector<clsZbPaletteItem> CurrentPalette() const { return palette_.CurrentPalette(); }
    // The colour in hand; setting it brings every view to it.
    int32_t OLEcolor() const { return oleColor_; }
    void setOLEcolor(int32_t color);
    void SetDefaultPalette();
    // Reads a palette file into the rows: true when it was read. An empty
    // path with WithUI asks for a file; WithUI shows a message for a file
    // that cannot be used, without it every failure is silent. A failed
    // read leaves the rows and Modified as they were.
    bool OpenPalette(const std::string& Path, bool WithUI);
    // Writes the rows to a palette file: true when written. An empty path
    // asks for one; a failed write shows the error.
    bool SavePalette(const std::string& Path);
    // Asks to save a modified palette before it is dropped: true when the
    // caller may go on.
    bool PromptToSavePalette();
    bool AddColor(int32_t Color, const std::string& Caption);
    bool RemoveColor(int32_t Color);

    const std::string& CurrentPaletteName() const { return palette_.CurrentPaletteName(); }
    const PaletteModel& Palette() const { return palette_; }

    // The views of the colour.
    void SyncViews();
    // Fills the name list in an order of colornameorder (0 by name, 1 red,
    // 2 green, 3 blue).
    void FillColorNames(int16_t order);
    // Shows or hides the palette panel and fits the window to it.
    void TogglePaletteView();
    bool PaletteViewShown() const { return paletteViewShown_; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The palette files' extension, without the dot, as the last request gave it.
    std::string paletteExtension_ = "Zbpal";

    void buildColorSelection();
    void buildPalettePanel();
    void buildButtons();

    void SelectColorName();
    void ShowPreview();
    void SlidersToColor();
    void CommitHexBox();
    void CommitNumberBox();
    void PickWindowsColor();
    // Shows the palette after a change of it.
    void RefreshRows();
    void AddCurrentColor();
    void PaletteAction(ActionLabel& label);
    void MoreAction(ActionLabel& label);
    void underlineOnly(ActionLabel* label, const std::array<ActionLabel*, 2>& group);
    void underlineOnly(ActionLabel* label, const std::array<ActionLabel*, 5>& group);

    PaletteFileDialogs& files();
    SystemColorPicker& colors();

    // The controls, by their names (also their object names).
    QGroupBox* frColor = nullptr;
    QListWidget* lstColorNames = nullptr;
    std::array<QRadioButton*, 4> optSort{};
    Zbslider* sldRed = nullptr;
    Zbslider* sldGreen = nullptr;
    Zbslider* sldBlue = nullptr;
    QLineEdit* txtOLE = nullptr;
    QLineEdit* txtRGB6digit = nullptr;
    ColorPreview* picSample = nullptr;
    QGroupBox* frOptions = nullptr;
    std::array<ActionLabel*, 2> lblMore{};
    QGroupBox* frPalette = nullptr;
    PaletteRowsView* Picture1 = nullptr;
    QGroupBox* frPaletteOptions = nullptr;
    std::array<ActionLabel*, 5> lblPaletteActions{};
    QWidget* picButtons = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;

    ColorPickerServices services_;
    std::unique_ptr<PaletteFileDialogs> ownFiles_;
    std::unique_ptr<SystemColorPicker> ownColors_;
    PaletteModel palette_;
    int32_t oleColor_ = 0xFFFFFF;
    bool paletteViewShown_ = false;
    bool syncing_ = false;
    std::string captionOnFocus_;
};
