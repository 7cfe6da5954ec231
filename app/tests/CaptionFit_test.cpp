// Every caption of every page and dialog fits its box: no check box, option
// button, label or button shows its text cut off, no option button or check
// box sits on the line of its frame, and no table of a browser runs a cell's
// text into the next one's, in any colour scheme. The text is measured in
// the font each control really uses.
#include "app/AddressHandOver.h"
#include "app/DocumentDialogs.h"
#include "app/HelpMenu.h"
#include "app/HelpViewer.h"
#include "app/SendTo.h"
#include "app/ToolsMenu.h"
#include "app/frmWondra.h"
#include "app/tests/FileCommandFakes.h"
#include "app/tests/NamedActions.h"
#include "core/ui/modMainMessages.h"
#include "core/ui/tests/FakePrinter.h"
#include "grid/model/GridDesign.h"
#include "imaging/picturebox/ZbpictureBox.h"
#include "layout/ZbscrollPanel.h"
#include "platform/gui/Screen.h"
#include "testsupport/BuiltImageServer.h"
#include "testsupport/ImageBytes.h"
#include "testsupport/NamedControl.h"
#include "testsupport/TempDir.h"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QTimer>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <set>

using testsupport::named;
using testsupport::namedArray;

namespace {

// The caption as it is shown: without the "&" that marks a shortcut.
QString shownText(const QString& caption) {
    QString text = caption;
    // A doubled "&&" stands for a shown "&", so it is parked as character 1 while the single ones
    // go: "Cut && &Paste" becomes "Cut & Paste". If the single ones were removed first, the shown
    // "&" would be lost too.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// The row of the frame's line along its top, as the style draws the frame
// alone: the first row that is drawn on near its right edge, clear of the
// caption.
int frameLineRow(QGroupBox& frame) {
    // The option carries the title and lists the label among its parts because where a style puts
    // the top line can depend on the caption. The flat flag is copied by hand, since initFrom
    // fills in only what all widgets share.
    QStyleOptionGroupBox option;
    option.initFrom(&frame);
    option.text = frame.title();
    option.lineWidth = 1;
    option.textAlignment = frame.alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (frame.isFlat())
        option.features |= QStyleOptionFrame::Flat;
    QImage drawn(frame.size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. After this fill, an alpha above 0 means that the style
    // drew there.
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    frame.style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, &frame);
    painter.end();
    // Reads one column downwards, 4 px in from the right edge: column 196 of a frame 200 px wide.
    // The first row with any paint is the line.
    for (int row = 0; row < drawn.height(); ++row)
        if (qAlpha(drawn.pixel(drawn.width() - 4, row)) > 0)
            return row;
    // With no line found, -1 lies above each row from 0 on, so onFrameLine's "top > line" lets a
    // control at row 0 or below pass.
    return -1;
}

// Why an option button or a check box of the frame sits on the frame's
// line: its box at or above the line.
QString onFrameLine(QGroupBox& frame, QWidget& control) {
    auto* box = qobject_cast<QCheckBox*>(&control);
    if (!box && !qobject_cast<QRadioButton*>(&control))
        return {};
    QStyleOptionButton button;
    button.initFrom(&control);
    button.text = static_cast<QAbstractButton&>(control).text();
    // The control is a child of the frame, so its y() and the row found in the frame's picture
    // count from the same edge and can be compared. A control at y 12 whose indicator begins 3 px
    // down has its top at 15: a line at row 7 passes, a line at row 15 is reported, since equal
    // rows count as touching.
    const int top =
        control.y() +
        control.style()
            ->subElementRect(box ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &button, &control)
            .top();
    const int line = frameLineRow(frame);
    if (top > line)
        return {};
    return QStringLiteral("begins at %1 px, on its frame's line at %2 px").arg(top).arg(line);
}

// Why a table in the browser shows a cell's text running into the next
// one's: less than a letter's width between them.
QString crowdedCells(QTextBrowser& browser) {
    QTextDocument& document = *browser.document();
    QAbstractTextDocumentLayout& layout = *document.documentLayout();
    // From the left edge of the browser's document to the end of the text
    // of the cell's lines, and to where it begins.
    const auto extent = [&](const QTextTableCell& cell) {
        // The limits start the wrong way round. A cell without text never changes them and comes
        // back with its end before its beginning, which is how the loop over the cells recognises
        // an empty one.
        double begins = std::numeric_limits<double>::max();
        double ends = std::numeric_limits<double>::lowest();
        for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
            const QTextBlock block = it.currentBlock();
            // The iterator also stops at frames nested in the cell, where currentBlock() is not
            // valid. Those and blank paragraphs have no lines to measure.
            if (!block.isValid() || block.text().isEmpty())
                continue;
            const QRectF place = layout.blockBoundingRect(block);
            for (int n = 0; n < block.layout()->lineCount(); ++n) {
                // A line's x counts from its block, so the block's left edge is added to get a
                // position in the document. The natural width is that of the text itself, not of
                // the room the line may fill: a block at 40 with a line at 0 and 55.5 px of text
                // ends at 95.5.
                const QTextLine line = block.layout()->lineAt(n);
                begins = std::min(begins, place.left() + line.x());
                ends = std::max(ends, place.left() + line.x() + line.naturalTextWidth());
            }
        }
        return std::pair{begins, ends};
    };
    const int letter = QFontMetrics(browser.font()).averageCharWidth();
    // childFrames() gives the frames directly under the root, so a table nested in another table's
    // cell is not visited by itself.
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table)
            continue;
        for (int row = 0; row < table->rows(); ++row)
            for (int column = 0; column + 1 < table->columns(); ++column) {
                const QTextTableCell left = table->cellAt(row, column);
                const QTextTableCell right = table->cellAt(row, column + 1);
                const auto [leftBegins, leftEnds] = extent(left);
                const auto [rightBegins, rightEnds] = extent(right);
                if (leftEnds < leftBegins || rightEnds < rightBegins)
                    continue; // an empty cell
                // With a letter of 6 px and a left text that ends at 95.5, a right text at 100 is
                // reported (4.5 px apart) and one at 101.5 passes. The function returns at the
                // first crowded pair, so a browser gives one reason at most.
                if (rightBegins - leftEnds < letter)
                    return QStringLiteral("\"%1\" runs into \"%2\": %3 px apart")
                        .arg(QTextCursor(left.firstCursorPosition()).block().text(),
                             QTextCursor(right.firstCursorPosition()).block().text())
                        .arg(rightBegins - leftEnds);
            }
    }
    return {};
}

// Why the control's caption does not fit its box, or the control sits on
// its frame's line, or a table of its text is crowded; empty when it fits.
QString clipping(QWidget& control) {
    // The place on the frame is checked before the caption, so an option button without text is
    // still reported when it touches the line. Only a control whose direct parent is a group box
    // is checked this way.
    if (auto* frame = qobject_cast<QGroupBox*>(control.parentWidget()))
        if (const QString why = onFrameLine(*frame, control); !why.isEmpty())
            return why;
    const QFontMetrics metrics(control.font());
    // The width of the widest line once the shortcut marks are gone: a caption with lines of 80
    // and 120 px counts as 120. The "&" has to go first, or its own width would be added to a text
    // that never shows it.
    const auto widthOf = [&](const QString& text) {
        int widest = 0;
        for (const QString& line : shownText(text).split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        return widest;
    };
    const auto tooWide = [&](const QString& text, int need, int have) {
        return QStringLiteral("\"%1\" needs %2 px, has %3").arg(text).arg(need).arg(have);
    };
    if (auto* box = qobject_cast<QCheckBox*>(&control); box || qobject_cast<QRadioButton*>(&control)) {
        auto* button = static_cast<QAbstractButton*>(&control);
        if (button->text().isEmpty())
            return {};
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QStyle::SubElement contents = box ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents;
        const QRect room = button->style()->subElementRect(contents, &option, button);
        // The contents begin to the right of the indicator, so the need is that left edge plus the
        // text. With contents at 20 and 90 px of text the need is 110 px, and a control 105 px
        // wide is reported. The control's full width is the limit, not the width of the contents
        // rectangle.
        const int need = room.left() + widthOf(button->text());
        if (need > button->width())
            return tooWide(button->text(), need, button->width());
        return {};
    }
    if (auto* button = qobject_cast<QPushButton*>(&control)) {
        if (button->text().isEmpty())
            return {};
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        // Here the limit is the width of the contents rectangle, which the style keeps inside the
        // button's borders. The text is compared with that width alone, without a left offset.
        const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const int need = widthOf(button->text());
        if (need > room.width())
            return tooWide(button->text(), need, room.width());
        return {};
    }
    if (auto* label = qobject_cast<QLabel*>(&control)) {
        // Rich text is left out because the font metrics would count its tags as letters. For the
        // automatic format the same Qt function that guesses whether a text is rich decides here.
        if (label->text().isEmpty() || label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
            return {};
        // contentsRect() takes off the label's frame but not its margin, so the margin is taken
        // off each side here: a margin of 2 leaves 4 px less for the text.
        const QRect room =
            label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
        // A wrapping label moves text that is too wide to further lines, so a shortage shows in
        // its height. The need is therefore asked at the present width and compared with the
        // present height.
        if (label->wordWrap()) {
            const int need = label->heightForWidth(label->width());
            if (need > label->height())
                return QStringLiteral("\"%1\" needs %2 px high, has %3")
                    .arg(label->text())
                    .arg(need)
                    .arg(label->height());
            return {};
        }
        const int need = widthOf(label->text());
        if (need > room.width())
            return tooWide(label->text(), need, room.width());
        return {};
    }
    if (auto* browser = qobject_cast<QTextBrowser*>(&control))
        return crowdedCells(*browser);
    // The viewport excludes the list's borders and a scroll bar that is shown, so an item hidden
    // partly behind the bar's space is found as well.
    if (auto* list = qobject_cast<QListWidget*>(&control)) {
        const int need = list->sizeHintForColumn(0);
        if (need > list->viewport()->width())
            return QStringLiteral("an item needs %1 px, has %2").arg(need).arg(list->viewport()->width());
        return {};
    }
    return {};
}

// The captions cut off among the window's shown controls, each as
// "name: why".
std::vector<std::string> clippedCaptions(QWidget& window) {
    std::vector<std::string> clipped;
    // findChildren goes down through all levels. isVisibleTo leaves out controls on a hidden page
    // without requiring the window itself to be on the screen, so a tabbed window must be checked
    // once for each page.
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (!control->isVisibleTo(&window))
            continue;
        const QString why = clipping(*control);
        if (!why.isEmpty())
            clipped.push_back((control->objectName().isEmpty() ? QString::fromLatin1(control->metaObject()->className())
                                                               : control->objectName())
                                  .toStdString() +
                              ": " + why.toStdString());
    }
    return clipped;
}

// The windows the program shows besides its main window, by their titles
// (the About box has none).
const std::set<std::string> ExpectedWindows = {"",
                                               "Commit art work",
                                               "Ding Wondra!",
                                               "Email Wondra!",
                                               "Gradient Wondra!",
                                               "Import picture",
                                               "Mosaic Size",
                                               "New grid",
                                               "Palette Wondra!",
                                               "Print Wondra!",
                                               "Roll Wondra!",
                                               "Symmetry Wondra!",
                                               "System information",
                                               "Tesselo!",
                                               "Tesselo! help",
                                               "Tesselo! online...",
                                               "Text Wondra!",
                                               "Wallpaper Wondra!",
                                               "Watermark Wondra!"};

// While it lives, every window of the program that comes up besides the
// main window, modal or not, is checked and then closed.
class WindowCatcher {
public:
    explicit WindowCatcher(QWidget& mainWindow, std::function<void(QWidget&)> check)
        : mainWindow_(mainWindow), check_(std::move(check)) {
        // A modal dialog keeps the command that opened it from returning, and only its own event
        // loop runs meanwhile. The timer fires in that loop and so reaches the dialog. The
        // connection ends with timer_, which is destroyed before the members the lambda uses
        // through this.
        QObject::connect(&timer_, &QTimer::timeout, [this] { catchWindows(); });
        timer_.start(5);
    }

    // Runs the command, then waits for what it shows.
    void run(const std::function<void()>& command) {
        // For a modal window this call comes back only after the timer's pass has closed it. The
        // two lines below serve windows that do not block: pending events are handled, then one
        // pass is made without waiting for the timer.
        command();
        QCoreApplication::processEvents();
        catchWindows();
    }

    // Collected over the catcher's whole life. As a set it holds a title once, however many
    // windows bore it.
    std::set<std::string> titles;

private:
    void catchWindows() {
        // The check handles events itself, so the timer can fire while a window is still being
        // checked. Without this guard the nested pass would check and close that same window under
        // the outer one.
        if (catching_)
            return;
        QScopedValueRollback guard(catching_, true);
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window == &mainWindow_ || !window->isVisible() || qobject_cast<QMenu*>(window))
                continue;
            // Menus are skipped above, as they are top-level widgets too. The title is noted
            // before the check and the closing, so a window with cut captions still counts as
            // having come up.
            titles.insert(window->windowTitle().toStdString());
            check_(*window);
            // reject() ends a modal dialog as cancelled, which lets the blocked command go on.
            // close() then serves the windows that are not dialogs.
            if (auto* dialog = qobject_cast<QDialog*>(window))
                dialog->reject();
            window->close();
        }
    }

    // Held by reference, so the main window must outlive the catcher.
    QWidget& mainWindow_;
    std::function<void(QWidget&)> check_;
    QTimer timer_;
    bool catching_ = false;
};

// Runs the real main window on fakes for files, printer and time. The screen (1280 x 1024, 32
// bits) and the scale of 15 twips per pixel are set by hand, so the measured sizes do not follow
// the screen of the machine running the tests.
class CaptionFitTest : public testing::Test {
public:
    static void SetUpTestSuite() { testsupport::registerBuiltImageServer(); }

    void SetUp() override {
        platform::gui::setTwipsPerPixel(15);
        platform::gui::setScreenMetrics(platform::gui::ScreenMetrics{1280, 1024, 32});
    }

    // Both settings belong to the process, not to the test, and are taken back here. The windows
    // are locals of the test bodies and are gone by then.
    void TearDown() override {
        platform::gui::setScreenMetrics(std::nullopt);
        platform::gui::setTwipsPerPixel(0);
    }

protected:
    std::unique_ptr<frmWondra> startedWindow() {
        frmWondra::Environment environment;
        // Time moves only when the window waits: a wait of 200 ms adds 200 to the clock and
        // returns at once.
        environment.timing = {[this] { return clock; }, [this](int16_t ms) { clock += ms; }};
        // The window's request to end the program does nothing here, so the test process stays
        // alive.
        environment.terminate = [](int) {};
        environment.splashFade.timeMs = 0;
        environment.fileDialog = files;
        environment.printer = std::make_shared<FakePrinter>();
        environment.help = std::make_shared<HelpViewer>();
        auto window = std::make_unique<frmWondra>(std::move(environment));
        // EXPECT rather than ASSERT, because a fatal assertion cannot leave a function that
        // returns a value.
        EXPECT_TRUE(window->Show());
        window->resize(1200, 900);
        return window;
    }

    // Checks the window's captions. When some are cut, a picture of the
    // window is saved in the test's working folder to be looked at.
    void expectCaptionsFit(QWidget& window, const std::string& what) {
        QCoreApplication::processEvents();
        const std::vector<std::string> clipped = clippedCaptions(window);
        if (clipped.empty())
            return;
        QString name = QStringLiteral("clipped %1.png").arg(QString::fromStdString(what));
        // Each run of other characters becomes one hyphen, so "clipped page 3 scheme 1.png" is
        // saved as "clipped-page-3-scheme-1.png". This also keeps characters of a window title
        // that a file name may not hold out of it.
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9.]+")), QStringLiteral("-"));
        const QString picture = QDir::current().absoluteFilePath(name);
        window.grab().save(picture);
        std::string list;
        for (const std::string& one : clipped)
            list += "\n  " + one;
        // A failure that does not end the test: the remaining pages and windows are still checked,
        // and one message lists all the cut captions of this one.
        ADD_FAILURE() << what << " (see " << picture.toStdString() << "):" << list;
    }

    double clock = 0;
    // Shared with the window's environment, so a test can script the next answers after the window
    // has started.
    std::shared_ptr<ScriptedFileDialog> files = std::make_shared<ScriptedFileDialog>();
};

} // namespace

TEST_F(CaptionFitTest, EveryPageInEveryColourScheme) {
    auto window = startedWindow();
    // Each page with something on it: the design sent from the Grid Design page.
    for (const SendTarget target :
         {SendTarget::ArtWork, SendTarget::Mosaic, SendTarget::Portfolio, SendTarget::Presentation}) {
        // Selected again in each round, so that the command starts from this page whatever page
        // the round before left showing.
        window->SelectTab(modMain::GridDesignTab);
        namedAction(*window, "mnuEditSendTo", size_t(target))->trigger();
    }
    // The scheme is the outer loop, so each page is measured again after every change of colours.
    for (int32_t scheme = 0; scheme < 3; ++scheme) {
        namedAction(*window, "mnuViewColorSet", size_t(scheme))->trigger();
        for (int32_t tab = 0; tab < modMain::PageCount; ++tab) {
            window->SelectTab(tab);
            expectCaptionsFit(*window, "page " + std::to_string(tab) + " scheme " + std::to_string(scheme));
        }
    }
}

TEST_F(CaptionFitTest, EveryDialogInEveryColourScheme) {
    testsupport::TempDir folder;
    const std::string picture = folder.file("tulips.png");
    // Fatal when it fails, since the import dialog further down needs this file to open.
    ASSERT_TRUE(testsupport::solidImage(40, 30, QColor(200, 60, 90)).save(QString::fromStdString(picture)));
    auto window = startedWindow();
    for (int32_t scheme = 0; scheme < 3; ++scheme) {
        namedAction(*window, "mnuViewColorSet", size_t(scheme))->trigger();
        // A new catcher for each scheme starts with no titles, so the comparison at the end shows
        // what came up under this scheme alone.
        WindowCatcher catcher(*window, [&](QWidget& shown) {
            expectCaptionsFit(shown, shown.windowTitle().toStdString() + " scheme " + std::to_string(scheme));
        });
        const auto trigger = [&](const char* name, std::optional<size_t> index = std::nullopt) {
            // The action is looked up before the command runs and captured by value. A name
            // without an index uses the other overload of namedAction.
            QAction* item = index ? namedAction(*window, name, *index) : namedAction(*window, name);
            catcher.run([item] { item->trigger(); });
        };
        const auto onPage = [&](int32_t tab) { window->SelectTab(tab); };

        onPage(modMain::GridDesignTab);
        // These windows are opened by choosing a tool on the page instead of a menu item, but go
        // through the catcher in the same way.
        for (const int32_t tool : {GridDesign::TextTool, GridDesign::DingsTool, GridDesign::SymmetryTool,
                                   GridDesign::RollTool, GridDesign::GradientTool})
            catcher.run([&] { window->Page(modMain::GridDesignTab).ToolLeftSelect(tool); });
        trigger("mnuFileNewGrid");
        trigger("mnuEditPalette");
        trigger("mnuFilePrint");
        trigger("mnuToolsEmail");
        trigger("mnuToolsWallpaper");
        // The answer must be queued before the command runs, as the command asks for a file while
        // it is running.
        files->answers = {picture};
        trigger("mnuFileOpenPicture");
        for (const char* item : {"mnuHelpContents", "mnuHelpCheckForUpdates", "mnuHelpSysInfo", "mnuHelpAbout"})
            trigger(item);
        catcher.run([] { modMain::ReportError(30); });
        catcher.run([] { ShowAddressNotOpened("https://tesselo.example/reg/Zbportal.dll/Support?Connect=True"); });

        // The page gets a design first, so that its own command has something to work on. The
        // Mosaic and Presentation pages are handled alike below.
        trigger("mnuEditSendTo", size_t(SendTarget::ArtWork));
        trigger("mnuEditCommit");

        onPage(modMain::GridDesignTab);
        trigger("mnuEditSendTo", size_t(SendTarget::Mosaic));
        trigger("mnuMosaicResize");

        onPage(modMain::GridDesignTab);
        trigger("mnuEditSendTo", size_t(SendTarget::Presentation));
        trigger("mnuPresentationWatermark");

        // Comparing the whole sets works both ways: a window that no longer comes up fails the
        // test, and so does a new one that is not listed yet.
        EXPECT_EQ(catcher.titles, ExpectedWindows) << "scheme " << scheme;
    }
}

TEST_F(CaptionFitTest, TheMosaicsParentPicturesFitTheirColumnBesideItsScrollBar) {
    auto window = startedWindow();
    namedAction(*window, "mnuEditSendTo", size_t(SendTarget::Mosaic))->trigger();
    QCoreApplication::processEvents();
    auto* parents = window->findChild<ZbscrollPanel*>(QStringLiteral("ZbscrollPanel2"));
    ASSERT_TRUE(parents);
    const int scrollBar = parents->findChild<QScrollBar*>(QStringLiteral("Zb_VScroll1"))->width();
    const QList<ZbpictureBox*> boxes = parents->findChildren<ZbpictureBox*>();
    // Without a box the loop below would check nothing and the test would pass.
    ASSERT_FALSE(boxes.isEmpty());
    for (const ZbpictureBox* box : boxes) {
        if (!box->isVisibleTo(parents))
            continue;
        // QRect::right() is the last pixel inside, one less than left plus width, hence the + 1. A
        // box at 4 that is 100 px wide has right() 103 and ends at 104; with a bar of 16 px it
        // needs a column of 120 px.
        EXPECT_LE(box->geometry().right() + 1 + scrollBar, parents->width())
            << "a parent picture cut on the right: " << box->width() << " px in a column of " << parents->width()
            << " px";
    }
}
