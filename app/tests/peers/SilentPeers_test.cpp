// The window against other programs that take a request and never answer:
// each command that asks one either reads what something else learned, or
// waits for it in a job while the window's thread goes on handling its
// events, and Escape gives the window back with everything as it was.
// Whether the window's thread answered is proven by an event posted to it
// and handled while the peer is silent, never by a time.
#include "../ModalAnswer.h"
#include "../WondraFixture.h"
#include "SilentPeers.h"
#include "app/AddressHandOver.h"
#include "app/EmailCommand.h"
#include "app/WallpaperCommand.h"
#include "app/frmOnline.h"
#include "core/ui/ClipboardOffers.h"
#include "core/ui/JobRunner.h"
#include "core/ui/Jobs.h"
#include "core/ui/TextBoxClipboard.h"
#include "core/ui/modMainStartup.h"
#include "imaging/picturebox/ZbpictureBox.h"
#include "platform/SingleInstance.h"
#include "platform/gui/DesktopWallpaper.h"
#include "platform/gui/MailHandOver.h"
#include "platform/gui/UrlOpener.h"
#include "platform/gui/tests/StubPrograms.h"
#include "platform/widgets/frmDialog.h"
#include "testsupport/JobTestSupport.h"
#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/X11ClipboardOwner.h"
#include "testsupport/X11DragSource.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <sys/socket.h>
#include <sys/un.h>

using Answer = testsupport::X11ClipboardOwner::Answer;
using Owner = testsupport::X11ClipboardOwner;
using platform::X11Selection;

namespace {

// What Qt's own clipboard asks an owner to answer into: asked on the
// window's thread.
constexpr const char* AskedByTheWindowsThread = "_QT_SELECTION";

bool asked(const Owner& owner, const std::string& into) {
    const std::vector<std::string> asks = owner.askedInto();
    return std::find(asks.begin(), asks.end(), into) != asks.end();
}

// The window's thread handles an event posted to it now, while `silent`
// still holds: it is waiting for nothing.
bool answersWhile(const std::function<bool()>& silent) {
    peers::PostedEvent event;
    event.Post(silent);
    return peers::TurnUntil([&] { return event.Handled(); }) && event.Said();
}

class SilentPeersTest : public WondraTest {
protected:
    void needDisplay() {
        if (peers::DisplayName().empty())
            GTEST_SKIP() << peers::WhyNoDisplay();
    }
    static const std::string& display() { return peers::DisplayName(); }

    // A command that waits for a peer in a job: once the peer was reached
    // (and has not answered), an event is posted to the window's thread;
    // once that was handled while the peer was still silent, Escape is
    // pressed. True when all of that happened before the command ended.
    static bool answeredThenEscaped(QWidget& window, const std::function<bool()>& waiting,
                                    const std::function<void()>& command) {
        peers::PostedEvent event;
        bool escaped = false;
        jobtest::Poll whileWaiting([&] {
            if (!waiting())
                return false;
            if (!event.Posted()) {
                event.Post(waiting);
                return false;
            }
            if (!event.Handled())
                return false;
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : &window, Qt::Key_Escape);
            escaped = true;
            return true;
        });
        command();
        return event.Said() && escaped && !modMain::JobRunner::Running();
    }
};

// A desktop program that never ends: it writes its process number, then
// waits for good.
struct EndlessProgram {
    EndlessProgram(StubPrograms& stubs, const std::string& name) : pidFile(stubs.folder() / (name + ".pid")) {
        stubs.add(name, "echo $$ > '" + pidFile.string() + ".new'; /bin/mv '" + pidFile.string() + ".new' '" +
                            pidFile.string() + "'; exec /bin/sleep 3600");
    }
    // Started and still running.
    bool Waiting() const { return pid() > 0 && peers::Running(pid()); }
    bool Ended() const { return pid() > 0 && !peers::Running(pid()); }
    pid_t pid() const {
        std::ifstream in(pidFile);
        pid_t read = 0;
        in >> read;
        return read;
    }
    std::filesystem::path pidFile;
};

TEST_F(SilentPeersTest, CommandsThatWaitForAPeerDoSoInAJobThatEscapeEnds) {
    const platform::gui::Picture picture(QImage(64, 48, QImage::Format_RGB32));
    struct Row {
        const char* peer;
        // Reached and silent.
        std::function<bool()> waiting;
        std::function<void()> command;
        // After the Escape: everything as it was.
        std::function<void()> asItWas;
    };
    auto environmentWithBrowser = environment();
    environmentWithBrowser.urls = std::make_shared<platform::gui::DesktopUrlOpener>();
    // The printing service that never answers is there from the start.
    peers::SilentPrintingService printing;
    log.clear();
    const auto window = std::make_unique<frmWondra>(std::move(environmentWithBrowser));
    ASSERT_TRUE(window->Show());
    // Start-up asked it off the window's thread, which goes on answering
    // while no one gave the question up.
    ASSERT_TRUE(peers::TurnUntil([&] { return printing.Accepted() > 0; }));
    EXPECT_TRUE(answersWhile([&] { return printing.GivenUp() == 0; }));
    modMain::WindowJobs jobs{window.get(), window.get()};

    StubPrograms stubs;
    const EndlessProgram browser(stubs, "xdg-open");
    const EndlessProgram mail(stubs, "xdg-email");
    const EndlessProgram setter(stubs, "gsettings");
    const testsupport::ScopedEnvironmentVariable gnome("XDG_CURRENT_DESKTOP", "GNOME");
    testsupport::TempDir files;
    EmailFolder emailFolder(files.path());
    platform::gui::XdgEmailHandOver mailHandOver;
    platform::gui::DesktopWallpaperSetter desktop;
    ModalAnswer<frmDialog> messages([](frmDialog& dialog) { dialog.reject(); });
    ModalAnswer<QPrintDialog> printDialogs([](QPrintDialog& dialog) { dialog.reject(); });

    platform::Outcome<> sent = platform::Outcome<>::Done();
    WallpaperCommand::Applied applied = WallpaperCommand::Applied::Set;
    const Row rows[] = {
        {"a printing service that takes the connection and never answers (File > Print setup)",
         // Start-up asked it already, off the window's thread; first, while
         // that question is surely still open (the service's client gives it
         // up after minutes).
         [&] { return printing.Accepted() > 0 && printing.GivenUp() == 0; },
         [&] { namedAction(*window, "mnuFilePrintSetup")->trigger(); },
         [&] {
             EXPECT_EQ(printDialogs.answered, 0);
             EXPECT_EQ(messages.answered, 0);
         }},
        {"a browser hand-over that never ends (Help > Tesselo! online > the site)", [&] { return browser.Waiting(); },
         [&] {
             ModalAnswer<frmOnline> connect(
                 [](frmOnline& dialog) { testsupport::named<QPushButton>(dialog, "cmdNext")->click(); });
             namedAction(*window, "mnuHelpOnlineWWW")->trigger();
         },
         [&] {
             EXPECT_TRUE(browser.Ended());
             EXPECT_EQ(messages.answered, 0) << "a stopped hand-over says nothing";
         }},
        {"a mail program's hand-over that never ends (Tools > Email Wondra's Send)", [&] { return mail.Waiting(); },
         [&] {
             sent = EmailSender({*window, jobs.ForDialog(), mailHandOver, emailFolder})
                        .Send({.picture = picture, .asArtWork = true, .pattern = {}, .size = 100});
         },
         [&] {
             EXPECT_TRUE(sent.IsCancelled()) << sent.Reason();
             EXPECT_TRUE(mail.Ended());
         }},
        {"a wallpaper setter that never ends (Wallpaper Wondra's Set)", [&] { return setter.Waiting(); },
         [&] {
             applied = WallpaperCommand({*window, jobs.ForDialog(), desktop, core::ImageServer(), files.path()})
                           .Apply(picture, 64, 48, 0, platform::gui::WallpaperPlacement::Stretched);
         },
         [&] {
             EXPECT_EQ(applied, WallpaperCommand::Applied::Stopped);
             EXPECT_TRUE(setter.Ended());
             for (const auto& entry : std::filesystem::directory_iterator(files.path()))
                 EXPECT_FALSE(entry.path().filename().string().starts_with("TesseloWallpaper-"))
                     << "the stopped wallpaper's bitmap is gone";
             EXPECT_EQ(messages.answered, 0);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.peer);
        EXPECT_TRUE(answeredThenEscaped(*window, row.waiting, row.command));
        row.asItWas();
        EXPECT_TRUE(window->isEnabled());
    }
}

TEST_F(SilentPeersTest, AClipboardOwnerThatNeverAnswersIsAskedNothingOnTheWindowsThread) {
    needDisplay();
    const Owner silent(display(), "image/png", "png bytes", Answer::Silent);
    ASSERT_TRUE(silent.owns());
    // Start-up sets Paste from the clipboard.
    const auto window = started();
    ASSERT_TRUE(peers::TurnUntil([&] { return asked(silent, "TESSELO_OFFER_CLIPBOARD"); }));
    QMenu* edit = namedMenu(*window, "mnuEdit");
    QAction* paste = namedAction(*window, "mnuEditPaste");
    emit edit->aboutToShow();
    EXPECT_FALSE(paste->isEnabled()) << "nothing is known of its offer";
    // Paste while nothing is known does nothing.
    paste->trigger();
    EXPECT_TRUE(answersWhile([&] { return !silent.askedInto().empty(); }));
    EXPECT_FALSE(asked(silent, AskedByTheWindowsThread));
    EXPECT_FALSE(modMain::JobRunner::Running());
}

TEST_F(SilentPeersTest, AClipboardOwnerThatNeverSendsItsPictureIsWaitedForInPastesJob) {
    needDisplay();
    const Owner never(display(), "image/png", std::string(1024, 'p'), Answer::Never);
    ASSERT_TRUE(never.owns());
    const auto window = started();
    QAction* paste = namedAction(*window, "mnuEditPaste");
    // The menu learns of the offer as the clipboard's watch does.
    ASSERT_TRUE(peers::TurnUntil([&] { return paste->isEnabled(); }));
    takeLog();
    EXPECT_TRUE(answeredThenEscaped(
        *window, [&] { return asked(never, "TESSELO_CLIPBOARD"); }, [&] { paste->trigger(); }));
    EXPECT_FALSE(asked(never, AskedByTheWindowsThread));
    EXPECT_TRUE(takeLog().empty()) << "nothing was placed";
}

// A text box's paste keys, middle button and context menu where other
// programs hold the clipboard and the selection and never answer.
TEST_F(SilentPeersTest, TextBoxesAskSilentOwnersNothingOnTheWindowsThread) {
    needDisplay();
    const modMain::TextBoxClipboard textBoxes;
    QLineEdit box(QStringLiteral("as it was"));
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const Owner clipboard(display(), "UTF8_STRING", "pasted", Answer::Silent);
    const Owner selection(display(), "UTF8_STRING", "selected", Answer::Silent, X11Selection::Primary);
    ASSERT_TRUE(clipboard.owns() && selection.owns());

    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    QTest::mouseClick(&box, Qt::MiddleButton);
    // The box's context menu, its Paste disabled while nothing is known.
    QContextMenuEvent menuAsked(QContextMenuEvent::Mouse, QPoint(2, 2), box.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&box, &menuAsked);
    QMenu* menu = box.findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> items = menu->actions();
    const auto pasteItem = std::find_if(items.begin(), items.end(), [](const QAction* item) {
        return item->text().startsWith(QLineEdit::tr("&Paste"));
    });
    ASSERT_NE(pasteItem, items.end());
    EXPECT_FALSE((*pasteItem)->isEnabled());
    menu->close();

    EXPECT_TRUE(answersWhile([] { return true; }));
    EXPECT_EQ(box.text(), QStringLiteral("as it was"));
    EXPECT_FALSE(asked(clipboard, AskedByTheWindowsThread));
    EXPECT_FALSE(asked(selection, AskedByTheWindowsThread));
}

TEST_F(SilentPeersTest, TextBoxesPasteAnotherProgramsTextOnceItCame) {
    needDisplay();
    const modMain::TextBoxClipboard textBoxes;
    QLineEdit box;
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const Owner clipboard(display(), "UTF8_STRING", "pasted ", Answer::Whole);
    const Owner selection(display(), "UTF8_STRING", "sélection", Answer::Whole, X11Selection::Primary);
    ASSERT_TRUE(clipboard.owns() && selection.owns());
    // Once the watch knows what they offer.
    const modMain::ClipboardOffers& offers = modMain::ClipboardOffers::Program();
    ASSERT_TRUE(peers::TurnUntil([&] {
        return offers.Last(X11Selection::Clipboard).Offers("UTF8_STRING") &&
               offers.Last(X11Selection::Primary).Offers("UTF8_STRING");
    }));
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(peers::TurnUntil([&] { return !box.text().isEmpty(); }));
    EXPECT_EQ(box.text(), QStringLiteral("pasted "));
    QTest::mouseClick(&box, Qt::MiddleButton);
    ASSERT_TRUE(peers::TurnUntil([&] { return box.text().size() > 7; }));
    EXPECT_EQ(box.text(), QString::fromUtf8("pasted sélection"));
    EXPECT_FALSE(asked(clipboard, AskedByTheWindowsThread));
    EXPECT_FALSE(asked(selection, AskedByTheWindowsThread));
}

// Counts the drags that enter a widget, as they are delivered.
class DragsEntering : public QObject {
public:
    explicit DragsEntering(QWidget& widget) : widget_(widget) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &widget_ && event->type() == QEvent::DragEnter)
            ++count;
        return false;
    }

private:
    QWidget& widget_;
};

// A drag from a program that never answers a request for its data: a text
// box refuses it, and a picture box raises its drag events with the drop's
// data object and takes the drop; neither asks for the data.
TEST_F(SilentPeersTest, DataDraggedFromAProgramThatNeverAnswersIsNeverAskedFor) {
    needDisplay();
    const modMain::TextBoxClipboard textBoxes;
    QLineEdit textBox(QStringLiteral("as it was"));
    ZbpictureBox pictureBox;
    QImage shown(40, 30, QImage::Format_RGB32);
    shown.fill(Qt::darkGreen);
    pictureBox.setPicture(platform::gui::Picture(shown));
    struct Row {
        const char* target;
        QWidget& window;
        // Where the drag goes.
        QWidget& over;
        bool takesTheDrop;
    };
    const Row rows[] = {
        {"a text box", textBox, textBox, false},
        {"a picture box", pictureBox, *pictureBox.findChild<QWidget*>(QStringLiteral("picMain")), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.target);
        row.window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&row.window));
        // (Installed after the text boxes' filter, so it sees the drag first.)
        const DragsEntering entering(row.over);
        testsupport::X11DragSource drag(display(), {"text/plain", "UTF8_STRING", "image/png"});
        const QPoint at = row.over.mapToGlobal(row.over.rect().center());
        drag.Over(static_cast<uint32_t>(row.window.winId()), at.x(), at.y());
        ASSERT_TRUE(peers::TurnUntil([&] { return drag.Accepted().has_value(); }));
        EXPECT_GT(entering.count, 0) << "the drag reached the box";
        EXPECT_EQ(*drag.Accepted(), row.takesTheDrop);
        drag.Drop();
        ASSERT_TRUE(peers::TurnUntil([&] { return drag.Finished(); }));
        EXPECT_TRUE(answersWhile([] { return true; }));
        EXPECT_TRUE(drag.askedInto().empty()) << "its data was asked for";
        row.window.hide();
    }
    EXPECT_EQ(textBox.text(), QStringLiteral("as it was"));
}

// The copy that runs holds the single-instance lock and never reads its
// requests: a later start asks it to come forward without waiting, and
// makes no window.
TEST_F(SilentPeersTest, ALaterStartDoesNotWaitForACopyThatNeverReads) {
    testsupport::TempDir folder;
    const platform::SingleInstance first(folder.path());
    ASSERT_EQ(first.role(), platform::SingleInstance::Role::First);
    // Its requests' queue full, as a copy that stopped leaves it.
    const platform::SingleInstance flooding(folder.path());
    for (int request = 0; request < 100000 && flooding.requestActivation(); ++request) {
    }
    const platform::SingleInstance later(folder.path());
    ASSERT_EQ(later.role(), platform::SingleInstance::Role::Second);
    bool loaded = false;
    const bool running = modMain::Main("design.vjDes", later, [&]() -> modMain::MainWindowServices& {
        loaded = true;
        throw std::logic_error("no window is made");
    });
    EXPECT_FALSE(running);
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(answersWhile([] { return true; }));
}

} // namespace
