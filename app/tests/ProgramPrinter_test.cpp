#include "FileCommandFakes.h"
#include "app/ProgramPrinter.h"
#include "app/frmPrint.h"
#include "mosaic/portfolio/Portfolio.h"
#include "platform/gui/Screen.h"
#include "testsupport/BuiltImageServer.h"
#include "testsupport/TempDir.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>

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
            std::move(pdf), [this](QPrinter& chosen, const std::string& title, QWidget*) {
                setupTitle = title;
                chosen.setPageOrientation(chooseLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
                return true;
            });
    }
    void TearDown() override { platform::gui::setTwipsPerPixel(0); }

protected:
    // Prints a 640 x 480 picture through the print dialog.
    void print() {
        frmPrint form({window, window, window, *printer, core::ImageServer(server)});
        form.PrintPicture = solidPicture(640, 480, QColor(30, 90, 200));
        form.AsArtWork = true;
        ASSERT_TRUE(form.Load());
        form.PrintNow();
    }

    testsupport::TempDir dir;
    const std::string output = dir.file("sheet.pdf");
    TabbedWindow window;
    std::shared_ptr<ForwardingServer> server =
        std::make_shared<ForwardingServer>(std::make_shared<core::LumexaConnection>());
    std::unique_ptr<QtProgramPrinter> printer;
    bool chooseLandscape = false;
    std::string setupTitle;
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
    printer->Printer().setOutputFileName(QString::fromStdString(dir.file("no/folder/sheet.pdf")));
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    print();
    ASSERT_EQ(messageCodes(driver), std::vector<int>{600});
    EXPECT_NE(driver.seen.front().message.find("Reason: The printer could not begin"), std::string::npos);
    EXPECT_EQ(printer->Facts().Orientation, 1);
}

TEST_F(PdfPrintTest, AJobOfSeveralSheetsEndsWithTheSheetsReadyBeforeAFailure) {
    std::string error;
    std::vector<int> painted;
    const auto paint = [&](int sheet, QPainter& painter) {
        painted.push_back(sheet);
        painter.fillRect(QRect(0, 0, 100, 100), Qt::black);
    };
    EXPECT_TRUE(printer->PrintJob(
        3, [](int, std::string&) { return true; }, paint, error))
        << error;
    EXPECT_EQ(pdfPages(testsupport::readFile(output)).size(), 3u);

    painted.clear();
    const auto readyUntilTheThird = [](int sheet, std::string& reason) {
        reason = "no picture";
        return sheet < 2;
    };
    EXPECT_FALSE(printer->PrintJob(3, readyUntilTheThird, paint, error));
    EXPECT_EQ(error, "no picture");
    EXPECT_EQ(painted, (std::vector<int>{0, 1}));
    EXPECT_EQ(pdfPages(testsupport::readFile(output)).size(), 2u);
}

// The window's printer role answered by the program's printer.
struct PrinterRole : modMain::MainWindowPrinter {
    explicit PrinterRole(modMain::ProgramPrinter& printer) : printer(printer) {}
    modMain::ProgramPrinter& dlgPrinter() override { return printer; }
    modMain::ProgramPrinter& printer;
};

TEST_F(PdfPrintTest, APortfolioPrintsItsPagesToTheFile) {
    PrinterRole role(*printer);
    std::vector<int16_t> errors;
    const std::unique_ptr<Portfolio> shown = MakePortfolioPage(PortfolioServices{
        .busy = window,
        .status = window,
        .toolBars = window,
        .pages = window,
        .printer = role,
        .reportError = [&](int16_t code, const std::vector<core::Variant>&) { errors.push_back(code); },
        .imageServer = core::ImageServer(server),
        .import = nullptr,
        .gridPage = {},
        .creditLine = [] { return std::string("Tesselo!"); },
        .beep = {}});
    Portfolio& page = *shown;
    page.resize(800, 600);
    page.Initialize();
    page.setThumbSize(3);
    for (int k = 0; k < 7; ++k)
        page.AddItem(solidPicture(120, 80, QColor(30, 90, 200)), "", std::string(40, 'W'), false, {}, true);
    page.PrintPortfolio();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(setupTitle, "Print Portfolio");
    EXPECT_EQ(pdfPages(testsupport::readFile(output)).size(), 2u);
    EXPECT_TRUE(window.enabled);
}

} // namespace
