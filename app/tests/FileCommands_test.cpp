#include "FileCommandFakes.h"
#include "app/DesignFiles.h"
#include "app/frmPrint.h"
#include "core/model/DesignContainer.h"
#include "core/model/clsMemMan.h"
#include "platform/gui/Screen.h"
#include "testsupport/BuiltImageServer.h"
#include "testsupport/EscapeWhenWaiting.h"
#include "testsupport/ImageBytes.h"
#include "testsupport/JobTestSupport.h"
#include "testsupport/StoppableImageServer.h"
#include "testsupport/TempDir.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMimeData>
#include <QTest>
#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <utility>

namespace fs = std::filesystem;
using Log = std::vector<std::string>;
using modMain::ArtWorkTab;
using modMain::GridDesignTab;
using modMain::MosaicTab;
using modMain::PortfolioTab;
using modMain::PresentationTab;

namespace {

// The flat colours of the three marks.
const QColor SmallMarkColour(200, 0, 0);
const QColor MarkColour(0, 160, 0);
const QColor LargeMarkColour(0, 0, 220);

// What the print command filled the print dialog with, of what the dialog
// reads: how it scales the picture, the picture, and where the mark goes.
struct PrintFields {
    bool asArtWork;
    int pictureWidth;
    MarkCorner markPlace;
};

class FileCommandsTest : public testing::Test {
public:
    static void SetUpTestSuite() { testsupport::registerBuiltImageServer(); }

    void SetUp() override {
        platform::gui::setTwipsPerPixel(15);
        window.marks = {{"SmallMark", solidPicture(75, 36, SmallMarkColour)},
                        {"Mark", solidPicture(150, 72, MarkColour)},
                        {"LargeMark", solidPicture(250, 120, LargeMarkColour)}};
    }
    void TearDown() override { platform::gui::setTwipsPerPixel(0); }

protected:
    CommandPage& page(int16_t tab) { return *pages[static_cast<size_t>(tab)]; }
    // The Mosaic page made one whose picture is composed, of the size given.
    ComposedPage& composedMosaic(int width, int height) {
        auto composed = std::make_unique<ComposedPage>("Mosaic", log, window);
        composed->picture = solidPicture(width, height, Qt::white);
        ComposedPage& made = *composed;
        pages[MosaicTab] = std::move(composed);
        return made;
    }
    void show(int16_t tab) { window.shown = tab; }
    // The log since the last call, and the window's calls.
    Log takeLog() { return std::exchange(log, {}); }

    Log log;
    std::array<std::unique_ptr<CommandPage>, modMain::PageCount> pages{
        std::make_unique<CommandPage>("Grid", log), std::make_unique<CommandPage>("Art", log),
        std::make_unique<CommandPage>("Mosaic", log), std::make_unique<CommandPage>("Portfolio", log),
        std::make_unique<CommandPage>("Presentation", log)};
    TabbedWindow window;
    modMain::WindowJobs jobs{&window, &window};
    ScriptedFileDialog fileDialog;
    DocumentDialogs dialogs{fileDialog};
    std::shared_ptr<ForwardingServer> server =
        std::make_shared<ForwardingServer>(std::make_shared<core::LumexaConnection>());
    int writeError = 0;
    std::vector<PrintFields> printed;
    int exits = 0;
    FileCommands commands{{
        .window = window,
        .jobs = jobs,
        .page = [this](int16_t tab) -> modMain::DocumentPage* { return pages.at(static_cast<size_t>(tab)).get(); },
        .shownTab = [this] { return window.shown; },
        .dialogs = dialogs,
        .server = core::ImageServer(server),
        .owner = nullptr,
        .exit = [this] { ++exits; },
        .showPrint =
            [this](frmPrint& form) {
                printed.push_back(
                    {form.Request().AsArtWork, form.Request().PrintPicture.widthPixels(), form.Request().MarkPlace});
            },
        .mayWrite = [this](const fs::path&) { return writeError; },
    }};
    testsupport::TempDir dir;
};

TEST_F(FileCommandsTest, ADesignFileKeepsEveryByteAndAShortDesignReplacesALongerOneWhole) {
    const std::string bytes("VJdes1.0\0\x80\x81\xfe\xff plain\r\n", 22);
    page(GridDesignTab).pattern = bytes;
    fileDialog.answers = {dir.file("rose")};
    EXPECT_TRUE(commands.SaveDesign());
    const std::string path = dir.file("rose.vjDes");
    EXPECT_EQ(testsupport::readFile(path), bytes);

    page(GridDesignTab).pattern.clear();
    show(MosaicTab);
    commands.OpenDesignFromFile(path);
    EXPECT_EQ(window.shown, GridDesignTab);
    EXPECT_EQ(page(GridDesignTab).pattern, bytes);
    EXPECT_EQ(takeLog(), Log{"Grid SetPattern 22 bytes"});

    // The second save replaces the file after the question.
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    page(GridDesignTab).pattern = "short";
    fileDialog.answers = {path};
    EXPECT_TRUE(commands.SaveDesign());
    EXPECT_EQ(testsupport::readFile(path), "short");
    ASSERT_EQ(driver.seen.size(), 1u);
    EXPECT_NE(driver.seen.front().message.find("already exists"), std::string::npos);
}

TEST_F(FileCommandsTest, AFileThatIsNoDesignIsMessage30AndChangesNoPage) {
    testsupport::writeFile(dir.path() / "empty.vjDes", "");
    {
        std::ofstream large(dir.path() / "large.vjDes", std::ios::binary);
        large.seekp(static_cast<std::streamoff>(MaxDesignFileBytes));
        large.put('x');
    }
    fs::create_directory(dir.path() / "folder.vjDes");
    const std::string missing = dir.file("missing.vjDes");
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    for (const int16_t tab : {MosaicTab, ArtWorkTab}) {
        show(tab);
        for (const char* name : {"missing.vjDes", "empty.vjDes", "large.vjDes", "folder.vjDes"})
            commands.OpenDesignFromFile(dir.file(name));
    }
    EXPECT_EQ(messageCodes(driver), std::vector<int>(8, 30));
    EXPECT_TRUE(takeLog().empty());
    EXPECT_TRUE(window.calls.empty()); // no page was selected
    EXPECT_FALSE(fs::exists(missing));
}

// The design page takes a new grid or an opened design out of sight and is
// shown only once it took it: a cancelled "New grid" dialog or a design it
// refuses leaves the page shown (and with it the tool bars and the focus).
TEST_F(FileCommandsTest, ACancelledNewGridOrARefusedDesignShowsNoOtherPage) {
    const std::string path = dir.file("noise.vjDes");
    testsupport::writeFile(path, "no design at all");
    page(GridDesignTab).takesDesigns = false;
    show(MosaicTab);
    commands.NewGrid();
    commands.OpenDesignFromFile(path);
    fileDialog.answers = {path};
    commands.OpenDesign();
    EXPECT_EQ(window.shown, MosaicTab);
    EXPECT_TRUE(window.calls.empty()) << "no page was selected";
    EXPECT_EQ(page(GridDesignTab).pattern, "");
}

TEST_F(FileCommandsTest, AFailedWriteIsMessage20AndLeavesTheOldFileWhole) {
    const std::string path = dir.file("rose.vjDes");
    testsupport::writeFile(path, "the old design");
    page(GridDesignTab).pattern = "a new design";
    writeError = ENOSPC; // the file system refuses the new file
    fileDialog.answers = {path};
    ModalDialogDriver driver(ModalDialogDriver::pressOK); // yes, replace it
    EXPECT_FALSE(commands.SaveDesign());
    EXPECT_EQ(messageCodes(driver), (std::vector<int>{-1, 20}));
    EXPECT_NE(driver.seen.at(1).message.find("Unable to save that pattern.\nReason: No space left on device"),
              std::string::npos);
    EXPECT_EQ(testsupport::readFile(path), "the old design");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1); // no leftovers
}

TEST_F(FileCommandsTest, OpeningOnTheArtWorkPageMakesItsArtWorkAndLeavesTheGrid) {
    const std::string path = dir.file("art.vjDes");
    testsupport::writeFile(path, "art work text");
    page(GridDesignTab).pattern = "the grid's design";
    show(ArtWorkTab);
    fileDialog.answers = {path};
    commands.OpenDesign();
    EXPECT_EQ(fileDialog.requests.back().title, "Open design");
    EXPECT_EQ(takeLog(), (Log{"Art SetPattern 13 bytes", "Art ApplyEffects"}));
    EXPECT_EQ(window.shown, ArtWorkTab);
    EXPECT_TRUE(window.calls.empty());
    EXPECT_EQ(page(GridDesignTab).pattern, "the grid's design");
}

TEST_F(FileCommandsTest, SaveDesignTakesThePagesDesignAndProposesAnItemsCaption) {
    page(ArtWorkTab).pattern = "art";
    page(PortfolioTab).pattern = "item design";
    page(PortfolioTab).itemName = "Tulip";
    page(PortfolioTab).selected = 2;
    page(MosaicTab).pattern = page(PresentationTab).pattern = "never saved";
    for (const int16_t tab : {GridDesignTab, ArtWorkTab, MosaicTab, PortfolioTab, PresentationTab}) {
        show(tab);
        EXPECT_FALSE(commands.SaveDesign()) << tab; // cancelled, or nothing to save
    }
    ASSERT_EQ(fileDialog.requests.size(), 2u); // the grid has no design yet
    EXPECT_EQ(fileDialog.requests[0].fileName, "");
    EXPECT_EQ(fileDialog.requests[1].fileName, "Tulip");
}

TEST_F(FileCommandsTest, TheFileMenuOffersWhatTheShownPageHas) {
    const struct {
        int16_t tab;
        int32_t selected;
        bool exportPicture, saveDesign, print;
    } cases[] = {
        {GridDesignTab, -1, true, true, true}, {ArtWorkTab, -1, true, true, true},
        {MosaicTab, -1, true, false, true},    {PortfolioTab, -1, false, false, false},
        {PortfolioTab, 0, true, true, true},   {PresentationTab, -1, true, false, true},
    };
    for (const auto& c : cases) {
        show(c.tab);
        page(PortfolioTab).selected = c.selected;
        const FileCommands::MenuEnabling enabling = commands.FileMenuEnabling();
        EXPECT_EQ(enabling.exportPicture, c.exportPicture) << c.tab << " " << c.selected;
        EXPECT_EQ(enabling.saveDesign, c.saveDesign) << c.tab << " " << c.selected;
        EXPECT_EQ(enabling.print, c.print) << c.tab << " " << c.selected;
    }
}

TEST_F(FileCommandsTest, PrintFillsTheDialogFromTheShownPage) {
    CommandPage& grid = page(GridDesignTab);
    grid.printPicture = solidPicture(300, 300, Qt::white);
    grid.picture = solidPicture(30, 20, Qt::white);
    page(ArtWorkTab).picture = solidPicture(64, 48, Qt::white);
    CommandPage& portfolio = page(PortfolioTab);

    show(GridDesignTab);
    commands.Print();
    show(ArtWorkTab);
    commands.Print();
    show(PortfolioTab);
    commands.Print(); // no selected item: no dialog
    portfolio.selected = 0;
    portfolio.picture = solidPicture(40, 40, Qt::white);
    portfolio.pattern = modMain::PackDesign("Width=12\r\nHeight=7\r\nRow1=#FFFFFF");
    commands.Print(); // a design item: scaled as a design
    portfolio.asArtWork = true;
    commands.Print(); // an art-work item: scaled as art work
    show(PresentationTab);
    commands.Print(); // no picture: no dialog
    page(PresentationTab).picture = solidPicture(50, 50, Qt::white);
    commands.Print();

    ASSERT_EQ(printed.size(), 5u);
    const auto fields = [](const PrintFields& f) {
        return std::to_string(f.asArtWork) + " " + std::to_string(f.pictureWidth) +
               (f.markPlace == MarkCorner::TopRight ? " top" : " bottom");
    };
    EXPECT_EQ(fields(printed[0]), "0 300 bottom"); // the enlarged design
    EXPECT_EQ(fields(printed[1]), "1 64 bottom");
    EXPECT_EQ(fields(printed[2]), "0 40 bottom");
    EXPECT_EQ(fields(printed[3]), "1 40 bottom");
    // A presentation's caption runs along its bottom: its mark goes on top.
    EXPECT_EQ(fields(printed[4]), "1 50 top");
}

TEST_F(FileCommandsTest, ExportMarksOnlyPicturesAboveTwoHundredBothWaysAndWritesTheExtensionsType) {
    const struct {
        int width, height;
        const char* file;
        QColor mark;
        QPoint at; // the mark's top-left corner
        const char* signature;
    } cases[] = {
        {200, 400, "tall.png", QColor(), {}, "\x89PNG"},
        {201, 201, "square.png", MarkColour, {51, 129}, "\x89PNG"},
        {600, 300, "wide.bmp", LargeMarkColour, {350, 180}, "BM"},
    };
    show(PresentationTab);
    for (const auto& c : cases) {
        page(PresentationTab).picture = solidPicture(c.width, c.height, Qt::white);
        fileDialog.answers = {dir.file(c.file)};
        commands.ExportPicture();
        const std::string bytes = testsupport::readFile(dir.file(c.file));
        EXPECT_EQ(bytes.rfind(c.signature, 0), 0u) << c.file;
        const QImage written = testsupport::decodedImage(bytes);
        ASSERT_EQ(written.size(), QSize(c.width, c.height)) << c.file;
        const QColor corner = written.pixelColor(c.width - 1, c.height - 1);
        if (!c.mark.isValid()) {
            EXPECT_EQ(corner, QColor(Qt::white)) << c.file;
            continue;
        }
        EXPECT_EQ(corner, c.mark) << c.file;
        EXPECT_EQ(written.pixelColor(c.at), c.mark) << c.file;
        EXPECT_EQ(written.pixelColor(c.at - QPoint(1, 1)), QColor(Qt::white)) << c.file;
    }
    EXPECT_EQ(fileDialog.requests.front().title, "Export to picture");
}

TEST_F(FileCommandsTest, ExportWritesTheTypeOfTheFilterChosenToANameWithoutExtension) {
    show(PresentationTab);
    page(PresentationTab).picture = solidPicture(64, 48, Qt::white);
    fileDialog.answers = {dir.file("photo")};
    fileDialog.filters = {6}; // "PNG (*.png)"
    commands.ExportPicture();
    EXPECT_FALSE(fs::exists(dir.file("photo.jpg")));
    EXPECT_EQ(testsupport::readFile(dir.file("photo.png")).rfind("\x89PNG", 0), 0u);
}

TEST_F(FileCommandsTest, ExportOnTheGridDesignPageWritesTheEnlargedDesign) {
    page(GridDesignTab).picture = solidPicture(10, 10, Qt::white);
    page(GridDesignTab).printPicture = solidPicture(300, 300, Qt::white);
    fileDialog.answers = {dir.file("grid.png")};
    commands.ExportPicture();
    const QImage written = testsupport::decodedImage(testsupport::readFile(dir.file("grid.png")));
    EXPECT_EQ(written.size(), QSize(300, 300));
    EXPECT_EQ(written.pixelColor(299, 299), MarkColour);
}

TEST_F(FileCommandsTest, CopyMarksOnlyTheCornerAndLeavesSmallPicturesUnmarked) {
    const struct {
        int width, height;
        QColor mark;
        QRect at; // the mark's place; empty for none
    } cases[] = {
        {16, 12, QColor(), QRect()}, // a design at one pixel a cell keeps every colour
        {20, 20, QColor(), QRect()},
        {80, 200, QColor(), QRect()}, // "Mark" a quarter of the side wide: 9 pixels high, unreadable
        {201, 201, MarkColour, QRect(51, 129, 150, 72)},
        {640, 480, LargeMarkColour, QRect(390, 360, 250, 120)},
        // "LargeMark" scaled until it is a quarter of the shorter side wide.
        {200, 800, LargeMarkColour, QRect(150, 776, 50, 24)},
        {120, 1000, LargeMarkColour, QRect(90, 986, 30, 14)},
    };
    show(PresentationTab);
    for (const auto& c : cases) {
        page(PresentationTab).picture = solidPicture(c.width, c.height, Qt::white);
        commands.CopyToClipboard();
        const QImage copied = copiedPicture();
        ASSERT_EQ(copied.size(), QSize(c.width, c.height)) << c.width << "x" << c.height;
        // The mark is what is not white.
        EXPECT_EQ(nonWhitePart(copied), c.at) << c.width << "x" << c.height;
        if (c.mark.isValid()) {
            EXPECT_EQ(copied.pixelColor(c.at.center()), c.mark) << c.width << "x" << c.height;
        }
    }
    EXPECT_EQ(copiedPicture().size(), QSize(120, 1000));
}

// Another program asks the clipboard for the copied picture in a type: the
// platform's clipboard converts a picture held as one (a QImage) into any
// type Qt writes, when it is asked, on the window's thread: seconds for a
// large mosaic as BMP or XPM. A copy offers its PNG file alone, made in its
// job, so every type offered is there as bytes already and no other type is
// made on request.
TEST_F(FileCommandsTest, ACopyOffersOnlyThePngFileItsJobMade) {
    ComposedPage& mosaic = composedMosaic(640, 480);
    show(MosaicTab);
    commands.CopyToClipboard();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(data->formats(), QStringList{"image/png"});
    EXPECT_FALSE(data->hasImage()); // what the platform converts from
    for (const QByteArray& type : QImageWriter::supportedMimeTypes())
        EXPECT_EQ(data->hasFormat(QString::fromLatin1(type)), type == "image/png") << type.toStdString();
    EXPECT_EQ(QImage::fromData(data->data("image/png"), "PNG").size(), mosaic.picture.image().size());
}

TEST_F(FileCommandsTest, CopyWithoutAPictureOrWithAFailedMarkLeavesTheClipboardAlone) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText("kept");
    show(PortfolioTab); // no selected item: no picture
    commands.CopyToClipboard();
    EXPECT_EQ(clipboard->text(), "kept");

    page(PresentationTab).picture = solidPicture(64, 48, Qt::white);
    show(PresentationTab);
    server->refuse = [](const std::string& call) { return call.rfind("imh04", 0) == 0; };
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    commands.CopyToClipboard();
    EXPECT_EQ(messageCodes(driver), std::vector<int>{10});
    EXPECT_EQ(clipboard->text(), "kept");
    EXPECT_FALSE(clipboard->mimeData()->hasFormat("image/png"));
}

TEST_F(FileCommandsTest, NewGridPrintSetupAndExitGoWhereTheyBelong) {
    show(PresentationTab);
    commands.NewGrid();
    EXPECT_EQ(window.shown, GridDesignTab);
    EXPECT_EQ(takeLog(), Log{"Grid CreateNewGrid sized"});
    commands.PrintSetup();
    EXPECT_EQ(window.printer.setupTitles, Log{"Select printer"});
    commands.Exit();
    EXPECT_EQ(exits, 1);
}

TEST_F(FileCommandsTest, CopyExportAndPrintOfAComposedPictureRunAsJobsThatShowTheirSteps) {
    ComposedPage& mosaic = composedMosaic(640, 480);
    show(MosaicTab);
    const auto ranAsAJob = [&] {
        const bool ran = mosaic.offTheWindowsThread && mosaic.windowBusy && window.enabled;
        mosaic.offTheWindowsThread = mosaic.windowBusy = false;
        return ran;
    };

    commands.CopyToClipboard();
    EXPECT_TRUE(ranAsAJob());
    EXPECT_EQ(copiedPicture().pixelColor(639, 479), LargeMarkColour);
    EXPECT_EQ(std::exchange(window.statusTexts, {}),
              (Log{"Copying picture (1 of 3)...", "Copying picture (2 of 3)...", "Copying picture (3 of 3)...", ""}));

    fileDialog.answers = {dir.file("mosaic.png")};
    commands.ExportPicture();
    EXPECT_TRUE(ranAsAJob());
    EXPECT_EQ(testsupport::decodedImage(testsupport::readFile(dir.file("mosaic.png"))).pixelColor(639, 479),
              LargeMarkColour);
    EXPECT_EQ(std::exchange(window.statusTexts, {}),
              (Log{"Exporting picture (1 of 3)...", "Exporting picture (2 of 3)...", "Exporting picture (3 of 3)...",
                   ""}));

    commands.Print();
    EXPECT_TRUE(ranAsAJob());
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].pictureWidth, 640);
    // (The print dialog's unloading clears the line too.)
    EXPECT_EQ(std::exchange(window.statusTexts, {}), (Log{"Composing picture (1 of 1)...", "", ""}));
}

// The server's description of a picture counts its colours and measures its
// type from every pixel, the latter with no stop: seconds for a large mosaic
// of few colours, while Escape waits. The commands that mark a picture know
// its size and never ask the server to describe it (the mark is described,
// a picture of at most 250 x 120). (A print stamps its mark as a copy does.)
TEST_F(FileCommandsTest, CopyAndExportNeverHaveTheServerDescribeThePictureTheyMark) {
    composedMosaic(640, 480);
    show(MosaicTab);
    const auto describedThePicture = [&] {
        bool described = false;
        for (const std::string& call : std::exchange(server->calls, {})) {
            std::istringstream words(call);
            std::string method;
            int length = 0;
            described = described || (words >> method >> length && method == "imh10" && length > 640 * 480);
        }
        return described;
    };
    const std::pair<const char*, std::function<void()>> commandsOf[] = {
        {"Copy", [&] { commands.CopyToClipboard(); }},
        {"Export",
         [&] {
             fileDialog.answers = {dir.file("mosaic.bmp")};
             commands.ExportPicture();
         }},
    };
    for (const auto& [name, command] : commandsOf) {
        server->calls.clear();
        command();
        EXPECT_FALSE(describedThePicture()) << name;
    }
    EXPECT_EQ(copiedPicture().pixelColor(639, 479), LargeMarkColour);
    EXPECT_EQ(testsupport::decodedImage(testsupport::readFile(dir.file("mosaic.bmp"))).pixelColor(639, 479),
              LargeMarkColour);
}

TEST_F(FileCommandsTest, ACancelledCopyExportOrPrintLeavesNothingBehind) {
    ComposedPage& mosaic = composedMosaic(640, 480);
    show(MosaicTab);
    auto stops = std::make_shared<testsupport::StoppableImageServer>(server);
    FileCommands stoppable{{
        .window = window,
        .jobs = jobs,
        .page = [this](int16_t tab) -> modMain::DocumentPage* { return pages.at(static_cast<size_t>(tab)).get(); },
        .shownTab = [this] { return window.shown; },
        .dialogs = dialogs,
        .server = core::ImageServer(stops),
        .showPrint =
            [this](frmPrint& form) {
                printed.push_back({form.Request().AsArtWork, 0, form.Request().MarkPlace});
            },
    }};
    QWidget shown;
    shown.show();
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText("kept");

    // Escape while the mark is stamped: the clipboard keeps what it held.
    stops->stopIn("imh04");
    {
        testsupport::EscapeWhenWaiting escape(*stops, &shown);
        stoppable.CopyToClipboard();
        EXPECT_TRUE(escape.pressed());
    }
    EXPECT_EQ(clipboard->text(), "kept");
    EXPECT_FALSE(clipboard->mimeData()->hasFormat("image/png"));

    // Escape while the file is written: the old file stays as it was.
    const std::string path = dir.file("mosaic.png");
    testsupport::writeFile(path, "the old picture");
    fileDialog.answers = {path};
    stops->stopIn("imh02");
    {
        testsupport::EscapeWhenWaiting escape(*stops, &shown);
        stoppable.ExportPicture();
        EXPECT_TRUE(escape.pressed());
    }
    EXPECT_EQ(testsupport::readFile(path), "the old picture");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

    // Escape while the mosaic is composed: no print dialog.
    mosaic.waitForCancel = true;
    {
        jobtest::Poll escape([&] {
            if (!mosaic.composing)
                return false;
            QTest::keyClick(&shown, Qt::Key_Escape);
            return true;
        });
        stoppable.Print();
    }
    EXPECT_TRUE(printed.empty());

    // Only the question before replacing the old file: a cancel is no failure.
    EXPECT_EQ(messageCodes(driver), std::vector<int>{-1});
    EXPECT_EQ(window.statusTexts.back(), "");
    EXPECT_TRUE(window.enabled);
}

} // namespace
