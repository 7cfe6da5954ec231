#pragma once

#include "app/AheadPrinterSetup.h"
#include "app/PrintingService.h"
#include "core/ui/MainWindowRoles.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QPrinter;

// The program's one printer, a QPrinter kept for the whole run: the set-up
// dialog changes it, and so does naming the file of a print to a file, so
// a choice lasts until the program ends and is written nowhere. Sizes come
// from the printer's paper and page rectangles in points (20 twips each),
// its resolution gives the twips per device pixel. Where no printer is
// installed it prints to PDF files. A print to a file goes through the
// atomic writer: it replaces the file chosen only once its document has
// ended whole, and where the writer cannot begin (a FIFO, a device, a
// folder that takes no new file) or the document came out cut short (a
// full disk), the print fails with the reason and the file is left as it
// was, never opened. Qt asks the platform's printing service as it makes
// the printer, so the printer is made at its first use, which Reach comes
// before (PrintingService); its set-up dialog is made ahead only once a
// check in the background found the service answering.
class QtProgramPrinter : public modMain::ProgramPrinter {
public:
    // The set-up dialog: true when the user confirmed, the printer then set
    // up as chosen.
    using SetupDialog = std::function<bool(QPrinter& printer, const std::string& title, QWidget* owner)>;
    // The save dialog of a print to a file, proposing a path: the path
    // chosen, "" when the user cancelled.
    using FileChooser = std::function<std::string(const std::string& proposed, QWidget* owner)>;

    // The system's default printer at high resolution, set up in the
    // platform's dialog, on the printing service given.
    explicit QtProgramPrinter(FileChooser chooseFile = AskPrintFile,
                              PrintingService& printing = PrintingService::Program());
    // The printer given, or without one the system's default once it is
    // first used.
    QtProgramPrinter(std::unique_ptr<QPrinter> printer, SetupDialog setup, FileChooser chooseFile = AskPrintFile,
                     PrintingService& printing = PrintingService::Program());
    ~QtProgramPrinter() override;

    // A check of the printing service (PrintingService::Check).
    platform::Outcome<> Reach(modMain::Jobs& jobs) override;

    modMain::PrinterFacts Facts() const override;
    bool ShowPrinter(const std::string& title, QWidget* owner) override;
    bool ChooseOutput(QWidget* owner) override;
    // The sheet is printed upright: a landscape set-up is put back after the
    // job.
    platform::Outcome<> PrintSheet(const std::function<void(QPainter&)>& draw) override;
    platform::Outcome<> PrintJob(int sheets, const std::function<platform::Outcome<>(int sheet)>& ready,
                                 const std::function<void(int sheet, QPainter&)>& paint) override;
    // A QPrinter of its own with this one's printer or file, paper,
    // orientation, colour, copies, sides and resolution, and the same
    // dialogs.
    std::unique_ptr<modMain::ProgramPrinter> ForOneJob() const override;
    void KeepSetUpOf(const modMain::ProgramPrinter& oneJob) override;

    QPrinter& Printer() { return printer(); }

    // Has this printer's set-up dialog, when it is the platform's
    // (RunPrinterSetup), made ahead at idle for each ShowPrinter over owner
    // (see AheadPrinterSetup); other owners, and printers of ForOneJob, get
    // theirs as they ask. A printer given another set-up keeps it.
    void MakeSetupDialogsAhead(QWidget& owner);

    // The platform's print dialog in its set-up form
    // (NewPrinterSetupDialog), made as it is asked for.
    static bool RunPrinterSetup(QPrinter& printer, const std::string& title, QWidget* owner);
    // The program's "Print to file" dialog on the platform's file dialog.
    static std::string AskPrintFile(const std::string& proposed, QWidget* owner);
    // Proposed while no file is named: "Tesselo print.pdf" in the user's
    // documents folder (the home folder where there is none).
    static std::string DefaultPrintFile();

private:
    // The reason no document can be printed, or nothing.
    std::optional<std::string> refusal() const;
    // Made as it is first used.
    QPrinter& printer() const;

    mutable std::unique_ptr<QPrinter> printer_;
    PrintingService& printing_;
    SetupDialog setup_;
    FileChooser chooseFile_;
    // (After the printer, which it sets up: it goes first.)
    std::unique_ptr<AheadPrinterSetup> ahead_;
};
