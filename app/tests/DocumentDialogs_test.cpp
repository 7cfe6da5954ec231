/*
 * Checks how the program asks for file names, at three levels: the pure text helpers for filters
 * and extensions, the rules DocumentDialogs puts around a choice, and the real Qt dialog. For the
 * middle level a ScriptedFileDialog stands in for the platform dialog: a test queues paths in its
 * answers, calls a dialog method and then reads the recorded requests. Once the queue is empty the
 * fake acts as a cancelled dialog, which is what ends a test where a choice is refused. A
 * ModalDialogDriver presses a button on the message boxes and keeps what they said in seen. The Qt
 * tests take requests recorded by the fake and show them in QtFileDialog, so both sides are tested
 * on the same requests.
 */
#include "FileCommandFakes.h"
#include "app/DocumentDialogs.h"
#include "app/FileDialogText.h"
#include "testsupport/SpecialFiles.h"
#include "testsupport/TempDir.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

using Request = DocumentDialogRequest;

namespace {

// The order matters: filter indexes count from 1 in this order, so 3 is JPEG, 6 is PNG and 10, the
// entry at [9], is the one for several types.
const QStringList PictureFilters{
    "Bitmaps (*.bmp)",   "GIF (*.gif)",
    "JPEG (*.jpg)",      "JPEG 2000 (*.jp2)",
    "PCX (*.pcx)",       "PNG (*.png)",
    "PSD (*.psd)",       "TIFF (*.tif)",
    "Metafiles (*.wmf)", "Pictures (*.bmp *.gif *.jpg *.jp2 *.pcx *.png *.psd *.tif *.wmf)",
    "All files (*)"};

// The input alternates label and pattern between bars, and the bar at the end adds no empty entry.
// A label that already shows its pattern isn't given it twice, while the bare "Pictures" gets its
// patterns added, with spaces in place of semicolons. The pattern *.* becomes *, which in Qt also
// matches names without a dot.
TEST(FileDialogText, FilterTextsBecomeQtNameFiltersWithTheOneToShowFirst) {
    const std::string pictures =
        "Bitmaps (*.bmp)|*.bmp|GIF (*.gif)|*.gif|JPEG (*.jpg)|*.jpg|JPEG 2000 (*.jp2)|*.jp2|PCX (*.pcx)|*.pcx|"
        "PNG (*.png)|*.png|PSD (*.psd)|*.psd|TIFF (*.tif)|*.tif|Metafiles (*.wmf)|*.wmf|"
        "Pictures|*.bmp;*.gif;*.jpg;*.jp2;*.pcx;*.png;*.psd;*.tif;*.wmf|All files (*.*)|*.*|";
    const struct {
        std::string filter;
        // Counts from 1. Both 0 and 12, one past the eleven filters, fall back to the first filter
        // rather than fail.
        int32_t index;
        QStringList filters;
        // Must equal one of the filters' full texts, as Qt selects a name filter by its text. With
        // no filters at all it is empty.
        QString selected;
    } cases[] = {
        {pictures, 10, PictureFilters, PictureFilters[9]},
        {pictures, 3, PictureFilters, "JPEG (*.jpg)"},
        {pictures, 0, PictureFilters, PictureFilters[0]},
        {pictures, 12, PictureFilters, PictureFilters[0]},
        {"Tesselo design (*.vjDes)|*.vjDes", 0, {"Tesselo design (*.vjDes)"}, "Tesselo design (*.vjDes)"},
        {"", 1, {}, ""},
    };
    for (const auto& c : cases) {
        const NameFilters made = NameFiltersOf(c.filter, c.index);
        EXPECT_EQ(made.filters, c.filters) << c.index;
        EXPECT_EQ(made.selected, c.selected) << c.index;
    }
}

// Only a dot inside the last part of the path counts, so the one in "/d.old/rose" does not stop
// .vjMos from being added. A dot that begins the name starts no extension either: "/d/.rose"
// becomes "/d/.rose.vjPres". A different extension is kept, and an empty default adds nothing, not
// even a dot.
TEST(FileDialogText, ANameWithoutExtensionGetsTheDefaultOne) {
    const struct {
        const char* path;
        const char* extension;
        const char* expected;
    } cases[] = {
        {"/d/rose", "vjDes", "/d/rose.vjDes"},     {"/d/rose.vjDes", "vjDes", "/d/rose.vjDes"},
        {"/d/rose.png", "jpg", "/d/rose.png"},     {"/d.old/rose", "vjMos", "/d.old/rose.vjMos"},
        {"/d/.rose", "vjPres", "/d/.rose.vjPres"}, {"/d/rose", "", "/d/rose"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithDefaultExtension(c.path, c.extension), c.expected) << c.path;
}

// An extension comes back only where the filter leaves no doubt: "*.bmp;*.png" and "*.*" both give
// an empty text, as do the indexes 0 and 5 on either side of the four filters. The caller then has
// to use its own default.
TEST(FileDialogText, AFilterOfOneTypeNamesItsExtension) {
    const std::string filter = "PNG (*.png)|*.png|Pictures|*.bmp;*.png|All files (*.*)|*.*|Design|*.vjDes";
    const struct {
        int32_t index;
        const char* extension;
    } cases[] = {{1, "png"}, {2, ""}, {3, ""}, {4, "vjDes"}, {0, ""}, {5, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(FilterExtension(filter, c.index), c.extension) << c.index;
}

class DocumentDialogsTest : public testing::Test {
protected:
    // Declared before dialogs, which is built from it, because members are initialized in the
    // order of their declaration.
    ScriptedFileDialog seam;
    // This user may write every file unless the test says otherwise.
    int accessError = 0;
    // The lambda reads accessError at each call, not at construction, so a test can set it later
    // and the next check of a path sees the new value.
    DocumentDialogs dialogs{seam, nullptr, [this](const std::filesystem::path&) { return accessError; }};
    testsupport::TempDir dir;
};

// Each row runs one dialog with a typed name that has no extension and checks both the name
// returned and the request sent. The flags are compared as plain numbers, so any change to them
// shows up here.
TEST_F(DocumentDialogsTest, EachDialogShowsItsTitleFilterAndFlagsAndAddsItsExtension) {
    const struct {
        std::function<std::string()> show;
        const char* title;
        const char* proposed;
        const char* extension;
        const char* firstFilter;
        // The index as requested, before any fallback: 10 starts the import on the filter for all
        // pictures and 3 starts the export on JPEG, while 0 leaves the choice to NameFiltersOf,
        // which takes the first.
        int32_t filterIndex;
        int32_t flags;
        bool save;
    } cases[] = {
        {[&] { return dialogs.OpenPicture(); }, "Import picture", "", "jpg", "Bitmaps (*.bmp)", 10, 4100, false},
        {[&] { return dialogs.OpenMosaic(); }, "Open mosaic", "", "vjMos", "Tesselo mosaic (*.vjMos)", 0, 4100, false},
        {[&] { return dialogs.OpenPresentation(); }, "Open Presentation", "", "vjPres",
         "Tesselo Presentation (*.vjPres)", 0, 4100, false},
        {[&] { return dialogs.OpenDesign(); }, "Open design", "", "vjDes", "Tesselo design (*.vjDes)", 0, 4100, false},
        {[&] { return dialogs.OpenPortfolio("Watermark portfolio"); }, "Watermark portfolio", "", "vjPort",
         "Tesselo portfolio (*.vjPort)", 0, 4100, false},
        {[&] { return dialogs.SaveMosaic("wall"); }, "Save mosaic", "wall", "vjMos", "Tesselo mosaic (*.vjMos)", 0,
         34818, true},
        {[&] { return dialogs.SavePresentation("show"); }, "Save Presentation", "show", "vjPres",
         "Tesselo Presentation (*.vjPres)", 0, 34818, true},
        {[&] { return dialogs.SavePortfolio("garden"); }, "Save portfolio", "garden", "vjPort",
         "Tesselo portfolio (*.vjPort)", 0, 34818, true},
        {[&] { return dialogs.SaveDesign("rose"); }, "Save design", "rose", "vjDes", "Tesselo design (*.vjDes)", 0,
         34818, true},
        {[&] { return dialogs.SavePicture("rose"); }, "Export to picture", "rose", "jpg", "Bitmaps (*.bmp)", 3, 32770,
         true},
    };
    int made = 0;
    // The number keeps the names apart, since several rows share an extension: the first row types
    // "typed1" and expects "typed1.jpg". A file left by one row could otherwise make a later save
    // ask about replacing it.
    for (const auto& c : cases) {
        // The open dialogs take an existing file: one is there by that name.
        const std::string typed = dir.file("typed" + std::to_string(++made));
        const std::string expected = typed + "." + c.extension;
        if (!c.save)
            testsupport::writeFile(expected, "x");
        seam.answers = {typed};
        // Forgets the previous row's request, so that the size check below proves this dialog was
        // shown exactly once.
        seam.requests.clear();
        EXPECT_EQ(c.show(), expected) << c.title;
        ASSERT_EQ(seam.requests.size(), 1u) << c.title;
        const Request& shown = seam.requests.front();
        EXPECT_EQ(shown.title, c.title);
        EXPECT_EQ(shown.save, c.save) << c.title;
        EXPECT_EQ(shown.fileName, c.proposed) << c.title;
        EXPECT_EQ(shown.defaultExtension, c.extension) << c.title;
        EXPECT_EQ(NameFiltersOf(shown.filter, 1).filters.front().toStdString(), c.firstFilter) << c.title;
        EXPECT_EQ(shown.filterIndex, c.filterIndex) << c.title;
        EXPECT_EQ(shown.flags, c.flags) << c.title;
    }
}

// The two directions differ. An open dialog returns "photo" because that file exists, and tries
// the default extension only for a name that does not. A save dialog adds an extension even though
// "photo" exists: the chosen filter's if it names one type, else the default, so filter 6 gives
// photo.png and filter 10 gives photo.jpg.
TEST_F(DocumentDialogsTest, TheNameTakesAnExistingFileAsTypedElseTheChosenFiltersType) {
    testsupport::writeFile(dir.path() / "photo", "x");      // a picture without an extension
    testsupport::writeFile(dir.path() / "sketch.jpg", "x"); // and one found by the default extension
    const struct {
        const char* name;
        std::function<std::string()> show;
        const char* typed;
        int32_t filter; // the filter chosen; 0 for the one shown first
        const char* expected;
    } cases[] = {
        {"import: as typed", [&] { return dialogs.OpenPicture(); }, "photo", 0, "photo"},
        {"import: with the default extension", [&] { return dialogs.OpenPicture(); }, "sketch", 0, "sketch.jpg"},
        {"export: PNG chosen", [&] { return dialogs.SavePicture(""); }, "photo", 6, "photo.png"},
        {"export: several types chosen", [&] { return dialogs.SavePicture(""); }, "photo", 10, "photo.jpg"},
        {"export: the JPEG shown first", [&] { return dialogs.SavePicture(""); }, "photo", 0, "photo.jpg"},
        {"export: a typed extension stays", [&] { return dialogs.SavePicture(""); }, "photo.bmp", 6, "photo.bmp"},
    };
    ModalDialogDriver driver(ModalDialogDriver::pressOK); // nothing here is refused or asked about
    for (const auto& c : cases) {
        seam.answers = {dir.file(c.typed)};
        seam.filters = {c.filter};
        EXPECT_EQ(c.show(), dir.file(c.expected)) << c.name;
    }
    // Also shows that choosing a name creates no file: photo.jpg is returned by two rows, and the
    // second would otherwise raise the question about replacing.
    EXPECT_TRUE(driver.seen.empty());
}

// No answers are queued, so every dialog here comes back with an empty path. That must end the
// call at once, without a message about a missing file.
TEST_F(DocumentDialogsTest, CancellingGivesNothingAndSaysNothing) {
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    EXPECT_EQ(dialogs.OpenDesign(), "");
    EXPECT_EQ(dialogs.SavePicture("rose"), "");
    EXPECT_EQ(dialogs.OpenPortfolio("Open portfolio"), "");
    EXPECT_EQ(seam.requests.back().title, "Open portfolio");
    EXPECT_TRUE(driver.seen.empty());
}

TEST_F(DocumentDialogsTest, RefusedChoicesSayWhyAndAskAgain) {
    const std::string existing = dir.file("rose.vjDes");
    testsupport::writeFile(existing, "old");
    struct Case {
        const char* name;
        std::function<std::string()> show;
        // Paths given in turn, one for each time the file dialog is shown. The row for the missing
        // folder has only one, so its second dialog is cancelled and the result is empty.
        std::deque<std::string> answers;
        std::function<void(frmDialog&)> answer;
        std::string expected;
        // Counts file dialogs, not message boxes: one refusal makes it 2, and agreeing to replace
        // the file leaves it at 1.
        size_t dialogsShown;
        const char* said;
    };
    const Case cases[] = {
        {"open: a missing file",
         [&] { return dialogs.OpenDesign(); },
         {dir.file("gone.vjDes"), existing},
         ModalDialogDriver::pressOK,
         existing,
         2,
         "File not found."},
        {"save: a missing folder",
         [&] { return dialogs.SaveDesign(""); },
         {dir.file("no/rose.vjDes")},
         ModalDialogDriver::pressOK,
         "",
         2,
         "Path does not exist."},
        {"save: replace, Yes",
         [&] { return dialogs.SaveDesign(""); },
         {existing},
         ModalDialogDriver::pressOK,
         existing,
         1,
         "already exists."},
        {"save: replace, No",
         [&] { return dialogs.SaveDesign(""); },
         {existing, dir.file("tulip")},
         ModalDialogDriver::pressCancel,
         dir.file("tulip.vjDes"),
         2,
         "already exists."},
    };
    for (const Case& c : cases) {
        seam.answers = c.answers;
        seam.requests.clear();
        // A new driver for each row starts with an empty seen, so the count of one message below
        // belongs to this row alone.
        ModalDialogDriver driver(c.answer);
        EXPECT_EQ(c.show(), c.expected) << c.name;
        EXPECT_EQ(seam.requests.size(), c.dialogsShown) << c.name;
        ASSERT_EQ(driver.seen.size(), 1u) << c.name;
        EXPECT_NE(driver.seen.front().message.find(c.said), std::string::npos) << c.name;
        if (c.dialogsShown > 1) { // shown again with the refused name
            EXPECT_EQ(seam.requests[1].fileName, WithDefaultExtension(c.answers.front(), "vjDes")) << c.name;
        }
    }

    // A file this user cannot write is refused before the question.
    accessError = EACCES;
    // OK would accept a question about replacing and return the path. The empty result and the
    // single message show that the refusal came instead, and that the dialog shown again was
    // cancelled.
    seam.answers = {existing};
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    EXPECT_EQ(dialogs.SaveDesign(""), "");
    ASSERT_EQ(driver.seen.size(), 1u);
    EXPECT_NE(driver.seen.front().message.find("read-only"), std::string::npos);
}

// Nothing is read from or written over a FIFO (which would keep the
// program waiting for its other end), a device, a socket or a folder: every
// dialog says so as it is chosen, before any question, and asks again.
TEST_F(DocumentDialogsTest, EveryDialogRefusesWhatIsNoRegularFileBeforeAskingAnything) {
    std::vector<testsupport::SpecialFile> specials = testsupport::makeSpecialFiles(dir.path());
    // Where this user may make no device: one of the system's, by a link.
    if (std::none_of(specials.begin(), specials.end(), [](const auto& s) { return s.type == S_IFCHR; }))
        specials.push_back({"character device", "/dev/null", S_IFCHR});
    // The extension is the one the dialog would add itself. A link that already has it passes
    // through unchanged, so the path checked is the link and not some new name.
    const struct {
        std::function<std::string()> show;
        const char* extension;
        bool save;
    } dialogsOfEveryKind[] = {
        {[&] { return dialogs.OpenPicture(); }, "jpg", false},
        {[&] { return dialogs.OpenMosaic(); }, "vjMos", false},
        {[&] { return dialogs.OpenPresentation(); }, "vjPres", false},
        {[&] { return dialogs.OpenDesign(); }, "vjDes", false},
        {[&] { return dialogs.OpenPortfolio("Open portfolio"); }, "vjPort", false},
        {[&] { return dialogs.SaveMosaic(""); }, "vjMos", true},
        {[&] { return dialogs.SavePresentation(""); }, "vjPres", true},
        {[&] { return dialogs.SavePortfolio(""); }, "vjPort", true},
        {[&] { return dialogs.SaveDesign(""); }, "vjDes", true},
        {[&] { return dialogs.SavePicture(""); }, "jpg", true},
        {[&] { return dialogs.PrintToFile(""); }, "pdf", true},
    };
    int made = 0;
    for (const auto& special : specials)
        for (const auto& d : dialogsOfEveryKind) {
            // By a link named as the dialog names files, and, where the
            // dialog takes a name as typed (an open dialog), as it is.
            const std::string link = dir.file("link" + std::to_string(++made) + "." + d.extension);
            // The name is an ordinary one, so the refusal depends on looking at what the link
            // points to. The counter runs across both loops because creating a link over an
            // existing name throws.
            std::filesystem::create_symlink(special.path, link);
            std::vector<std::string> choices{link};
            // A save dialog would add its extension to a bare path: /dev/null would become
            // /dev/null.vjDes, a different name that says nothing about the device.
            if (!d.save)
                choices.push_back(special.path.string());
            for (const std::string& chosen : choices) {
                SCOPED_TRACE(special.kind + " " + chosen);
                seam.answers = {chosen};
                seam.requests.clear();
                ModalDialogDriver driver(ModalDialogDriver::pressOK);
                // One answer is queued: it is refused, the dialog is shown a second time and that
                // one is cancelled, hence the empty result and the two requests.
                EXPECT_EQ(d.show(), "");
                EXPECT_EQ(seam.requests.size(), 2u);
                ASSERT_EQ(driver.seen.size(), 1u);
                // The whole text is compared, so the message must name the path as chosen, not the
                // target of the link.
                EXPECT_EQ(driver.seen.front().message,
                          chosen + "\nNot a regular file.\nTry again with a different file name.");
            }
        }
}

TEST(QtFileDialog, ShowsTheRequestInThePlatformDialog) {
    // A copy of the dialog's settings, taken while it is open, because the checks run only after
    // Show has returned.
    struct Seen {
        QString title;
        QStringList filters;
        QString selectedFilter;
        QString suffix;
        QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
        QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
        bool asksBeforeReplacing = true;
    };
    // Show blocks until its dialog closes, so the reading has to happen from inside the dialog's
    // own event loop. A timer started beforehand looks for the active modal dialog, copies its
    // settings and rejects it, which lets Show return.
    const auto seenOf = [](const Request& request) {
        // Shared with the timer's lambda, since deleteLater may destroy the timer, and the lambda
        // with it, only after this function has returned.
        auto seen = std::make_shared<Seen>();
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [seen, poll] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            *seen = {dialog->windowTitle(),
                     dialog->nameFilters(),
                     dialog->selectedNameFilter(),
                     dialog->defaultSuffix(),
                     dialog->acceptMode(),
                     dialog->fileMode(),
                     !dialog->testOption(QFileDialog::DontConfirmOverwrite)};
            // Deferred because the timer is still running this very lambda; deleting it here would
            // destroy the captures in use.
            poll->deleteLater();
            dialog->reject();
        });
        // The timer repeats, so a tick that comes before the dialog is up does nothing and the
        // next one tries again.
        poll->start(5);
        QtFileDialog platformDialog;
        EXPECT_EQ(platformDialog.Show(request, nullptr).path, "");
        return *seen;
    };

    ScriptedFileDialog script;
    DocumentDialogs dialogs(script);
    // With no answers queued both calls count as cancelled; they serve only to record real
    // requests, the export first and the open second.
    dialogs.SavePicture("rose");
    dialogs.OpenDesign();
    const Seen exported = seenOf(script.requests[0]);
    EXPECT_EQ(exported.title, "Export to picture");
    EXPECT_EQ(exported.filters, PictureFilters);
    EXPECT_EQ(exported.selectedFilter, "JPEG (*.jpg)");
    // The extension follows the filter chosen, by the dialogs' own rule.
    EXPECT_EQ(exported.suffix, "");
    EXPECT_EQ(exported.mode, QFileDialog::AcceptSave);
    EXPECT_FALSE(exported.asksBeforeReplacing); // the dialogs' own rule asks

    const Seen opened = seenOf(script.requests[1]);
    EXPECT_EQ(opened.title, "Open design");
    EXPECT_EQ(opened.filters, QStringList{"Tesselo design (*.vjDes)"});
    EXPECT_EQ(opened.mode, QFileDialog::AcceptOpen);
    // A name as typed comes back, for the dialogs' rule of existing files.
    EXPECT_EQ(opened.fileMode, QFileDialog::AnyFile);
    EXPECT_EQ(opened.suffix, "");
}

// Plays the user in the real dialog: picks a filter, enters a name and accepts. The name must come
// back without .png, because adding the extension is left to DocumentDialogs, which needs the
// filter's index for it.
TEST(QtFileDialog, GivesTheNameAsTypedWithTheFilterChosen) {
    testsupport::TempDir dir;
    auto* answer = new QTimer;
    QObject::connect(answer, &QTimer::timeout, [&dir, answer] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialog->selectNameFilter(QStringLiteral("PNG (*.png)"));
        dialog->selectFile(QString::fromStdString(dir.file("photo")));
        answer->deleteLater();
        // QFileDialog makes accept protected, while QDialog has it public. The call is virtual, so
        // the cast still reaches the file dialog's version.
        static_cast<QDialog*>(dialog)->accept(); // the file dialog's own accept, as its button
    });
    answer->start(5);
    ScriptedFileDialog script;
    DocumentDialogs(script).SavePicture("");
    const FileDialogChoice choice = QtFileDialog().Show(script.requests.front(), nullptr);
    EXPECT_EQ(choice.path, dir.file("photo"));
    // PNG is the sixth entry of the picture filters, counted from 1 as in the requests, so
    // FilterExtension can take the index as it is.
    EXPECT_EQ(choice.filterIndex, 6);
}

} // namespace
