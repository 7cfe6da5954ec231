/*
 * Tests of the colour picker dialog, driven through its child controls as a user would, with fakes
 * for help, file and colour dialogs. A colour from a box, the name list, a slider, a palette row
 * or the system colour map becomes OLEcolor(), and the other views follow it. The palette part
 * adds, renames, removes, opens and saves rows, whose numbers start at 1 in caption order. Text
 * boxes commit on Enter or when they lose the focus, so the window has to be active. Message boxes
 * block, so their driver is created before the click that raises one.
 */
#include "grid/frmColorPicker.h"

#include "core/ui/HelpFile.h"
#include "core/ui/modMainMessages.h"
#include "core/ui/tests/FakeMainWindow.h"
#include "core/ui/tests/ModalDialogDriver.h"
#include "grid/ActionLabel.h"
#include "grid/ColorPreview.h"
#include "grid/PaletteItem.h"
#include "grid/PaletteRowsView.h"
#include "grid/model/PaletteFile.h"
#include "grid/tests/PaletteTestSupport.h"
#include "platform/gui/Screen.h"
#include "testsupport/GiveUp.h"
#include "testsupport/LineEditEdits.h"
#include "testsupport/NamedControl.h"
#include "testsupport/TempDir.h"
#include "widgets/Zbslider.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using testsupport::named;
using testsupport::namedArray;

namespace {

// Messages are built with carriage returns, while the driver records line feeds; this brings the
// expected text into the recorded form.
std::string shown(std::string message) {
    std::replace(message.begin(), message.end(), '\r', '\n');
    return message;
}

// Read from the model and not from the row widgets, so rows scrolled out of view count too. Row k
// is at index k - 1.
std::vector<std::string> captions(const PaletteModel& palette) {
    std::vector<std::string> result;
    for (const PaletteRow& row : palette.Rows())
        result.push_back(row.Caption);
    return result;
}

// The dialog gets pointers to the three fakes, so they are declared before it, and TearDown
// destroys it while they still exist. The twips scale is set before the dialog is laid out, as
// some tests calculate positions with 15.
class ColorPickerTest : public testing::Test {
protected:
    void SetUp() override {
        platform::gui::setTwipsPerPixel(15);
        dialog = std::make_unique<frmColorPicker>(ColorPickerServices{&help, &files, &colors});
        showActive();
    }
    void TearDown() override {
        dialog.reset();
        platform::gui::setTwipsPerPixel(0);
    }

    // Also used to bring back a dialog that a test has hidden. Without an active window,
    // setFocus() would not deliver the focus events that highlight rows and commit text.
    void showActive() {
        dialog->show();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get(), testsupport::GiveUpMs));
    }
    // Controls by their names.
    QListWidget& lstColorNames() const { return *named<QListWidget>(*dialog, "lstColorNames"); }
    QLineEdit& txtOLE() const { return *named<QLineEdit>(*dialog, "txtOLE"); }
    QLineEdit& txtRGB6digit() const { return *named<QLineEdit>(*dialog, "txtRGB6digit"); }
    QGroupBox& frPalette() const { return *named<QGroupBox>(*dialog, "frPalette"); }
    PaletteRowsView& Picture1() const { return *named<PaletteRowsView>(*dialog, "Picture1"); }
    ColorPreview& picSample() const { return *named<ColorPreview>(*dialog, "picSample"); }
    QWidget& picButtons() const { return *named<QWidget>(*dialog, "picButtons"); }
    // Selecting everything makes the typed text replace the old one. Nothing is committed yet:
    // that takes Enter or leaveBoxes().
    void typeInto(QLineEdit& box, const QString& text) {
        box.setFocus();
        box.selectAll();
        QTest::keyClicks(&box, text);
    }
    // Moves the focus to a widget that does nothing with it.
    void leaveBoxes() { named<QPushButton>(*dialog, "cmdCancel")->setFocus(); }

    // The captions of the rows in view, top to bottom.
    std::vector<std::string> captionsInView() const {
        // Children are listed in no useful order, and some may be hidden, so the visible ones are
        // collected with their y position and sorted by it.
        std::vector<std::pair<int, std::string>> items;
        for (PaletteItem* item : Picture1().findChildren<PaletteItem*>())
            if (item->isVisibleTo(&Picture1()))
                items.push_back({item->y(), item->Caption()});
        std::sort(items.begin(), items.end());
        std::vector<std::string> result;
        for (const auto& item : items)
            result.push_back(item.second);
        return result;
    }
    // k is the row's number in the palette, from 1. A row has a widget just while it is in view,
    // and a rename or removal can move rows, so ask again after a change instead of keeping the
    // reference.
    PaletteItem& row(int32_t k) const {
        PaletteItem* item = Picture1().ItemOfRow(k);
        if (!item)
            throw std::runtime_error("row not in view");
        return *item;
    }
    ActionLabel& action(const std::string& tag) const {
        for (ActionLabel* label : namedArray<ActionLabel>(*dialog, "lblPaletteActions"))
            if (label->Tag() == tag)
                return *label;
        throw std::runtime_error("no action " + tag);
    }
    void click(QWidget& widget, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {},
               QPoint at = QPoint(2, 2)) {
        QTest::mouseClick(&widget, button, keys, at);
    }
    // As Qt drops a move without a button for a widget that doesn't track the mouse, the underline
    // tests depend on tracking too.
    void pointerOver(QWidget& widget) {
        QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), widget.mapToGlobal(QPointF(1, 1)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &move);
    }

    RecordingHelpOpener help;
    ScriptedFileDialogs files;
    ScriptedColorPicker colors;
    std::unique_ptr<frmColorPicker> dialog;
};

TEST_F(ColorPickerTest, AFreshDialogHoldsTheDefaultPaletteShownUnchanged) {
    EXPECT_EQ(captions(dialog->Palette()),
              (std::vector<std::string>{"black", "blue", "cyan", "green", "magenta", "red", "white", "yellow"}));
    EXPECT_EQ(dialog->CurrentPaletteName(), "Default");
    EXPECT_EQ(frPalette().title(), "Palette: (default)");
    EXPECT_FALSE(dialog->Palette().Modified());
    EXPECT_TRUE(dialog->PaletteViewShown());
    EXPECT_EQ(namedArray<ActionLabel>(*dialog, "lblMore")[1]->text(), QString::fromUtf8("Hide your palette»"));
    // White, added last, stands fifth; the part of a row below shows too.
    EXPECT_EQ(captionsInView(), (std::vector<std::string>{"cyan", "green", "magenta", "red", "white", "yellow"}));
    // White is row 7 and stands fifth, so the view starts at row 3, cyan, and the partly visible
    // sixth is row 8, yellow.
    EXPECT_EQ(row(7).Color(), 0xFFFFFF);
    EXPECT_EQ(dialog->OLEcolor(), 0xFFFFFF);
    EXPECT_EQ(txtOLE().text(), "16777215");
}

TEST_F(ColorPickerTest, AHexTextCommittedBringsEveryViewToItsColour) {
    typeInto(txtRGB6digit(), "#00ff00");
    leaveBoxes();
    EXPECT_EQ(dialog->OLEcolor(), 0x00FF00);
    ASSERT_EQ(lstColorNames().selectedItems().size(), 1);
    // The name list and the palette differ in their names: this colour is lime in the list but
    // green among the default rows.
    EXPECT_EQ(lstColorNames().selectedItems().front()->text(), "lime");
    EXPECT_EQ(named<Zbslider>(*dialog, "sldRed")->Value(), 0);
    EXPECT_EQ(named<Zbslider>(*dialog, "sldGreen")->Value(), 255);
    EXPECT_EQ(named<Zbslider>(*dialog, "sldBlue")->Value(), 0);
    EXPECT_EQ(txtOLE().text(), "65280");
    EXPECT_EQ(txtRGB6digit().text(), "#00FF00");
    EXPECT_EQ(picSample().Color(), 0x00FF00);
}

TEST_F(ColorPickerTest, TheBoxesTakeOnlyTheirCharactersAndEnterCommits) {
    typeInto(txtRGB6digit(), "x#1z2;3A=b");
    // The box drops x, z, the semicolon and the equals sign and keeps the case of what is left.
    // The digits are then read in pairs from the left: 12 is red, 3A is green and the single b is
    // blue 0B, which gives 0x0B3A12 with blue in the high byte.
    EXPECT_EQ(txtRGB6digit().text(), "#123Ab");
    QTest::keyClick(&txtRGB6digit(), Qt::Key_Return);
    EXPECT_EQ(dialog->OLEcolor(), 0x0B3A12);
    // Enter commits without moving the focus, so the user can go on typing.
    EXPECT_TRUE(txtRGB6digit().hasFocus());

    typeInto(txtOLE(), "1a2#3 ");
    EXPECT_EQ(txtOLE().text(), "123");
    QTest::keyClick(&txtOLE(), Qt::Key_Enter);
    EXPECT_EQ(dialog->OLEcolor(), 123);
}

// Too large a number becomes white, the highest colour: 16777215 is 0xFFFFFF. An empty box holds
// no number, so on leaving it the current colour is written back and stays as it was.
TEST_F(ColorPickerTest, TheNumberBoxClampsToWhiteAndRestoresAnUnreadableNumber) {
    typeInto(txtOLE(), "99999999");
    leaveBoxes();
    EXPECT_EQ(dialog->OLEcolor(), 16777215);
    EXPECT_EQ(txtOLE().text(), "16777215");

    dialog->setOLEcolor(65280);
    txtOLE().setFocus();
    txtOLE().clear();
    leaveBoxes();
    EXPECT_EQ(dialog->OLEcolor(), 65280);
    EXPECT_EQ(txtOLE().text(), "65280");
}

TEST_F(ColorPickerTest, NamesSlidersAndRowsSetTheColour) {
    lstColorNames().findItems("red", Qt::MatchExactly).front()->setSelected(true);
    EXPECT_EQ(dialog->OLEcolor(), 0x0000FF);
    EXPECT_EQ(named<Zbslider>(*dialog, "sldRed")->Value(), 255);

    // 128 is 0x80 and goes into the high byte, while the 0xFF for red set by the name stays in the
    // low one.
    named<Zbslider>(*dialog, "sldBlue")->setValue(128);
    EXPECT_EQ(dialog->OLEcolor(), 0x8000FF);
    EXPECT_TRUE(lstColorNames().selectedItems().isEmpty()); // no name for it

    click(row(3).Swatch()); // cyan
    EXPECT_EQ(dialog->OLEcolor(), 0xFFFF00);
    EXPECT_EQ(lstColorNames().selectedItems().front()->text(), "cyan");
}

TEST_F(ColorPickerTest, TheOrderButtonsListTheNamesByColour) {
    click(*namedArray<QRadioButton>(*dialog, "optSort")[2]);
    EXPECT_EQ(lstColorNames().item(0)->text(), "white");
    EXPECT_EQ(lstColorNames().item(lstColorNames().count() - 1)->text(), "black");
    const int byGreen = lstColorNames().count();
    click(*namedArray<QRadioButton>(*dialog, "optSort")[0]);
    EXPECT_EQ(lstColorNames().item(0)->text(), "aliceblue");
    // The order by name lists more entries than the one by colour, so an index or a count from one
    // order does not hold in the other.
    EXPECT_GT(lstColorNames().count(), byGreen);
}

// The Delete key acts by where the focus is: in the caption box it removes a character, on the
// swatch the whole row. Leaving the box commits "reen", which sorts after "red", so row 4 is now
// magenta and has to be looked up again.
TEST_F(ColorPickerTest, DeleteOnTheSwatchRemovesTheRowButInTheCaptionItEdits) {
    QLineEdit& caption = row(4).CaptionBox(); // green
    caption.setFocus();
    caption.home(false);
    QTest::keyClick(&caption, Qt::Key_Delete);
    EXPECT_EQ(caption.text(), "reen");
    EXPECT_EQ(dialog->Palette().RowCount(), 8);
    leaveBoxes();
    EXPECT_EQ(captions(dialog->Palette()),
              (std::vector<std::string>{"black", "blue", "cyan", "magenta", "red", "reen", "white", "yellow"}));

    QWidget& swatch = row(4).Swatch(); // magenta
    swatch.setFocus();
    QTest::keyClick(&swatch, Qt::Key_Delete);
    EXPECT_EQ(captions(dialog->Palette()),
              (std::vector<std::string>{"black", "blue", "cyan", "red", "reen", "white", "yellow"}));
    EXPECT_TRUE(dialog->Palette().Modified());
}

TEST_F(ColorPickerTest, ACaptionTakesTheFocusHighlightAndCommitsUniqueWhenItLeaves) {
    QLineEdit& caption = row(3).CaptionBox(); // cyan
    caption.setFocus();
    EXPECT_TRUE(row(3).Highlight());
    EXPECT_EQ(dialog->Palette().HighlightedRow(), 3);
    caption.selectAll();
    // The semicolon and the equals sign are refused while typing. "Red" then clashes with the
    // existing "red", since case doesn't count, and gets the suffix _1 when the box is left.
    QTest::keyClicks(&caption, "Re;d=");
    EXPECT_EQ(caption.text(), "Red");
    leaveBoxes();
    EXPECT_EQ(captions(dialog->Palette()),
              (std::vector<std::string>{"black", "blue", "green", "magenta", "red", "Red_1", "white", "yellow"}));
    // The renamed row has moved from 3 to 6 and taken its colour, cyan, along.
    EXPECT_EQ(dialog->Palette().Row(6).Color, 0xFFFF00);
    // 0 means that no row is highlighted, as row numbers start at 1.
    EXPECT_EQ(dialog->Palette().HighlightedRow(), 0);
}

TEST_F(ColorPickerTest, TypingStopsAt24CharactersButALongerCaptionCanBeShortened) {
    QLineEdit& caption = row(3).CaptionBox();
    caption.setFocus();
    caption.selectAll();
    QTest::keyClicks(&caption, QString(30, 'x'));
    EXPECT_EQ(caption.text().size(), 24);
    // setText() gets past the limit of 24 that typing obeys. From 30 characters a Backspace leaves
    // 29, and since that is still over the limit the two letters typed next are refused.
    caption.setText(QString(30, 'y')); // as read from a file
    caption.end(false);
    QTest::keyClick(&caption, Qt::Key_Backspace);
    EXPECT_EQ(caption.text().size(), 29);
    QTest::keyClicks(&caption, "zz");
    EXPECT_EQ(caption.text().size(), 29);
}

// A line edit would cut the caption short, and committing that text would lose the rest of it. The
// box is therefore read-only, and leaving it must neither change the row nor mark the palette as
// modified.
TEST_F(ColorPickerTest, ACaptionLongerThanItsBoxIsShownLockedAndKeptWholeThroughEveryEdit) {
    testsupport::TempDir dir;
    // Beyond the 32,767 characters a line edit holds.
    const std::string whole = std::string(40000, 'g') + "reen";
    const std::string path = dir.file("long.Zbpal");
    ASSERT_TRUE(palettefile::WritePalette(path, {{0x00FF00, whole}, {0x0000FF, "blue"}}, QDateTime()).written);
    // Some of the edits tried may paste, so the clipboard holds known text.
    QApplication::clipboard()->setText(QStringLiteral("Pasted"));
    // (Compared whole, not printed.)
    const std::vector<std::string> opened{"blue", whole};
    for (const testsupport::LineEditEdit& e : testsupport::userEditsOfALineEdit()) {
        // Reopened for each edit, so that a failure with one does not carry over to the next.
        ASSERT_TRUE(dialog->OpenPalette(path, false));
        ASSERT_TRUE(captions(dialog->Palette()) == opened);
        // "blue" sorts before the long caption, which starts with g, so the long one is row 2.
        QLineEdit& caption = row(2).CaptionBox();
        caption.setFocus();
        e.make(caption);
        EXPECT_TRUE(caption.isReadOnly()) << e.name;
        EXPECT_TRUE(caption.toolTip().contains(QStringLiteral("40,004 characters"))) << e.name;
        leaveBoxes();
        EXPECT_TRUE(captions(dialog->Palette()) == opened) << e.name << ": " << captions(dialog->Palette())[1].size();
        EXPECT_FALSE(dialog->Palette().Modified()) << e.name;
    }
    // The row that shows a short caption again edits it.
    ASSERT_TRUE(palettefile::WritePalette(path, {{0x00FF00, "green"}}, QDateTime()).written);
    ASSERT_TRUE(dialog->OpenPalette(path, false));
    QLineEdit& caption = row(1).CaptionBox();
    EXPECT_FALSE(caption.isReadOnly());
    EXPECT_EQ(caption.toolTip(), "");
    caption.setFocus();
    caption.end(false);
    QTest::keyClick(&caption, Qt::Key_Backspace);
    leaveBoxes();
    EXPECT_EQ(captions(dialog->Palette()), (std::vector<std::string>{"gree"}));
}

// The dialog object outlives its closing: OK, Cancel and the close box set the result and hide it,
// and the palette is still there when it is shown again.
TEST_F(ColorPickerTest, OKCancelAndTheCloseBoxOnlyHideTheDialog) {
    named<QPushButton>(*dialog, "cmdOK")->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);

    showActive();
    QCloseEvent close;
    QApplication::sendEvent(dialog.get(), &close);
    // The dialog refuses the close event and hides itself instead.
    EXPECT_FALSE(close.isAccepted());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);

    showActive();
    // Accepting once more first makes sure that the Rejected checked after Cancel comes from
    // Cancel and is not left from the close box.
    named<QPushButton>(*dialog, "cmdOK")->click();
    showActive();
    named<QPushButton>(*dialog, "cmdCancel")->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(dialog->Palette().RowCount(), 8);
}

// Asked, it opens at the request's colour, title and palette extension, and
// answers the colour in hand for OK and nothing (cancelled) for Cancel,
// Escape or the close box.
TEST_F(ColorPickerTest, AskAnswersTheColourForOKAndNothingOtherwise) {
    // Ask() shows the dialog itself and returns when it is answered, so it starts hidden here.
    dialog->hide();
    const struct {
        const char* way;
        std::function<void()> answer;
        std::optional<int32_t> expected;
    } cases[] = {
        {"OK", [&] { named<QPushButton>(*dialog, "cmdOK")->click(); }, 0x123456},
        {"Cancel", [&] { named<QPushButton>(*dialog, "cmdCancel")->click(); }, std::nullopt},
        {"Escape", [&] { QTest::keyClick(dialog.get(), Qt::Key_Escape); }, std::nullopt},
        {"close box", [&] { dialog->close(); }, std::nullopt},
    };
    for (const auto& c : cases) {
        std::string title, filter;
        // Ask() blocks, so the steps are queued beforehand and run in its event loop. The
        // palette's open action is cancelled by the scripted answer; it is clicked just to record
        // the filter made from the requested extension.
        QTimer::singleShot(0, dialog.get(), [&] {
            title = dialog->windowTitle().toStdString();
            files.answers = {std::nullopt};
            click(action("open"));
            filter = files.requests.back().filter;
            c.answer();
        });
        EXPECT_EQ(dialog->Ask({.Caption = "Pick", .Color = 0x123456, .PaletteExtension = "Zbx"}), c.expected) << c.way;
        EXPECT_EQ(title, "Pick") << c.way;
        EXPECT_EQ(filter, "Palette (*.Zbx)|*.Zbx") << c.way;
    }
}

// A colour added without a name gets its hex text as caption. The number sign sorts before
// letters, so such a row comes first, and #214365 goes before #563412. Shift with a right click on
// the name list adds nothing: 8 + 2 stays 10.
TEST_F(ColorPickerTest, ColoursAreAddedFromTheActionTheNameListAndThePreviewShapes) {
    dialog->setOLEcolor(0x123456);
    click(action("use"));
    EXPECT_EQ(dialog->Palette().Row(1).Caption, "#563412");
    EXPECT_TRUE(dialog->Palette().Modified());
    EXPECT_FALSE(action("use").Underlined());

    dialog->setOLEcolor(0x654321);
    click(*lstColorNames().viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(dialog->Palette().Row(1).Caption, "#214365");
    click(*lstColorNames().viewport(), Qt::RightButton, Qt::ShiftModifier, QPoint(5, 5));
    EXPECT_EQ(dialog->Palette().RowCount(), 10);

    dialog->setOLEcolor(0x112233);
    // The preview's shapes are placed in twips and divided by 15 for pixels: 3400 / 15 = 226, 100
    // / 15 = 6 and 400 / 15 = 26.
    const int redPartX = 3400 / 15, redPartY = 100 / 15, greenPartY = 400 / 15;
    click(picSample(), Qt::LeftButton, {}, QPoint(5, 5)); // a plain click adds nothing
    EXPECT_EQ(dialog->Palette().RowCount(), 10);
    // A right click or a Shift click on a part adds just that component: 0x112233 gives 0x000033
    // for red and 0x002200 for green. Off those parts the whole colour is added, so 10 rows become
    // 13.
    click(picSample(), Qt::RightButton, {}, QPoint(redPartX, redPartY));
    click(picSample(), Qt::LeftButton, Qt::ShiftModifier, QPoint(redPartX, greenPartY));
    click(picSample(), Qt::RightButton, {}, QPoint(5, 5));
    const std::vector<clsZbPaletteItem> palette = dialog->CurrentPalette();
    for (int32_t color : {0x000033, 0x002200, 0x112233})
        EXPECT_TRUE(std::any_of(palette.begin(), palette.end(), [&](const clsZbPaletteItem& item) {
            return item.Color() == color;
        })) << color;
    EXPECT_EQ(palette.size(), 13u);
}

TEST_F(ColorPickerTest, RemoveTakesTheHighlightedRowAndNothingWithoutOne) {
    // No row has the focus yet, so there is nothing to remove and the count stays at 8.
    click(action("remove"));
    EXPECT_EQ(dialog->Palette().RowCount(), 8);

    row(6).CaptionBox().setFocus(); // red, with an edit that goes with the row
    // The typed text is not committed when the action runs. It has to vanish with its row and must
    // not end up on the row that moves into its place.
    QTest::keyClicks(&row(6).CaptionBox(), "dish");
    click(action("remove"));
    EXPECT_EQ(captions(dialog->Palette()),
              (std::vector<std::string>{"black", "blue", "cyan", "green", "magenta", "white", "yellow"}));
    EXPECT_EQ(dialog->Palette().HighlightedRow(), 0);
}

TEST_F(ColorPickerTest, NewPaletteAsksToSaveAChangedPaletteAndNoEmptiesIt) {
    dialog->AddColor(0x123456, "mine");
    // The box labels its OK button Yes, so pressing Cancel here is the answer No: the palette is
    // emptied and no file dialog comes up.
    ModalDialogDriver driver(ModalDialogDriver::pressCancel);
    click(action("new"));
    ASSERT_EQ(driver.seen.size(), 1u);
    EXPECT_EQ(driver.seen[0].title, "Palette Wondra!");
    EXPECT_EQ(driver.seen[0].message, "Do you want to Save your existing palette first?");
    EXPECT_EQ(driver.seen[0].okCaption, "&Yes");
    EXPECT_EQ(dialog->Palette().RowCount(), 0);
    EXPECT_FALSE(dialog->Palette().Modified());
    EXPECT_EQ(frPalette().title(), "Palette: (default)");
    EXPECT_TRUE(files.kinds.empty());
}

TEST_F(ColorPickerTest, AFailedSaveFromTheQuestionKeepsThePalette) {
    dialog->AddColor(0x123456, "mine");
    // The folder doesn't exist, so the write fails after the user has said Yes and chosen a name.
    // Emptying the palette then would lose the unsaved colour, so all 9 rows and the modified mark
    // must stay.
    files.answers = {"/no/such/folder/p.Zbpal"};
    ModalDialogDriver driver(ModalDialogDriver::pressOK); // Yes, then OK to the error
    click(action("new"));
    ASSERT_EQ(driver.seen.size(), 2u);
    // rfind from position 0 checks how the message starts. The text after the error number is left
    // open.
    EXPECT_EQ(driver.seen[1].message.rfind(shown("An error has happened...\r\rDetails: (75) "), 0), 0u);
    EXPECT_EQ(dialog->Palette().RowCount(), 9);
    EXPECT_TRUE(dialog->Palette().Modified());
}

TEST_F(ColorPickerTest, SaveAsksForAFileWithTheProposedNameAndWritesIt) {
    testsupport::TempDir dir;
    // The first save is cancelled and must leave the palette marked as modified; the second one
    // writes the file. Both requests are recorded, so the second is at index 1.
    files.answers = {std::nullopt, dir.file("mine.Zbpal")};
    dialog->AddColor(0x123456, "mine");
    click(action("save")); // cancelled
    EXPECT_TRUE(dialog->Palette().Modified());
    click(action("save"));
    ASSERT_EQ(files.requests.size(), 2u);
    const FileDialogRequest& request = files.requests[1];
    EXPECT_EQ(files.kinds[1], "save");
    EXPECT_EQ(request.title, "Save palette");
    EXPECT_EQ(request.filter, "Palette (*.Zbpal)|*.Zbpal");
    EXPECT_EQ(request.defaultExtension, "Zbpal");
    EXPECT_EQ(request.fileName, "default");
    EXPECT_EQ(request.flags, 4 + 2 + 8192 + 32768); // replacing asks
    EXPECT_FALSE(dialog->Palette().Modified());
    EXPECT_EQ(dialog->CurrentPaletteName(), "Default"); // the name stays until it is opened
    // Reading the file back must give the same rows in the same order, colours included.
    EXPECT_EQ(palettefile::ReadPalette(dir.file("mine.Zbpal")).rows, dialog->Palette().Rows());
}

TEST_F(ColorPickerTest, OpenAsksForAFileAndReadsItOrSaysItIsNoPalette) {
    testsupport::TempDir dir;
    // The palette's name is the file name up to its first dot, so "Autumn.warm.Zbpal" becomes
    // "Autumn".
    const std::string autumn = dir.file("Autumn.warm.Zbpal");
    ASSERT_TRUE(palettefile::WritePalette(autumn, {{0x0000FF, "a"}, {0x00FF00, "b"}}, QDateTime()).written);
    testsupport::writeFile(dir.file("not.Zbpal"), "plain text");
    // Used up in order by the three clicks on open below: a good palette, a text file and a
    // cancel.
    files.answers = {autumn, dir.file("not.Zbpal"), std::nullopt};

    dialog->hide();
    // The requested extension is set through Ask(), so the first open is clicked inside it. Cancel
    // then ends Ask(), but the palette opened meanwhile stays.
    QTimer::singleShot(0, dialog.get(), [&] {
        click(action("open"));
        named<QPushButton>(*dialog, "cmdCancel")->click();
    });
    dialog->Ask({.PaletteExtension = "Zbx"});
    showActive();
    // Refers into the recorded list, so it must not be used after the next click on open, which
    // appends to that list and may move it.
    const FileDialogRequest& request = files.requests.at(0);
    EXPECT_EQ(request.title, "Open palette");
    EXPECT_EQ(request.filter, "Palette (*.Zbx)|*.Zbx");
    EXPECT_EQ(request.defaultExtension, "Zbx");
    EXPECT_EQ(request.flags, 4);
    EXPECT_EQ(captions(dialog->Palette()), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(dialog->CurrentPaletteName(), "Autumn");
    EXPECT_EQ(frPalette().title(), "Palette: Autumn");

    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    click(action("open"));
    ASSERT_EQ(driver.seen.size(), 1u);
    EXPECT_EQ(driver.seen[0].title, "Palette Wondra!");
    EXPECT_EQ(driver.seen[0].message, shown(palettefile::NotAPaletteMessage()));
    EXPECT_FALSE(driver.seen[0].cancelVisible);
    // A file that is no palette brings one message, and the rows opened before stay.
    EXPECT_EQ(captions(dialog->Palette()), (std::vector<std::string>{"a", "b"}));

    click(action("open")); // cancelled: nothing
    EXPECT_EQ(driver.seen.size(), 1u);
    EXPECT_EQ(dialog->CurrentPaletteName(), "Autumn");
}

TEST_F(ColorPickerTest, AFailedOpenLeavesTheRowsAndTheirChangeAsTheyWere) {
    testsupport::TempDir dir;
    clsMemMan store;
    store.Columns(4);
    // A well-formed store whose fourth column holds Null: the file opens, but reading its row
    // fails with error 94. It covers a failure later than that of a missing file.
    store.SetVariable(palettefile::EntryName, {core::Variant(), core::Variant(), core::Variant(), core::Null{}});
    ASSERT_TRUE(store.Cache(dir.file("null.Zbpal")));
    dialog->AddColor(0x123456, "mine");
    const std::vector<PaletteRow> before = dialog->Palette().Rows();
    // The second argument decides whether a failure is shown to the user. With false the result is
    // just returned, and with true below a message box comes up as well.
    EXPECT_FALSE(dialog->OpenPalette(dir.file("null.Zbpal"), false));
    EXPECT_FALSE(dialog->OpenPalette(dir.file("missing.Zbpal"), false));
    // A failed read must not leave half a palette behind: the old rows stay, and so does the mark
    // that they are unsaved.
    EXPECT_TRUE(dialog->Palette().Rows() == before);
    EXPECT_TRUE(dialog->Palette().Modified());

    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    EXPECT_FALSE(dialog->OpenPalette(dir.file("null.Zbpal"), true));
    ASSERT_EQ(driver.seen.size(), 1u);
    EXPECT_EQ(driver.seen[0].message, shown(palettefile::ErrorMessage(94, "Invalid use of Null")));
}

TEST_F(ColorPickerTest, LoadingAPaletteKeepsTheMainWindowBusyMeanwhile) {
    testsupport::TempDir dir;
    ASSERT_TRUE(palettefile::WritePalette(dir.file("p.Zbpal"), {{1, "one"}}, QDateTime()).written);
    FakeMainWindow window;
    EXPECT_TRUE(dialog->OpenPalette(dir.file("p.Zbpal"), false));
    EXPECT_TRUE(window.calls.empty()); // no window named, none kept busy
    // The fourth service is the main window. The fixture's dialog was made without one, and so its
    // load above made no calls.
    dialog = std::make_unique<frmColorPicker>(ColorPickerServices{&help, &files, &colors, &window});
    {
        // The guard makes the window busy, and its own calls are cleared away. A load inside it
        // must add none, or the end of the load would enable the window while the outer work is
        // still going on.
        const modMain::BusyGuard startUp(window);
        window.calls.clear();
        EXPECT_TRUE(dialog->OpenPalette(dir.file("p.Zbpal"), false));
        EXPECT_TRUE(window.calls.empty()) << "a busy window stays busy";
    }
    window.calls.clear();
    EXPECT_TRUE(dialog->OpenPalette(dir.file("p.Zbpal"), false));
    // The window is disabled before the pointer changes and enabled again before the pointer is
    // restored.
    EXPECT_EQ(window.calls, (std::vector<std::string>{"SetEnabled false", "SetMousePointer 11", "SetEnabled true",
                                                      "SetMousePointer 0"}));
}

TEST_F(ColorPickerTest, AThousandsOfRowsPaletteOpensWithAFewRowWidgetsThatFollowTheBar) {
    testsupport::TempDir dir;
    std::vector<PaletteRow> rows;
    // Counting from 10000 gives all captions the same length, so their text order is also their
    // number order. Row k has the colour k - 1.
    for (int i = 0; i < 5000; ++i)
        rows.push_back({i, "row " + std::to_string(10000 + i)});
    ASSERT_TRUE(palettefile::WritePalette(dir.file("big.Zbpal"), rows, QDateTime()).written);
    ASSERT_TRUE(dialog->OpenPalette(dir.file("big.Zbpal"), false));

    // Widgets exist for about as many rows as fit in the view and are given other rows as the bar
    // moves, so their number does not grow with the palette.
    EXPECT_LE(Picture1().findChildren<PaletteItem*>().size(), 7);
    QScrollBar& bar = Picture1().ScrollBar();
    EXPECT_TRUE(bar.isEnabled());
    // Five rows fit whole, so the last position is 5000 - 5.
    EXPECT_EQ(bar.maximum(), 4995);
    EXPECT_EQ(bar.pageStep(), 251); // 4995 / 20 + 1 = 250.75
    bar.setValue(2500);
    // The bar's value is the number of rows above the view: at 2500 the first one shown is row
    // 2501, "row 12500".
    EXPECT_EQ(captionsInView(),
              (std::vector<std::string>{"row 12500", "row 12501", "row 12502", "row 12503", "row 12504", "row 12505"}));
    click(row(2503).Swatch());
    EXPECT_EQ(dialog->OLEcolor(), 2502);
    // Clicking row 2503 sets colour 2502 and scrolls so that the row stands fifth, with rows 2499
    // to 2503 in full view.
    EXPECT_EQ(bar.value(), 2498); // the clicked row is the fifth shown
}

TEST_F(ColorPickerTest, TheWindowsColourMapStartsFromTheSlidersAndIgnoresACancel) {
    dialog->setOLEcolor(0x010203);
    colors.answer = std::nullopt;
    click(*namedArray<ActionLabel>(*dialog, "lblMore")[0]);
    EXPECT_EQ(colors.starts, (std::vector<int32_t>{0x010203}));
    EXPECT_EQ(dialog->OLEcolor(), 0x010203);

    // The top byte is not part of the colour and must be dropped: 0x7F123456 becomes 0x123456. Red
    // is the low byte, 0x56, so the hex text starts with 56.
    colors.answer = 0x7F123456;
    click(*namedArray<ActionLabel>(*dialog, "lblMore")[0]);
    EXPECT_EQ(dialog->OLEcolor(), 0x123456);
    EXPECT_EQ(txtRGB6digit().text(), "#563412");
}

TEST_F(ColorPickerTest, TheDialogSpeaksOfSystemColoursNotOfAnotherSystemsOnes) {
    // Gathers the tool tips, frame titles and label texts that a user can read. Object names such
    // as frWindowsColor are left out, as they are never displayed.
    std::vector<QString> texts;
    for (const QWidget* widget : dialog->findChildren<QWidget*>()) {
        texts.push_back(widget->toolTip());
        if (const auto* frame = qobject_cast<const QGroupBox*>(widget))
            texts.push_back(frame->title());
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            texts.push_back(label->text());
    }
    for (const QString& text : texts)
        EXPECT_FALSE(text.contains(QStringLiteral("Windows"))) << text.toStdString();
    EXPECT_EQ(dialog->findChild<QGroupBox*>("frWindowsColor")->title(), "System color");
    EXPECT_EQ(namedArray<ActionLabel>(*dialog, "lblMore")[0]->text(), QString::fromUtf8("Use system color map»…"));
}

TEST_F(ColorPickerTest, HelpOpensTheTopicOfTheCurrentHelpFile) {
    // The guard sets the current help file while it is in scope, so it has to live until the
    // button has been clicked.
    const modMain::HelpFileGuard helpFile("/program/DozudorPickerUser.chm");
    named<QPushButton>(*dialog, "cmdHelp")->click();
    ASSERT_EQ(help.requests.size(), 1u);
    EXPECT_EQ(help.requests[0].helpFile, "/program/DozudorPickerUser.chm");
    EXPECT_EQ(help.requests[0].topic, "ColorPicker.htm");
    EXPECT_EQ(help.requests[0].owner, dialog.get());
}

TEST_F(ColorPickerTest, ThePaletteViewHidesAndShowsWithTheWindowFittingIt) {
    const int fullHeight = dialog->height();
    click(*namedArray<ActionLabel>(*dialog, "lblMore")[1]);
    EXPECT_FALSE(dialog->PaletteViewShown());
    EXPECT_FALSE(frPalette().isVisibleTo(dialog.get()));
    EXPECT_EQ(namedArray<ActionLabel>(*dialog, "lblMore")[1]->text(), QString::fromUtf8("Show your palette»"));
    // Without the palette the button row moves up to (30 + 3345 + 45) / 15 = 228 pixels, and the
    // window ends at its lower edge. Showing the palette again puts it back at 5610 / 15 = 374 and
    // restores the height noted at the start.
    EXPECT_EQ(picButtons().y(), (30 + 3345 + 45) / 15);
    EXPECT_EQ(dialog->height(), picButtons().y() + picButtons().height());
    click(*namedArray<ActionLabel>(*dialog, "lblMore")[1]);
    EXPECT_TRUE(frPalette().isVisibleTo(dialog.get()));
    EXPECT_EQ(dialog->height(), fullHeight);
    EXPECT_EQ(picButtons().y(), 5610 / 15);
}

// A label loses its underline when the pointer moves to another of its group or to the frame
// around it. The two groups are independent: frColor clears the lblMore labels and
// frPaletteOptions the palette actions.
TEST_F(ColorPickerTest, ThePointerUnderlinesOneLabelOfAGroupAndTheFramesClearThem) {
    pointerOver(*namedArray<ActionLabel>(*dialog, "lblMore")[0]);
    pointerOver(*namedArray<ActionLabel>(*dialog, "lblMore")[1]);
    EXPECT_FALSE(namedArray<ActionLabel>(*dialog, "lblMore")[0]->Underlined());
    EXPECT_TRUE(namedArray<ActionLabel>(*dialog, "lblMore")[1]->Underlined());
    pointerOver(action("new"));
    EXPECT_TRUE(action("new").Underlined());
    EXPECT_TRUE(namedArray<ActionLabel>(*dialog, "lblMore")[1]->Underlined()); // the other group keeps its own
    pointerOver(*named<QGroupBox>(*dialog, "frColor"));
    EXPECT_FALSE(namedArray<ActionLabel>(*dialog, "lblMore")[1]->Underlined());
    pointerOver(*named<QGroupBox>(*dialog, "frPaletteOptions"));
    EXPECT_FALSE(action("new").Underlined());
}

} // namespace
