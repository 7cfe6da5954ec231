// Every command of the menus and pop-ups that calls the image server runs
// off the window's thread: on the program's own pages in the main window,
// with the server as built behind a stand-in that holds the chosen method's
// call until the job's stop flag is set, the event loop turns while the
// call is held, and Escape ends the command with the window as it was. (The commands that
// still work on the window's thread are listed in docs/design.md, and
// bench_responsiveness measures how long they hold it.)
#include "FileCommandFakes.h"
#include "ForeignClipboard.h"
#include "ModalAnswer.h"
#include "WindowMenuItems.h"
#include "WondraFixture.h"
#include "app/SendTo.h"
#include "app/frmEmail.h"
#include "app/frmPrint.h"
#include "app/frmWallpaper.h"
#include "artwork/presentation/Presentation.h"
#include "artwork/presentation/PresentationPageMembers.h"
#include "artwork/presentation/frmWatermark.h"
#include "core/ui/DocumentPage.h"
#include "core/ui/JobRunner.h"
#include "core/ui/tests/ModalDialogDriver.h"
#include "grid/frmPatternDefine.h"
#include "mosaic/Mosaic.h"
#include "mosaic/MosaicPageMembers.h"
#include "mosaic/tests/MosaicModelAccess.h"
#include "mosaic/portfolio/PortfolioPageMembers.h"
#include "testsupport/GiveUp.h"
#include "testsupport/ImageBytes.h"
#include "testsupport/JobTestSupport.h"
#include "testsupport/NamedControl.h"
#include "testsupport/StoppableImageServer.h"
#include "testsupport/TempDir.h"
#include "widgets/Zbslider.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class ResponsivenessTest : public WondraTest {
public:
    void SetUp() override {
        WondraTest::SetUp();
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override {
        QGuiApplication::clipboard()->clear();
        WondraTest::TearDown();
    }

    // The window with the program's own pages, every page and command
    // reaching the server through `stops`; loaded and shown.
    std::unique_ptr<frmWondra> programWindow() {
        frmWondra::Environment program = environment();
        program.pages = ProgramPages();
        program.pages[modMain::PresentationTab] = [services = presentationServices](const modMain::PageContext& context) {
            return MakePresentationPage(context, services);
        };
        program.fileDialog = fileDialog;
        program.imageServers = {.perCall = core::ImageServer(stops),
                                .kept = [stops = stops](const std::atomic<bool>& stop) {
                                    return core::ImageServer(stops->watching(stop));
                                }};
        auto window = std::make_unique<frmWondra>(std::move(program));
        EXPECT_TRUE(window->Show());
        return window;
    }

    std::shared_ptr<testsupport::StoppableImageServer> stops =
        std::make_shared<testsupport::StoppableImageServer>(std::make_shared<core::LumexaConnection>());
    std::shared_ptr<ScriptedFileDialog> fileDialog = std::make_shared<ScriptedFileDialog>();
    // The Presentation page's: the program's own unless a test changes them
    // before it makes the window.
    PresentationServices presentationServices;
    testsupport::TempDir dir;
};

// What a command must leave as it was when it is cancelled or refused: the
// status line, the busy state, the tab shown and the window's focus; every
// page's document, name, unsaved changes and selection, the presentation's
// art-work flag, the Mosaic page's Size box (its text, and what of it is
// selected when it has the focus); the printer's file and device, which the
// print dialog names;
// the clipboard and the files of the test's folder.
std::string windowState(frmWondra& window, const fs::path& folder) {
    std::string state = "status '" + window.StatusText() + "'" + (window.Enabled() ? "" : " busy");
    for (int16_t tab = 0; tab < modMain::PageCount; ++tab)
        if (!window.Page(tab).PageWidget().isHidden())
            state += " shows " + std::to_string(tab);
    const QWidget* focus = window.focusWidget();
    state += " focus " + (focus ? focus->objectName().toStdString() : std::string("none"));
    for (int16_t tab = 0; tab < modMain::PageCount; ++tab) {
        modMain::DocumentPage& page = window.Page(tab);
        state += "\npage " + std::to_string(tab) + (page.HasWork() ? " work" : "");
        if (const auto* design = modMain::PageAs<modMain::DesignTextPage>(&page))
            state += " design " + std::to_string(std::hash<std::string>{}(design->Pattern()));
        if (const auto* unsaved = modMain::PageAs<modMain::UnsavedDocumentPage>(&page))
            state += unsaved->Dirty() ? " unsaved" : "";
        if (const auto* mosaic = modMain::PageAs<MosaicPageMembers>(&page)) {
            // (What of the box is selected while the keys go elsewhere no
            // key can empty.)
            const auto* box = page.PageWidget().findChild<QWidget*>("sldSize")->findChild<QLineEdit*>("Text1");
            const std::string selected = box == focus ? box->selectedText().toStdString() : "";
            state += " named '" + mosaic->MosaicName() + "' parents " + std::to_string(mosaic->Parents()) + " tiles " +
                     std::to_string(mosaic->Children()) + " current " + std::to_string(mosaic->CurrentTile()) +
                     " size box '" + box->text().toStdString() + "' selected '" + selected + "'";
        }
        if (const auto* portfolio = modMain::PageAs<PortfolioPageMembers>(&page))
            state += " named '" + portfolio->PortfolioName() + "'";
        if (const auto* items = modMain::PageAs<modMain::PortfolioDocumentPage>(&page))
            state += " items " + std::to_string(items->Items());
        if (const auto* selection = modMain::PageAs<modMain::PortfolioSelectionPage>(&page))
            state += " selected " + std::to_string(selection->GetSelectedItem());
        if (const auto* presentation = dynamic_cast<const Presentation*>(&page))
            state += " named '" + presentation->PresentationName() + "'" +
                     (presentation->AsArtWork() ? " art work" : " design");
    }
    const modMain::PrinterFacts printer = window.dlgPrinter().Facts();
    state += "\nprinter '" + printer.DeviceName + "' file '" + printer.OutputFile + "'";
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    state += "\nclipboard " + (clipboard ? clipboard->formats().join(',').toStdString() : std::string());
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        state += "\nfile " + entry.path().filename().string() + " " + std::to_string(entry.file_size());
    return state;
}

// The window active again, its focus where the window kept it, and what the
// focus's moves posted done.
void activated(frmWondra& window) {
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window, testsupport::GiveUpMs));
    QApplication::processEvents();
}

// The window active with the focus on its top tool bar, as after a click
// on one of its buttons: a command that programmed the bars again (a page
// shown anew) would move it.
void focusOnTheBar(frmWondra& window) {
    activated(window);
    testsupport::named<QWidget>(window, "ToolTopBar")->setFocus();
    QApplication::processEvents();
}

// Counts the turns of the event loop (a 1 ms timer) while the job's work is
// held (held() answers true: a call of the server, a transfer, a write that
// the test holds until the job is stopped), and presses Escape, as a user
// does, at the second of them. The work stays held until that Escape stops
// it, so the turns counted prove that the window's thread was free while the
// work ran, however busy the machine. Escape is pressed for nothing else but
// a give-up of the work's (gaveUp() counts them): the command went on, and
// Escape then closes what it shows, so that a broken row ends. (A give-up is
// told, never guessed from the work's counts, which a turn can see half
// made.)
class TurnsWhileHeld {
public:
    TurnsWhileHeld(QWidget& window, std::function<bool()> held, std::function<int()> gaveUp = [] { return 0; })
        : gaveUpSeen_(gaveUp()) {
        QObject::connect(&timer_, &QTimer::timeout, [this, &window, held = std::move(held), gaveUp = std::move(gaveUp)] {
            const int gaveUpNow = gaveUp();
            if ((held() && ++turns_ == 2) || gaveUpNow != gaveUpSeen_) {
                gaveUpSeen_ = gaveUpNow;
                QWidget* focus = QApplication::focusWidget();
                QTest::keyClick(focus ? focus : &window, Qt::Key_Escape);
            }
        });
        timer_.start(1);
    }
    int turns() const { return turns_; }

private:
    int turns_ = 0;
    int gaveUpSeen_;
    QTimer timer_;
};

// The same over the calls of the stand-in server that wait for their job's
// stop flag.
class TurnsWhileWaiting {
public:
    TurnsWhileWaiting(const testsupport::StoppableImageServer& server, QWidget& window)
        : server_(server), began_(server.waiting()), stoppedBefore_(server.stopped()),
          turns_(window, [&server] { return server.waitingNow(); }, [&server] { return server.gaveUp(); }) {}
    int turns() const { return turns_.turns(); }
    // Calls stopped by their flag since this began.
    int stopped() const { return server_.stopped() - stoppedBefore_; }
    // Calls that began waiting for their flag since this began.
    int waited() const { return server_.waiting() - began_; }

private:
    const testsupport::StoppableImageServer& server_;
    const int began_;
    const int stoppedBefore_;
    TurnsWhileHeld turns_;
};

// Chooses the window's menu item as a user does: the menus open (and set
// their items' states) first.
void choose(frmWondra& window, const char* item) {
    for (QMenu* menu : window.findChildren<QMenu*>())
        emit menu->aboutToShow();
    namedAction(window, item)->trigger();
}

// File > Print, and Print in its dialog: the print that did not go ahead
// leaves the dialog open, which is then closed.
void printPressed(frmWondra& window) {
    ModalAnswer<frmPrint> print([](frmPrint& dialog) {
        testsupport::named<QPushButton>(dialog, "cmdPrint")->click();
        EXPECT_TRUE(dialog.isVisible());
        dialog.reject();
    });
    choose(window, "mnuFilePrint");
    EXPECT_EQ(print.answered, 1);
}

// Tools > E-mail and Wallpaper: the item's dialog, which does not show once
// the fitting of its preview was stopped.
template <class Dialog>
std::function<void(frmWondra&)> unshownDialog(const char* item) {
    return [item](frmWondra& window) {
        ModalAnswer<Dialog> close([](Dialog& dialog) { dialog.reject(); });
        choose(window, item);
        EXPECT_EQ(close.answered, 0);
    };
}

// The same, shown: the step of its button is stopped, which leaves it open,
// and then it is closed.
template <class Dialog>
std::function<void(frmWondra&)> stepStoppedInDialog(const char* item, const char* button) {
    return [item, button](frmWondra& window) {
        ModalAnswer<Dialog> press([button](Dialog& dialog) {
            testsupport::named<QPushButton>(dialog, button)->click();
            EXPECT_TRUE(dialog.isVisible());
            dialog.reject();
        });
        choose(window, item);
        EXPECT_EQ(press.answered, 1);
    };
}

// A command of a menu or pop-up, run on the page of its tab once the page
// is set up.
struct CommandRow {
    const char* command;
    int16_t tab;
    // The server's method whose call waits until the job is cancelled.
    const char* waitsIn;
    std::function<void(ResponsivenessTest&, frmWondra&)> setUp;
    std::function<void(frmWondra&)> run;
    // The command clears the status line as it ends, cancelled or not.
    bool clearsStatus = false;
};

// A command that its page or the user refuses, run on the page of its tab
// once the page is set up.
struct RefusedRow {
    const char* command;
    int16_t tab;
    std::function<void(ResponsivenessTest&, frmWondra&)> setUp;
    std::function<void(frmWondra&)> run;
    // The messages it shows.
    size_t messages;
};

} // namespace

TEST_F(ResponsivenessTest, EveryCommandThatCallsTheServerLetsTheWindowTurnAndEscapeLeavesTheWindowAsItWas) {
    const auto item = [](const char* name) { return [name](frmWondra& window) { choose(window, name); }; };
    // The Grid Design page's design sent on.
    const auto sendTo = [](SendTarget target) {
        return [target](frmWondra& window) {
            window.SelectTab(modMain::GridDesignTab);
            namedAction(window, "mnuEditSendTo", static_cast<size_t>(target))->trigger();
        };
    };
    const auto nothing = [](ResponsivenessTest&, frmWondra&) {};
    // The design sent to the pages given, whole.
    const auto sent = [sendTo](std::initializer_list<SendTarget> targets) {
        return [sendTo, targets = std::vector<SendTarget>(targets)](ResponsivenessTest&, frmWondra& window) {
            for (const SendTarget target : targets)
                sendTo(target)(window);
        };
    };
    // The file dialog answers the file of the test's folder.
    const auto answered = [](const char* file) {
        return [file](ResponsivenessTest& test, frmWondra&) { test.fileDialog->answers = {test.dir.file(file)}; };
    };
    // The design sent to a document page, which saves it to the file that
    // the file dialog then answers.
    const auto savedAs = [sendTo, answered](SendTarget target, const char* save, const char* file) {
        return [=](ResponsivenessTest& test, frmWondra& window) {
            sendTo(target)(window);
            answered(file)(test, window);
            choose(window, save);
            answered(file)(test, window);
        };
    };
    const auto emailClosed = unshownDialog<frmEmail>("mnuToolsEmail");
    const auto emailSent = stepStoppedInDialog<frmEmail>("mnuToolsEmail", "cmdOK");
    const auto wallpaperClosed = unshownDialog<frmWallpaper>("mnuToolsWallpaper");
    const auto wallpaperSet = stepStoppedInDialog<frmWallpaper>("mnuToolsWallpaper", "cmdWallpaper");
    using modMain::ArtWorkTab;
    using modMain::GridDesignTab;
    using modMain::MosaicTab;
    using modMain::PortfolioTab;
    using modMain::PresentationTab;
    // A parent new to the Mosaic page (a picture of a colour of its own, so
    // that none of its tiles' looks is made yet), selected, and with a tile
    // of those values (none: no tile) selected.
    const auto newParent = [](const std::string& tileValues) {
        return [tileValues](ResponsivenessTest&, frmWondra& window) {
            static int colours = 0;
            auto& page = dynamic_cast<Mosaic&>(window.Page(MosaicTab));
            MosaicModel& model = MosaicModelAccess::of(page);
            ASSERT_TRUE(page.AddItem(platform::gui::Picture(testsupport::solidImage(64, 48, QColor(++colours, 40, 80))),
                                     true));
            model.DeselectParents();
            model.setParentSelected(page.Parents(), true);
            model.DeselectTiles();
            if (tileValues == "none")
                return;
            const int16_t tile = model.AddTile(page.CurrentID(), tileValues.empty() ? "" : "ID=" + page.CurrentID() + ";" + tileValues);
            ASSERT_NE(tile, -1);
            model.setTileSelected(tile, true);
            // Its size shown in the Size box, as the page shows a tile the
            // user selects: a box left on another size would hand that size
            // to the tile once the box's pause ran out, at a moment that
            // depends on how busy the machine is.
            const std::string size = model.TileSlots().at(static_cast<size_t>(tile)).values().Values("Size");
            testsupport::named<Zbslider>(page, "sldSize")->setValue(static_cast<int16_t>(std::stoi(size)));
        };
    };
    const CommandRow rows[] = {
        // The Mosaic page's commands that make a tile's look: cancelled, no
        // tile added, turned, mirrored, reset or resized.
        {"New child", MosaicTab, "imh08", newParent("none"), item("mnuMosaicParentNew")},
        {"Rotate clockwise", MosaicTab, "imh15", newParent(""), item("mnuMosaicTileRotateClockwise")},
        {"Rotate anti-clockwise", MosaicTab, "imh15", newParent(""), item("mnuMosaicTileRotateAntiClockwise")},
        {"Flip vertical", MosaicTab, "imh15", newParent(""), item("mnuMosiacTileFlip")},
        {"Flip horizontal", MosaicTab, "imh15", newParent(""), item("mnuMosiacTileFlop")},
        // (Tiles of another size: their parent is not fitted into a new
        // tile's square yet.)
        {"Reset children", MosaicTab, "imh08",
         newParent("Size=50;Rotate=0;Flip=False;Flop=False;Top=0;Left=0;UID=900000;Order=60000000"),
         item("mnuMosaicParentReset")},
        // The Size box's size applied to the selected tile.
        {"Size box", MosaicTab, "imh08", newParent(""),
         [](frmWondra& window) {
             auto& page = dynamic_cast<Mosaic&>(window.Page(MosaicTab));
             testsupport::named<Zbslider>(page, "sldSize")->setValue(60);
             page.ApplyTileSize();
         }},
        {"Copy", GridDesignTab, "imh04", nothing, item("mnuEditCopy")},
        {"Export", GridDesignTab, "imh02", answered("design.png"), item("mnuFileSavePicture")},
        // The design enlarged to the view's size: cancelled, no file and no
        // print dialog.
        {"Export, the design enlarged", GridDesignTab, "imh08", answered("design.png"), item("mnuFileSavePicture")},
        {"Print, the design enlarged", GridDesignTab, "imh08", nothing, item("mnuFilePrint")},
        {"Paste", GridDesignTab, "imh07",
         [](ResponsivenessTest&, frmWondra&) {
             auto* data = new QMimeData;
             data->setData(QStringLiteral("image/png"),
                           QByteArray::fromStdString(testsupport::imageBytes("PNG", 300, 200, Qt::red)));
             QGuiApplication::clipboard()->setMimeData(data);
         },
         item("mnuEditPaste")},
        {"Import", GridDesignTab, "imh01",
         [answered](ResponsivenessTest& test, frmWondra& window) {
             testsupport::writeFile(test.dir.file("photo.png"), testsupport::imageBytes("PNG", 300, 200, Qt::red));
             answered("photo.png")(test, window);
         },
         item("mnuFileOpenPicture")},
        // Every Send to command leaves its target's page out of sight until
        // the target took the work whole: cancelled, the page shown, the
        // target's document and its flags are as they were.
        {"Send to Art Work", GridDesignTab, "imh08", nothing, sendTo(SendTarget::ArtWork)},
        // (Art work made before: a cancelled send puts back its design and
        // its picture.)
        {"Send to Art Work, art work made before", GridDesignTab, "imh08", sent({SendTarget::ArtWork}),
         sendTo(SendTarget::ArtWork)},
        {"Send to Presentation", GridDesignTab, "imh08", nothing, sendTo(SendTarget::Presentation)},
        // The new parent compared with the mosaic's: cancelled, no parent.
        {"Send to Mosaic", GridDesignTab, "imh07", nothing, sendTo(SendTarget::Mosaic)},
        // The new item's thumbnail: cancelled, no item.
        {"Send to Portfolio", GridDesignTab, "imh08", nothing, sendTo(SendTarget::Portfolio)},
        // A new parent, whose picture the save converts: cancelled, no
        // file, and the mosaic still unsaved and unnamed.
        {"Save mosaic", MosaicTab, "imh07",
         [sendTo, answered](ResponsivenessTest& test, frmWondra& window) {
             sendTo(SendTarget::Mosaic)(window);
             answered("saved.vjMos")(test, window);
         },
         item("mnuFileSaveMosaic")},
        // The items' pictures converted: cancelled, no file.
        {"Save portfolio", PortfolioTab, "imh07",
         [sendTo, answered](ResponsivenessTest& test, frmWondra& window) {
             sendTo(SendTarget::Portfolio)(window);
             answered("saved.vjPort")(test, window);
         },
         item("mnuFileSavePortfolio")},
        // A portfolio saved before, with a new item, gathered and written
        // under a new name in one job: cancelled, no new file, the old one
        // as it was and the portfolio still unsaved.
        {"Save portfolio, saved before", PortfolioTab, "imh07",
         [savedAs, sendTo, answered](ResponsivenessTest& test, frmWondra& window) {
             savedAs(SendTarget::Portfolio, "mnuFileSavePortfolio", "named.vjPort")(test, window);
             sendTo(SendTarget::Portfolio)(window);
             answered("renamed.vjPort")(test, window);
         },
         item("mnuFileSavePortfolio")},
        {"Open mosaic", MosaicTab, "imh07", savedAs(SendTarget::Mosaic, "mnuFileSaveMosaic", "saved.vjMos"),
         item("mnuFileOpenMosaic")},
        // From another page: cancelled, the Mosaic page stays out of sight.
        {"Open mosaic, from another page", GridDesignTab, "imh07",
         savedAs(SendTarget::Mosaic, "mnuFileSaveMosaic", "other.vjMos"), item("mnuFileOpenMosaic")},
        // The print job, its file named first: cancelled, the dialog stays
        // open; closed, the printer keeps no file of the job and the status
        // line the mosaic's name.
        {"Print, the job", MosaicTab, "imh04",
         [sendTo, answered](ResponsivenessTest& test, frmWondra& window) {
             sendTo(SendTarget::Mosaic)(window);
             // A tile of the mosaic's first parent.
             EXPECT_NE(modMain::PageAs<MosaicPageMembers>(&window.Page(modMain::MosaicTab))->AddTile("000000"), -1);
             answered("print.pdf")(test, window);
         },
         printPressed},
        {"Open portfolio", PortfolioTab, "imh07",
         savedAs(SendTarget::Portfolio, "mnuFileSavePortfolio", "saved.vjPort"), item("mnuFileOpenPortfolio")},
        {"Open portfolio, from another page", GridDesignTab, "imh07",
         savedAs(SendTarget::Portfolio, "mnuFileSavePortfolio", "other.vjPort"), item("mnuFileOpenPortfolio")},
        {"Merge portfolios", PortfolioTab, "imh07", answered("saved.vjPort"), item("mnuPortfolioMerge")},
        // The saved presentation's picture fitted as it is framed:
        // cancelled, the presentation, its name and the status line as
        // they were.
        {"Open presentation", PresentationTab, "imh08",
         savedAs(SendTarget::Presentation, "mnuFileSavePresentation", "saved.vjPres"),
         item("mnuFileOpenPresentation")},
        // The picture fitted for the dialog's preview: cancelled, no dialog.
        {"Watermark, its preview", PresentationTab, "imh08", sent({SendTarget::Presentation}),
         item("mnuPresentationWatermark")},
        // The marks of the portfolio on its page, read as the dialog loads;
        // then the dialog is closed.
        {"Watermark, its marks", PresentationTab, "imh07", sent({SendTarget::Portfolio, SendTarget::Presentation}),
         [](frmWondra& window) {
             ModalAnswer<frmWatermark> close([](frmWatermark& dialog) { dialog.reject(); });
             choose(window, "mnuPresentationWatermark");
             EXPECT_EQ(close.answered, 1);
         }},
        // The Portfolio page's items gathered for the dialog's marks, in the
        // job that reads them, as the dialog loads; then it is closed.
        {"Watermark, the Portfolio page's items gathered", PresentationTab, "imh07",
         sent({SendTarget::Portfolio, SendTarget::Portfolio, SendTarget::Presentation}),
         [](frmWondra& window) {
             ModalAnswer<frmWatermark> close([](frmWatermark& dialog) { dialog.reject(); });
             choose(window, "mnuPresentationWatermark");
             EXPECT_EQ(close.answered, 1);
         }},
        // The preview fitted as the dialog opens: cancelled, no dialog.
        {"E-mail, its preview", GridDesignTab, "imh08", nothing, emailClosed},
        {"Wallpaper, its preview", GridDesignTab, "imh08", nothing, wallpaperClosed},
        // The thumbnail sent, made as the dialog's job: cancelled, nothing
        // sent and the dialog still open; then it is closed. (The art work's
        // picture is fitted to the preview by another method.)
        {"E-mail, its thumbnail", ArtWorkTab, "imh03", sent({SendTarget::ArtWork}), emailSent},
        // The wallpaper's bitmap, converted as the dialog's job: cancelled,
        // no bitmap and nothing set; then the dialog is closed.
        {"Wallpaper, its bitmap", GridDesignTab, "imh07", nothing, wallpaperSet},
        // On the Presentation page, whose status line shows the
        // presentation's name: a cancelled output gives the line back.
        {"Export, from the Presentation page", PresentationTab, "imh02",
         [sent, answered](ResponsivenessTest& test, frmWondra& window) {
             sent({SendTarget::Presentation})(test, window);
             answered("presentation.png")(test, window);
         },
         item("mnuFileSavePicture")},
        {"E-mail, its preview, from the Presentation page", PresentationTab, "imh08",
         sent({SendTarget::Presentation}), emailClosed},
        {"E-mail, its thumbnail, from the Presentation page", PresentationTab, "imh03",
         sent({SendTarget::Presentation}), emailSent},
        {"Wallpaper, its preview, from the Presentation page", PresentationTab, "imh08",
         sent({SendTarget::Presentation}), wallpaperClosed},
        {"Wallpaper, its bitmap, from the Presentation page", PresentationTab, "imh07",
         sent({SendTarget::Presentation}), wallpaperSet},
    };

    auto window = programWindow();
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    for (const CommandRow& row : rows) {
        SCOPED_TRACE(row.command);
        row.setUp(*this, *window);
        window->SelectTab(row.tab);
        focusOnTheBar(*window);
        if (row.clearsStatus)
            window->SetStatusText("");
        const std::string before = windowState(*window, dir.path());
        stops->stopIn(row.waitsIn);
        {
            TurnsWhileWaiting turns(*stops, *window);
            row.run(*window);
            EXPECT_GE(turns.turns(), 2) << "the window turned while the call was held";
            EXPECT_EQ(turns.stopped(), 1) << "Escape stopped the call";
            // (A call on the window's thread, whose flag no Escape reaches,
            // waits in vain until it gives up.)
            EXPECT_EQ(turns.waited(), 1) << "every call that waited was stopped";
        }
        stops->stopIn("");
        // (A dialog of the command took the window's activation away.)
        activated(*window);
        EXPECT_EQ(windowState(*window, dir.path()), before);
    }
    EXPECT_TRUE(driver.seen.empty()) << "a cancel is no failure";
}

// Portfolio > Print Portfolio chosen on every page, its printer dialog
// answered with Print and Escape pressed as a user does once it closed (the
// key, typed after the click, comes at the event loop's next turn, not in
// the dialog's own last turn, where it would reach the window before the
// print began): the print's job takes the key and stops, no file is made
// and the window is as it was.
TEST_F(ResponsivenessTest, PrintPortfolioFromEveryPageStopsAtEscapePressedOnceItsDialogIsAnswered) {
    auto window = programWindow();
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    // An item to print.
    window->SelectTab(modMain::GridDesignTab);
    namedAction(*window, "mnuEditSendTo", static_cast<size_t>(SendTarget::Portfolio))->trigger();
    for (int16_t tab = 0; tab < modMain::PageCount; ++tab) {
        SCOPED_TRACE(tab);
        window->SelectTab(tab);
        focusOnTheBar(*window);
        fileDialog->answers = {dir.file("portfolio.pdf")};
        const std::string before = windowState(*window, dir.path());
        bool pressedWhilePrinting = false;
        QTimer press;
        press.setSingleShot(true);
        QObject::connect(&press, &QTimer::timeout, [&] {
            pressedWhilePrinting = modMain::JobRunner::Running();
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : window.get(), Qt::Key_Escape);
        });
        ModalAnswer<QPrintDialog> print([&press](QPrintDialog& dialog) {
            dialog.accept();
            press.start(0);
        });
        choose(*window, "mnuPortfolioPrint");
        EXPECT_EQ(print.answered, 1);
        EXPECT_TRUE(pressedWhilePrinting);
        activated(*window);
        EXPECT_EQ(windowState(*window, dir.path()), before);
    }
    EXPECT_TRUE(driver.seen.empty()) << "a stopped print is no failure";
}

// Another program's picture on the clipboard, which it keeps waiting:
// every Paste of every page (the Edit menu's, and the page's own, which its
// tool button and pop-up items raise) transfers it in Paste's job, never on
// the window's thread, the window turns meanwhile, and Escape leaves the
// window as it was.
TEST_F(ResponsivenessTest, EveryPasteTransfersAnotherProgramsPictureInItsJobAndEscapeStopsIt) {
    auto window = programWindow();
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    // An item on the Portfolio page, selected, for its pop-up's Paste.
    window->SelectTab(modMain::GridDesignTab);
    namedAction(*window, "mnuEditSendTo", static_cast<size_t>(SendTarget::Portfolio))->trigger();
    ASSERT_NE(modMain::PageAs<modMain::PortfolioSelectionPage>(&window->Page(modMain::PortfolioTab))->GetSelectedItem(),
              -1);
    foreignclipboard::Transfer transfer;
    transfer.waitForStop = true;
    const auto& offered = foreignclipboard::offer({{"image/png", testsupport::imageBytes("PNG", 30, 20, Qt::red)}});
    struct PasteRow {
        int16_t tab;
        std::string command;
        std::function<void()> paste;
    };
    std::vector<PasteRow> rows;
    for (int16_t tab = 0; tab < modMain::PageCount; ++tab) {
        QWidget* page = &window->Page(tab).PageWidget();
        rows.push_back({tab, "Edit > Paste", [&window] { choose(*window, "mnuEditPaste"); }});
        rows.push_back({tab, "the page's Paste", [page] { QMetaObject::invokeMethod(page, "Paste"); }});
        for (QAction* item : page->findChildren<QAction*>())
            if (item->text().remove('&') == "Paste")
                rows.push_back({tab, item->objectName().toStdString(), [item] {
                                    item->setEnabled(true);
                                    item->trigger();
                                }});
    }
    for (const PasteRow& row : rows) {
        SCOPED_TRACE(std::to_string(row.tab) + " " + row.command);
        window->SelectTab(row.tab);
        focusOnTheBar(*window);
        window->SetStatusText("");
        const std::string before = windowState(*window, dir.path());
        transfer.waiting = false;
        int turns = 0;
        {
            // (The transfer waits for its job's stop however long it takes.)
            const TurnsWhileHeld escape(*window, [&transfer] { return transfer.waiting.load(); });
            row.paste();
            turns = escape.turns();
        }
        EXPECT_EQ(transfer.takeTypes(), std::vector<std::string>{"image/png"});
        EXPECT_GE(turns, 2) << "the window turned while the picture came over";
        activated(*window);
        EXPECT_EQ(windowState(*window, dir.path()), before);
    }
    EXPECT_EQ(transfer.onWindowThread(), 0);
    EXPECT_EQ(offered.readsOnWindowThread, 0);
    EXPECT_TRUE(driver.seen.empty()) << "a cancel is no failure";
}

// Saving a presentation calls no server to wait in: its job puts the
// picture into image text and writes the file, whose writing the test holds
// until the job is stopped. The event loop turns meanwhile, and Escape,
// pressed as a user does, leaves no file and the window as it was.
TEST_F(ResponsivenessTest, SavingAPresentationLetsTheWindowTurnAndEscapeLeavesTheWindowAsItWas) {
    std::atomic<bool> writing = false;
    presentationServices.writeStore = [&writing](clsMemMan& store, const std::string& path,
                                                 const std::function<void()>& betweenPieces) {
        writing = true;
        // Held until Escape stops the job, which betweenPieces then throws
        // (or until the give-up, after which the file is written, so that a
        // broken test ends).
        testsupport::waitUntil([&betweenPieces] {
            betweenPieces();
            return false;
        });
        return PresentationServices::WriteStore(store, path, betweenPieces);
    };
    auto window = programWindow();
    auto* presentation = dynamic_cast<PresentationPageMembers*>(&window->Page(modMain::PresentationTab));
    ASSERT_TRUE(presentation);
    presentation->setAsArtWork(true);
    presentation->setWorkpicture(platform::gui::Picture(testsupport::solidImage(300, 200, Qt::darkCyan)));
    ASSERT_TRUE(presentation->Apply());
    window->SelectTab(modMain::PresentationTab);
    focusOnTheBar(*window);
    fileDialog->answers = {dir.file("photo.vjPres")};
    const std::string before = windowState(*window, dir.path());

    int turns = 0;
    {
        const TurnsWhileHeld escape(*window, [&writing] { return writing.load(); });
        choose(*window, "mnuFileSavePresentation");
        turns = escape.turns();
    }

    EXPECT_TRUE(writing);
    EXPECT_GE(turns, 2) << "the window turned while the file was written";
    activated(*window);
    EXPECT_EQ(windowState(*window, dir.path()), before);
}

// A command that its page refuses (a file of another kind) or that the user
// gives up (the file of a print not named) leaves the window as it was: the
// page it would show stays out of sight, the focus on the tool bar, the
// status line and the printer's file as they were. A refusal is told once.
TEST_F(ResponsivenessTest, EveryRefusedCommandLeavesTheWindowAsItWas) {
    const auto item = [](const char* name) { return [name](frmWondra& window) { choose(window, name); }; };
    const auto noise = [](const char* file) {
        return [file](ResponsivenessTest& test, frmWondra&) {
            testsupport::writeFile(test.dir.file(file), "no document at all");
            test.fileDialog->answers = {test.dir.file(file)};
        };
    };
    using modMain::GridDesignTab;
    using modMain::MosaicTab;
    const RefusedRow rows[] = {
        {"Open mosaic, no mosaic", MosaicTab, noise("noise.vjMos"), item("mnuFileOpenMosaic"), 1},
        {"Open mosaic, no mosaic, from another page", GridDesignTab, noise("noise.vjMos"), item("mnuFileOpenMosaic"),
         1},
        {"Open portfolio, no portfolio, from another page", GridDesignTab, noise("noise.vjPort"),
         item("mnuFileOpenPortfolio"), 1},
        {"Open presentation, no presentation, from another page", GridDesignTab, noise("noise.vjPres"),
         item("mnuFileOpenPresentation"), 1},
        {"Merge portfolios, no portfolio, from another page", GridDesignTab,
         [noise](ResponsivenessTest& test, frmWondra& window) {
             window.SelectTab(GridDesignTab);
             namedAction(window, "mnuEditSendTo", static_cast<size_t>(SendTarget::Portfolio))->trigger();
             noise("noise.vjPort")(test, window);
         },
         item("mnuPortfolioMerge"), 1},
        // The print's file not named: nothing printed, nothing said.
        {"Print, its file not named", GridDesignTab,
         [](ResponsivenessTest& test, frmWondra&) { test.fileDialog->answers = {""}; }, printPressed, 0},
        // The design page refuses the file's text: it stays out of sight.
        {"Open design, no design, from another page", MosaicTab, noise("noise.vjDes"), item("mnuFileOpenDesign"),
         1},
        // The "New grid" dialog cancelled: the design page stays out of sight.
        {"New grid, cancelled, from another page", MosaicTab, [](ResponsivenessTest&, frmWondra&) {},
         [](frmWondra& window) {
             ModalAnswer<frmPatternDefine> cancel([](frmPatternDefine& dialog) { dialog.reject(); });
             choose(window, "mnuFileNewGrid");
             EXPECT_EQ(cancel.answered, 1);
         },
         0},
    };

    auto window = programWindow();
    for (const RefusedRow& row : rows) {
        SCOPED_TRACE(row.command);
        row.setUp(*this, *window);
        window->SelectTab(row.tab);
        focusOnTheBar(*window);
        const std::string before = windowState(*window, dir.path());
        ModalDialogDriver driver(ModalDialogDriver::pressOK);

        row.run(*window);

        // (The message took the window's activation away.)
        activated(*window);
        EXPECT_EQ(driver.seen.size(), row.messages);
        EXPECT_EQ(windowState(*window, dir.path()), before);
    }
}

namespace {

// Answers every modal window as a user who goes on: a message by No where
// it asks whether to save first, else by OK; any other dialog by Escape.
class GoingOn {
public:
    GoingOn() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible()) {
                answered_ = nullptr;
                return;
            }
            // (A click sent while the dialog was still being laid out on a
            // busy machine can miss its button: it is answered again.)
            if (modal == answered_ && since_.elapsed() < 1000)
                return;
            answered_ = modal;
            since_.start();
            if (auto* message = qobject_cast<frmDialog*>(modal))
                (ModalDialogDriver::button(*message, "cmdNo").isVisible() ? ModalDialogDriver::pressNo : ModalDialogDriver::pressOK)(*message);
            else if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        });
        timer_.start(5);
    }
    // Between commands: a dialog shown again (the same object) is answered
    // again.
    void forget() { answered_ = nullptr; }

private:
    QTimer timer_;
    QPointer<QWidget> answered_;
    QElapsedTimer since_;
};

// The file of the test's folder a file dialog answers: one file per
// extension, which a save writes and an open reads.
std::string fileFor(const fs::path& folder, const DocumentDialogRequest& request) {
    std::string extension = request.defaultExtension;
    if (extension.empty()) {
        // The first pattern of the filter: "Pictures|*.png;*.bmp|...".
        const size_t star = request.filter.find("*.");
        const size_t end = request.filter.find_first_of(";|)", star);
        extension = star == std::string::npos ? "file" : request.filter.substr(star + 2, end - star - 2);
    }
    return (folder / ("document." + extension)).string();
}

} // namespace

// No item of any menu, on any page, calls the image server on the window's
// thread: every item a user can choose is chosen on every page that offers
// it, answering its dialogs as a user who goes on, each page holding a
// document, and every call of the server it makes is made by a job. So an
// item added to a menu is covered the day it is added.
TEST_F(ResponsivenessTest, EveryItemOfEveryMenuOnEveryPageLeavesTheServerToItsJobs) {
    auto window = programWindow();
    fileDialog->answering = [this](const DocumentDialogRequest& request) { return fileFor(dir.path(), request); };
    // Each page holds the Grid Design page's design, and the mosaic a tile.
    const auto documents = [&window] {
        for (const SendTarget target :
             {SendTarget::ArtWork, SendTarget::Mosaic, SendTarget::Portfolio, SendTarget::Presentation}) {
            window->SelectTab(modMain::GridDesignTab);
            namedAction(*window, "mnuEditSendTo", static_cast<size_t>(target))->trigger();
        }
        auto* mosaic = modMain::PageAs<MosaicPageMembers>(&window->Page(modMain::MosaicTab));
        if (mosaic->Children() == 0) {
            EXPECT_NE(mosaic->AddTile("000000"), -1);
        }
    };
    GoingOn user;
    documents();
    // Saves first, so that every open finds its file.
    for (const bool saves : {true, false}) {
        for (int16_t tab = 0; tab < modMain::PageCount; ++tab) {
            window->SelectTab(tab);
            for (const windowmenus::MenuItem& item : windowmenus::choosableItems(*window)) {
                const bool save = item.name.rfind("mnuFileSave", 0) == 0;
                // (File > Exit would end the window: it makes no server call.)
                if (save != saves || item.name == "mnuFileExit")
                    continue;
                SCOPED_TRACE(item.path + " on page " + std::to_string(tab));
                window->SelectTab(tab);
                const size_t before = stops->callsOnTheMakersThread().size();
                user.forget();
                item.action->trigger();
                settle();
                const std::vector<std::string> calls = stops->callsOnTheMakersThread();
                EXPECT_EQ(std::vector<std::string>(calls.begin() + static_cast<ptrdiff_t>(before), calls.end()),
                          std::vector<std::string>{});
                if (!window->Page(tab).HasWork())
                    documents();
            }
        }
    }
}
