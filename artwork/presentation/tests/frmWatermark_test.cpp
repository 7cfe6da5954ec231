// The watermark dialog: where its marks come from, sizing, placing and
// applying them, Undo, OK and Cancel.
#include "artwork/presentation/WatermarkMarkBox.h"
#include "artwork/presentation/frmWatermark.h"
#include "artwork/presentation/tests/WatermarkFakes.h"
#include "artwork/shared/EfxPictureBox.h"
#include "core/ui/Jobs.h"
#include "core/ui/tests/FakeMainWindow.h"
#include "imaging/picturebox/ZbpictureBox.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/tests/EscapeCancels.h"
#include "testsupport/BuiltImageServer.h"
#include "testsupport/EscapeWhenWaiting.h"
#include "testsupport/ImageBytes.h"
#include "testsupport/NamedControl.h"
#include "testsupport/StoppableImageServer.h"
#include "testsupport/TempDir.h"
#include "widgets/Zbslider.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <map>

using presentationtest::fakeAnswer;
using presentationtest::portfolioFile;
using presentationtest::portfolioOf;
using Strings = std::vector<std::string>;

namespace {

// The dialog on the fake window, 15 twips per pixel, on a recording server
// or the image server as built, with every user message kept.
class WatermarkTest : public testing::Test {
protected:
    // The ratio is global to the process. Fixing it keeps the pixel positions and sizes expected
    // below the same on every screen.
    WatermarkTest() { platform::gui::setTwipsPerPixel(15); }
    ~WatermarkTest() override {
        // The dialog is destroyed before the global ratio changes, so it doesn't see two ratios in
        // its life.
        dialog.reset();
        platform::gui::setTwipsPerPixel(0);
    }

    // The dialog's request: a picture of the size given, with the inputs given.
    static WatermarkRequest request(int width, int height, const std::string& portfolioName = "",
                                    bool useCurrent = false) {
        return {platform::gui::Picture(testsupport::solidImage(width, height, QColor(250, 240, 200))), portfolioName,
                useCurrent};
    }
    // Both lists grow by one for each message, so reported[k] and reasons[k] belong together. The
    // callback keeps this fixture's address, and the dialog must not outlive it. On a second call
    // the new dialog is built before the old one is destroyed.
    void makeDialog(core::ImageServer imageServer, WatermarkRequest request) {
        dialog = std::make_unique<frmWatermark>(
            window, window,
            WatermarkServices{std::move(imageServer),
                              [this](int16_t code, const std::vector<core::Variant>& details) {
                                  reported.push_back(code);
                                  reasons.push_back(details.empty() ? "" : details[0].toString());
                              },
                              jobs},
            std::move(request));
    }
    void makeDialog(WatermarkRequest request) {
        // The server is kept in the fixture so that a test can read the calls and make one fail. A
        // test that passes its own image server to the other overload has to set this member
        // itself or leave it null.
        server = std::make_shared<testsupport::RecordingImageServer>();
        server->respond = fakeAnswer;
        makeDialog(core::ImageServer(server), std::move(request));
    }
    // Loads the dialog unshown, as Ask does first.
    void load() { dialog->Load(); }
    // The dialog's controls, by their names.
    QPushButton* button(const char* name) const { return testsupport::named<QPushButton>(*dialog, name); }
    Zbslider* slider(const char* name) const { return testsupport::named<Zbslider>(*dialog, name); }
    QAction* menuItem(const char* name) const { return testsupport::named<QAction>(*dialog, name); }
    QComboBox* effects() const { return testsupport::named<QComboBox>(*dialog, "cmbEffect"); }
    EfxPictureBox* preview() const { return testsupport::named<EfxPictureBox>(*dialog, "picPreview"); }
    WatermarkMarkBox* mark() const { return testsupport::named<WatermarkMarkBox>(*dialog, "picMark"); }
    // The list's entries, by their index.
    std::map<int, ZbpictureBox*> entries() const {
        // The map sorts by control array index, so the order in which the controls are found
        // doesn't matter.
        std::map<int, ZbpictureBox*> byIndex;
        for (ZbpictureBox* entry : testsupport::namedArray<ZbpictureBox>(*dialog, "picImage"))
            byIndex[platform::gui::controlArrayIndex(*entry).value()] = entry;
        return byIndex;
    }
    ZbpictureBox& entry(int index) const { return testsupport::control<ZbpictureBox>(*dialog, "picImage", index); }
    // isHidden is asked rather than the opposite of isVisible: in a dialog that has not been shown
    // no entry is visible, but those meant to be listed are not hidden either. This lets a test
    // read the list straight after load().
    std::vector<std::string> listed() const {
        std::vector<std::string> captions;
        for (const auto& [index, entry] : entries())
            if (!entry->isHidden())
                captions.push_back(entry->Caption());
        return captions;
    }
    // The points are in the mark's own coordinates. sendEvent delivers at once, so the mark has
    // already moved when the release is built. The move names no button but has the left one held,
    // and the release names the left one with none held, as Qt reports a real drag.
    void drag(QWidget* mark, QPoint from, QPoint to, Qt::KeyboardModifiers held = Qt::NoModifier) {
        QMouseEvent press(QEvent::MouseButtonPress, from, mark->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                          held);
        QApplication::sendEvent(mark, &press);
        QMouseEvent move(QEvent::MouseMove, to, mark->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, held);
        QApplication::sendEvent(mark, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, to, mark->mapToGlobal(to), Qt::LeftButton, Qt::NoButton, held);
        QApplication::sendEvent(mark, &release);
    }

    FakeMainWindow window;
    // The jobs hold the window's address, so the window is declared first.
    modMain::WindowJobs jobs{&window, &window};
    std::shared_ptr<testsupport::RecordingImageServer> server;
    std::vector<int16_t> reported;
    std::vector<std::string> reasons; // each message's reason, "" for none
    // Members are destroyed in reverse order: declared after the window and the jobs, the dialog
    // goes before what it refers to.
    std::unique_ptr<frmWatermark> dialog;
    testsupport::TempDir dir;
    // The initializer uses dir, which therefore has to be declared above it.
    const std::string marksFile = dir.file("stamps.vjPort");
};

} // namespace

TEST_F(WatermarkTest, MarksAreListedInNameOrderWithoutTheHeader) {
    makeDialog(request(400, 300));
    // The page's portfolio is set after the dialog is made, which is early enough because the
    // marks are read in load().
    window.pagePortfolio = portfolioOf({"zebra", "Apple", "mango"});
    window.pagePortfolioItems = 3;
    load();

    EXPECT_EQ(listed(), (Strings{"Apple", "mango", "zebra"}));
    // Five pixels lie above the first entry and between any two, so the second starts at 5 plus
    // the first one's height plus 5.
    EXPECT_EQ(entry(0).y(), 5);
    EXPECT_EQ(entry(1).y(), 5 + entry(0).height() + 5);
    EXPECT_EQ(entry(1).x(), 4);
    // portfolioOf gives each item a true fourth value, which arrives at the entry as the text
    // "True".
    EXPECT_EQ(entry(2).Values("AsArtWork"), "True");
    // The whole sequence is compared, with the repeated line and both closing clears, so a step
    // that sets or clears the line once more or once less fails here.
    EXPECT_EQ(window.statusTexts,
              (Strings{"Preparing preview picture...", "Preparing watermarks...", "Preparing watermarks...",
                       "Preparing watermarks (1 of 3)...", "Preparing watermarks (2 of 3)...",
                       "Preparing watermarks (3 of 3)...", "", ""}));
    // At 100 the mark's square is 80 pixels wide, so 625 lets it grow to 500, beyond the picture's
    // longer side.
    EXPECT_EQ(slider("sldSize")->Max(), 625) << "longer side 400";
    EXPECT_TRUE(menuItem("mnuFileUseCurrent")->isChecked());
    EXPECT_TRUE(dialog->isEnabled()) << "the list is whole";
    // Its entries leave sight and come back around the dialog's showing and
    // hiding: shown with it, and listed as before once it is hidden.
    dialog->show();
    for (const auto& [index, shown] : entries())
        EXPECT_TRUE(shown->isVisible()) << index;
    dialog->hide();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(listed(), (Strings{"Apple", "mango", "zebra"}));

    // Cleared before the dialog goes: only the first entry is left.
    dialog->ClearList();
    // Entry 0 is the one the others are added to. It outlives the clearing, and the next load can
    // fill the list again from it.
    EXPECT_EQ(entries().size(), 1u);
    load();
    EXPECT_EQ(listed(), (Strings{"Apple", "mango", "zebra"}));

    // A portfolio without items leaves only the first entry, as it was.
    window.promptedPortfolio = portfolioFile(marksFile, {});
    dialog->OpenWatermarkPortfolio();
    EXPECT_EQ(entries().size(), 1u);
    EXPECT_TRUE(entries().contains(0));
    // The entry left over keeps its old caption, so a caption in the list does not prove that the
    // present portfolio has such an item.
    EXPECT_EQ(listed(), Strings{"Apple"});
}

// A long list shows only the entries in or near its view, each where it
// stands in the list; scrolling shows the next and hides those left
// behind, and the order, the places and a pick stay as they were.
TEST_F(WatermarkTest, ALongListShowsOnlyTheEntriesNearItsView) {
    makeDialog(request(400, 300));
    Strings names;
    for (int k = 0; k < 40; ++k)
        names.push_back("mark" + std::string(k < 10 ? "0" : "") + std::to_string(k));
    window.pagePortfolio = portfolioOf(names);
    window.pagePortfolioItems = static_cast<int32_t>(names.size());
    load();
    dialog->show();

    auto* list = testsupport::named<QWidget>(*dialog, "ZbscrollPanel2");
    const auto shownIndexes = [this] {
        std::vector<int> shown;
        for (const auto& [index, each] : entries())
            if (each->isVisible())
                shown.push_back(index);
        return shown;
    };
    // Near means within half a panel's height of the view. For a panel 200 high, an entry counts
    // if its bottom edge is at -100 or lower and its top is above 300.
    const auto near = [list](const ZbpictureBox& each) {
        const int half = list->height() / 2;
        return each.geometry().bottom() >= -half && each.y() < list->height() + half;
    };
    // The comparison works both ways: an entry near the view that is hidden fails as much as a far
    // one that is shown.
    const auto shownAreTheNearOnes = [&] {
        for (const auto& [index, each] : entries())
            EXPECT_EQ(each->isVisible(), near(*each)) << index;
    };
    std::vector<int> shown = shownIndexes();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 0);
    EXPECT_LT(shown.size(), names.size()) << "the entries far below the view stay hidden";
    shownAreTheNearOnes();

    dialog->PickMark(2);
    // The side is taken at the slider's starting value, to be compared once the entry has left the
    // view.
    const int pickedSide = mark()->width();
    auto* bar = testsupport::named<QScrollBar>(*list, "Zb_VScroll1");
    // With an empty range the jump to the end would move nothing, and the checks after it would
    // look at the top of the list again.
    ASSERT_GT(bar->maximum(), 0) << "the hidden entries count for the scroll range";
    bar->setValue(bar->maximum());
    shown = shownIndexes();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), 39);
    EXPECT_GT(shown.front(), 0) << "the entries far above the view are hidden";
    shownAreTheNearOnes();
    // The entries hidden by now are checked too: each must lie five pixels below the one before
    // it, which holds just when all are moved by the same amount. The loop starts at 1 because
    // each entry needs a predecessor.
    for (int index = 1; index < 40; ++index) {
        EXPECT_EQ(entry(index).y(), entry(index - 1).y() + entry(index - 1).height() + 5) << index;
        EXPECT_EQ(entry(index).Caption(), names[static_cast<size_t>(index)]);
    }
    // Twice the side at 200 means that the slider stood at 100 before.
    slider("sldSize")->setValue(200);
    EXPECT_EQ(mark()->width(), 2 * pickedSide) << "the mark picked, scrolled out of sight, is still sized";

    bar->setValue(0);
    EXPECT_EQ(shownIndexes().front(), 0);
    shownAreTheNearOnes();
    // Hidden and shown again with the dialog, the same entries show.
    shown = shownIndexes();
    dialog->hide();
    dialog->show();
    EXPECT_EQ(shownIndexes(), shown);
}

TEST_F(WatermarkTest, TheLoadTakesTheRememberedFileOrThePortfolioPage) {
    portfolioFile(marksFile, {"from file"});
    const std::string gone = dir.file("gone.vjPort");
    // The first three values of a row are the input, the last three the result. A readable file
    // wins unless the page was chosen and has items. Without a readable file the page is used if
    // it has items, chosen or not; otherwise the list is empty. A file that is gone is also
    // dropped from the answer, while one passed over for the page is kept.
    const struct {
        const char* name;
        std::string remembered;
        int pageItems;
        bool useCurrent;
        Strings list;
        bool checked;
        std::string portfolioName;
    } cases[] = {
        {"file", marksFile, 0, false, {"from file"}, false, marksFile},
        {"file, page empty", marksFile, 0, true, {"from file"}, false, marksFile},
        {"file chosen over the page", marksFile, 1, false, {"from file"}, false, marksFile},
        {"page chosen over the file", marksFile, 1, true, {"from page"}, true, marksFile},
        {"missing file", gone, 0, false, {}, false, ""},
        {"missing file, page", gone, 1, false, {"from page"}, true, ""},
        {"no file, page", "", 1, false, {"from page"}, true, ""},
        {"nothing", "", 0, true, {}, false, ""},
    };
    for (const auto& c : cases) {
        // Each case needs a new dialog, because load() changes the remembered file and the check
        // mark it started from.
        makeDialog(request(100, 100, c.remembered, c.useCurrent));
        window.pagePortfolio = portfolioOf({"from page"});
        window.pagePortfolioItems = c.pageItems;
        // The window and the message list serve all cases, so what an earlier case left is removed
        // before load().
        window.calls.clear();
        reported.clear();
        load();
        EXPECT_EQ(listed(), c.list) << c.name;
        EXPECT_EQ(menuItem("mnuFileUseCurrent")->isChecked(), c.checked) << c.name;
        EXPECT_EQ(dialog->UseCurrentPortfolio(), c.checked) << c.name;
        EXPECT_EQ(dialog->Answer().PortfolioName, c.portfolioName) << c.name;
        // The remembered file is read without asking; one that is gone is
        // no portfolio.
        EXPECT_EQ(window.calls, Strings{}) << c.name;
        // The missing file is told once, whether or not the page then fills the list.
        EXPECT_EQ(reported, c.remembered == gone ? std::vector<int16_t>{100} : std::vector<int16_t>{}) << c.name;
    }
}

TEST_F(WatermarkTest, TheFileMenuSwitchesBetweenTheTwoSources) {
    makeDialog(request(100, 100, marksFile, false));
    // The file is written after the dialog is made but before load(), which is the step that reads
    // it.
    portfolioFile(marksFile, {"from file"});
    const std::string chosen = portfolioFile(dir.file("b.vjPort"), {"chosen"});
    window.pagePortfolio = portfolioOf({"from page"});
    window.pagePortfolioItems = 1;
    load();

    // The menu isn't opened here, so its signal is sent by hand; the dialog takes it as the moment
    // to see whether the page has items.
    emit testsupport::named<QMenu>(*dialog, "mnuFile")->aboutToShow();
    EXPECT_TRUE(menuItem("mnuFileUseCurrent")->isEnabled());
    menuItem("mnuFileUseCurrent")->trigger();
    EXPECT_EQ(listed(), Strings{"from page"});
    EXPECT_TRUE(dialog->UseCurrentPortfolio());
    // The item is checkable, so the second trigger unchecks it, and the dialog goes back to the
    // file it still remembers.
    menuItem("mnuFileUseCurrent")->trigger();
    EXPECT_EQ(listed(), Strings{"from file"});
    EXPECT_FALSE(dialog->UseCurrentPortfolio());

    window.promptedPortfolio = chosen;
    menuItem("mnuFileOpen")->trigger();
    EXPECT_EQ(listed(), Strings{"chosen"});
    EXPECT_EQ(dialog->Answer().PortfolioName, chosen);
    EXPECT_EQ(window.calls.back(), "ChoosePortfolio Open portfolio");

    window.promptedPortfolio = ""; // cancelled
    menuItem("mnuFileOpen")->trigger();
    // An empty path leaves the earlier choice in place, so giving up the question does not lose
    // the file.
    EXPECT_EQ(dialog->Answer().PortfolioName, chosen);

    // The page can lose its items while the dialog is open. Sending the signal again makes the
    // dialog look once more.
    window.pagePortfolioItems = 0;
    emit testsupport::named<QMenu>(*dialog, "mnuFile")->aboutToShow();
    EXPECT_FALSE(menuItem("mnuFileUseCurrent")->isEnabled());
    menuItem("mnuFileUseCurrent")->trigger();
    EXPECT_FALSE(menuItem("mnuFileUseCurrent")->isChecked()) << "an empty page";
}

// The page's items are gathered in the dialog's job: one that cannot be
// converted is message 10 with its reason, and the list stays as it was.
TEST_F(WatermarkTest, PageItemsThatCannotBeGatheredAreToldWithTheirReasonAndTheListStays) {
    makeDialog(request(100, 100, marksFile, false));
    portfolioFile(marksFile, {"from file"});
    window.pagePortfolio = portfolioOf({"from page"});
    window.pagePortfolioItems = 1;
    // With this text set, the fake window fails to hand over the page's items, though the store
    // and the count are there.
    window.pagePortfolioFailure = "The picture of \"from page\" cannot be converted to PNG.";
    load();
    // The file's list has to stand first, or the same check after the failure would prove nothing.
    ASSERT_EQ(listed(), Strings{"from file"});

    menuItem("mnuFileUseCurrent")->trigger();
    EXPECT_EQ(reported, std::vector<int16_t>{10});
    // The reason reaches the message word for word.
    EXPECT_EQ(reasons.back(), window.pagePortfolioFailure);
    EXPECT_EQ(listed(), Strings{"from file"});
    // The status line is cleared on the way out of a failure as well.
    EXPECT_EQ(window.statusText, "");
}

// A file that is no portfolio is refused saying why (message 100); the
// list, the file and the check mark stay as they were.
TEST_F(WatermarkTest, AFileThatIsNoPortfolioIsRefusedSayingWhyAndTheListStays) {
    makeDialog(request(100, 100));
    load();
    const std::string marks = portfolioFile(marksFile, {"rose", "Lily"});
    window.promptedPortfolio = marks;
    window.statusTexts.clear();
    dialog->OpenWatermarkPortfolio();
    EXPECT_EQ(listed(), (Strings{"Lily", "rose"}));
    // Opening from the menu starts the line once and clears it once, whereas a load also prepares
    // the preview and goes through more lines.
    EXPECT_EQ(window.statusTexts, (Strings{"Preparing watermarks...", "Preparing watermarks (1 of 2)...",
                                           "Preparing watermarks (2 of 2)...", ""}));

    // This store is well formed and has five columns like a portfolio, but the first value of its
    // header is "Mosaic" and not "Portfolio". That value alone is the ground for refusing it.
    clsMemMan wall;
    wall.Columns(5);
    wall.SetVariable("$$Header$$", {"Mosaic", "1.0", "", int16_t{0}, int16_t{0}});
    ASSERT_TRUE(wall.Cache(dir.file("wall.vjPort")));
    testsupport::writeFile(dir.path() / "noise.vjPort", "no store at all");
    // Three ways to fail, each with a reason of its own: no file at all, a file that is no store,
    // and a store of another kind.
    const std::pair<std::string, std::string> refused[] = {
        {dir.file("gone.vjPort"), "The document is empty."},
        {dir.file("noise.vjPort"), "Invalid file format"},
        {dir.file("wall.vjPort"), "The document is not a Portfolio."},
    };
    for (const auto& [path, reason] : refused) {
        // Each path starts with empty lists, so the comparison shows exactly one message for one
        // refusal.
        reported.clear();
        reasons.clear();
        window.promptedPortfolio = path;
        dialog->OpenWatermarkPortfolio();
        EXPECT_EQ(reported, std::vector<int16_t>{100}) << path;
        EXPECT_EQ(reasons, Strings{reason}) << path;
        EXPECT_EQ(listed(), (Strings{"Lily", "rose"})) << path;
        // The answer still names the last file that could be read, so the path is taken over only
        // after the reading has succeeded.
        EXPECT_EQ(dialog->Answer().PortfolioName, marks) << path;
        EXPECT_EQ(window.statusText, "") << path;
    }
}

// The list is read as a job: Escape while a mark's picture is decoded stops
// it, and the dialog is as a refused file leaves it, only without the
// message: at load the remembered file is forgotten; from the File menu the
// list, the file and the check mark stay as they were.
TEST_F(WatermarkTest, EscapeWhileTheMarksAreReadLeavesTheDialogAsARefusedFileDoes) {
    server = std::make_shared<testsupport::RecordingImageServer>();
    server->respond = fakeAnswer;
    // The stoppable server wraps the recording one: calls that are not stopped go on to it and get
    // fakeAnswer's replies.
    auto stops = std::make_shared<testsupport::StoppableImageServer>(server);
    makeDialog(core::ImageServer(stops), request(100, 100, marksFile));
    portfolioFile(marksFile, {"from file", "second"});
    const std::string other = portfolioFile(dir.file("other.vjPort"), {"other"});
    window.pagePortfolio = portfolioOf({"from page"});
    // The dialog is shown even before it is loaded, because the Escape is sent to it while it
    // waits.
    dialog->show();
    // The stop is set for the one command and lifted after it. The result tells whether the Escape
    // was pressed at all, which a command finishing without waiting would not bring about.
    const auto escapeWhileDecoding = [&](const std::function<void()>& command) {
        stops->stopIn("imh07");
        testsupport::EscapeWhenWaiting escape(*stops, dialog.get());
        command();
        stops->stopIn("");
        return escape.pressed();
    };

    EXPECT_TRUE(escapeWhileDecoding([&] { load(); }));
    // Two marks were in the file, yet none is listed: a list read part way is dropped whole.
    EXPECT_EQ(listed(), Strings{});
    EXPECT_EQ(dialog->Answer().PortfolioName, "");
    EXPECT_FALSE(dialog->UseCurrentPortfolio());
    EXPECT_EQ(window.statusText, "");

    window.promptedPortfolio = marksFile;
    // The same file is now read to its end, so the Escape has left nothing behind that blocks the
    // next job. It also supplies the list that the next Escape must keep.
    dialog->OpenWatermarkPortfolio();
    ASSERT_EQ(listed(), (Strings{"from file", "second"}));
    window.promptedPortfolio = other;
    EXPECT_TRUE(escapeWhileDecoding([&] { dialog->OpenWatermarkPortfolio(); }));
    EXPECT_EQ(listed(), (Strings{"from file", "second"}));
    EXPECT_EQ(dialog->Answer().PortfolioName, marksFile);

    window.pagePortfolioItems = 1;
    menuItem("mnuFileUseCurrent")->trigger();
    ASSERT_EQ(listed(), Strings{"from page"});
    // The trigger unchecks the item before the dialog starts to read the file. After the Escape
    // the dialog has to set it again, or the check mark would say "file" over the page's list.
    EXPECT_TRUE(escapeWhileDecoding([&] { menuItem("mnuFileUseCurrent")->trigger(); }));
    EXPECT_TRUE(menuItem("mnuFileUseCurrent")->isChecked()) << "as a file that cannot be read";
    EXPECT_TRUE(dialog->UseCurrentPortfolio());
    EXPECT_EQ(listed(), Strings{"from page"});
    EXPECT_EQ(window.statusText, "");
    // None of the three Escapes brought up a message; checking at the end covers them all.
    EXPECT_TRUE(reported.empty());
}

TEST_F(WatermarkTest, TheMarkIsFittedIntoItsSquareFromTheWholePicture) {
    makeDialog(request(400, 300));
    window.pagePortfolio = portfolioOf({"mark"});
    window.pagePortfolioItems = 1;
    load();
    // Before a mark is picked there is nothing to place, so the effect list and Apply are off.
    EXPECT_FALSE(effects()->isEnabled());
    EXPECT_FALSE(button("cmdApply")->isEnabled());
    dialog->PickMark(0);
    EXPECT_FALSE(mark()->isHidden());
    EXPECT_TRUE(effects()->isEnabled());
    EXPECT_TRUE(button("cmdApply")->isEnabled());
    // The slider is a percentage of an 80 pixel square: 25 gives 20, and 400 gives 320. The first
    // value differs from the starting 100, so 100 is a real change when its turn comes.
    const std::pair<int16_t, int> squares[] = {{25, 20}, {100, 80}, {400, 320}};
    for (const auto& [percent, pixels] : squares) {
        // With the record emptied first, the last call belongs to this setting of the slider.
        server->reset();
        slider("sldSize")->setValue(percent);
        EXPECT_EQ(mark()->size(), QSize(pixels, pixels)) << percent;
        ASSERT_FALSE(server->calls.empty());
        const auto& resize = server->calls.back();
        EXPECT_EQ(resize.method, "imh08");
        // Each size is made from the 40 by 20 original and not from the last result. Going down to
        // 20 pixels and up again to 320 therefore loses no detail.
        EXPECT_EQ(testsupport::decodedImage(resize.text(2)).size(), QSize(40, 20)) << "the entry's whole picture";
        EXPECT_EQ(resize.whole(3), 11) << "art work is resized smoothly";
    }
}

TEST_F(WatermarkTest, DraggingAndArrowKeysPlaceTheMarkAnywhere) {
    makeDialog(request(200, 200));
    window.pagePortfolio = portfolioOf({"mark"});
    window.pagePortfolioItems = 1;
    load();
    dialog->show();
    dialog->PickMark(0);
    WatermarkMarkBox* markBox = mark();
    // A known starting place makes the sums below independent of where a picked mark first
    // appears.
    markBox->move(50, 50);

    drag(markBox, QPoint(10, 10), QPoint(40, 25));
    // The pointer goes from (10, 10) to (40, 25), which is 30 across and 15 down: 50 + 30 = 80 and
    // 50 + 15 = 65.
    EXPECT_EQ(markBox->pos(), QPoint(80, 65)) << "the grabbed point stays under the pointer";
    // With one of these keys held the drag is ignored, so the mark stays where the plain drag left
    // it.
    for (Qt::KeyboardModifier held : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
        drag(markBox, QPoint(10, 10), QPoint(30, 30), held);
        EXPECT_EQ(markBox->pos(), QPoint(80, 65)) << held;
    }
    drag(markBox, QPoint(10, 10), QPoint(-100, -90));
    // From (10, 10) to (-100, -90) is -110 and -100: 80 - 110 = -30 and 65 - 100 = -35. Negative
    // places are allowed, since a mark may hang over the edge.
    EXPECT_EQ(markBox->pos(), QPoint(-30, -35)) << "nothing keeps it on the picture";

    QTest::keyClick(markBox, Qt::Key_Left);
    QTest::keyClick(markBox, Qt::Key_Up);
    // A plain arrow key moves the mark by one pixel.
    EXPECT_EQ(markBox->pos(), QPoint(-31, -36));
    QTest::keyClick(markBox, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(markBox, Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(markBox, Qt::Key_Down, Qt::AltModifier);
    // With a modifier the step is larger: Right with Shift takes x from -31 to -26, and the two
    // Down keys with Ctrl and Alt take y from -36 to -26.
    EXPECT_EQ(markBox->pos(), QPoint(-26, -26));
}

TEST_F(WatermarkTest, ApplyStampsWithTheOffsetsStyleAndTransparency) {
    makeDialog(request(200, 150));
    window.pagePortfolio = portfolioOf({"mark"});
    window.pagePortfolioItems = 1;
    load();
    dialog->PickMark(0);
    // One offset is negative and the two differ, so a clipped or swapped value would show in the
    // call.
    mark()->move(-3, 12);
    effects()->setCurrentIndex(4);
    slider("sldTransparency")->setValue(30);
    // The fitting of the mark has made calls and status texts already; both records are emptied so
    // that they hold just what Apply does.
    server->reset();
    window.statusTexts.clear();
    button("cmdApply")->click();

    // The count is asserted first because the search below is dereferenced without a check. The
    // reference it gives points into the recorded calls and holds only until another call is
    // added.
    ASSERT_EQ(server->callsTo("imh04"), 1);
    const auto& stamp = *std::find_if(server->calls.begin(), server->calls.end(),
                                      [](const auto& call) { return call.method == "imh04"; });
    // Argument 0 is the whole picture and argument 1 the mark as resized, so the stamp itself does
    // no more sizing.
    EXPECT_EQ(testsupport::decodedImage(stamp.text(0)).size(), QSize(200, 150));
    EXPECT_EQ(testsupport::decodedImage(stamp.text(1)).size(), mark()->Picture().image().size());
    EXPECT_EQ(stamp.whole(8), 4);
    // The mark's place in the preview goes to the server unchanged, left before top.
    EXPECT_EQ(stamp.whole(9), -3);
    EXPECT_EQ(stamp.whole(10), 12);
    EXPECT_EQ(stamp.whole(11), 30);
    EXPECT_EQ(window.statusTexts, (Strings{"Watermarking...", ""}));
    // Once stamped, the mark is put away and its controls are off until another is picked, which
    // keeps a second click from stamping the same mark again.
    EXPECT_TRUE(mark()->isHidden());
    EXPECT_EQ(mark()->size(), QSize(80, 80));
    EXPECT_FALSE(button("cmdApply")->isEnabled());
    EXPECT_FALSE(slider("sldSize")->isEnabled());
    EXPECT_FALSE(effects()->isEnabled());
    EXPECT_TRUE(button("cmdUndo")->isEnabled());
    EXPECT_EQ(effects()->currentIndex(), 4) << "kept for the next mark";
}

TEST_F(WatermarkTest, AFailingStepIsReportedWithTheServersReasonAndTheDialogGoesOn) {
    makeDialog(request(200, 150));
    window.pagePortfolio = portfolioOf({"mark"});
    window.pagePortfolioItems = 1;
    load();
    dialog->PickMark(0);
    const QImage before = preview()->Picture().image();
    // The number is that of the next call to come, so the first step of the stamp fails, whatever
    // was called while the mark was fitted.
    server->failingCall = server->calls.size() + 1;
    button("cmdApply")->click();
    EXPECT_EQ(reported, std::vector<int16_t>{10});
    // The reason is searched and not compared whole, since it may carry more text around the
    // server's words.
    EXPECT_NE(reasons.back().find("made to fail"), std::string::npos) << "the server's reason: " << reasons.back();
    EXPECT_EQ(preview()->Picture().image(), before);
    EXPECT_EQ(window.statusText, "");
    // The mark is still picked after the failure, so the user can try again without starting over.
    EXPECT_TRUE(button("cmdApply")->isEnabled());
    // Only one call number was set to fail, and it is used up, so this stamp gets through.
    button("cmdApply")->click();
    EXPECT_NE(preview()->Picture().image(), before) << "it still stamps";
}

TEST_F(WatermarkTest, ItemsThatGiveNoPictureAreLeftOutSayingHowMany) {
    makeDialog(request(200, 150));
    // The first round spoils one item and the second two, which covers both the singular and the
    // plural wording.
    for (const auto& [garbled, reason] :
         {std::pair<size_t, std::string>{1, "One item of the portfolio gives no picture and is left out of the list."},
          {2, "2 items of the portfolio give no picture and are left out of the list."}}) {
        // The store is built anew for each round, so the items spoilt before are whole again.
        std::shared_ptr<clsMemMan> marks = portfolioOf({"apple", "mango", "zebra"});
        const char* names[] = {"mango", "zebra"};
        // A name already in the store has its values replaced. One round spoils "mango", the other
        // "mango" and "zebra", and the first item is good in both.
        for (size_t k = 0; k < garbled; ++k)
            marks->SetVariable(names[k], {"not a picture", "", names[k], true, ""});
        window.pagePortfolio = marks;
        window.pagePortfolioItems = 3;
        reported.clear();
        load();
        // The items left out are told in a single message, not one for each.
        EXPECT_EQ(reported, std::vector<int16_t>{10}) << garbled;
        EXPECT_EQ(reasons.back(), reason);
        // The good items are still listed: 3 - 1 = 2 in the first round and 3 - 2 = 1 in the
        // second.
        EXPECT_EQ(listed().size(), 3 - garbled);
        // The same dialog is loaded again, so its list is emptied before the next round.
        dialog->ClearList();
    }
}

// Escape during the stamp's server call, or while the picture's file is
// still being made for it (a camera's photo takes a while): the stamp stops
// there and the preview stays as it was.
TEST_F(WatermarkTest, EscapeStopsTheStampPartWayAndLeavesThePreview) {
    server = std::make_shared<testsupport::RecordingImageServer>();
    server->respond = fakeAnswer;
    auto stops = std::make_shared<testsupport::StoppableImageServer>(server);
    makeDialog(core::ImageServer(stops), request(200, 150));
    window.pagePortfolio = portfolioOf({"mark"});
    window.pagePortfolioItems = 1;
    load();
    dialog->show();
    dialog->PickMark(0);
    // Both rounds compare with this one picture, so a change left by the first would also show in
    // the second.
    const QImage before = preview()->Picture().image();
    for (const bool beforeTheCall : {false, true}) {
        SCOPED_TRACE(beforeTheCall ? "making the picture's file" : "the stamp's call");
        // The counter runs on over both rounds, so the check below looks for exactly one more.
        const int stopped = stops->stopped();
        // One of the two stops is set in each round and the other is off, so it is known where the
        // stamp was held.
        stops->stopIn(beforeTheCall ? "" : "imh04");
        stops->stopInWatching(beforeTheCall);
        server->calls.clear();
        {
            // The helper lives in a block of its own and is gone before the results are checked.
            testsupport::EscapeWhenWaiting escape(*stops, dialog.get());
            button("cmdApply")->click();
            EXPECT_TRUE(escape.pressed());
        }
        EXPECT_EQ(stops->stopped(), stopped + 1) << "the stamp watched the job's flag";
        // A stopped call doesn't reach the recording server behind it, so none may be on record in
        // either round.
        EXPECT_EQ(server->callsTo("imh04"), 0) << "nothing went on after the Escape";
        EXPECT_EQ(preview()->Picture().image(), before);
        EXPECT_TRUE(reported.empty());
        EXPECT_EQ(window.statusText, "");
        EXPECT_TRUE(button("cmdApply")->isEnabled());
        // Nothing has been stamped yet, so there is nothing to undo; a stopped stamp must not
        // count as one.
        EXPECT_FALSE(button("cmdUndo")->isEnabled());
    }

    // Both stops have to be lifted, since either would hold the last stamp.
    stops->stopIn("");
    stops->stopInWatching(false);
    button("cmdApply")->click();
    EXPECT_NE(preview()->Picture().image(), before) << "the next stamp goes on";
}

TEST_F(WatermarkTest, UndoGivesBackExactlyThePictureBeforeTheLastApply) {
    // This test needs real pixels, as fakeAnswer's stamp changes no more than one. The fixture's
    // recording server stays null here, so there are no calls to look at.
    ASSERT_TRUE(testsupport::registerBuiltImageServer());
    makeDialog(core::ImageServer(), request(120, 90));
    window.pagePortfolio = portfolioOf({"first", "second"});
    window.pagePortfolioItems = 2;
    load();
    // A copied QImage keeps its pixels when the preview later gets another picture, so the three
    // stages can be compared.
    const QImage original = preview()->Picture().image();

    dialog->PickMark(0);
    mark()->move(10, 10);
    dialog->ApplyMark();
    const QImage afterFirst = preview()->Picture().image();
    // If the stamp changed nothing, an Undo that did nothing would pass as well, so each stamp
    // must first be shown to change the picture.
    ASSERT_NE(afterFirst, original);
    dialog->PickMark(1);
    mark()->move(50, 40);
    // The second stamp differs from the first in mark, place and effect.
    effects()->setCurrentIndex(1);
    dialog->ApplyMark();
    ASSERT_NE(preview()->Picture().image(), afterFirst);
    EXPECT_TRUE(reported.empty());

    button("cmdUndo")->click();
    EXPECT_EQ(preview()->Picture().image(), afterFirst) << "pixel for pixel";
    // Undo reaches back one step: two marks were applied, yet after the first Undo there is no
    // second.
    EXPECT_FALSE(button("cmdUndo")->isEnabled());

    // OK after an Undo must answer with the picture on show, which still has the first mark, and
    // not with the one taken back.
    button("cmdOK")->click();
    // The stamped part of the answer may be missing, so it is asserted before it is used.
    ASSERT_TRUE(dialog->Answer().Stamped);
    // QImage's comparison is false for different pixel formats even if the pixels look the same,
    // so both sides are brought to one format.
    EXPECT_EQ(dialog->Answer().Stamped->Workpicture.image().convertToFormat(QImage::Format_RGB32),
              afterFirst.convertToFormat(QImage::Format_RGB32));
}

TEST_F(WatermarkTest, CancelAndExitEndWithoutOK) {
    makeDialog(request(50, 50));
    load();
    dialog->show();
    button("cmdCancel")->click();
    // The answer is read after the dialog has closed, and the missing stamped part is what tells
    // Cancel from OK.
    EXPECT_FALSE(dialog->Answer().Stamped);
    EXPECT_FALSE(dialog->isVisible());
    // The same dialog is shown again, so the menu's Exit is tried from an open dialog and not from
    // one already closed.
    dialog->show();
    menuItem("mnuFileExit")->trigger();
    EXPECT_FALSE(dialog->Answer().Stamped);
    EXPECT_EQ(dialog->windowTitle(), "Watermark Wondra!");
    EXPECT_EQ(menuItem("mnuFileOpen")->shortcut(), QKeySequence("Ctrl+O"));
}

// With a mark picked every control is enabled and the mark on show.
TEST_F(WatermarkTest, EscapeCancelsWhereverTheFocusIs) {
    makeDialog(request(200, 150));
    window.pagePortfolio = portfolioOf({"mark", "seal"});
    window.pagePortfolioItems = 2;
    load();
    // Disabled controls cannot have the focus, so without this pick the effect list and Apply
    // would be left out of the round.
    dialog->PickMark(0);
    const QImage before = preview()->Picture().image();
    // The helper returns the controls in which Escape does not cancel, so an empty list is the
    // pass, and a failure prints which ones they are.
    EXPECT_EQ(ControlsEscapeDoesNotCancel(*dialog), std::vector<std::string>{});
    EXPECT_FALSE(dialog->Answer().Stamped);
    // The Escapes went to many controls in turn; none of them may have stamped the mark or changed
    // the picture on the way.
    EXPECT_EQ(preview()->Picture().image(), before);
    EXPECT_TRUE(reported.empty());
}
