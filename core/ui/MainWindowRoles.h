#pragma once

#include "core/services/WindowRoles.h"
#include "core/ui/DocumentPage.h"
#include "core/ui/ToolBar.h"
#include "platform/Outcome.h"
#include "platform/gui/Picture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPainter;
class QWidget;
class clsMemMan;

// The main window's services, one small interface per concern. Code that
// needs one concern takes that role alone, so it never includes the window
// and a test hands it a fake of just that role. The main window implements
// them all (MainWindowServices). The busy and status roles, which models
// take too, are in core/services/WindowRoles.h.
namespace modMain {

class DocumentPage;
class Jobs;

// The document loaders; each reports its own failures to the user.
class MainWindowDocuments {
public:
    virtual void OpenDesignFromFile(const std::string& Design) = 0;
    virtual void OpenMosaicFromFile(const std::string& Mosaic) = 0;
    virtual void OPenPresentationFromFile(const std::string& Presentation) = 0;
    // Selects the Portfolio page and has it replace its items with those of
    // the portfolio file, which it reads in its job (the status line counts
    // the items, Escape stops it); a file that is no portfolio is refused
    // with message 100 and its reason, and a refused or stopped open leaves
    // the items as they were. A portfolio opened is named after its file.
    virtual void OpenPortfolioFromFile(const std::string& Portfolio) = 0;
    // Hands a keyed store to the portfolio page (its Portfolio property),
    // which replaces its items with the store's entries.
    virtual void SetPortfolio(std::shared_ptr<clsMemMan> portfolio) = 0;

protected:
    ~MainWindowDocuments() = default;
};

// Showing the window and selecting its pages.
class MainWindowPages {
public:
    // Shows the window without waiting; its load routine (splash, settings,
    // layout, default palette, help file, Grid Design page, display checks)
    // runs before it returns, after which the five pages exist. False when
    // the load routine ended the program instead (a display it cannot use):
    // the window stays hidden and nothing more is to run.
    virtual bool Show() = 0;
    // Makes page TabNumber current (PageTab: 0 Grid Design, 1 Art Work,
    // 2 Mosaic, 3 Portfolio, 4 Presentation) and initialises it.
    virtual void SelectTab(int32_t TabNumber) = 0;
    // The Portfolio menu's "Delete portfolio item", which the Portfolio page
    // enables and disables as its items come and go.
    virtual void SetPortfolioDeleteEnabled(bool enabled) = 0;
    // The page of tab TabNumber (PageTab), once the window has made its
    // pages; a page asks for another only when the user sends it something.
    virtual DocumentPage& Page(int16_t TabNumber) const = 0;

protected:
    ~MainWindowPages() = default;
};

// What is known of the program's printer, lengths in twips.
struct PrinterFacts {
    // The sheet as it is set up (wider than high in landscape).
    double PaperWidth = 0;
    double PaperHeight = 0;
    // The part of the sheet the printer can print on, centred on it.
    double PrintableWidth = 0;
    double PrintableHeight = 0;
    int16_t Orientation = 1; // 1 portrait, 2 landscape
    bool Color = true;       // else the printer prints in grey
    // The printer's name, or for a print to a file "PDF file" and the
    // file's name.
    std::string DeviceName;
    // The file a print to a file goes to, as set up (whole path); empty for
    // a printer, or while no file is named yet.
    std::string OutputFile;
    // Twips per device pixel, from the printer's resolution.
    double TwipsPerPixelX = 15;
    double TwipsPerPixelY = 15;
};

// The program's one printer (the main window's printer dialog): chosen and
// set up for the whole run, shared by every print command.
class ProgramPrinter {
public:
    virtual ~ProgramPrinter() = default;

    // Reaches the platform's printing service, where the printer has one
    // that may not answer, in a job of jobs: a command calls it before the
    // printer's other members, which ask the service on the window's
    // thread. Done when they may; otherwise the job's end (failed with the
    // reason when the service does not answer). A printer with no such
    // service is always reached.
    virtual platform::Outcome<> Reach(Jobs& /*jobs*/) { return platform::Outcome<>::Done(); }

    virtual PrinterFacts Facts() const = 0;
    // The printer set-up dialog, modal over owner; true when the user
    // confirmed a choice, which then stays with this printer for the run
    // (nothing is written outside the program). Cancelling changes nothing.
    virtual bool ShowPrinter(const std::string& title, QWidget* owner) = 0;
    // Makes sure a print does not replace a file unasked, before its work
    // begins: a printer needs nothing. A print to a file asks for the file
    // in a save dialog (modal over owner) when none is named yet or the one
    // named exists; the dialog proposes the named one and asks before
    // replacing a file. False when the user cancels: nothing is to print.
    virtual bool ChooseOutput(QWidget* owner) = 0;
    // Prints one sheet, always upright (portrait) whatever the set-up: begins
    // the document, lets draw paint it (device pixels, the origin at the top
    // left of the printable area) and ends the document, which sends the
    // sheet. Failed, with the reason, when the printer fails; the document
    // is then aborted, so nothing is sent. A draw that throws what
    // is no std::exception (its job's cancel) aborts the document too, and
    // the throw goes on. A print to a file (Facts().OutputFile named) may be
    // printed by a job's worker; a printer's sheet is printed on the
    // window's thread.
    virtual platform::Outcome<> PrintSheet(const std::function<void(QPainter&)>& draw) = 0;
    // Prints sheets 0 to sheets - 1 as one document in the set-up's
    // orientation. Before sheet n begins, ready(n) does its work that can
    // fail: failed, with the reason, ends the job there; the document is
    // ended all the same, so the sheets before n are sent. Otherwise the
    // sheet begins and paint(n) draws it (device pixels, the origin at the
    // top left of the printable area). Failed, with the reason, when a
    // sheet was not ready or the printer fails (the document is then
    // aborted and nothing is sent).
    virtual platform::Outcome<> PrintJob(int sheets, const std::function<platform::Outcome<>(int sheet)>& ready,
                                         const std::function<void(int sheet, QPainter&)>& paint) = 0;
    // A printer of its own for one job, set up as this one is now: what is
    // chosen in its set-up dialog, and the file it is given, serve that job
    // only and leave this printer as it was.
    virtual std::unique_ptr<ProgramPrinter> ForOneJob() const = 0;
    // Takes the set-up and the file of a printer that ForOneJob made, once
    // its job went ahead: they then serve every later job. A printer of
    // another kind changes nothing.
    virtual void KeepSetUpOf(const ProgramPrinter& oneJob) = 0;
};

// The program's printer as the main window keeps it, with its set-up
// dialog.
class MainWindowPrinter {
public:
    virtual ProgramPrinter& dlgPrinter() = 0;

protected:
    ~MainWindowPrinter() = default;
};

// The dialogs the main window owns.
class MainWindowDialogs {
public:
    // Shows the wallpaper dialog modally for the picture (resized with
    // smooth filtering when smooth is true), returns when the user closes
    // it, and discards the dialog.
    virtual void ShowWallpaperDialog(const platform::gui::Picture& workpicture, bool smooth) = 0;

protected:
    ~MainWindowDialogs() = default;
};

// The pictures the window keeps for marking output.
class MainWindowMarks {
public:
    // The mark picture of the window's mark list under a key of
    // WatermarkKey ("SmallMark", "Mark", "LargeMark"); the empty picture for
    // another key.
    virtual platform::gui::Picture MarkStamp(const std::string& key) const = 0;

protected:
    ~MainWindowMarks() = default;
};

// Bringing the running copy forward when the program is started again.
class MainWindowActivation {
public:
    virtual bool IsMinimized() const = 0;
    virtual void Restore() = 0;
    virtual void BringToFront() = 0;

protected:
    ~MainWindowActivation() = default;
};

// The window's three shared tool bars, which the current page programs.
class MainWindowToolBars {
public:
    virtual ToolBar& ToolTop() = 0;
    virtual ToolBar& ToolLeft() = 0;
    virtual ToolBar& ToolRight() = 0;

protected:
    ~MainWindowToolBars() = default;
};

// The program-wide colour of grid lines, set once while the window loads
// (before any page is first shown); the grid drawings read it.
class MainWindowGridLines {
public:
    virtual int32_t GridLineColor() const = 0;

protected:
    ~MainWindowGridLines() = default;
};

// The colour start-up sets, "#aaaaaa"; pages made before start-up take it
// from here.
int32_t ProgramGridLineColor();

// The program's one colour dialog, which keeps the current palette for the
// whole run.
class MainWindowColorDialog {
public:
    // Offers the colour to the user, modally; true and the chosen colour in
    // color when the user confirmed, false and color unchanged when not.
    virtual bool ChooseColor(int32_t& color) = 0;
    // The dialog's title from now on, for every later choice too.
    virtual void SetColorDialogCaption(const std::string& Caption) = 0;

protected:
    ~MainWindowColorDialog() = default;
};

// One colour of the current palette and its caption.
struct PaletteColor {
    int32_t color;
    std::string name;
};

// The current palette of the program's one colour dialog, which the Grid
// Design page's palette strip and drawing dialogs show and its tools edit.
class MainWindowPalette {
public:
    // One entry per palette row, in row order.
    virtual std::vector<PaletteColor> PaletteColors() = 0;
    // "Default" until a palette file is opened, then its base name.
    virtual std::string PaletteName() = 0;
    // Adds a row of the colour, captioned with its table name or
    // "#RRGGBB": false when the colour is in the palette already.
    virtual bool AddPaletteColor(int32_t color) = 0;
    virtual void RemovePaletteColor(int32_t color) = 0;

protected:
    ~MainWindowPalette() = default;
};

// The Grid Design page's "New grid" dialog, asked for a size and colour
// without making the grid.
class MainWindowNewGrid {
public:
    // Shows the dialog modally seeded with the values given: true and the
    // chosen ones in the arguments when confirmed, false and the arguments
    // unchanged when not.
    virtual bool AskNewGrid(int16_t& GridWidth, int16_t& GridHeight, int32_t& CurrentColor) = 0;

protected:
    ~MainWindowNewGrid() = default;
};

// Portfolios as other parts of the program use them: portfolio files
// chosen in the window's open dialog, and the Portfolio page's content.
class MainWindowPortfolios {
public:
    // The portfolio file the user chooses in the window's open dialog titled
    // PortfolioCaption; "" when the user cancels. The caller reads and
    // checks the file itself, in a job, since a portfolio may be large.
    virtual std::string ChoosePortfolio(const std::string& PortfolioCaption) = 0;
    // The number of items on the Portfolio page (0 while it has none).
    virtual int32_t PortfolioItems() = 0;
    // The work of gathering the Portfolio page's items (GatherPortfolioWork),
    // for the caller's job; none without the page.
    virtual PortfolioWork PagePortfolio() = 0;

protected:
    ~MainWindowPortfolios() = default;
};

// Placing a picture on the Grid Design page through the import dialog.
struct MainWindowImport {
    virtual ~MainWindowImport() = default;
    virtual bool ImportPicture(const platform::gui::Picture& picture, const std::string& caption) = 0;
};

} // namespace modMain
