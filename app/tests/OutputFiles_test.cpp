// Every way the program writes a file, each run as the program runs it,
// against what can stand in its way: a full disk, a FIFO, a device, a
// read-only folder, a folder in the file's place.
#include "FileCommandFakes.h"
#include "ModalAnswer.h"
#include "OutputObstacles.h"
#include "WondraFixture.h"
#include "app/ProgramPrinter.h"
#include "app/SendTo.h"
#include "app/frmEmail.h"
#include "app/frmPrint.h"
#include "app/frmWallpaper.h"
#include "core/services/clsReg.h"
#include "core/services/modMainSettings.h"
#include "core/ui/Jobs.h"
#include "core/ui/tests/ModalDialogDriver.h"
#include "grid/PaletteFileDialogs.h"
#include "grid/frmColorPicker.h"
#include "platform/gui/DesktopWallpaper.h"
#include "platform/gui/MailHandOver.h"
#include "testsupport/ImageBytes.h"
#include "testsupport/NamedControl.h"
#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TempDir.h"

#include <QPrinter>
#include <QPushButton>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using testsupport::named;

namespace {

// What a way of writing tells when its file cannot be written.
enum class Told {
    // The reason, to the user (or, for the image server, to its caller).
    Reason,
    // That it failed, without the reason: its caller's message has none.
    Failure,
    // Nothing: the image server's report method answers "" whatever
    // happened.
    Nothing,
};

// A mail program that takes every message.
struct TakingMail : platform::gui::MailHandOver {
    bool Available(std::string&) override { return true; }
    platform::Outcome<> HandOver(const platform::gui::MailMessage&, const platform::gui::StopAsked&) override {
        return platform::Outcome<>::Done();
    }
};

// A desktop that takes every wallpaper.
struct TakingDesktop : platform::gui::WallpaperSetter {
    platform::gui::WallpaperResult SetWallpaper(const std::string&, platform::gui::WallpaperPlacement,
                                                const platform::gui::StopAsked&) override {
        return {};
    }
};

// The palette manager's save dialog, answering with the path given.
struct PaletteFileAnswer : PaletteFileDialogs {
    std::optional<std::string> OpenFileName(const FileDialogRequest&, QWidget*) override { return std::nullopt; }
    std::optional<std::string> SaveFileName(const FileDialogRequest&, QWidget*) override { return path; }
    std::string path;
};

// (Public: the table's rows run its commands.)
class OutputFilesTest : public WondraTest {
public:
    // The window with the program's pages, its file dialogs answered by the
    // test and its printer printing to PDF files; the Grid Design page's
    // design sent to the Mosaic, Portfolio and Presentation pages, so that
    // each has a document to save and a picture to print.
    void SetUp() override {
        WondraTest::SetUp();
        frmWondra::Environment program = environment();
        program.pages = ProgramPages();
        program.fileDialog = fileDialog;
        auto pdf = std::make_unique<QPrinter>(QPrinter::HighResolution);
        pdf->setOutputFormat(QPrinter::PdfFormat);
        printer = std::make_shared<QtProgramPrinter>(
            std::move(pdf), [](QPrinter&, const std::string&, QWidget*) { return true; },
            [this](const std::string& proposed, QWidget* owner) {
                return DocumentDialogs(*fileDialog, owner).PrintToFile(proposed);
            });
        program.printer = printer;
        window = std::make_unique<frmWondra>(std::move(program));
        ASSERT_TRUE(window->Show());
        jobs = std::make_unique<modMain::WindowJobs>(window.get(), window.get());
        ModalDialogDriver driver(ModalDialogDriver::pressOK);
        for (const SendTarget target : {SendTarget::Mosaic, SendTarget::Portfolio, SendTarget::Presentation}) {
            window->SelectTab(modMain::GridDesignTab);
            namedAction(*window, "mnuEditSendTo", size_t(target))->trigger();
        }
        testsupport::writeFile(sources.path() / "carrier.png", testsupport::imageBytes("PNG", 64, 64, Qt::darkCyan));
        testsupport::writeFile(sources.path() / "mark.png", testsupport::imageBytes("PNG", 8, 8, Qt::yellow));
        // Read by any user: the read-only folder's commands may run as another.
        fs::permissions(sources.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
    }
    void TearDown() override {
        jobs.reset();
        ModalDialogDriver dontSave(ModalDialogDriver::pressNo);
        window->close();
        window.reset();
        WondraTest::TearDown();
    }

    // A command of the window's menus on a page, its file dialog answering
    // with the path.
    void fromMenu(int16_t tab, const char* item, const fs::path& path) {
        window->SelectTab(tab);
        fileDialog->answers = {path.string()};
        namedAction(*window, item)->trigger();
    }
    // Print or Print Portfolio to the file, as the print dialog's Print
    // button (or the printer set-up's OK) sends it there.
    void printFromMenu(int16_t tab, const char* item, const fs::path& path) {
        printer->Printer().setOutputFileName(QString::fromStdString(path.string()));
        // Print; where no file was taken (the user cancelled its choice) the
        // dialog stays, and is cancelled.
        ModalAnswer<frmPrint> print([](frmPrint& form) {
            named<QPushButton>(form, "cmdPrint")->click();
            if (form.isVisible())
                named<QPushButton>(form, "cmdCancel")->click();
        });
        fromMenu(tab, item, path);
    }
    // A picture, as the image server takes it.
    static std::string picture() { return testsupport::imageBytes("PNG", 64, 48, Qt::darkRed); }
    std::string source(const char* name) const { return (sources.path() / name).string(); }

    std::shared_ptr<ScriptedFileDialog> fileDialog = std::make_shared<ScriptedFileDialog>();
    std::shared_ptr<QtProgramPrinter> printer;
    std::unique_ptr<frmWondra> window;
    // The window's jobs, as its dialogs get them.
    std::unique_ptr<modMain::WindowJobs> jobs;
    testsupport::TempDir sources;
};

struct OutputRow {
    const char* name;
    // The file it writes, named as the user or the program names it.
    const char* file;
    Told told;
    // Writes the file, as the program does; what it answers, where it
    // answers rather than shows a message.
    using Write = std::function<std::string(OutputFilesTest&, const fs::path& file)>;
    Write write;
    // The file's name is new, made by the program where no file can be
    // (its own folder, a unique name): only a full disk or a read-only
    // folder can stand in its way; the file given stands for an earlier
    // one beside it, which must stay whole.
    bool newName = false;
    // What a full disk makes it say, where not the system's reason: Qt's
    // printer tells none.
    const char* fullDisk = nullptr;
};

// A command of the window's menus on a page, its file dialog answering with
// the file; Print and Print Portfolio printing to it.
OutputRow::Write menuCommand(int16_t tab, const char* item) {
    return [tab, item](OutputFilesTest& t, const fs::path& file) {
        t.fromMenu(tab, item, file);
        return std::string();
    };
}
OutputRow::Write printCommand(int16_t tab, const char* item) {
    return [tab, item](OutputFilesTest& t, const fs::path& file) {
        t.printFromMenu(tab, item, file);
        return std::string();
    };
}

TEST_F(OutputFilesTest, EveryWayAFileIsWrittenLeavesWhatStandsInItsWayAsItWasAndSaysWhy) {
    using modMain::GridDesignTab;
    const char* const cutShort = "the document was cut short";
    const OutputRow rows[] = {
        {"Save design", "rose.vjDes", Told::Reason, menuCommand(GridDesignTab, "mnuFileSaveDesign")},
        {"Save mosaic", "wall.vjMos", Told::Reason, menuCommand(modMain::MosaicTab, "mnuFileSaveMosaic")},
        {"Save portfolio", "garden.vjPort", Told::Reason, menuCommand(modMain::PortfolioTab, "mnuFileSavePortfolio")},
        {"Save presentation", "show.vjPres", Told::Reason,
         menuCommand(modMain::PresentationTab, "mnuFileSavePresentation")},
        {"Export, written by the image server", "picture.png", Told::Reason,
         menuCommand(GridDesignTab, "mnuFileSavePicture")},
        {"Export of a Windows type, written by the program", "picture.bmp", Told::Reason,
         menuCommand(GridDesignTab, "mnuFileSavePicture")},
        {"Export as MPC, a header and its pixels' file", "picture.mpc", Told::Reason,
         menuCommand(GridDesignTab, "mnuFileSavePicture")},
        {"Print to a file", "sheet.pdf", Told::Reason, printCommand(GridDesignTab, "mnuFilePrint"), false, cutShort},
        {"Print Portfolio to a file", "portfolio.pdf", Told::Reason,
         printCommand(modMain::PortfolioTab, "mnuPortfolioPrint"), false, cutShort},
        {"Save palette", "colours.Zbpal", Told::Reason,
         [](OutputFilesTest&, const fs::path& file) {
             PaletteFileAnswer dialog;
             dialog.path = file.string();
             frmColorPicker palette(ColorPickerServices{.files = &dialog});
             palette.SavePalette("");
             return "";
         }},
        // Every setting and registration is a value of the registry's file.
        {"A setting, in the registry's file", "current-user.reg", Told::Failure,
         [](OutputFilesTest&, const fs::path& file) {
             const testsupport::ScopedEnvironmentVariable registry("TESSELO_REGISTRY_DIR", file.parent_path().string());
             clsReg setting;
             setting.hKey = platform::HKEY_CURRENT_USER;
             setting.SubKey = modMain::SettingsKey("Global");
             setting.Key = "ShowGrid";
             setting.Value = "True";
             setting.WriteKeyValue();
             return setting.ErrorText;
         }},
        {"Set wallpaper: the bitmap", "TesseloWallpaper-0000.bmp", Told::Reason,
         [](OutputFilesTest& t, const fs::path& file) {
             DocumentDialogs dialogs(*t.fileDialog);
             frmWallpaper form({*t.window,
                                *t.jobs,
                                dialogs,
                                std::make_shared<TakingDesktop>(),
                                core::ImageServer(),
                                {},
                                file.parent_path()},
                               {.Workpicture = t.window->Page(GridDesignTab).Workpicture()});
             form.Load();
             named<QPushButton>(form, "cmdWallpaper")->click();
             return "";
         },
         true},
        {"The wallpaper dialog's Save tile", "tile.bmp", Told::Reason,
         [](OutputFilesTest& t, const fs::path& file) {
             DocumentDialogs dialogs(*t.fileDialog);
             frmWallpaper form(
                 {*t.window, *t.jobs, dialogs, std::make_shared<TakingDesktop>(), core::ImageServer(), {}, {}},
                 {.Workpicture = t.window->Page(GridDesignTab).Workpicture()});
             form.Load();
             t.fileDialog->answers = {file.string()};
             named<QPushButton>(form, "cmdSave")->click();
             return "";
         }},
        {"E-mail: the picture and the design attached", "earlier.jpg", Told::Reason,
         [](OutputFilesTest& t, const fs::path& file) {
             TakingMail mail;
             EmailFolder folder(file.parent_path());
             frmEmail form(
                 {*t.window, *t.window, *t.jobs, mail, folder, core::ImageServer(), {}},
                 {.DisplayPicture = t.window->Page(GridDesignTab).Workpicture(),
                  .Pattern = dynamic_cast<modMain::DesignTextPage&>(t.window->Page(GridDesignTab)).Pattern()});
             form.Load();
             named<QPushButton>(form, "cmdOK")->click();
             return "";
         },
         true},
        {"Image server: a picture written to a file", "written.png", Told::Reason,
         [](OutputFilesTest&, const fs::path& file) {
             return core::ImageServer().writeFile(file.string(), picture(), 90).Reason();
         }},
        {"Image server: a picture written compressed", "written.tif", Told::Reason,
         [](OutputFilesTest&, const fs::path& file) {
             return core::ImageServer().writeFileCompressed(file.string(), picture(), 90, 5).Reason();
         }},
        {"Image server: a hidden picture recovered", "recovered.png", Told::Reason,
         [](OutputFilesTest& t, const fs::path& file) {
             return core::ImageServer()
                 .recoverHiddenPicture(8, file.string(), 90, "", 8, t.source("carrier.png"))
                 .Reason();
         }},
        {"Image server: a picture hidden in another", "hidden.png", Told::Reason,
         [](OutputFilesTest& t, const fs::path& file) {
             return core::ImageServer()
                 .hidePicture(t.source("mark.png"), file.string(), 90, t.source("carrier.png"))
                 .Reason();
         }},
        {"Image server: a file's report", "report.txt", Told::Nothing,
         [](OutputFilesTest& t, const fs::path& file) {
             return core::ImageServer().writeFileInfoReport(t.source("carrier.png"), file.string()).Reason();
         }},
    };

    testsupport::TempDir dir;
    int made = 0;
    for (const OutputRow& row : rows)
        for (const Obstacle obstacle : AllObstacles) {
            if (row.newName && obstacle != Obstacle::FullDisk && obstacle != Obstacle::ReadOnlyFolder)
                continue;
            SCOPED_TRACE(std::string(row.name) + ", against " + obstacleName(obstacle));
            ObstacleAt target(obstacle, dir.path() / std::to_string(++made) / row.file);
            ModalDialogDriver driver(ModalDialogDriver::pressOK);
            std::string said;
            {
                const ObstacleAt::Blocking blocking(target);
                said = row.write(*this, target.path());
            }
            for (const ModalDialogDriver::Seen& seen : driver.seen)
                said += "\n" + seen.message;
            EXPECT_TRUE(target.intact());
            switch (row.told) {
            case Told::Reason: {
                const std::string reason =
                    obstacle == Obstacle::FullDisk && row.fullDisk ? row.fullDisk : target.reason();
                EXPECT_NE(said.find(reason), std::string::npos) << "said: " << said;
                break;
            }
            case Told::Failure: EXPECT_FALSE(said.empty()); break;
            case Told::Nothing: EXPECT_EQ(said, ""); break;
            }
            // What is no file is refused before any question about it.
            if (obstacle == Obstacle::Fifo || obstacle == Obstacle::Device || obstacle == Obstacle::Folder) {
                EXPECT_EQ(said.find("Do you want to replace it?"), std::string::npos) << "said: " << said;
            }
        }
}

} // namespace
