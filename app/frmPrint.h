#pragma once

#include "app/MarkStamp.h"
#include "core/services/ImageServer.h"
#include "core/ui/Jobs.h"
#include "platform/Outcome.h"
#include "platform/gui/Picture.h"

#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class ShapeControl;
class ZbTabStrip;
class Zbslider;

namespace modMain {
class MainWindowBusy;
class MainWindowMarks;
class MainWindowStatus;
class ProgramPrinter;
} // namespace modMain

// The print dialog "Print Wondra!": one picture on one sheet of the
// program's printer, centred on the printable area, sized as a share of it
// (tab "Basic") or in pixels (tab "Advanced": exactly the sliders' size for
// art work, a design fitted into Size x Size), stamped with the mark,
// grey on a printer without colour, turned a quarter turn for a landscape
// set-up, with the credit line near the top-left corner. The preview shows
// the sheet in the printable area's shape, the area dotted, and the picture
// at its printed size and colours, without the mark.
//
// Lengths are twips in the printer's terms: the page is the sheet as set up,
// its origin the printable area's top-left corner. The caller makes the
// dialog with what to print and asks it; loading reads the printer afresh:
//
//     frmPrint form(services, {.PrintPicture = picture, .AsArtWork = true}, owner);
//     const platform::Outcome<> printed = form.Ask();
//
// The dialog works on a printer of its own, set up as the program's: what is
// chosen in its set-up and the file a print to a file is given reach the
// program's printer only with a print that went ahead, so a cancelled
// dialog or job leaves the printer and its file as they were. The status
// line shows again what it showed when the dialog was made once a print
// ends and when the dialog goes.

// What the dialog prints.
struct PrintRequest {
    platform::gui::Picture PrintPicture;
    bool AsArtWork = false; // else a grid design: plain scaling, one square size to fit in
    // The corner of the printed picture that takes the mark.
    MarkCorner MarkPlace = MarkCorner::BottomRight;
};

// The sheet as the dialog last read it from the printer, and the size and
// unit the user chose.
struct PrintSheet {
    double PageWidth = 0;
    double PageHeight = 0;
    double MarginX = 0;
    double MarginY = 0;
    double PrintAreaWidth = 0;
    double PrintAreaHeight = 0;
    int16_t PrintOrientation = 1; // 1 portrait, 2 landscape
    bool ColorPrinter = true;
    std::string PrinterDevice;
    double PrintScale = 0.75;
    int16_t AdvancedMode = 0; // the tab: 0 Basic, 1 Advanced
    int16_t DisplayScaleMode = 7;
    // Preview pixels per twip of the sheet.
    double PreviewScaleX = 0;
    double PreviewScaleY = 0;
};

class frmPrint : public QDialog {
    Q_OBJECT

public:
    struct Services {
        modMain::MainWindowStatus& status;
        modMain::MainWindowBusy& busy;
        const modMain::MainWindowMarks& marks;
        modMain::ProgramPrinter& printer;
        core::ImageServer server;
        // The window's jobs: the dialog runs the print's picture work, and
        // the painting of a print to a file, as a job of its own.
        modMain::Jobs& jobs;
    };

    frmPrint(Services services, PrintRequest request, QWidget* owner = nullptr);
    // Unloading gives the status line back what it showed before.
    ~frmPrint() override;

    const PrintRequest& Request() const { return request_; }
    const PrintSheet& Sheet() const { return sheet_; }

    // Loads the dialog and shows it modally until Print or Cancel: done once
    // a print went ahead and was printed; cancelled for Cancel, Escape, the
    // close box, a print to a file left unnamed and a stopped print; failed,
    // with the reason, after message 600 (a failure while loading, when the
    // dialog is not shown, or of the print).
    platform::Outcome<> Ask();
    // The loading alone, Ask's first step: false after message 600.
    bool Load();
    // The Load, PrintNow and SetupPrinter steps are public for tests that
    // drive the dialog unshown.
    //
    // The Print button: the print job, on a printer for this job alone,
    // after it made sure a print to a file replaces no file unasked
    // (ChooseOutput): false when the user cancelled that, and nothing was
    // printed. A job that went ahead, printed or failed, leaves its set-up
    // and file with the program's printer. The picture work (and for a print to a file
    // the painting too) runs as a job, whose step the status line shows;
    // cancelled, it prints nothing and gives false as well. A failure is
    // message 600, after which the window and the dialog are usable again.
    bool PrintNow();
    // The Select button: the printer set-up dialog, for the dialog's own
    // printer; a confirmed choice reads the sheet, the margins and the
    // attributes again and redraws the preview.
    void SetupPrinter();

private:
    // Reads the printer's orientation, device and colour, the printable area
    // and the sliders' limits. A failure is raised as error 600 naming the
    // printer.
    void GetPrintAttributes();
    // Redraws the preview, its caption and the size line; on the Basic tab
    // the sliders follow the picture's printed size.
    void DrawPreview();
    // A size in twips as text in the display unit.
    std::string FormatSize(double Width, double Height) const;
    platform::gui::Picture MakeGrayscale(const std::string& ImageText);
    void MakeControls();
    void ConnectHandlers();
    // Reads the sheet and its margins from the printer.
    void ReadSheet();
    // Runs a step after loading; a failure is message 600 and the dialog
    // stays usable.
    void Guarded(const std::function<void()>& step);
    void TabSelected(int16_t Index);

    Services services_;
    // What the dialog reads, sets up and prints on.
    std::unique_ptr<modMain::ProgramPrinter> printer_;
    // The status line when the dialog was made.
    const std::string statusBefore_;
    const PrintRequest request_;
    PrintSheet sheet_;
    // Why loading or the last print failed, as message 600 said; none after
    // a print that was printed.
    std::optional<std::string> failure_;
    // Set while the dialog moves the sliders itself, so that their change
    // does not redraw the preview again.
    bool updatingSliders_ = false;

    // The form's controls, each named as here (tests find them by name).
    QGroupBox* frPreview;
    QLabel* picPreview; // the preview's picture box; its pixmap is the drawing
    QWidget* shpBoundary;
    ShapeControl* shpBack;
    QLabel* lblSize;
    ZbTabStrip* ZbTabStrip1;
    QWidget* picTabs;
    ShapeControl* shpTabsBorder;
    QWidget* picBasic;
    QGroupBox* frSize;
    std::array<QRadioButton*, 3> optSize;
    ShapeControl* shpBasicText;
    QLabel* lblBasicText;
    QWidget* picAdvanced;
    QGroupBox* frAdvancedSize;
    Zbslider* sldWidth;
    Zbslider* sldHeight;
    QGroupBox* frScaleMode;
    std::array<QRadioButton*, 3> optScaleMode;
    QPushButton* cmdSelect;
    QPushButton* cmdPrint;
    QPushButton* cmdCancel;
};
