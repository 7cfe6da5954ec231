#include "app/ProgramPrinter.h"

#include "app/DocumentDialogs.h"
#include "platform/Files.h"
#include "platform/widgets/DialogPlacement.h"

#include <QDir>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>

namespace {

constexpr double TwipsPerPoint = 20;

// Qt's PDF printer says nothing of the writes it could not make (a full
// disk): its document ends as if whole. A document counts as written only
// when its end is there and its cross-reference table lies where its end
// says, so no byte before it was lost either. The reason it is not, or
// nothing.
std::optional<std::string> pdfCutShort(const std::string& path) {
    constexpr std::streamoff TailBytes = 1024;
    constexpr std::string_view Start = "startxref", End = "%%EOF", Table = "xref";
    const std::optional<std::string> cutShort = "the document was cut short as it was written (is the disk full?)";
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = file ? std::streamoff(file.tellg()) : 0;
    const std::streamoff tailAt = std::max<std::streamoff>(0, size - TailBytes);
    std::string tail(static_cast<size_t>(size - tailAt), '\0');
    if (!file.seekg(tailAt) || !file.read(tail.data(), static_cast<std::streamsize>(tail.size())))
        return cutShort;
    const size_t start = tail.rfind(Start);
    if (start == std::string::npos)
        return cutShort;
    size_t at = start + Start.size();
    while (at < tail.size() && std::isspace(static_cast<unsigned char>(tail[at])))
        ++at;
    std::streamoff table = 0;
    const auto [afterNumber, bad] = std::from_chars(tail.data() + at, tail.data() + tail.size(), table);
    if (bad != std::errc() || tail.find(End, static_cast<size_t>(afterNumber - tail.data())) == std::string::npos ||
        table < 0 || table + std::streamoff(Table.size()) > size)
        return cutShort;
    std::string found(Table.size(), '\0');
    if (!file.seekg(table) || !file.read(found.data(), static_cast<std::streamsize>(found.size())) || found != Table)
        return cutShort;
    return std::nullopt;
}

// A print to a file goes to the atomic writer's new file, which replaces
// the chosen one only once the document has ended whole: a print that
// fails, is aborted or is cancelled part-way leaves the chosen file as it
// was (an old one whole, a new one not made). Qt's printer writes its file
// as it goes, from its first page on. Where the writer cannot begin (the
// chosen file is a FIFO or a device, the folder cannot take a new file),
// the print is refused with the writer's reason: the chosen file itself is
// never opened.
class FileOutput {
public:
    explicit FileOutput(QPrinter& printer) : printer_(printer), target_(printer.outputFileName().toStdString()) {
        if (target_.empty())
            return;
        file_.emplace(target_);
        if (!file_->error().empty())
            refusal_ = unwritten(file_->error());
        else
            printer.setOutputFileName(QString::fromStdString(file_->temporaryPath()));
    }
    ~FileOutput() {
        if (file_)
            printer_.setOutputFileName(QString::fromStdString(target_));
    }
    FileOutput(const FileOutput&) = delete;
    FileOutput& operator=(const FileOutput&) = delete;

    // Why nothing may be printed; nothing when the print may begin.
    const std::optional<std::string>& refusal() const { return refusal_; }

    // Once the document has ended: its file replaces the chosen one.
    // Failed, with the reason, when it cannot.
    platform::Outcome<> commit() {
        if (!file_)
            return platform::Outcome<>::Done();
        if (const std::optional<std::string> cut = pdfCutShort(file_->temporaryPath()))
            return platform::Outcome<>::Failed(unwritten(*cut));
        if (file_->commit())
            return platform::Outcome<>::Done();
        return platform::Outcome<>::Failed(unwritten(file_->error()));
    }

private:
    std::string unwritten(const std::string& reason) const { return "Unable to write " + target_ + ": " + reason; }

    QPrinter& printer_;
    std::string target_;
    std::optional<platform::AtomicFileWriter> file_;
    std::optional<std::string> refusal_;
};

} // namespace

QtProgramPrinter::QtProgramPrinter(FileChooser chooseFile, PrintingService& printing)
    : QtProgramPrinter(nullptr, RunPrinterSetup, std::move(chooseFile), printing) {}

QtProgramPrinter::QtProgramPrinter(std::unique_ptr<QPrinter> printer, SetupDialog setup, FileChooser chooseFile,
                                   PrintingService& printing)
    : printer_(std::move(printer)), printing_(printing), setup_(std::move(setup)), chooseFile_(std::move(chooseFile)) {}

QtProgramPrinter::~QtProgramPrinter() = default;

QPrinter& QtProgramPrinter::printer() const {
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

platform::Outcome<> QtProgramPrinter::Reach(modMain::Jobs& jobs) { return printing_.Check(jobs); }

modMain::PrinterFacts QtProgramPrinter::Facts() const {
    const QRectF paper = printer().paperRect(QPrinter::Point);
    const QRectF page = printer().pageRect(QPrinter::Point);
    modMain::PrinterFacts facts;
    facts.PaperWidth = paper.width() * TwipsPerPoint;
    facts.PaperHeight = paper.height() * TwipsPerPoint;
    facts.PrintableWidth = page.width() * TwipsPerPoint;
    facts.PrintableHeight = page.height() * TwipsPerPoint;
    facts.Orientation = printer().pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    facts.Color = printer().colorMode() == QPrinter::Color;
    if (printer().outputFormat() == QPrinter::PdfFormat) {
        facts.OutputFile = printer().outputFileName().toStdString();
        facts.DeviceName = facts.OutputFile.empty()
                               ? "PDF file, named when printing"
                               : "PDF file " + std::filesystem::path(facts.OutputFile).filename().string();
    } else {
        facts.DeviceName = printer().printerName().toStdString();
    }
    const int resolution = printer().resolution() > 0 ? printer().resolution() : 1440;
    facts.TwipsPerPixelX = 1440.0 / resolution;
    facts.TwipsPerPixelY = 1440.0 / resolution;
    return facts;
}

bool QtProgramPrinter::ShowPrinter(const std::string& title, QWidget* owner) {
    if (ahead_ && owner && ahead_->owner() == owner)
        return ahead_->Run(title);
    return setup_ && setup_(printer(), title, owner);
}

void QtProgramPrinter::MakeSetupDialogsAhead(QWidget& owner) {
    using PlatformSetup = bool (*)(QPrinter&, const std::string&, QWidget*);
    const PlatformSetup* setup = setup_.target<PlatformSetup>();
    if (!setup || *setup != &RunPrinterSetup)
        return;
    // Made, with the printer, on the window's thread: once the service
    // answers.
    printing_.CheckInBackground(owner, [this, &owner] {
        if (!ahead_)
            ahead_ = std::make_unique<AheadPrinterSetup>(printer(), owner);
    });
}

bool QtProgramPrinter::ChooseOutput(QWidget* owner) {
    if (printer().outputFormat() != QPrinter::PdfFormat)
        return true;
    const std::string named = printer().outputFileName().toStdString();
    std::error_code error;
    if (!named.empty() && !std::filesystem::exists(named, error) && !error)
        return true;
    const std::string chosen = chooseFile_ ? chooseFile_(named.empty() ? DefaultPrintFile() : named, owner) : "";
    if (chosen.empty())
        return false;
    printer().setOutputFileName(QString::fromStdString(chosen));
    if (ahead_)
        ahead_->Renew();
    return true;
}

std::optional<std::string> QtProgramPrinter::refusal() const {
    if (printer().outputFormat() == QPrinter::PdfFormat && printer().outputFileName().isEmpty())
        return "No printer is set up: choose one, or a file to print to, in Print setup.";
    return std::nullopt;
}

platform::Outcome<> QtProgramPrinter::PrintSheet(const std::function<void(QPainter&)>& draw) {
    if (const auto refused = refusal())
        return platform::Outcome<>::Failed(*refused);
    const QPageLayout chosen = printer().pageLayout();
    printer().setPageOrientation(QPageLayout::Portrait);
    const auto putBack = [&] { printer().setPageLayout(chosen); };

    FileOutput output(printer());
    if (output.refusal()) {
        putBack();
        return platform::Outcome<>::Failed(*output.refusal());
    }
    QPainter painter;
    if (!painter.begin(&printer())) {
        putBack();
        return platform::Outcome<>::Failed("The printer could not begin the document.");
    }
    try {
        draw(painter);
    } catch (const std::exception& failure) {
        printer().abort();
        painter.end();
        putBack();
        return platform::Outcome<>::Failed(failure.what());
    } catch (...) {
        // A cancelled job: nothing is sent.
        printer().abort();
        painter.end();
        putBack();
        throw;
    }
    const bool sent = painter.end() && printer().printerState() != QPrinter::Error;
    putBack();
    if (!sent)
        return platform::Outcome<>::Failed("The printer failed while printing.");
    return output.commit();
}

platform::Outcome<> QtProgramPrinter::PrintJob(int sheets, const std::function<platform::Outcome<>(int sheet)>& ready,
                                               const std::function<void(int sheet, QPainter&)>& paint) {
    if (const auto refused = refusal())
        return platform::Outcome<>::Failed(*refused);
    // The first sheet is readied before the document begins, so a job that
    // fails there sends nothing at all.
    if (sheets <= 0)
        return platform::Outcome<>::Done();
    if (platform::Outcome<> first = ready(0); !first)
        return first;
    FileOutput output(printer());
    if (output.refusal())
        return platform::Outcome<>::Failed(*output.refusal());
    QPainter painter;
    if (!painter.begin(&printer()))
        return platform::Outcome<>::Failed("The printer could not begin the document.");
    const auto failed = [&](std::string reason) {
        printer().abort();
        painter.end();
        return platform::Outcome<>::Failed(std::move(reason));
    };
    // A sheet not ready ends the document early, with the sheets before it.
    platform::Outcome<> ended = platform::Outcome<>::Done();
    try {
        for (int sheet = 0; sheet < sheets; ++sheet) {
            if (sheet > 0) {
                ended = ready(sheet);
                if (!ended)
                    break;
                if (!printer().newPage())
                    return failed("The printer could not begin a new page.");
            }
            paint(sheet, painter);
        }
    } catch (const std::exception& failure) {
        return failed(failure.what());
    }
    // Ending the document sends what was printed, a job that ended early too.
    if (!painter.end() || printer().printerState() == QPrinter::Error)
        return platform::Outcome<>::Failed("The printer failed while printing.");
    if (platform::Outcome<> committed = output.commit(); !committed)
        return committed;
    return ended;
}

namespace {

// The printer or file, paper, orientation, colour, copies, sides and
// resolution of one printer given to another.
void copySetUp(const QPrinter& from, QPrinter& to) {
    to.setOutputFormat(from.outputFormat());
    if (from.outputFormat() == QPrinter::NativeFormat)
        to.setPrinterName(from.printerName());
    to.setOutputFileName(from.outputFileName());
    to.setPageLayout(from.pageLayout());
    to.setColorMode(from.colorMode());
    to.setCopyCount(from.copyCount());
    to.setDuplex(from.duplex());
    to.setResolution(from.resolution());
}

} // namespace

std::unique_ptr<modMain::ProgramPrinter> QtProgramPrinter::ForOneJob() const {
    auto own = std::make_unique<QPrinter>(QPrinter::HighResolution);
    copySetUp(printer(), *own);
    return std::make_unique<QtProgramPrinter>(std::move(own), setup_, chooseFile_, printing_);
}

void QtProgramPrinter::KeepSetUpOf(const modMain::ProgramPrinter& oneJob) {
    if (const auto* own = dynamic_cast<const QtProgramPrinter*>(&oneJob); own && own != this) {
        copySetUp(own->printer(), printer());
        if (ahead_)
            ahead_->Renew();
    }
}

bool QtProgramPrinter::RunPrinterSetup(QPrinter& printer, const std::string& title, QWidget* owner) {
    const std::unique_ptr<QPrintDialog> dialog(NewPrinterSetupDialog(printer, owner));
    dialog->setWindowTitle(QString::fromStdString(title));
    platform::gui::CentreOnOwner(*dialog);
    return dialog->exec() == QDialog::Accepted;
}

std::string QtProgramPrinter::AskPrintFile(const std::string& proposed, QWidget* owner) {
    QtFileDialog platformDialog;
    return DocumentDialogs(platformDialog, owner).PrintToFile(proposed);
}

std::string QtProgramPrinter::DefaultPrintFile() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    std::error_code error;
    if (folder.isEmpty() || !std::filesystem::is_directory(folder.toStdString(), error))
        folder = QDir::homePath();
    return (std::filesystem::path(folder.toStdString()) / "Tesselo print.pdf").string();
}
