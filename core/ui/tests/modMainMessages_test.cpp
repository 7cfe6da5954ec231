/*
 * Checks what the user meets when the program is busy, reports an error or asks something. The
 * busy tests read the calls a fake window records; the text tests compare composed messages with
 * tables and need no dialog. The dialog tests make a driver first, because the message call blocks
 * until the driver's answer has closed the dialog. Some of them also measure the label and its
 * scroll area while the dialog is up, since nothing can be measured once it has closed.
 */
#include "core/ui/modMainMessages.h"

#include "FakeMainWindow.h"
#include "ModalDialogDriver.h"
#include "platform/RunTimeError.h"
#include "platform/widgets/MessageDialog.h"
#include "testsupport/RunTimeErrors.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

using core::Null;
using core::Variant;
using Calls = std::vector<std::string>;

namespace {

// Ends with the open bracket because each expected text starts with its code and the closing one,
// as in "10) Unable to use that picture."
const std::string Opening = "There has been an error.\r\rDetails: Error (";
const std::string Closing = "\r\rWe are sorry that this has happened. If you think this is a problem with Tesselo!, "
                            "then please post a support call using Tesselo! online.";

// Puts the fixed parts around the details, so the tables hold only what differs from code to code.
std::string message(const std::string& details) { return Opening + details + Closing; }

} // namespace

TEST(BusyState, DisablesTheMainWindowWithTheHourglassAndOneEndRestoresIt) {
    FakeMainWindow window;
    modMain::BeginBusy(window);
    // A second begin without an end between them, to show that one end is enough.
    modMain::BeginBusy(window);
    EXPECT_FALSE(window.enabled);
    EXPECT_EQ(window.mousePointer, 11);
    modMain::EndBusy(window); // no count
    EXPECT_TRUE(window.enabled);
    EXPECT_EQ(window.mousePointer, 0);
}

TEST(BusyGuard, RestoresTheWindowWhenAnErrorLeavesItsScope) {
    FakeMainWindow window;
    const auto busyThenFail = [&] {
        // The error leaves the lambda while the guard is alive, so its destructor must do the
        // restoring.
        const modMain::BusyGuard busy(window);
        EXPECT_FALSE(window.enabled);
        EXPECT_EQ(window.mousePointer, 11);
        throw RunTimeError(ErrorNumber::FileNotFound);
    };
    // The error must also reach the caller with its number unchanged: the guard restores the
    // window but does not swallow the error.
    EXPECT_EQ(testsupport::errorNumberOf(busyThenFail), 53);
    EXPECT_TRUE(window.enabled);
    EXPECT_EQ(window.mousePointer, 0);
    EXPECT_EQ(window.calls, (Calls{"SetEnabled false", "SetMousePointer 11", "SetEnabled true", "SetMousePointer 0"}));
}

TEST(BusyGuard, KeepsNoCount) {
    FakeMainWindow window;
    {
        const modMain::BusyGuard outer(window);
        {
            const modMain::BusyGuard inner(window);
            EXPECT_FALSE(window.enabled);
        }
        EXPECT_TRUE(window.enabled); // the inner end ended the outer busy state too
    }
    // The outer guard ends on a window that is already enabled, and that second end must do no
    // harm.
    EXPECT_TRUE(window.enabled);
    EXPECT_EQ(window.mousePointer, 0);
}

// The rows show two kinds of code. For some, such as 120 and 600, the reason is part of the text,
// so an empty one leaves "Reason: " with nothing after it. For others, such as 30 and 300, the
// line is added only when there is a reason to show. An unknown code ignores its details
// altogether.
TEST(UserErrorMessage, ComposesEveryCodeWithItsReasonOrDescription) {
    const std::vector<Variant> detail{Variant("disk full")};
    const struct {
        int16_t code;
        // Details are variants, so a number may be given as well: 42 is shown as the text "42".
        std::vector<Variant> details;
        std::string expected;
    } cases[] = {
        {10, {}, "10) Unable to use that picture."},
        {20, detail, "20) Unable to save that pattern.\rReason: disk full"},
        {30, {}, "30) Unable to open that pattern."},
        {40, {}, "40) Unable to save that picture."},
        {100, {}, "100) That is not a valid portfolio."},
        {110, {}, "110) That portfolio is empty."},
        {120, detail, "120) Unable to save that portfolio!\rReason: disk full"},
        {130, detail, "130) That portfolio is larger than the page can take.\rReason: disk full"},
        {200, {}, "200) That is not a valid mosaic."},
        {210, {}, "210) That mosaic is empty."},
        {220, detail, "220) Unable to save that mosaic!\rReason: disk full"},
        {230, detail, "230) That mosaic is larger than the page can take.\rReason: disk full"},
        {300, {}, "300) That is not a valid presentation."},
        {310, {}, "310) That presentation is empty."},
        {320, detail, "320) Unable to save that presentation!\rReason: disk full"},
        {500, {Variant(int16_t(42))}, "500) Unable to send that message!\rReason: 42"},
        {510, detail, "510) There was a problem while initialising the email (MAPI) subsystem!\rReason: disk full"},
        {600, detail, "600) Print error!\rReason: disk full"},
        {700, detail,
         "700) The installer has found a problem!\r\rDescription: disk full\r\rthe Installer cannot complete, please "
         "try again later."},
        {999, detail, "999) Unknown error."},
        {-1, {}, "-1) Unknown error."},
        // A missing or Null detail is an empty reason, not a second error.
        {600, {}, "600) Print error!\rReason: "},
        {120, {Variant(Null{})}, "120) Unable to save that portfolio!\rReason: "},
        {700,
         {},
         "700) The installer has found a problem!\r\rDescription: \r\rthe Installer cannot complete, please "
         "try again later."},
        // A reason given is shown whatever the code; an empty one is none.
        {10, detail, "10) Unable to use that picture.\rReason: disk full"},
        {100, detail, "100) That is not a valid portfolio.\rReason: disk full"},
        {200, detail, "200) That is not a valid mosaic.\rReason: disk full"},
        {300, detail, "300) That is not a valid presentation.\rReason: disk full"},
        {300, {Variant("")}, "300) That is not a valid presentation."},
        {30, {Variant(Null{})}, "30) Unable to open that pattern."},
    };
    // The code is printed on failure, since several rows share the same one.
    for (const auto& c : cases)
        EXPECT_EQ(modMain::UserErrorMessage(c.code, c.details), message(c.expected)) << c.code;
}

TEST(UserErrorMessage, ACallerMayAddAReasonToAnyCode) {
    const struct {
        int16_t code;
        std::string expected;
    } cases[] = {
        {100, "100) That is not a valid portfolio.\rReason: It has 3 items."},
        {10, "10) Unable to use that picture.\rReason: It has 3 items."},
        {600, "600) Print error!\rReason: It has 3 items."}, // as ever
        {999, "999) Unknown error."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modMain::UserErrorMessageWithReason(c.code, "It has 3 items."), message(c.expected)) << c.code;
    // Both ways of giving a reason must compose the same text, to the character.
    EXPECT_EQ(modMain::UserErrorMessageWithReason(600, "disk full"), modMain::UserErrorMessage(600, {"disk full"}));
}

TEST(MessageDialog, YesNoAnswersTrueOnlyForYes) {
    const struct {
        const char* name;
        // Holds the driver's own press functions as well as the lambdas that press a key or close
        // the window.
        std::function<void(frmDialog&)> answer;
        bool expected;
    } cases[] = {
        {"Yes", ModalDialogDriver::pressOK, true},
        {"No", ModalDialogDriver::pressCancel, false},
        {"Escape", [](frmDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, false},
        {"close box", [](frmDialog& d) { d.close(); }, false},
    };
    for (const auto& c : cases) {
        ModalDialogDriver driver(c.answer);
        // No is on the dialog's cancel button, so pressing that, Escape and the close box all come
        // back as false.
        EXPECT_EQ(modMain::MessageDialog("Save the design?", "Question", false, true), c.expected) << c.name;
        ASSERT_EQ(driver.seen.size(), 1u);
        EXPECT_EQ(driver.seen[0].title, "Question");
        EXPECT_EQ(driver.seen[0].message, "Save the design?");
        EXPECT_EQ(driver.seen[0].okCaption, "&Yes");
        EXPECT_EQ(driver.seen[0].cancelCaption, "&No");
        EXPECT_TRUE(driver.seen[0].cancelVisible);
    }
    // The next dialog starts fresh.
    ModalDialogDriver driver(ModalDialogDriver::pressCancel);
    // The captions Yes and No from the loop must not be left over when the next message asks for
    // neither.
    EXPECT_FALSE(modMain::MessageDialog("Go on?", "Question", false, false));
    EXPECT_EQ(driver.seen.at(0).okCaption, "&OK");
    EXPECT_EQ(driver.seen.at(0).cancelCaption, "&Cancel");
}

// Escape answers as Cancel wherever the focus is, also in a message with OK
// alone, whose Cancel button is hidden.
TEST(MessageDialog, EscapeOnAnyButtonAnswersAsCancelOnEveryKindOfMessage) {
    const struct {
        const char* kind;
        bool okOnly;
        bool yesNo;
    } kinds[] = {{"OK only", true, false}, {"OK and Cancel", false, false}, {"Yes and No", false, true}};
    for (const auto& k : kinds)
        for (const char* button : {"cmdOK", "cmdCancel"}) {
            // The button's name is captured by value, because the driver runs this later, from its
            // timer.
            ModalDialogDriver driver([button](frmDialog& d) {
                QPushButton* focused = &ModalDialogDriver::button(d, button);
                // A hidden button cannot take the focus. With OK alone the cancel button is
                // hidden, so that round uses OK instead.
                if (!focused->isVisible())
                    focused = &ModalDialogDriver::button(d, "cmdOK");
                focused->setFocus();
                QTest::keyClick(focused, Qt::Key_Escape);
                // If Escape did not close the dialog, OK does: the call then returns true and the
                // check fails, where otherwise the test would wait on an open dialog.
                if (d.isVisible())
                    ModalDialogDriver::pressOK(d);
            });
            EXPECT_FALSE(modMain::MessageDialog("Done.", "Note", k.okOnly, k.yesNo)) << k.kind;
            EXPECT_EQ(driver.seen.at(0).cancelVisible, !k.okOnly) << k.kind;
        }
    // The question with three answers has a dialog call of its own, so Escape is tried there from
    // each of its buttons, No included.
    for (const char* button : {"cmdOK", "cmdNo", "cmdCancel"}) {
        ModalDialogDriver driver([button](frmDialog& d) {
            QPushButton& focused = ModalDialogDriver::button(d, button);
            focused.setFocus();
            QTest::keyClick(&focused, Qt::Key_Escape);
            if (d.isVisible())
                ModalDialogDriver::pressOK(d);
        });
        EXPECT_EQ(platform::gui::runQuestionDialog("Save?", "Question"), platform::gui::QuestionAnswer::Cancel);
    }
}

TEST(MessageDialog, ShowsTheMessageLinesAndNoMarkup) {
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    modMain::MessageDialog("first\rsecond <b>bold</b>", "T", true, false);
    // The carriage return becomes a line feed in the label, and the tags stay visible as typed
    // instead of making the word bold.
    EXPECT_EQ(driver.seen.at(0).message, "first\nsecond <b>bold</b>");
}

TEST(ReportError, ShowsTheComposedMessageTitledErrorWithOKOnly) {
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    modMain::ReportError(30, {});
    ASSERT_EQ(driver.seen.size(), 1u);
    EXPECT_EQ(driver.seen[0].caption, "Tesselo!");
    EXPECT_EQ(driver.seen[0].title, "Error");
    EXPECT_FALSE(driver.seen[0].cancelVisible);
    std::string shown = modMain::UserErrorMessage(30, {});
    // The composed text separates its lines with carriage returns while the label shows line
    // feeds, so they are converted before comparing.
    std::replace(shown.begin(), shown.end(), '\r', '\n');
    EXPECT_EQ(driver.seen[0].message, shown);
}

// A message longer than the dialog's place for it (a long reason) is never
// cut: every line of it can be brought into sight, and a short one shows
// no scroll bar.
TEST(MessageDialog, ShowsALongMessageWhole) {
    std::string reason;
    // Forty sentences are enough to need more height than the dialog gives the message, which the
    // scroll bar check below confirms.
    for (int k = 1; k <= 40; ++k)
        reason += "Line " + std::to_string(k) + " of why the file was refused. ";
    const std::string message = modMain::UserErrorMessage(300, {Variant(reason + "The last words.")});
    struct Shown {
        bool whole = false;
        bool scrollBar = false;
    };
    // Shows one message and returns what was measured on it. The lambda fills the result while the
    // dialog is up, and the message call returns only after that, so the result is complete when
    // it is returned.
    const auto show = [](const std::string& text) {
        Shown shown;
        ModalDialogDriver driver([&](frmDialog& d) {
            QLabel& label = ModalDialogDriver::label(d, "lblDialog");
            // A scroll area keeps its widget inside a viewport, so the area is the label's
            // grandparent. With any other layout the cast gives null, and no scroll bar is
            // reported.
            auto* area =
                qobject_cast<QScrollArea*>(label.parentWidget() ? label.parentWidget()->parentWidget() : nullptr);
            QScrollBar* bar = area ? area->verticalScrollBar() : nullptr;
            shown.scrollBar = bar && bar->isVisible();
            // Scrolls to the end first, because the last line of a long message comes into sight
            // only there.
            if (bar)
                bar->setValue(bar->maximum());
            // The label has room for all its lines, and its last one is in sight.
            const int needed = label.heightForWidth(label.width());
            // The visible region is in the label's own coordinates and its bottom row is counted
            // from 0. If the lines need 400 pixels, row 399 must be in sight.
            shown.whole = label.height() >= needed && label.visibleRegion().boundingRect().bottom() >= needed - 1;
            ModalDialogDriver::pressOK(d);
        });
        modMain::MessageDialog(text, "Error", true, false);
        return shown;
    };
    const Shown longOne = show(message);
    EXPECT_TRUE(longOne.whole);
    EXPECT_TRUE(longOne.scrollBar);
    // The same measuring on a short text shows that the scroll bar comes only when it is needed.
    const Shown shortOne = show("Done.");
    EXPECT_TRUE(shortOne.whole);
    EXPECT_FALSE(shortOne.scrollBar);
}

// A word longer than the message's place (a path, a reason without blanks)
// is broken to fit, never cut off at the place's right edge: the label is no
// wider than its place and has the height of all the word's lines.
TEST(MessageDialog, BreaksAWordLongerThanItsPlace) {
    // The run of 300 letters has no blank at which a line could be broken.
    const std::string folder = "/home/someone/pictures/" + std::string(300, 'p') + "/end.png";
    const std::string message = modMain::UserErrorMessageWithReason(10, "Invalid image (" + folder + ")");
    struct Shown {
        int labelWidth = 0;
        int placeWidth = 0;
        int height = 0;
        int wordHeight = 0;
    } shown;
    ModalDialogDriver driver([&](frmDialog& d) {
        QLabel& label = ModalDialogDriver::label(d, "lblDialog");
        auto* area = qobject_cast<QScrollArea*>(label.parentWidget() ? label.parentWidget()->parentWidget() : nullptr);
        shown.labelWidth = label.width();
        // Stays 0 when there is no scroll area, which the assertion after the dialog catches
        // before the widths are compared.
        shown.placeWidth = area ? area->viewport()->width() : 0;
        shown.height = label.height();
        const QFontMetrics metrics(label.font());
        const int wordWidth = metrics.horizontalAdvance(QString::fromStdString(folder));
        // Rounds up to whole lines: a word 1000 pixels wide in a label of 300 gives 1299 / 300, so
        // 4 lines. The maximum keeps a label without width from dividing by zero.
        const int wordLines = (wordWidth + label.width() - 1) / std::max(label.width(), 1);
        shown.wordHeight = wordLines * metrics.height();
        ModalDialogDriver::pressOK(d);
    });
    modMain::MessageDialog(message, "Error", true, false);
    ASSERT_GT(shown.placeWidth, 0);
    EXPECT_LE(shown.labelWidth, shown.placeWidth);
    // Only a lower limit, because the label also holds the rest of the message around the word.
    EXPECT_GE(shown.height, shown.wordHeight) << "the word's lines are all there to scroll to";
}
