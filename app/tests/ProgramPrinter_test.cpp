#include "FileCommandFakes.h"
#include "OutputObstacles.h"
#include "app/DocumentDialogs.h"
#include "app/ProgramPrinter.h"
#include "app/frmPrint.h"
#include "mosaic/portfolio/Portfolio.h"
#include "platform/gui/Screen.h"
#include "testsupport/BuiltImageServer.h"
#include "testsupport/NamedControl.h"
#include "testsupport/TempDir.h"

#include <QGroupBox>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <deque>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>

using testsupport::named;

namespace {

// The pages of a PDF file, each as "<width>x<height>" in points.
std::vector<std::string> pdfPages(const std::string& pdf) {
    std::vector<std::string> pages;
    static const std::regex page(R"(/Type\s*/Page\b[^s][\s\S]*?/MediaBox\s*\[\s*0\s+0\s+(\d+)(?:\.\d*)?\s+(\d+))");
    for (auto found = std::sregex_iterator(pdf.begin(), pdf.end(), page); found != std::sregex_iterator(); ++found)
        pages.push_back((*found)[1].str() + "x" + (*found)[2].str());
    return pages;
}

// The program's printer writing PDF files, its set-up dialog answered by
// the test, on the fake main window and the image server as built.
class PdfPrintTest : public testing::Test {
public:
    static void SetUpTestSuite() { testsupport::registerBuiltImageServer(); }

    void SetUp() override {
        platform::gui::setTwipsPerPixel(15);
        auto pdf = std::make_unique<QPrinter>(QPrinter::HighResolution);
        pdf->setOutputFormat(QPrinter::PdfFormat);
        pdf->setOutputFileName(QString::fromStdString(output));
        printer = std::make_unique<QtProgramPrinter>(
            std::move(pdf),
            [this](QPrinter& chosen, const std::string& title, QWidget*) {
                setupTitle = title;
                chosen.setPageOrientation(chooseLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
                if (!chooseFile.empty())
                    chosen.setOutputFileName(QString::fromStdString(chooseFile));
                return true;
            },
            [this](const std::string& proposed, QWidget* owner) {
                proposals.push_back(proposed);
                return DocumentDialogs(files, owner).PrintToFile(proposed);
            });
    }
    void TearDown() override { platform::gui::setTwipsPerPixel(0); }

protected:
    // Prints a 640 x 480 picture through the print dialog: false when the
    // print was cancelled.
    bool print() {
        frmPrint form({window, window, window, *printer, core::ImageServer(server), jobs},
                      {.PrintPicture = solidPicture(640, 480, QColor(30, 90, 200)), .AsArtWork = true});
        EXPECT_TRUE(form.Load());
        return form.PrintNow();
    }

    testsupport::TempDir dir;
    const std::string output = dir.file("sheet.pdf");
    TabbedWindow window;
    modMain::WindowJobs jobs{&window, &window};
    std::shared_ptr<ForwardingServer> server =
        std::make_shared<ForwardingServer>(std::make_shared<core::LumexaConnection>());
    std::unique_ptr<QtProgramPrinter> printer;
    bool chooseLandscape = false;
    // The file the set-up dialog chooses to print to; none keeps the one set up.
    std::string chooseFile;
    std::string setupTitle;
    // The print-to-file dialog: the names it proposed, and its answers.
    std::vector<std::string> proposals;
    ScriptedFileDialog files;
};

TEST_F(PdfPrintTest, TheFactsComeFromThePapersPointsAndThePrintersResolution) {
    const modMain::PrinterFacts facts = printer->Facts();
    EXPECT_EQ(facts.PaperWidth, 595 * 20);
    EXPECT_EQ(facts.PaperHeight, 842 * 20);
    EXPECT_EQ(facts.PrintableWidth, 575 * 20);
    EXPECT_EQ(facts.PrintableHeight, 822 * 20);
    EXPECT_EQ(facts.Orientation, 1);
    EXPECT_TRUE(facts.Color);
    EXPECT_DOUBLE_EQ(facts.TwipsPerPixelX, 1440.0 / printer->Printer().resolution());
}

TEST_F(PdfPrintTest, PortraitAndLandscapeEachPrintOneUprightSheetOfThePaper) {
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    print();
    EXPECT_EQ(pdfPages(testsupport::readFile(output)), std::vector<std::string>{"595x842"});

    chooseLandscape = true;
    EXPECT_TRUE(printer->ShowPrinter("Select printer", nullptr));
    EXPECT_EQ(setupTitle, "Select printer");
    EXPECT_EQ(printer->Facts().Orientation, 2);
    EXPECT_EQ(printer->Facts().PaperWidth, 842 * 20);
    std::filesystem::remove(output);
    print();
    EXPECT_EQ(pdfPages(testsupport::readFile(output)), std::vector<std::string>{"595x842"});
    EXPECT_TRUE(driver.seen.empty());
    // The choice stays with the program's printer for the run, and only there.
    EXPECT_EQ(printer->Facts().Orientation, 2);
    EXPECT_EQ(QtProgramPrinter().Facts().Orientation, 1);
}

// Only the platform's set-up dialog is made ahead: a printer given its own
// set-up keeps it.
TEST_F(PdfPrintTest, ASetUpOtherThanThePlatformsDialogIsNotMadeAhead) {
    QWidget owner;
    printer->MakeSetupDialogsAhead(owner);
    QCoreApplication::processEvents();
    ASSERT_TRUE(owner.findChildren<QPrintDialog*>().isEmpty());
    EXPECT_TRUE(printer->ShowPrinter("Select printer", &owner));
    EXPECT_EQ(setupTitle, "Select printer");
}

TEST_F(PdfPrintTest, AJobWhoseTurnFailsWritesNoPage) {
    chooseLandscape = true;
    printer->ShowPrinter("Select printer", nullptr);
    server->refuse = [](const std::string& call) { return call.find("rotate") != std::string::npos; };
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    print();
    EXPECT_EQ(messageCodes(driver), std::vector<int>{600});
    EXPECT_FALSE(std::filesystem::exists(output));
    EXPECT_TRUE(window.enabled);
    EXPECT_EQ(window.mousePointer, 0);
}

TEST_F(PdfPrintTest, APrinterThatCannotBeginReportsWhy) {
    const std::string unreachable = dir.file("no/folder/sheet.pdf");
    printer->Printer().setOutputFileName(QString::fromStdString(unreachable));
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    print();
    ASSERT_EQ(messageCodes(driver), std::vector<int>{600});
    EXPECT_NE(
        driver.seen.front().message.find("Reason: Unable to write " + unreachable + ": No such file or directory"),
        std::string::npos)
        << driver.seen.front().message;
    EXPECT_EQ(printer->Facts().Orientation, 1);
}

// Where the atomic writer cannot take the print (a FIFO, a device, a folder
// at the file's name, a folder that takes no new file) the print ends with
// the writer's reason and the file is never opened: a FIFO would keep the
// print waiting for ever, a device would swallow it without a word. A
// print cut short by a full disk leaves the old file whole.
TEST_F(PdfPrintTest, APrintToAFileTheWriterCannotTakeEndsWithItsReasonAndOpensNothing) {
    int made = 0;
    for (const Obstacle obstacle : AllObstacles)
        for (const bool job : {false, true}) {
            SCOPED_TRACE(obstacleName(obstacle) + (job ? ", a job of sheets" : ", a sheet"));
            ObstacleAt target(obstacle, dir.path() / std::to_string(++made) / "sheet.pdf");
            printer->Printer().setOutputFileName(QString::fromStdString(target.path().string()));
            const auto paint = [](QPainter& painter) { painter.fillRect(QRect(0, 0, 600, 600), Qt::blue); };
            platform::Outcome<> printed = platform::Outcome<>::Done();
            {
                const ObstacleAt::Blocking blocking(target);
                printed = job ? printer->PrintJob(
                                    2, [](int) { return platform::Outcome<>::Done(); },
                                    [&](int, QPainter& painter) { paint(painter); })
                              : printer->PrintSheet(paint);
            }
            EXPECT_TRUE(printed.IsFailed());
            const std::string& error = printed.Reason();
            EXPECT_EQ(error.rfind("Unable to write " + target.path().string() + ": ", 0), 0u) << error;
            if (obstacle != Obstacle::FullDisk) { // Qt's printer tells no reason of its own
                EXPECT_NE(error.find(target.reason()), std::string::npos) << error;
            }
            EXPECT_TRUE(target.intact());
            EXPECT_EQ(printer->Facts().OutputFile, target.path().string());
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(target.path().parent_path()), {}),
                      obstacle == Obstacle::Device ? 2 : 1)
                << "no temporary file is left";
        }
}

TEST_F(PdfPrintTest, AJobOfSeveralSheetsEndsWithTheSheetsReadyBeforeAFailure) {
    std::vector<int> painted;
    const auto paint = [&](int sheet, QPainter& painter) {
        painted.push_back(sheet);
        painter.fillRect(QRect(0, 0, 100, 100), Qt::black);
    };
    const platform::Outcome<> printed = printer->PrintJob(
        3, [](int) { return platform::Outcome<>::Done(); }, paint);
    EXPECT_TRUE(printed) << printed.Reason();
    EXPECT_EQ(pdfPages(testsupport::readFile(output)).size(), 3u);

    painted.clear();
    const auto readyUntilTheThird = [](int sheet) {
        return sheet < 2 ? platform::Outcome<>::Done() : platform::Outcome<>::Failed("no picture");
    };
    const platform::Outcome<> cutShort = printer->PrintJob(3, readyUntilTheThird, paint);
    EXPECT_TRUE(cutShort.IsFailed());
    EXPECT_EQ(cutShort.Reason(), "no picture");
    EXPECT_EQ(painted, (std::vector<int>{0, 1}));
    EXPECT_EQ(pdfPages(testsupport::readFile(output)).size(), 2u);
}

TEST_F(PdfPrintTest, APrintNeverReplacesAFileUnasked) {
    // Print Portfolio wrote the file the printer is set up for.
    testsupport::writeFile(output, "the portfolio's print");
    std::deque<void (*)(frmDialog&)> answers;
    ModalDialogDriver driver([&](frmDialog& dialog) {
        ASSERT_FALSE(answers.empty()) << "an unexpected message";
        const auto answer = answers.front();
        answers.pop_front();
        answer(dialog);
    });

    // The file is asked for, proposing the one set up; keeping its name asks
    // before replacing it. No: asked again, and cancelled there.
    files.answers = {output};
    answers = {ModalDialogDriver::pressCancel};
    EXPECT_FALSE(print());
    EXPECT_EQ(proposals, std::vector<std::string>{output});
    ASSERT_EQ(driver.seen.size(), 1u);
    EXPECT_EQ(driver.seen[0].message, output + " already exists.\nDo you want to replace it?");
    EXPECT_TRUE(testsupport::readFile(output) == "the portfolio's print");

    // Another name: the print goes there and the printer keeps it.
    const std::string other = dir.file("presentation");
    files.answers = {other};
    EXPECT_TRUE(print());
    EXPECT_TRUE(testsupport::readFile(output) == "the portfolio's print");
    EXPECT_EQ(pdfPages(testsupport::readFile(other + ".pdf")), std::vector<std::string>{"595x842"});
    EXPECT_EQ(printer->Facts().OutputFile, other + ".pdf");
    EXPECT_EQ(printer->Facts().DeviceName, "PDF file presentation.pdf");

    // Printed again: replaced once the user says so.
    files.answers = {other + ".pdf"};
    answers = {ModalDialogDriver::pressOK};
    EXPECT_TRUE(print());
    EXPECT_EQ(proposals.back(), other + ".pdf");
    EXPECT_EQ(driver.seen.size(), 2u);
    EXPECT_TRUE(answers.empty());
}

TEST_F(PdfPrintTest, WithoutAPrinterTheFirstPrintAsksForItsFile) {
    // As the program's printer is where no printer is installed.
    printer->Printer().setOutputFileName({});
    EXPECT_EQ(printer->Facts().DeviceName, "PDF file, named when printing");
    EXPECT_EQ(printer->Facts().OutputFile, "");
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    files.answers = {dir.file("first.pdf")};
    EXPECT_TRUE(print());
    EXPECT_TRUE(driver.seen.empty()); // no message 600
    EXPECT_EQ(proposals, std::vector<std::string>{QtProgramPrinter::DefaultPrintFile()});
    EXPECT_EQ(pdfPages(testsupport::readFile(dir.file("first.pdf"))), std::vector<std::string>{"595x842"});

    // Cancelling the file prints nothing and tells nothing.
    printer->Printer().setOutputFileName({});
    EXPECT_FALSE(print());
    EXPECT_TRUE(driver.seen.empty());
}

TEST_F(PdfPrintTest, ThePrintDialogNamesTheFileAPrintGoesTo) {
    frmPrint form({window, window, window, *printer, core::ImageServer(server), jobs},
                  {.PrintPicture = solidPicture(64, 48, Qt::white)});
    ASSERT_TRUE(form.Load());
    const auto* preview = named<QGroupBox>(form, "frPreview");
    EXPECT_EQ(preview->title(), "Preview: PDF file sheet.pdf (21.0x29.7)");
    EXPECT_EQ(preview->toolTip().toStdString(), output);

    // A name too long for the frame is shortened in its middle.
    const std::string longName = dir.file(std::string(120, 'n') + ".pdf");
    printer->Printer().setOutputFileName(QString::fromStdString(longName));
    frmPrint again({window, window, window, *printer, core::ImageServer(server), jobs},
                   {.PrintPicture = solidPicture(64, 48, Qt::white)});
    ASSERT_TRUE(again.Load());
    const auto* shortened = named<QGroupBox>(again, "frPreview");
    EXPECT_TRUE(shortened->title().startsWith("Preview: PDF file nnn"));
    EXPECT_TRUE(shortened->title().endsWith("nn.pdf (21.0x29.7)"));
    EXPECT_TRUE(shortened->title().contains(QChar(0x2026)));
    EXPECT_LT(QFontMetrics(shortened->font()).horizontalAdvance(shortened->title()), shortened->width());
    EXPECT_EQ(shortened->toolTip().toStdString(), longName);
}

// The window's printer role answered by the program's printer.
struct PrinterRole : modMain::MainWindowPrinter {
    explicit PrinterRole(modMain::ProgramPrinter& printer) : printer(printer) {}
    modMain::ProgramPrinter& dlgPrinter() override { return printer; }
    modMain::ProgramPrinter& printer;
};

// A portfolio page of seven items that prints on the printer; the codes
// of its messages go to errors.
std::unique_ptr<Portfolio> portfolioOf(modMain::MainWindowPrinter& printer, TabbedWindow& window,
                                       std::shared_ptr<ForwardingServer> server, std::vector<int16_t>& errors) {
    static modMain::InlineJobs jobs;
    std::unique_ptr<Portfolio> page = std::make_unique<Portfolio>(PortfolioServices{
        .busy = window,
        .status = window,
        .toolBars = window,
        .pages = window,
        .printer = printer,
        .jobs = jobs,
        .reportError = [&errors](int16_t code, const std::vector<core::Variant>&) { errors.push_back(code); },
        .imageServer = core::ImageServer(std::move(server)),
        .import = nullptr,
        .gridPage = {},
        .creditLine = [] { return std::string("Tesselo!"); },
        .beep = {}});
    page->resize(800, 600);
    page->Initialize();
    page->setThumbSize(3);
    for (int k = 0; k < 7; ++k)
        page->AddItem(solidPicture(120, 80, QColor(30, 90, 200)), "", std::string(40, 'W'), false, {}, true);
    return page;
}

TEST_F(PdfPrintTest, APortfolioPrintsItsPagesToTheFile) {
    PrinterRole role(*printer);
    std::vector<int16_t> errors;
    portfolioOf(role, window, server, errors)->PrintPortfolio();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(setupTitle, "Print Portfolio");
    EXPECT_EQ(pdfPages(testsupport::readFile(output)).size(), 2u);
    EXPECT_TRUE(window.enabled);
}

TEST_F(PdfPrintTest, PrintPortfolioAsksBeforeReplacingTheFileSetUp) {
    testsupport::writeFile(output, "an earlier print");
    PrinterRole role(*printer);
    std::vector<int16_t> errors;
    const auto page = portfolioOf(role, window, server, errors);
    std::deque<void (*)(frmDialog&)> answers;
    ModalDialogDriver driver([&](frmDialog& dialog) {
        ASSERT_FALSE(answers.empty()) << "an unexpected message";
        const auto answer = answers.front();
        answers.pop_front();
        answer(dialog);
    });

    // Asked for the file after the printer dialog, proposing the one set up:
    // No to replacing it, then cancelled.
    files.answers = {output};
    answers = {ModalDialogDriver::pressCancel};
    page->PrintPortfolio();
    EXPECT_EQ(setupTitle, "Print Portfolio");
    EXPECT_EQ(proposals, std::vector<std::string>{output});
    ASSERT_EQ(driver.seen.size(), 1u);
    EXPECT_EQ(driver.seen[0].message, output + " already exists.\nDo you want to replace it?");
    EXPECT_TRUE(testsupport::readFile(output) == "an earlier print");

    // Yes replaces it.
    files.answers = {output};
    answers = {ModalDialogDriver::pressOK};
    page->PrintPortfolio();
    EXPECT_EQ(pdfPages(testsupport::readFile(output)).size(), 2u);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(window.enabled);
}

TEST_F(PdfPrintTest, WhatPrintPortfolioChoosesServesItsPrintOnly) {
    // Set up for the portfolio's print: landscape, to a file of its own.
    const std::string portfolioFile = dir.file("portfolio.pdf");
    chooseFile = portfolioFile;
    chooseLandscape = true;
    PrinterRole role(*printer);
    std::vector<int16_t> errors;
    portfolioOf(role, window, server, errors)->PrintPortfolio();
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(pdfPages(testsupport::readFile(portfolioFile)).empty());
    EXPECT_FALSE(std::filesystem::exists(output));

    // File > Print afterwards prints upright to the file set up before.
    EXPECT_EQ(printer->Facts().OutputFile, output);
    EXPECT_EQ(printer->Facts().Orientation, 1);
    const std::string portfolioPrint = testsupport::readFile(portfolioFile);
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    EXPECT_TRUE(print());
    EXPECT_TRUE(driver.seen.empty());
    EXPECT_TRUE(proposals.empty()); // nothing to ask: the file set up is new
    EXPECT_EQ(pdfPages(testsupport::readFile(output)), std::vector<std::string>{"595x842"});
    EXPECT_TRUE(testsupport::readFile(portfolioFile) == portfolioPrint);
}

} // namespace
