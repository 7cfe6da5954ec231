#include "mosaic/portfolio/tests/PortfolioPageFixture.h"

#include "core/model/clsMemMan.h"
#include "core/services/DocumentStore.h"
#include "core/services/ImageServer.h"
#include "core/ui/Jobs.h"
#include "core/ui/tests/ModalDialogDriver.h"
#include "imaging/picturebox/ZbpictureBox.h"
#include "layout/ZbscrollPanel.h"
#include "platform/Files.h"
#include "platform/widgets/TwipsGeometry.h"
#include "mosaic/portfolio/model/tests/PortfolioStore.h"
#include "mosaic/portfolio/model/tests/PortfolioTestDocuments.h"
#include "testsupport/EscapeWhenWaiting.h"
#include "testsupport/GiveUp.h"
#include "testsupport/ImageBytes.h"
#include "testsupport/JobTestSupport.h"
#include "testsupport/StoppableImageServer.h"
#include "testsupport/TempDir.h"
#include "widgets/ShapeControl.h"

#include <QApplication>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>

namespace portfoliotest {
namespace {

using core::Variant;

// Jobs run in place whose steps are to stop at one ask of the stop within
// one step, counting that step's asks: the work ends where it reads the
// stop. A job whose stop was set ends cancelled, whatever its work did, as
// the window's runner ends it.
class StopsAtAsk final : public modMain::Jobs {
public:
    // No stop until stopAt.
    void stopAt(int step, int ask) {
        step_ = step;
        ask_ = ask;
    }
    // Whether the last job's work reached that ask.
    bool stopped() const { return stopped_; }

    platform::Outcome<> Run(const modMain::Job& job) override {
        Steps steps(*this, job.firstStep);
        stopped_ = false;
        try {
            job.work(steps);
        } catch (const modMain::JobCancelled&) {
        } catch (const modMain::JobFailed& failure) {
            if (!stopped_)
                return platform::Outcome<>::Failed(failure.reason);
        }
        return stopped_ ? platform::Outcome<>::Cancelled() : platform::Outcome<>::Done();
    }
    Jobs& ForDialog() override { return *this; }

private:
    class Steps final : public modMain::JobSteps {
    public:
        Steps(StopsAtAsk& jobs, int first) : JobSteps(first, unused_), jobs_(jobs), current_(first) {}
        bool Stopping() const override {
            if (current_ == jobs_.step_ && ++asks_ >= jobs_.ask_)
                jobs_.stopped_ = true;
            return jobs_.stopped_;
        }

    private:
        void begun(int step) override { current_ = step; }

        std::atomic<bool> unused_ = false;
        StopsAtAsk& jobs_;
        int current_;
        mutable int asks_ = 0;
    };

    int step_ = -1;
    int ask_ = 0;
    bool stopped_ = false;
};

class PortfolioDocumentPageTest : public PortfolioPageTest {
protected:
    // The page's items gathered, written to a file and restored, as saving
    // and opening do.
    clsMemMan savedAndRestored() {
        const auto document = page->GatherPortfolio();
        EXPECT_TRUE(document) << document.Reason();
        const std::string path = dir.file("album.vjPort");
        EXPECT_TRUE((*document)->Cache(path));
        clsMemMan restored;
        EXPECT_TRUE(modMain::RestoreDocument(restored, path, modMain::PortfolioKind));
        return restored;
    }
    static clsMemMan document(std::initializer_list<std::pair<const char*, std::vector<Variant>>> entries,
                              const char* kind = "Portfolio") {
        return portfoliotests::document(entries, kind);
    }
    static std::vector<Variant> item(const std::string& image, const char* caption, Variant artWork = Variant(true)) {
        return {Variant(image), Variant("design of " + std::string(caption)), Variant(caption), artWork,
                Variant(int16_t{0})};
    }

    // A document of `count` small items named "Item 0" onwards.
    static std::shared_ptr<clsMemMan> manyItems(int count) {
        std::vector<HostileItem> many;
        for (int each = 0; each < count; ++each)
            many.push_back({colourPng(0x336699, 8, 6), "Item " + std::to_string(each), "design"});
        return portfolioDocument(many);
    }

    testsupport::TempDir dir;
};

TEST_F(PortfolioDocumentPageTest, ItemsComeBackInNameOrderWithTheirValuesAsPng) {
    addItem("Rose", Qt::red, false, "rose design");
    addItem("apple", Qt::green, true);
    addItem("Lily", Qt::blue, true, "lily design");
    clsMemMan restored = savedAndRestored();
    for (int32_t position = 0; position <= restored.VariableCount(); ++position) {
        std::vector<Variant> values(5);
        ASSERT_TRUE(restored.GetValuesByIndex(position, values));
        if (restored.GetVariableByIndex(position) != "$$Header$$") {
            EXPECT_TRUE(values[0].toString().starts_with("\x89PNG")) << position;
        }
    }

    page->ClearPortfolio();
    page->SetPortfolioName("/home/u/album.vjPort");
    page->SetPortfolio(restored);
    EXPECT_EQ(captions(), (std::vector<std::string>{"apple", "Lily", "Rose"}));
    EXPECT_EQ(colours(), (std::vector<std::string>{"#00ff00", "#0000ff", "#ff0000"}));
    EXPECT_EQ(page->GetSelectedItem(), 0);
    EXPECT_TRUE(page->AsArtWork());
    EXPECT_EQ(page->Pattern(), "");
    EXPECT_FALSE(page->Dirty());
    EXPECT_EQ(page->PortfolioName(), "/home/u/album.vjPort") << "opening keeps the name";
    EXPECT_TRUE(errors.empty());
}

TEST_F(PortfolioDocumentPageTest, MovedAndDeletedItemsAreStillCarriedAsPng) {
    for (const auto& [caption, colour] :
         std::vector<std::pair<std::string, QColor>>{{"a", Qt::red}, {"b", Qt::green}, {"c", Qt::blue}})
        addItem(caption, colour);
    ASSERT_TRUE(page->GatherPortfolio());
    page->DeleteItem(0);
    clsMemMan restored = savedAndRestored();
    std::vector<Variant> values(5);
    ASSERT_TRUE(restored.GetVariable("c", values));
    const std::string image = values[0].toString();
    EXPECT_TRUE(image.starts_with("\x89PNG"));
    EXPECT_EQ(testsupport::decodedImage(image).pixelColor(5, 5), QColor(Qt::blue));
}

TEST_F(PortfolioDocumentPageTest, CaptionsInUseAreNumberedAndEmptyOnesAreUntitled) {
    const std::string red = pictureText(Qt::red);
    clsMemMan store = document(
        {{"a", item(red, "Rose")}, {"b", item(red, "rose")}, {"c", item(red, "")}, {"d", item(red, "Untitled")}});
    page->SetPortfolio(store);
    EXPECT_EQ(captions(), (std::vector<std::string>{"Rose", "rose_1", "Untitled", "Untitled_1"}));
    EXPECT_FALSE(page->Dirty());

    clsMemMan more = document({{"x", item(pictureText(Qt::blue), "Rose")}});
    EXPECT_TRUE(page->OpenPortfolio(more, true));
    EXPECT_EQ(captions(), (std::vector<std::string>{"Rose", "rose_1", "Untitled", "Untitled_1", "Rose_2"}));
    EXPECT_TRUE(page->Dirty());
}

TEST_F(PortfolioDocumentPageTest, MergingKeepsThePagesItemsAndNumbersTheNewName) {
    addItem("Rose");
    clsMemMan store = document({{"Rose", item(pictureText(Qt::blue), "Rose")}});
    page->setDirty(false);
    EXPECT_TRUE(page->OpenPortfolio(store, true));
    EXPECT_EQ(captions(), (std::vector<std::string>{"Rose", "Rose_1"}));
    EXPECT_EQ(colours(), (std::vector<std::string>{"#ff0000", "#0000ff"}));
    EXPECT_TRUE(page->Dirty());
}

TEST_F(PortfolioDocumentPageTest, AHeaderOnlyDocumentOpensEmptyWithDeleteEnabled) {
    addItem("Rose");
    clsMemMan store = document({});
    window.calls.clear();
    EXPECT_TRUE(page->OpenPortfolio(store, false));
    EXPECT_EQ(page->Items(), 0);
    EXPECT_EQ(window.calls,
              (std::vector<std::string>{"SetEnabled false", "SetMousePointer 11", "SetPortfolioDeleteEnabled true",
                                        "SetEnabled true", "SetMousePointer 0"}));
    // The store of a path that names no file: an empty page, nothing said.
    addItem("Rose");
    clsMemMan empty;
    EXPECT_TRUE(page->OpenPortfolio(empty, false));
    EXPECT_EQ(page->Items(), 0);
    EXPECT_EQ(window.calls.back(), "SetMousePointer 0");
    EXPECT_TRUE(errors.empty());
}

TEST_F(PortfolioDocumentPageTest, AStoreOfAnotherKindIsRefusedAndThePageStaysAsItWas) {
    addItem("Rose");
    page->setDirty(true);
    const struct {
        const char* what;
        clsMemMan store;
    } cases[] = {
        {"a mosaic", document({{"c1", item(pictureText(Qt::blue), "Tile")}}, "Mosaic")},
        {"a presentation", document({}, "Presentation")},
        {"no header",
         [] {
             clsMemMan store;
             store.Columns(5);
             store.SetVariable("Lily", item(pictureText(Qt::blue), "Lily"));
             return store;
         }()},
    };
    for (const auto& c : cases) {
        errors.clear();
        window.calls.clear();
        clsMemMan store = c.store;
        EXPECT_FALSE(page->OpenPortfolio(store, false)) << c.what;
        EXPECT_EQ(errors, std::vector<int16_t>{100}) << c.what;
        EXPECT_EQ(captions(), std::vector<std::string>{"Rose"}) << c.what;
        EXPECT_TRUE(page->Dirty()) << c.what;
        EXPECT_TRUE(window.calls.empty()) << c.what;
    }
}

// Over a portfolio opened from its file, with an item the user selected,
// a document that is refused, opened or merged, leaves the page as it was:
// its items, their order and pictures, the selection, the name and the
// clean state, so that nothing asks to save it afterwards.
TEST_F(PortfolioDocumentPageTest, ARefusedDocumentLeavesAnOpenPortfolioAsItWasAndNothingToSave) {
    PortfolioServices made = services();
    made.capacity = {4, 4 * 40 * 30};
    page = makePage(std::move(made));
    clsMemMan garden = document({{"a", item(pictureText(Qt::red), "Rose")},
                                 {"b", item(pictureText(Qt::green), "Lily")},
                                 {"c", item(pictureText(Qt::blue), "Iris")}});
    ASSERT_TRUE(page->OpenPortfolio(garden, false));
    page->SetPortfolioName("/home/u/Garden.vjPort");
    page->setDirty(false);
    QTest::mouseClick(box(2).findChild<QWidget*>(QStringLiteral("picMain")), Qt::LeftButton);
    ASSERT_EQ(page->GetSelectedItem(), 2);

    const auto items = [&](int count, const std::string& image) {
        std::vector<std::pair<const char*, std::vector<Variant>>> entries;
        static const char* names[] = {"p", "q", "r", "s", "t"};
        for (int k = 0; k < count; ++k)
            entries.push_back({names[k], item(image, names[k])});
        clsMemMan store;
        store.Columns(5);
        store.SetVariable("$$Header$$", {"Portfolio", "1.0", core::Date{1}, int16_t{0}, int16_t{0}});
        for (const auto& [name, values] : entries)
            store.SetVariable(name, values);
        return store;
    };
    const std::string png = pictureText(Qt::yellow);
    const std::string tooManyPixels = "The portfolio's pictures need more than the 4800 pixels the page holds.";
    // A sound portfolio that is more than the page takes is not called
    // invalid: message 130 says so, with the numbers.
    constexpr int16_t Invalid = 100;
    constexpr int16_t TooLarge = 130;
    const struct {
        const char* what;
        clsMemMan store;
        bool merge;
        int16_t message;
        std::string reason;
    } cases[] = {
        {"a mosaic", document({{"c1", item(png, "Tile")}}, "Mosaic"), false, Invalid,
         "The document is not a Portfolio."},
        {"a presentation", document({}, "Presentation"), false, Invalid, "The document is not a Portfolio."},
        {"more items than the page holds", items(5, png), false, TooLarge,
         "The portfolio has 5 items; the page holds 4."},
        {"more items than the page holds with its own", items(2, png), true, TooLarge,
         "The portfolio has 2 items and the page 3 already; the page holds 4."},
        {"pictures of more pixels than the page holds", items(2, pictureText(Qt::yellow, 80, 60)), false, TooLarge,
         tooManyPixels},
        {"a picture that claims 10^10 pixels",
         document({{"a", item(portfoliotest::claimingPng(100000, 100000), "Flood")}}), false, TooLarge,
         tooManyPixels},
        {"no picture that decodes",
         document({{"a", item("", "Empty")},
                   {"b", item("not a picture", "Garbage")},
                   {"c", item(png.substr(0, 30), "Cut")}}),
         false, Invalid, "Not one of the portfolio's 3 items can be read. \"Empty\": it has no picture."},
        {"no picture that decodes, merged", document({{"a", item("not a picture", "Garbage")}}), true, Invalid,
         "The portfolio's only item cannot be read. \"Garbage\": the image server cannot read it (Bad image or "
         "unsupported image format)."},
        {"no values that convert",
         document({{"a", {Variant(core::Null{}), Variant(), Variant("Null image"), Variant(true), Variant()}},
                   {"b", item(png, "Odd flag", Variant("maybe"))}}),
         false, Invalid, "Not one of the portfolio's 2 items can be read. Item 1: its values are not an item's."},
    };
    const std::vector<std::string> captionsBefore = captions(), coloursBefore = colours();
    for (const auto& c : cases) {
        errors.clear();
        window.statusText = "Portfolio: Garden.vjPort";
        clsMemMan store = c.store;
        EXPECT_FALSE(page->OpenPortfolio(store, c.merge)) << c.what;
        EXPECT_EQ(errors, std::vector<int16_t>{c.message}) << c.what;
        EXPECT_EQ(reasons.back(), c.reason) << c.what;
        EXPECT_EQ(captions(), captionsBefore) << c.what;
        EXPECT_EQ(colours(), coloursBefore) << c.what;
        EXPECT_EQ(page->GetSelectedItem(), 2) << c.what;
        for (int slot = 0; slot < 3; ++slot)
            EXPECT_EQ(box(slot).PictureSelected(), slot == 2) << c.what << ": the frame of slot " << slot;
        EXPECT_EQ(page->PortfolioName(), "/home/u/Garden.vjPort") << c.what;
        EXPECT_EQ(window.statusText, "Portfolio: Garden.vjPort") << c.what;
        EXPECT_FALSE(page->Dirty()) << c.what;
        EXPECT_TRUE(window.enabled) << c.what;
        ModalDialogDriver driver(ModalDialogDriver::pressCancel);
        EXPECT_EQ(page->PromptToSave(), modMain::SaveAnswer::DontSave) << c.what;
        EXPECT_TRUE(driver.seen.empty()) << c.what;
    }
}

// The busy state of the program's window: the surface that holds the pages
// is disabled (which takes the focus from it), and once it takes input
// again the window system activates the window anew, as it does when the
// job's Cancel box goes; a window then gives the focus to the widget it
// remembers or, remembering none, to its first.
class SurfaceBusy : public modMain::MainWindowBusy {
public:
    explicit SurfaceBusy(QWidget& surface) : surface_(surface) {}
    bool Enabled() const override { return surface_.isEnabled(); }
    void SetEnabled(bool enabled) override {
        surface_.setEnabled(enabled);
        if (enabled) {
            QApplication::setActiveWindow(nullptr);
            QApplication::setActiveWindow(surface_.window());
        }
    }
    int16_t MousePointer() const override { return pointer_; }
    void SetMousePointer(int16_t pointer) override { pointer_ = pointer; }

private:
    QWidget& surface_;
    int16_t pointer_ = 0;
};

// The user selected an item with a click, which gave it the focus, then
// opened a portfolio whose pictures do not decode: after the message the
// same item is selected, Delete deletes it, and the focus is where it was.
TEST_F(PortfolioDocumentPageTest, ARefusedOpenKeepsTheSelectionAndGivesTheFocusBack) {
    QWidget mainWindow;
    mainWindow.resize(900, 700);
    auto* surface = new QWidget(&mainWindow);
    surface->resize(900, 700);
    SurfaceBusy busy(*surface);
    PortfolioServices made = services(nullptr, &busy);
    made.reportError = {}; // the program's messages
    page = makePage(std::move(made), surface);
    const auto beforeTheWindow = qScopeGuard([this] { page.reset(); });
    mainWindow.show();
    QApplication::setActiveWindow(&mainWindow);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow, testsupport::GiveUpMs));
    clsMemMan garden = document({{"a", item(pictureText(Qt::red), "Rose")},
                                 {"b", item(pictureText(Qt::green), "Lily")},
                                 {"c", item(pictureText(Qt::blue), "Iris")}});
    ASSERT_TRUE(page->OpenPortfolio(garden, false));
    auto* picture = box(2).findChild<QWidget*>(QStringLiteral("picMain"));
    QTest::mouseClick(picture, Qt::LeftButton);
    ASSERT_EQ(page->GetSelectedItem(), 2);
    ASSERT_EQ(QApplication::focusWidget(), picture);

    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    clsMemMan undecodable = document({{"a", item("not a picture", "Garbage")}, {"b", item("", "Empty")}});
    EXPECT_FALSE(page->OpenPortfolio(undecodable, false));
    ASSERT_EQ(driver.seen.size(), 1u);
    EXPECT_NE(driver.seen[0].message.find("(100) That is not a valid portfolio.\nReason: Not one of the portfolio's 2 "
                                          "items can be read."),
              std::string::npos)
        << driver.seen[0].message;
    // The window system gives the window back its activation once the
    // message has gone.
    QApplication::setActiveWindow(&mainWindow);
    EXPECT_EQ(page->GetSelectedItem(), 2);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(box(slot).PictureSelected(), slot == 2) << "the frame of slot " << slot;
    EXPECT_EQ(QApplication::focusWidget(), picture) << "the focus is where it was";

    // A later focus change selects nothing either.
    QWidget elsewhere(&mainWindow);
    elsewhere.setFocusPolicy(Qt::StrongFocus);
    elsewhere.show();
    elsewhere.setFocus();
    page->DeleteItem();
    EXPECT_EQ(captions(), (std::vector<std::string>{"Rose", "Lily"}));
}

// Open and Merge hand the page the file chosen, which it reads in its job;
// a file that is no portfolio is refused as a store of another kind is.
TEST_F(PortfolioDocumentPageTest, AFileIsReadInTheJobAndOneThatIsNoPortfolioIsRefusedWithItsReason) {
    addItem("Keep");
    page->setDirty(false);
    const std::string garden = dir.file("garden.vjPort");
    clsMemMan flowers =
        document({{"a", item(pictureText(Qt::red), "Rose")}, {"b", item(pictureText(Qt::green), "Lily")}});
    ASSERT_TRUE(flowers.Cache(garden));
    clsMemMan wall = document({{"c1", item(pictureText(Qt::blue), "Tile")}}, "Mosaic");
    ASSERT_TRUE(wall.Cache(dir.file("wall.vjPort")));
    testsupport::writeFile(dir.path() / "noise.vjPort", "no store at all");
    const std::pair<std::string, std::string> refused[] = {
        {dir.file("wall.vjPort"), "The document is not a Portfolio."},
        {dir.file("noise.vjPort"), "Invalid file format"},
        {dir.file("missing.vjPort"), "The document is empty."},
    };
    for (const auto& [path, reason] : refused) {
        errors.clear();
        window.statusText = "Portfolio: Keep.vjPort";
        EXPECT_FALSE(page->OpenPortfolioFile(path, false)) << path;
        EXPECT_EQ(errors, std::vector<int16_t>{100}) << path;
        EXPECT_EQ(reasons.back(), reason) << path;
        EXPECT_EQ(captions(), std::vector<std::string>{"Keep"}) << path;
        EXPECT_EQ(window.statusText, "Portfolio: Keep.vjPort") << path;
        EXPECT_FALSE(page->Dirty()) << path;
        EXPECT_TRUE(window.enabled) << path;
    }

    errors.clear();
    window.statusTexts.clear();
    EXPECT_TRUE(page->OpenPortfolioFile(garden, true));
    EXPECT_EQ(captions(), (std::vector<std::string>{"Keep", "Rose", "Lily"}));
    EXPECT_TRUE(page->Dirty());
    EXPECT_EQ(window.statusTexts, (std::vector<std::string>{"Loading portfolio...", "Loading portfolio (1 of 2)...",
                                                            "Loading portfolio (2 of 2)...", ""}));
    EXPECT_TRUE(page->OpenPortfolioFile(garden, false));
    EXPECT_EQ(captions(), (std::vector<std::string>{"Rose", "Lily"}));
    EXPECT_FALSE(page->Dirty());
    EXPECT_TRUE(errors.empty());
}

// Escape while a portfolio opens stops the job: no message, and the page,
// its status line and its unsaved changes as they were.
TEST_F(PortfolioDocumentPageTest, EscapeStopsAnOpenAndLeavesThePageAsItWas) {
    addItem("Keep");
    const std::string garden = dir.file("garden.vjPort");
    clsMemMan flowers =
        document({{"a", item(pictureText(Qt::red), "Rose")}, {"b", item(pictureText(Qt::green), "Lily")}});
    ASSERT_TRUE(flowers.Cache(garden));
    std::atomic<bool> reading = false;
    std::atomic<bool> escaped = false;
    server->respond = [&](const testsupport::RecordingImageServer::Call& call) {
        reading = true;
        jobtest::waitFor(escaped);
        return portfolioServerAnswer(call);
    };
    jobtest::Poll escape([&] {
        if (!reading)
            return false;
        QTest::keyClick(page.get(), Qt::Key_Escape);
        escaped = true;
        return true;
    });
    window.statusText = "Portfolio: Keep.vjPort";
    EXPECT_FALSE(page->OpenPortfolioFile(garden, false));
    EXPECT_TRUE(escaped);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(captions(), std::vector<std::string>{"Keep"});
    EXPECT_EQ(page->GetSelectedItem(), 0);
    EXPECT_TRUE(page->Dirty());
    EXPECT_EQ(window.statusText, "Portfolio: Keep.vjPort");
    EXPECT_TRUE(window.enabled);
}

// A large document's boxes are made in pieces while its job runs, the
// event loop turning between them: Escape among the pieces leaves the page,
// its boxes included, as it was, for an open and a merge; the same document
// opened whole shows every item in order.
TEST_F(PortfolioDocumentPageTest, EscapeWhileTheBoxesAreMadeLeavesThePageAsItWas) {
    addItem("Keep");
    const std::shared_ptr<clsMemMan> large = manyItems(400);
    const int slotsBefore = highestSlot();
    for (const bool merge : {false, true}) {
        SCOPED_TRACE(merge ? "merge" : "open");
        std::atomic<bool> escaped = false;
        jobtest::Poll escape([&] {
            if (highestSlot() == slotsBefore)
                return false;
            QTest::keyClick(page.get(), Qt::Key_Escape);
            escaped = true;
            return true;
        });
        window.statusText = "Portfolio: Keep.vjPort";
        EXPECT_FALSE(page->OpenPortfolio(*large, merge));
        EXPECT_TRUE(escaped);
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(captions(), std::vector<std::string>{"Keep"});
        EXPECT_EQ(highestSlot(), slotsBefore);
        EXPECT_EQ(page->GetSelectedItem(), 0);
        EXPECT_TRUE(page->Dirty());
        EXPECT_EQ(window.statusText, "Portfolio: Keep.vjPort");
        EXPECT_TRUE(window.enabled);
    }
    ASSERT_TRUE(page->OpenPortfolio(*large, true));
    const std::vector<std::string> shown = captions();
    ASSERT_EQ(shown.size(), 401u);
    EXPECT_EQ(shown.front(), "Keep");
    EXPECT_EQ(shown[1], "Item 0");
    EXPECT_EQ(shown.back(), "Item 399");
    EXPECT_EQ(highestSlot(), 400);
    EXPECT_EQ(page->GetSelectedItem(), 0);
}

// A new thumbnail size draws every box again and moves it to its new cell:
// a large document's boxes take both a piece per turn of the event loop,
// the window busy meanwhile, so the first boxes are in their cells while
// the last still wait.
TEST_F(PortfolioDocumentPageTest, ANewThumbnailSizeSizesTheBoxesInPiecesWhileTheLoopTurns) {
    ASSERT_TRUE(page->OpenPortfolio(*manyItems(200), false));
    int turns = 0;
    bool busyMeanwhile = false;
    std::vector<std::pair<platform::gui::TwipsRect, platform::gui::TwipsRect>> seen;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        ++turns;
        busyMeanwhile = busyMeanwhile || !window.enabled;
        seen.emplace_back(platform::gui::geometryTwips(box(1)), platform::gui::geometryTwips(box(199)));
    });
    tick.start(0);
    page->setThumbSize(3);
    tick.stop();
    EXPECT_GE(turns, 2);
    EXPECT_TRUE(busyMeanwhile);
    EXPECT_TRUE(window.enabled);
    for (int slot = 0; slot <= highestSlot(); ++slot)
        ASSERT_EQ(box(slot).MaxWidth(), 250 * 15) << slot;
    EXPECT_EQ(platform::gui::geometryTwips(box(199)).width, page->CellWidth());
    const platform::gui::TwipsRect second = platform::gui::geometryTwips(box(1));
    const platform::gui::TwipsRect last = platform::gui::geometryTwips(box(199));
    EXPECT_TRUE(std::ranges::any_of(seen, [&](const auto& turn) {
        return turn.first.left == second.left && turn.first.top == second.top && turn.second.top != last.top;
    })) << "the boxes laid out a piece at a time";
}

// A merge's new items show their shadows for the first time once the job
// has ended, which thousands at once held the window: the layout walks the
// boxes a piece per turn of the event loop too.
TEST_F(PortfolioDocumentPageTest, AMergeLaysOutItsBoxesInPiecesWhileTheLoopTurns) {
    ASSERT_TRUE(page->OpenPortfolio(*manyItems(200), false));
    const auto shadowsInSight = [this] {
        size_t shadows = 0;
        for (const auto& [slot, shadow] : ItemShadows(*page))
            shadows += shadow->isVisible() ? 1 : 0;
        return shadows;
    };
    size_t before = shadowsInSight();
    size_t mostInOneTurn = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const size_t now = shadowsInSight();
        mostInOneTurn = std::max(mostInOneTurn, now - std::min(now, before));
        before = now;
    });
    tick.start(0);
    ASSERT_TRUE(page->OpenPortfolio(*manyItems(200), true));
    tick.stop();
    size_t boxesInSight = 0;
    for (const auto& [slot, box] : ItemBoxes(*page))
        boxesInSight += box->isVisible() ? 1 : 0;
    EXPECT_GT(boxesInSight, 0u);
    EXPECT_EQ(shadowsInSight(), boxesInSight);
    EXPECT_EQ(captions().size(), 400u);
    EXPECT_LE(mostInOneTurn, 100u);
    EXPECT_EQ(page->GetSelectedItem(), 0);
    EXPECT_TRUE(box(0).PictureSelected());
    EXPECT_TRUE(window.enabled);
}

// Deleting an item moves every later box up a cell: a large document's
// boxes move a piece per turn of the event loop, the window busy meanwhile,
// and each ends in its cell with its shadow.
TEST_F(PortfolioDocumentPageTest, DeletingAnItemMovesTheLaterBoxesInPiecesWhileTheLoopTurns) {
    ASSERT_TRUE(page->OpenPortfolio(*manyItems(200), false));
    const platform::gui::TwipsRect lastCell = platform::gui::geometryTwips(box(198));
    int busyTurns = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { busyTurns += window.enabled ? 0 : 1; });
    tick.start(0);
    page->DeleteItem(0);
    tick.stop();
    EXPECT_GE(busyTurns, 2);
    EXPECT_TRUE(window.enabled);
    ASSERT_EQ(highestSlot(), 198);
    EXPECT_EQ(captions().front(), "Item 1");
    EXPECT_EQ(captions().back(), "Item 199");
    const platform::gui::TwipsRect moved = platform::gui::geometryTwips(box(198));
    EXPECT_EQ(moved.left, lastCell.left);
    EXPECT_EQ(moved.top, lastCell.top);
    const platform::gui::TwipsRect shadow = platform::gui::geometryTwips(*ItemShadows(*page).at(198));
    EXPECT_GT(shadow.left, moved.left);
    EXPECT_GT(shadow.top, moved.top);
}

// Showing or hiding the page walks every box shown at once: of a large
// document only the boxes near the panel's view are shown, with their
// shadows, however the layout came about; the rest are hidden until the
// view comes near them.
class PortfolioViewTest : public PortfolioDocumentPageTest {
protected:
    // The page inside a window, as the program holds it.
    PortfolioViewTest() {
        host.resize(900, 700);
        host.show();
        page = makePage(services(), &host);
    }
    ~PortfolioViewTest() override { page.reset(); }

    ZbscrollPanel& panel() const { return *page->findChild<ZbscrollPanel*>(QStringLiteral("ZbscrollPanel1")); }
    QScrollBar& verticalBar() const { return *panel().findChild<QScrollBar*>(QStringLiteral("Zb_VScroll1")); }
    std::vector<int> shownSlots() const {
        std::vector<int> shown;
        for (const auto& [slot, box] : ItemBoxes(*page))
            if (!box->isHidden())
                shown.push_back(slot);
        return shown;
    }
    // What is wrong with the boxes shown: a box of an item in the view
    // hidden, a box shown without its item or its shadow, a shadow without
    // its box, or half the items or more shown.
    std::string viewFaults() const {
        const QRect view = panel().rect();
        const auto shadows = ItemShadows(*page);
        for (const auto& [slot, box] : ItemBoxes(*page)) {
            const bool inUse = slot < page->Items();
            if (inUse && box->isHidden() && box->geometry().intersects(view))
                return "item " + std::to_string(slot) + " in the view is hidden";
            if (!inUse && !box->isHidden())
                return "free slot " + std::to_string(slot) + " is shown";
            if (shadows.at(slot)->isHidden() != box->isHidden())
                return "the shadow of slot " + std::to_string(slot) + " does not follow its box";
        }
        if (shownSlots().size() * 2 >= static_cast<size_t>(page->Items()))
            return std::to_string(shownSlots().size()) + " of " + std::to_string(page->Items()) + " boxes shown";
        return {};
    }

    QWidget host;
};

TEST_F(PortfolioViewTest, OnlyTheBoxesNearTheViewShowAndScrollingShowsTheNextOnes) {
    ASSERT_TRUE(page->OpenPortfolio(*manyItems(400), false));
    EXPECT_EQ(viewFaults(), "");
    EXPECT_EQ(captions().size(), 400u);
    const std::vector<int> atTop = shownSlots();
    ASSERT_FALSE(atTop.empty());
    EXPECT_EQ(atTop.front(), 0);

    verticalBar().setValue(verticalBar().maximum() / 2);
    EXPECT_EQ(viewFaults(), "");
    EXPECT_TRUE(box(0).isHidden());
    EXPECT_GT(shownSlots().back(), atTop.back()) << "scrolling shows the next boxes";
    verticalBar().setValue(verticalBar().maximum());
    EXPECT_EQ(viewFaults(), "");
    EXPECT_EQ(shownSlots().back(), 399);
    verticalBar().setValue(0);
    EXPECT_EQ(shownSlots(), atTop);
}

TEST_F(PortfolioViewTest, HidingAndShowingThePageLeavesTheSameBoxesShown) {
    ASSERT_TRUE(page->OpenPortfolio(*manyItems(400), false));
    verticalBar().setValue(verticalBar().maximum() / 3);
    const std::vector<int> before = shownSlots();
    page->hide();
    page->show();
    EXPECT_EQ(shownSlots(), before);
    // A document opened while the page is hidden shows as one opened in view.
    verticalBar().setValue(0);
    const std::vector<int> atTop = shownSlots();
    page->hide();
    ASSERT_TRUE(page->OpenPortfolio(*manyItems(400), false));
    page->show();
    QApplication::processEvents();
    EXPECT_EQ(shownSlots(), atTop);
    EXPECT_EQ(viewFaults(), "");
}

// A box shown for the first time is dear: the boxes of a document opened
// while the page was hidden come into sight a piece per turn of the event
// loop as the page shows, not all in the showing's one go.
TEST_F(PortfolioViewTest, BoxesOpenedOutOfSightComeIntoSightInPiecesAsThePageShows) {
    page->setThumbSize(0);
    page->hide();
    ASSERT_TRUE(page->OpenPortfolio(*manyItems(400), false));
    const auto inSight = [this] {
        size_t boxes = 0;
        for (const auto& [slot, box] : ItemBoxes(*page))
            boxes += box->isVisible() ? 1 : 0;
        return boxes;
    };
    std::vector<size_t> whileShowing;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (page->isVisible())
            whileShowing.push_back(inSight());
    });
    tick.start(0);
    page->show();
    tick.stop();
    const size_t all = inSight();
    EXPECT_TRUE(std::ranges::any_of(whileShowing, [all](size_t some) { return some > 0 && some < all; }))
        << "the boxes came into sight a piece at a time";
    EXPECT_EQ(viewFaults(), "");
}

// The boxes a document brings before the page first shows (start-up's
// portfolio, an open on another page) lie in their cells at the first
// thumbnail size: only those near the view are to show, not all of them
// at once as the page first shows.
TEST_F(PortfolioViewTest, ADocumentOpenedBeforeThePageFirstShowsShowsOnlyTheBoxesNearTheView) {
    page = std::make_unique<Portfolio>(services(), &host);
    page->resize(900, 700);
    ASSERT_TRUE(page->OpenPortfolio(*manyItems(400), false));
    EXPECT_LT(shownSlots().size(), 200u);
    page->show();
    page->Initialize();
    EXPECT_EQ(viewFaults(), "");
    EXPECT_EQ(box(1).MaxWidth(), 100 * 15);
}

TEST_F(PortfolioViewTest, EveryChangeOfTheLayoutShowsTheBoxesNearTheView) {
    const std::vector<std::pair<std::string, std::function<void()>>> changes{
        {"open", [] {}},
        {"merge", [this] { ASSERT_TRUE(page->OpenPortfolio(*manyItems(50), true)); }},
        {"small thumbnails", [this] { page->setThumbSize(0); }},
        {"very large thumbnails", [this] { page->setThumbSize(3); }},
        {"thumbnail size when scrolled",
         [this] {
             verticalBar().setValue(verticalBar().maximum());
             page->setThumbSize(2);
         }},
        {"delete", [this] { page->DeleteItem(0); }},
        {"delete when scrolled",
         [this] {
             verticalBar().setValue(verticalBar().maximum());
             page->DeleteItem(399);
         }},
        {"wider page", [this] { page->resize(1400, 900); }},
        {"narrower page", [this] { page->resize(400, 300); }},
        {"item added", [this] { addItem("Added", Qt::red); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        page->resize(900, 700);
        ASSERT_TRUE(page->OpenPortfolio(*manyItems(400), false));
        change();
        EXPECT_EQ(viewFaults(), "");
    }
}

// The boxes a cancelled open made go a piece per turn of the event loop:
// a turn deletes what was unloaded before it, and thousands at once held
// the window after the Escape.
TEST_F(PortfolioDocumentPageTest, TheBoxesOfACancelledOpenGoInPiecesWhileTheLoopTurns) {
    addItem("Keep");
    const std::shared_ptr<clsMemMan> large = manyItems(400);
    const int slotsBefore = highestSlot();
    int mostSlots = slotsBefore;
    bool escaped = false;
    bool partlyUnloaded = false;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const int highest = highestSlot();
        if (escaped && highest > slotsBefore && highest < mostSlots)
            partlyUnloaded = true;
        mostSlots = std::max(mostSlots, highest);
        // Once the open's job has made some of its boxes.
        if (!escaped && highest >= slotsBefore + 150) {
            QTest::keyClick(page.get(), Qt::Key_Escape);
            escaped = true;
        }
    });
    tick.start(0);
    EXPECT_FALSE(page->OpenPortfolio(*large, false));
    tick.stop();
    EXPECT_TRUE(escaped);
    EXPECT_TRUE(partlyUnloaded);
    EXPECT_EQ(highestSlot(), slotsBefore);
    EXPECT_EQ(captions(), std::vector<std::string>{"Keep"});
    EXPECT_TRUE(window.enabled);
}

// A new portfolio unloads the old document's boxes a piece per turn of the
// event loop, the window busy meanwhile; the empty page then takes items
// as before.
TEST_F(PortfolioDocumentPageTest, ANewPortfolioUnloadsTheBoxesInPiecesWhileTheLoopTurns) {
    ASSERT_TRUE(page->OpenPortfolio(*manyItems(400), false));
    int busyTurns = 0;
    bool partlyUnloaded = false;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        busyTurns += window.enabled ? 0 : 1;
        partlyUnloaded = partlyUnloaded || (highestSlot() > 0 && highestSlot() < 399);
    });
    tick.start(0);
    page->ClearPortfolio();
    tick.stop();
    EXPECT_GE(busyTurns, 2);
    EXPECT_TRUE(partlyUnloaded);
    EXPECT_TRUE(window.enabled);
    EXPECT_EQ(highestSlot(), 0);
    EXPECT_TRUE(captions().empty());
    EXPECT_EQ(page->GetSelectedItem(), -1);
    addItem("Next");
    EXPECT_EQ(captions(), std::vector<std::string>{"Next"});
}

// Escape reaches inside a picture's conversion: the open's server calls
// watch its job, for a file read in the job and for a store read before it.
TEST_F(PortfolioDocumentPageTest, EscapeStopsAnOpenInsideAServerCall) {
    const auto stops = std::make_shared<testsupport::StoppableImageServer>(server);
    PortfolioServices stopping = services();
    stopping.imageServer = core::ImageServer(stops);
    page.reset();
    page = makePage(std::move(stopping));
    addItem("Keep");
    const std::string garden = dir.file("garden.vjPort");
    clsMemMan flowers =
        document({{"a", item(pictureText(Qt::red), "Rose")}, {"b", item(pictureText(Qt::green), "Lily")}});
    ASSERT_TRUE(flowers.Cache(garden));
    stops->stopIn("imh07");
    const std::pair<const char*, std::function<bool()>> opens[] = {
        {"a file", [&] { return page->OpenPortfolioFile(garden, false); }},
        {"a store", [&] { return page->OpenPortfolio(flowers, false); }},
    };
    for (const auto& [what, open] : opens) {
        SCOPED_TRACE(what);
        const int stoppedBefore = stops->stopped();
        testsupport::EscapeWhenWaiting escape(*stops, page.get());
        EXPECT_FALSE(open());
        EXPECT_TRUE(escape.pressed());
        EXPECT_EQ(stops->stopped(), stoppedBefore + 1) << "the call watched the job's flag";
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(captions(), std::vector<std::string>{"Keep"});
        EXPECT_TRUE(window.enabled);
    }
}

// Escape reaches inside the conversions of a save's gathering and of a new
// item's thumbnail: nothing handed out and nothing said, the page as it was.
TEST_F(PortfolioDocumentPageTest, EscapeStopsAGatheringAndANewItemInsideAServerCall) {
    const auto stops = std::make_shared<testsupport::StoppableImageServer>(server);
    PortfolioServices stopping = services();
    stopping.imageServer = core::ImageServer(stops);
    page.reset();
    page = makePage(std::move(stopping));
    addItem("Keep");
    page->setDirty(false);
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"a gathering, in the PNG conversion", [&] {
             stops->stopIn("imh07");
             EXPECT_TRUE(page->GatherPortfolio().IsCancelled()) << "a cancel is no failure";
         }},
        {"a save, in the PNG conversion", [&] {
             stops->stopIn("imh07");
             EXPECT_TRUE(page->SavePortfolioFile(dir.file("stopped.vjPort")).IsCancelled()) << "a cancel is no failure";
             EXPECT_FALSE(std::filesystem::exists(dir.file("stopped.vjPort")));
         }},
        {"a new item, in its thumbnail", [&] {
             stops->stopIn("imh08");
             addItem("New");
         }},
    };
    for (const auto& [what, command] : commands) {
        SCOPED_TRACE(what);
        const int stoppedBefore = stops->stopped();
        testsupport::EscapeWhenWaiting escape(*stops, page.get());
        command();
        EXPECT_TRUE(escape.pressed());
        EXPECT_EQ(stops->stopped(), stoppedBefore + 1) << "the call watched the job's flag";
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(captions(), std::vector<std::string>{"Keep"});
        EXPECT_FALSE(page->Dirty());
        EXPECT_TRUE(window.enabled);
    }
}

TEST_F(PortfolioDocumentPageTest, EntriesThatMakeNoItemAreSkippedWithOneMessage) {
    const std::string red = pictureText(Qt::red);
    clsMemMan store = document({
        {"a", item(red, "Good")},
        {"b", item("", "Empty image")},
        {"c", item("not a picture", "Garbage")},
        {"d", item(red, "Odd flag", Variant("maybe"))},
        {"e", {Variant(core::Null{}), Variant(), Variant("Null image"), Variant(true), Variant()}},
        {"f", item(red, "No flag", Variant())},
        {"g", {Variant(red), Variant(), Variant(int32_t{42}), Variant("False"), Variant()}},
        {"$$note", item(red, "Reserved")},
    });
    page->SetPortfolio(store);
    EXPECT_EQ(captions(), (std::vector<std::string>{"Good", "No flag", "42"}));
    EXPECT_EQ(errors, std::vector<int16_t>{10});
    EXPECT_EQ(reasons.back(), "4 items cannot be read and were left out: \"Empty image\", \"Garbage\", \"Odd flag\" "
                              "and item 5. \"Empty image\": it has no picture.");
    EXPECT_TRUE(window.enabled);
    // An empty column 3 is art work; "False" a design.
    EXPECT_EQ(box(1).Values("AsArtwork"), "True");
    EXPECT_EQ(box(2).Values("AsArtwork"), "False");
}

TEST_F(PortfolioDocumentPageTest, StatusTextsCountTheItemsGatheredAndLoaded) {
    for (const char* caption : {"a", "b", "c"})
        addItem(caption);
    window.statusTexts.clear();
    clsMemMan restored = savedAndRestored();
    EXPECT_EQ(window.statusTexts,
              (std::vector<std::string>{"Getting portfolio...", "Getting portfolio (1 of 3)...",
                                        "Getting portfolio (2 of 3)...", "Getting portfolio (3 of 3)...", ""}));
    window.statusTexts.clear();
    page->SetPortfolio(restored);
    EXPECT_EQ(window.statusTexts,
              (std::vector<std::string>{"Loading portfolio...", "Loading portfolio (1 of 3)...",
                                        "Loading portfolio (2 of 3)...", "Loading portfolio (3 of 3)...", ""}));
    // Nothing to gather: the header alone.
    page->ClearPortfolio();
    EXPECT_EQ((*page->GatherPortfolio())->VariableCount(), 0);
}

// The file is written in the job that gathers the items, as its last step;
// a file that cannot be written is a reason, and nothing is left behind.
TEST_F(PortfolioDocumentPageTest, SavingWritesTheFileInTheGatheringsJob) {
    addItem("a", Qt::red);
    addItem("b", Qt::blue);
    window.statusTexts.clear();
    const std::string path = dir.file("album.vjPort");
    const platform::Outcome<> saved = page->SavePortfolioFile(path);
    ASSERT_TRUE(saved) << saved.Reason();
    EXPECT_EQ(window.statusTexts,
              (std::vector<std::string>{"Getting portfolio...", "Getting portfolio (1 of 2)...",
                                        "Getting portfolio (2 of 2)...", "Saving portfolio (1 of 1)...", ""}));
    clsMemMan restored;
    ASSERT_TRUE(modMain::RestoreDocument(restored, path, modMain::PortfolioKind));
    EXPECT_NE(restored.GetVariableIndex("a"), -1);
    EXPECT_NE(restored.GetVariableIndex("b"), -1);
    EXPECT_TRUE(page->Dirty()) << "the command that saves says when the portfolio is saved";

    const std::string unwritable = dir.file("missing/album.vjPort");
    const platform::Outcome<> unwritten = page->SavePortfolioFile(unwritable);
    EXPECT_TRUE(unwritten.IsFailed());
    EXPECT_NE(unwritten.Reason(), "");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(unwritable).parent_path()));
    EXPECT_TRUE(errors.empty()) << "the caller tells the user";
    EXPECT_EQ(window.statusText, "");
}

// A stop at any moment of writing the file, between the pieces of a large
// document or just before the new file takes the old one's place, ends the
// save cancelled: the old file as it was, nothing left beside it. Past the
// last such moment the save is done.
TEST_F(PortfolioDocumentPageTest, AStopWhileTheFileIsWrittenLeavesTheOldFileAsItWas) {
    StopsAtAsk stopping;
    page.reset();
    page = makePage(services(nullptr, nullptr, &stopping));
    const std::string path = dir.file("album.vjPort");
    addItem("Old");
    ASSERT_TRUE(page->SavePortfolioFile(path));
    const std::optional<std::string> old = platform::readWholeFile(path);
    ASSERT_TRUE(old);
    // A design of megabytes, written in several pieces.
    addItem("Large", Qt::blue, false, std::string(size_t{9} << 20, 'd'));
    const int writing = page->Items() + 1; // the step after one per item
    int stops = 0;
    for (int ask = 1;; ++ask) {
        SCOPED_TRACE("stopped at ask " + std::to_string(ask));
        stopping.stopAt(writing, ask);
        const platform::Outcome<> saved = page->SavePortfolioFile(path);
        if (!stopping.stopped()) {
            EXPECT_TRUE(saved) << saved.Reason();
            EXPECT_NE(platform::readWholeFile(path), old);
            break;
        }
        ++stops;
        EXPECT_TRUE(saved.IsCancelled());
        EXPECT_EQ(platform::readWholeFile(path), old);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary file left";
        ASSERT_LT(ask, 100) << "the write never ends";
    }
    EXPECT_GE(stops, 3) << "the pieces of the design, and the moment before the old file is replaced";
    EXPECT_TRUE(errors.empty());
}

TEST_F(PortfolioDocumentPageTest, AFailedGatheringHandsOutNothingAndSaysWhy) {
    addItem("Rose");
    addItem("Lily");
    server->script["imh07"] = core::errorResult("Bad image");
    const std::string statusBefore = window.statusText;
    const auto failed = page->GatherPortfolio();
    EXPECT_TRUE(failed.IsFailed());
    const std::string reason = failed.Reason();
    EXPECT_EQ(reason, "The picture of \"Rose\" cannot be converted to PNG (Bad image).");
    EXPECT_EQ(window.statusText, statusBefore) << "the status line as it was";
    EXPECT_TRUE(errors.empty()) << "the caller tells the user";
    // A reader's own job fails with the same reason, for the reader to tell.
    modMain::InlineJobs inPlace;
    const auto gathered = modMain::RunForResult(inPlace, page->GatherPortfolioWork());
    EXPECT_TRUE(gathered.IsFailed());
    EXPECT_EQ(gathered.Reason(), reason);
    EXPECT_TRUE(errors.empty());
}

} // namespace
} // namespace portfoliotest
