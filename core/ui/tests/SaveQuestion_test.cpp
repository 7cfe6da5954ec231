/*
 * Checks the question put to the user before a changed document closes, and what each answer does
 * to the document. A driver made before the call answers the modal dialog from its timer, because
 * the call returns only once the dialog is closed. A small page with settable flags stands for the
 * document, so a save can be made to succeed or fail and is counted.
 */
#include "core/ui/SaveQuestion.h"

#include "ModalDialogDriver.h"
#include "core/ui/modMainMessages.h"

#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

using modMain::SaveAnswer;

namespace {

// A document page of the kind the mosaic, portfolio and presentation pages
// are: asked to close, it puts the question to the user.
struct DocumentWithChanges : modMain::UnsavedDocumentPage {
    bool dirty = true;
    // False makes a save leave the page dirty, as a failed or cancelled one does.
    bool saveSucceeds = true;
    int saves = 0;

    bool Dirty() const override { return dirty; }
    SaveAnswer PromptToSave() override { return dirty ? modMain::AskToSaveChanges("document") : SaveAnswer::DontSave; }
    bool Terminate() {
        // The save callback returns nothing, so its success shows only in whether the page is
        // still dirty afterwards.
        return modMain::MayCloseDocument(*this, [this] {
            ++saves;
            if (saveSucceeds)
                dirty = false;
        });
    }
};

} // namespace

TEST(AskToSave, OneQuestionWithThreeAnswersMapsEachButton) {
    const struct {
        void (*press)(frmDialog&);
        SaveAnswer expected;
    } cases[] = {
        {ModalDialogDriver::pressOK, SaveAnswer::Save},
        {ModalDialogDriver::pressNo, SaveAnswer::DontSave},
        {ModalDialogDriver::pressCancel, SaveAnswer::Cancel},
        {[](frmDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }, SaveAnswer::Cancel},
        {[](frmDialog& dialog) { dialog.close(); }, SaveAnswer::Cancel},
    };
    for (const auto& c : cases) {
        ModalDialogDriver driver(c.press);
        EXPECT_EQ(modMain::AskToSaveChanges("mosaic"), c.expected);
        // Stops the test before the first entry is read if no dialog was seen.
        ASSERT_EQ(driver.seen.size(), 1u);
        const auto& seen = driver.seen[0];
        EXPECT_EQ(seen.title, "Unsaved changes");
        EXPECT_EQ(seen.message, "Save the changes to this mosaic?");
        EXPECT_EQ(seen.okCaption, "&Yes");
        EXPECT_EQ(seen.cancelCaption, "&Cancel");
        EXPECT_TRUE(seen.cancelVisible);
        EXPECT_TRUE(seen.noVisible);
    }
}

// With two answers No sits on the cancel button and the third button stays hidden; with three, No
// has its own button and the cancel button reads Cancel.
TEST(AskToSave, TheTwoAnswerDialogKeepsItsButtons) {
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    EXPECT_TRUE(modMain::MessageDialog("Sure?", "Question", false, true));
    ASSERT_EQ(driver.seen.size(), 1u);
    EXPECT_FALSE(driver.seen[0].noVisible);
    EXPECT_EQ(driver.seen[0].cancelCaption, "&No");
}

TEST(MayCloseDocument, ClosesOnlyWhenNothingUnsavedIsLost) {
    const struct {
        void (*press)(frmDialog&);
        bool saveSucceeds;
        bool closes;
        int saves;
    } cases[] = {
        {ModalDialogDriver::pressOK, true, true, 1},      // saved, then closed
        {ModalDialogDriver::pressOK, false, false, 1},    // the save failed or was cancelled
        {ModalDialogDriver::pressNo, true, true, 0},      // closed unsaved
        {ModalDialogDriver::pressCancel, true, false, 0}, // stays
    };
    for (const auto& c : cases) {
        ModalDialogDriver driver(c.press);
        DocumentWithChanges document;
        document.saveSucceeds = c.saveSucceeds;
        // In the second case Yes runs the save once, the page stays dirty and the close is
        // refused.
        EXPECT_EQ(document.Terminate(), c.closes);
        EXPECT_EQ(document.saves, c.saves);
        EXPECT_EQ(driver.seen.size(), 1u);
    }
}

TEST(MayCloseDocument, ASavedDocumentClosesWithoutAQuestion) {
    // Cancel would keep the page open, so a question asked by mistake fails both checks below.
    ModalDialogDriver driver(ModalDialogDriver::pressCancel);
    DocumentWithChanges document;
    document.dirty = false;
    EXPECT_TRUE(document.Terminate());
    EXPECT_TRUE(driver.seen.empty());
}
