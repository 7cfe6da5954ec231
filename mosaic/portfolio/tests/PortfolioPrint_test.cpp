#include "mosaic/portfolio/tests/PortfolioPageFixture.h"

#include "imaging/picturebox/ZbpictureBox.h"
#include "mosaic/portfolio/model/PortfolioPrintLayout.h"
#include "testsupport/JobTestSupport.h"

#include <QApplication>
#include <QImage>
#include <QScopeGuard>
#include <QThread>
#include <QTest>
#include <QTimer>
#include <atomic>

namespace portfoliotest {
namespace {

// Where a stopped print goes: a printer's sheets, or a PDF file.
struct PrintTarget {
    const char* what;
    std::string file;
};
const PrintTarget PrintTargets[] = {{"a printer", ""}, {"a PDF file", "/tmp/album.pdf"}};

class PortfolioPrintTest : public PortfolioPageTest {
protected:
    PortfolioPrintTest() {
        window.printer.setup = [](modMain::PrinterFacts&) { return true; };
    }
    // The colour of a sheet at a place in millimetres from the printable
    // area's top-left corner (15 twips a device pixel).
    static QColor at(const QImage& sheet, double xMm, double yMm) {
        return sheet.pixelColor(static_cast<int>(portfolio::Millimetres(xMm) / 15),
                                static_cast<int>(portfolio::Millimetres(yMm) / 15));
    }
    static bool inked(const QImage& sheet, double xMm, double yMm, double widthMm, double heightMm) {
        for (double x = xMm; x < xMm + widthMm; x += 0.3)
            for (double y = yMm; y < yMm + heightMm; y += 0.3)
                if (at(sheet, x, y) != QColor(Qt::white))
                    return true;
        return false;
    }
};

TEST_F(PortfolioPrintTest, NothingToPrintOrACancelledDialogPrintsNothing) {
    page->PrintPortfolio();
    EXPECT_TRUE(window.printer.setupTitles.empty());
    addItem("A");
    window.printer.setup = nullptr;
    window.SetStatusText("Portfolio: album.vjPort");
    window.calls.clear();
    page->PrintPortfolio();
    EXPECT_EQ(window.printer.setupTitles, std::vector<std::string>{"Print Portfolio"});
    EXPECT_EQ(window.printer.jobs, 0);
    EXPECT_TRUE(window.calls.empty()) << "never busy";
    EXPECT_EQ(window.statusText, "Portfolio: album.vjPort") << "the line as it was";
}

TEST_F(PortfolioPrintTest, OneItemPrintsOnePageWithHeaderCreditLineAndTheItemAt20mm) {
    page->AddItem(solid(Qt::red, 100, 100), "", "Rose", false, {}, false);
    window.SetStatusText("Portfolio: album.vjPort");
    window.statusTexts.clear();
    page->PrintPortfolio();
    ASSERT_EQ(window.printer.sheets.size(), 1u);
    const QImage& sheet = window.printer.sheets[0];
    EXPECT_EQ(at(sheet, 20.5, 20.5), QColor(Qt::red));
    EXPECT_EQ(at(sheet, 19.5, 20.5), QColor(Qt::white));
    EXPECT_TRUE(inked(sheet, 20, 5, 20, 4)) << "the header";
    const double bottom = 822 * 20 / portfolio::TwipsPerMillimetre;
    EXPECT_TRUE(inked(sheet, 20, bottom - 15, 40, 5)) << "the credit line";
    // The caption, centred 2 mm under the 100-pixel cell.
    const double cellMm = 1500 / portfolio::TwipsPerMillimetre;
    EXPECT_TRUE(inked(sheet, 20, 20 + cellMm + 2, cellMm, 3));
    EXPECT_EQ(window.statusTexts, (std::vector<std::string>{"Printing page 1...", "Portfolio: album.vjPort"}))
        << "once printed, the line shows again what it showed";
    EXPECT_TRUE(window.enabled);
    EXPECT_TRUE(errors.empty());
}

TEST_F(PortfolioPrintTest, PagesFollowTheThumbnailSize) {
    for (int k = 0; k < 7; ++k)
        addItem("Item " + std::to_string(k));
    page->PrintPortfolio();
    EXPECT_EQ(window.printer.sheets.size(), 1u) << "100-pixel cells: seven fit one page";
    page->setThumbSize(3);
    window.printer.sheets.clear();
    window.statusTexts.clear();
    const std::string shown = window.statusText;
    page->PrintPortfolio();
    EXPECT_EQ(window.printer.sheets.size(), 2u) << "250-pixel cells: six a page";
    EXPECT_EQ(window.statusTexts, (std::vector<std::string>{"Printing page 1...", "Printing page 2...", shown}));
}

TEST_F(PortfolioPrintTest, AFailureShowsMessage600AndKeepsThePagesPrinted) {
    page->setThumbSize(3);
    for (int k = 0; k < 7; ++k)
        addItem("Item " + std::to_string(k));
    box(6).resize(0, 0); // the one item of page 2 shows no picture to print
    window.SetStatusText("Portfolio: album.vjPort");
    page->PrintPortfolio();
    EXPECT_EQ(window.printer.sheets.size(), 1u);
    ASSERT_EQ(errors, std::vector<int16_t>{600});
    EXPECT_EQ(reasons.back(), "The picture of \"Item 6\" cannot be printed.");
    EXPECT_TRUE(window.enabled);
    EXPECT_EQ(window.statusText, "Portfolio: album.vjPort");

    errors.clear();
    window.printer.failure = "Out of paper";
    page->PrintPortfolio();
    ASSERT_EQ(errors, std::vector<int16_t>{600});
    EXPECT_EQ(reasons.back(), "Out of paper");
    EXPECT_TRUE(window.enabled);
}

// A print to a PDF file is painted in a job, a printer's sheets on the
// window's thread: the pages are the same.
TEST_F(PortfolioPrintTest, APrintToAFileGivesThePagesAPrinterGets) {
    page->setThumbSize(3);
    for (int k = 0; k < 7; ++k)
        addItem("Item " + std::to_string(k), k % 2 ? Qt::blue : Qt::red);
    page->PrintPortfolio();
    const std::vector<QImage> onPrinter = window.printer.sheets;
    ASSERT_EQ(onPrinter.size(), 2u);

    window.printer.sheets.clear();
    window.printer.facts.OutputFile = "/tmp/album.pdf";
    window.statusTexts.clear();
    const std::string shown = window.statusText;
    page->PrintPortfolio();
    EXPECT_EQ(window.printer.sheets, onPrinter);
    EXPECT_EQ(window.statusTexts, (std::vector<std::string>{"Printing page 1...", "Printing page 2...", shown}));
    EXPECT_TRUE(window.enabled);
    EXPECT_TRUE(errors.empty());
}

// Escape as the print's first sheet is painted: the event loop turns
// before the next one (between a printer's sheets, in a file's job), so
// the print stops there and is aborted whole.
TEST_F(PortfolioPrintTest, EscapeStopsThePrintAndLeavesEverythingAsItWas) {
    page->setThumbSize(3);
    for (int k = 0; k < 7; ++k)
        addItem("Item " + std::to_string(k));
    for (const PrintTarget& c : PrintTargets) {
        window.printer.facts.OutputFile = c.file;
        window.printer.setup = [this](modMain::PrinterFacts&) {
            QTimer::singleShot(0, [this] {
                QWidget* focus = QApplication::focusWidget();
                QTest::keyClick(focus ? focus : page.get(), Qt::Key_Escape);
            });
            return true;
        };
        window.printer.sheets.clear();
        window.SetStatusText("Ready");
        const int jobs = window.printer.jobs;
        page->PrintPortfolio();
        EXPECT_EQ(window.printer.jobs, jobs + 1) << c.what;
        EXPECT_TRUE(window.printer.sheets.empty()) << c.what;
        EXPECT_EQ(window.statusText, "Ready") << c.what;
        EXPECT_EQ(window.printer.facts.OutputFile, c.file) << c.what;
        EXPECT_TRUE(window.enabled) << c.what;
        EXPECT_TRUE(errors.empty()) << c.what;
    }
}

// The window's printer, whose user presses Escape as the first sheet begins
// to be painted, and which keeps what that sheet showed when its paint
// ended. On the window's thread the key is pressed there and then; from a
// job's worker the window's thread presses it at its next look
// (pressWhenAsked), the worker waiting until it has.
class EscapeAsPaintingBegins : public modMain::MainWindowPrinter, public modMain::ProgramPrinter {
public:
    // window: where the key goes, read on the window's thread only.
    EscapeAsPaintingBegins(FakePrinter& printer, std::function<QWidget*()> window)
        : printer_(printer), window_(std::move(window)) {}

    modMain::ProgramPrinter& dlgPrinter() override { return *this; }
    modMain::PrinterFacts Facts() const override { return printer_.Facts(); }
    bool ShowPrinter(const std::string& title, QWidget* owner) override { return printer_.ShowPrinter(title, owner); }
    bool ChooseOutput(QWidget* owner) override { return printer_.ChooseOutput(owner); }
    platform::Outcome<> PrintSheet(const std::function<void(QPainter&)>& draw) override {
        return printer_.PrintSheet(draw);
    }
    platform::Outcome<> PrintJob(int sheets, const std::function<platform::Outcome<>(int sheet)>& ready,
                                 const std::function<void(int sheet, QPainter&)>& paint) override {
        const bool onWindowThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        return printer_.PrintJob(
            sheets, ready,
            [&](int sheet, QPainter& painter) {
                if (sheet == 0 && onWindowThread) {
                    QTest::keyClick(window_(), Qt::Key_Escape);
                } else if (sheet == 0) {
                    asked = true;
                    jobtest::waitFor(pressed);
                }
                const auto keep = qScopeGuard([&] { firstSheet = *static_cast<QImage*>(painter.device()); });
                paint(sheet, painter);
            });
    }
    std::unique_ptr<modMain::ProgramPrinter> ForOneJob() const override {
        return std::make_unique<EscapeAsPaintingBegins>(printer_, window_);
    }
    void KeepSetUpOf(const modMain::ProgramPrinter&) override {}

    // On the window's thread: presses Escape when a worker asked for it.
    void pressWhenAsked() {
        if (asked.exchange(false)) {
            QTest::keyClick(window_(), Qt::Key_Escape);
            pressed = true;
        }
    }

    // Shared by the printers for one job made of this one.
    inline static QImage firstSheet;
    inline static std::atomic<bool> asked = false;
    inline static std::atomic<bool> pressed = false;

private:
    FakePrinter& printer_;
    std::function<QWidget*()> window_;
};

// A sheet of large thumbnails takes a while to paint (at a printer's
// resolution, on a printer or into a PDF file): Escape stops the print
// within a row of pictures, and the document is aborted whole.
TEST_F(PortfolioPrintTest, EscapeStopsThePrintWithinARowOfPictures) {
    EscapeAsPaintingBegins printer(window.printer, [this] { return page.get(); });
    const PortfolioServices usual = services();
    page = makePage({usual.busy, usual.status, usual.toolBars, usual.pages, printer, usual.jobs, usual.reportError,
                     usual.imageServer, usual.import, usual.gridPage, usual.creditLine, usual.beep, usual.capacity});
    page->setThumbSize(3);
    for (int k = 0; k < 6; ++k)
        addItem("Item " + std::to_string(k));
    const auto picturesOnFirstSheet = [] {
        // Two 250-pixel cells a row, three rows, from 20 mm, 20 mm.
        const double cellAndGapMm = 250 * 15 / portfolio::TwipsPerMillimetre + 20;
        int pictures = 0;
        for (const int row : {0, 1, 2})
            for (const int column : {0, 1})
                if (at(EscapeAsPaintingBegins::firstSheet, 21 + column * cellAndGapMm, 21 + row * cellAndGapMm) ==
                    QColor(Qt::red))
                    ++pictures;
        return pictures;
    };
    for (const PrintTarget& c : PrintTargets) {
        window.printer.facts.OutputFile = c.file;
        window.printer.sheets.clear();
        EscapeAsPaintingBegins::firstSheet = QImage();
        EscapeAsPaintingBegins::pressed = false;
        const jobtest::Poll press([&] {
            printer.pressWhenAsked();
            return false;
        });
        window.SetStatusText("Ready");
        page->PrintPortfolio();
        EXPECT_LE(picturesOnFirstSheet(), 2) << c.what;
        EXPECT_TRUE(window.printer.sheets.empty()) << c.what;
        EXPECT_EQ(window.statusText, "Ready") << c.what;
        EXPECT_TRUE(window.enabled) << c.what;
        EXPECT_TRUE(errors.empty()) << c.what;
    }
}

} // namespace
} // namespace portfoliotest
