// Escape cancels every dialog the window's commands open, wherever the focus
// is: those of the window's own commands and those of the Art Work page.
#include "FileCommandFakes.h"
#include "app/frmEmail.h"
#include "app/frmOnline.h"
#include "app/frmPrint.h"
#include "app/frmSysInfo.h"
#include "app/frmWallpaper.h"
#include "artwork/frmExfCommit.h"
#include "artwork/frmImportPicture.h"
#include "platform/gui/DesktopWallpaper.h"
#include "platform/gui/MailHandOver.h"
#include "platform/gui/Screen.h"
#include "platform/gui/UrlOpener.h"
#include "platform/widgets/tests/EscapeCancels.h"
#include "testsupport/BuiltImageServer.h"
#include "testsupport/TempDir.h"

#include <QColor>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Nothing is handed over or opened: Escape never gets that far.
struct NoMail : platform::gui::MailHandOver {
    // Answers yes and leaves the text alone, so the mail program of the machine plays no part in
    // the test.
    bool Available(std::string&) override { return true; }
    platform::Outcome<> HandOver(const platform::gui::MailMessage&, const platform::gui::StopAsked&) override {
        // Records the failure and then reports success, so the dialog can finish normally and the
        // other dialogs are still tried.
        ADD_FAILURE() << "a message was handed over";
        return platform::Outcome<>::Done();
    }
};

struct NoBrowser : platform::gui::UrlOpener {
    bool OpenUrl(const std::string& address, const platform::gui::StopAsked&) override {
        ADD_FAILURE() << "opened " << address;
        return false;
    }
};

// Holds the services the dialogs need. Members are built in the order they are declared, so each
// one stands after those it is made from. The constructor's body sets the scale after that, in
// time for the dialogs, which the test body builds.
class DialogEscapeTest : public testing::Test {
public:
    static void SetUpTestSuite() { testsupport::registerBuiltImageServer(); }

protected:
    DialogEscapeTest() { platform::gui::setTwipsPerPixel(15); }
    ~DialogEscapeTest() override { platform::gui::setTwipsPerPixel(0); }

    TabbedWindow window;
    modMain::WindowJobs jobs{&window, &window};
    ScriptedFileDialog fileDialog;
    DocumentDialogs dialogs{fileDialog};
    NoMail mail;
    NoBrowser browser;
    testsupport::TempDir folder;
    EmailFolder emailFolder{folder.path()};
    // One connection serves the whole test; each dialog that needs images wraps it in an
    // ImageServer of its own.
    std::shared_ptr<ForwardingServer> server =
        std::make_shared<ForwardingServer>(std::make_shared<core::LumexaConnection>());
    const platform::gui::Picture picture = solidPicture(64, 48, QColor(30, 60, 200));
};

TEST_F(DialogEscapeTest, EscapeCancelsEveryDialogFromEveryControl) {
    // The table holds functions, not dialogs, so each dialog is built when its turn comes and
    // destroyed before the next. The array hides the fixture's member of the same name, which is
    // why the Wallpaper entry writes this->dialogs.
    const std::pair<const char*, std::function<std::unique_ptr<QDialog>()>> dialogs[] = {
        {"Print",
         [&] {
             auto form = std::make_unique<frmPrint>(
                 frmPrint::Services{window, window, window, window.printer, core::ImageServer(server), jobs},
                 PrintRequest{.PrintPicture = picture, .AsArtWork = true});
             // A form that reports whether it loaded is checked here without ending the test,
             // since the lambda has to return a dialog.
             EXPECT_TRUE(form->Load());
             return form;
         }},
        {"Wallpaper",
         [&] {
             auto form = std::make_unique<frmWallpaper>(
                 frmWallpaper::Services{window,
                                        jobs,
                                        this->dialogs,
                                        std::make_shared<platform::gui::DesktopWallpaperSetter>(),
                                        core::ImageServer(server),
                                        {},
                                        folder.path()},
                 WallpaperRequest{.Workpicture = picture});
             form->Load();
             return form;
         }},
        {"E-mail",
         [&] {
             auto form = std::make_unique<frmEmail>(
                 frmEmail::Services{window, window, jobs, mail, emailFolder, core::ImageServer(server)},
                 EmailRequest{.DisplayPicture = picture});
             form->Load();
             return form;
         }},
        {"Online", [&] { return std::make_unique<frmOnline>(jobs, browser, OnlinePageChoice{.Action = 1}); }},
        {"System information", [&] { return std::make_unique<frmSysInfo>(jobs); }},
        {"Commit art work", [] { return std::make_unique<frmExfCommit>(); }},
        {"Import picture",
         [&] {
             auto form = std::make_unique<frmImportPicture>(
                 window, window, window, ImportPictureServices{core::ImageServer(server), [](int16_t) {}, jobs},
                 ImportRequest{.ImportPicture = picture,
                               .ImportPictureName = "Open picture...",
                               .DesignPicture = {},
                               .Grid = {8, 8, 0},
                               .ShowTransparency = true});
             EXPECT_TRUE(form->Load());
             return form;
         }},
    };
    for (const auto& [name, open] : dialogs) {
        // Adds the dialog's name to any failure in this round, as all of them share the same
        // check.
        SCOPED_TRACE(name);
        const std::unique_ptr<QDialog> dialog = open();
        // Compared with an empty list instead of testing empty(), so that a failure prints the
        // controls from which Escape did not cancel.
        EXPECT_EQ(ControlsEscapeDoesNotCancel(*dialog), std::vector<std::string>{});
    }
    // Checked once after all the dialogs: no Escape along the way may have sent a sheet to the
    // printer.
    EXPECT_TRUE(window.printer.sheets.empty());
}

} // namespace
