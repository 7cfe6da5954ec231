#include "mosaic/portfolio/tests/PortfolioPageFixture.h"

#include "core/ui/tests/ModalDialogDriver.h"
#include "imaging/picturebox/ZbpictureBox.h"
#include "layout/ZbscrollPanel.h"
#include "platform/widgets/TwipsGeometry.h"

#include <QAction>
#include <QMenu>

namespace portfoliotest {
namespace {

using platform::gui::geometryTwips;

class PortfolioCommandsTest : public PortfolioPageTest {
protected:
    // Finds the entry by its object name inside the popup menu. The ASSERT leaves only this
    // helper, so after a missing entry the calling test carries on with its next step.
    void choose(const char* action) {
        auto* found = page->findChild<QMenu*>(QStringLiteral("mnuPopup"))->findChild<QAction*>(action);
        ASSERT_NE(found, nullptr) << action;
        found->trigger();
    }
};

TEST_F(PortfolioCommandsTest, ShowingThePageProgramsTheBarsAndNamesTheDocument) {
    const auto& top = window.toolTop;
    ASSERT_EQ(top.buttons.size(), 9u);
    std::vector<std::string> tips;
    for (const auto& button : top.buttons)
        tips.push_back(button.separator ? "-" : button.toolTip);
    EXPECT_EQ(tips, (std::vector<std::string>{"Open portfolio", "Save portfolio", "Print", "Send to", "-", "Copy",
                                              "Paste", "-", "Wondras!"}));
    // An ASSERT, because the lines below index both buttons and would read past the end of a
    // shorter list.
    ASSERT_EQ(window.toolLeft.buttons.size(), 2u);
    EXPECT_TRUE(window.toolLeft.buttons[0].separator);
    EXPECT_EQ(window.toolLeft.buttons[1].toolTip, "Thumbnail size");
    EXPECT_TRUE(window.toolRight.buttons.empty());
    for (const auto* bar : {&window.toolTop, &window.toolLeft, &window.toolRight})
        EXPECT_TRUE(bar->visible);
    EXPECT_EQ(page->ItemGap(), 150);
    EXPECT_EQ(window.statusText, "Portfolio: (untitled)");

    // The first showing chose 100 pixels; a size chosen since is kept.
    addItem("A");
    // 100 pixels at 15 twips each.
    EXPECT_EQ(box(0).MaxWidth(), 1500);
    page->setThumbSize(3);
    page->SetPortfolioName("/home/u/pictures/Roses.vjPort");
    EXPECT_EQ(window.statusText, "Portfolio: Roses.vjPort");
    window.statusText.clear();
    // The second showing must write the status text again, which is why it was cleared, and must
    // keep size 3, 250 pixels, rather than go back to 100.
    page->Initialize();
    EXPECT_EQ(box(0).MaxWidth(), 250 * 15);
    EXPECT_EQ(window.statusText, "Portfolio: Roses.vjPort");
    EXPECT_EQ(page->PortfolioName(), "/home/u/pictures/Roses.vjPort");
}

TEST_F(PortfolioCommandsTest, ButtonsRaiseTheirEventsAndOtherIndexesNothing) {
    recordEvents();
    // Ten indexes for nine buttons, two of which are separators, give seven events: the separators
    // and the index that has no button raise nothing.
    for (int32_t index = 0; index <= 9; ++index)
        page->ToolTopSelect(index);
    EXPECT_EQ(raised, (std::vector<std::string>{"Open", "Save", "Print", "SendTo", "Copy", "Paste", "Wondras"}));
    raised.clear();
    for (int32_t tool = 0; tool <= 2; ++tool)
        page->ToolLeftSelect(tool);
    EXPECT_EQ(raised, std::vector<std::string>{"SetThumbSize"});
}

TEST_F(PortfolioCommandsTest, PopupEntriesNeedASelectedItemExceptTheTwoSendTos) {
    recordEvents();
    // The order matters: Delete comes before the four sendings. It removes B, the selected item,
    // and leaves none selected, so the sendings to the grid and to Efx do nothing in the second
    // round too, while the last two still raise their events.
    const char* entries[] = {"mnuPopCopy",       "mnuPopPaste",     "mnuPopPrint",        "mnuPopDelete",
                             "mnuPopSendToGrid", "mnuPopSendToEfx", "mnuPopSendToMosaic", "mnuPopSendToPresentation"};
    for (const char* entry : entries)
        choose(entry);
    EXPECT_EQ(raised, (std::vector<std::string>{"AddToMosaic", "SendToPresentation"}));
    raised.clear();
    addItem("A");
    addItem("B");
    for (const char* entry : entries)
        choose(entry);
    EXPECT_EQ(raised, (std::vector<std::string>{"Copy", "Paste", "Print", "AddToMosaic", "SendToPresentation"}))
        << "the selected item was deleted before the sending";
    EXPECT_EQ(captions(), std::vector<std::string>{"A"});
}

TEST_F(PortfolioCommandsTest, ClosingAsksAboutUnsavedChangesAndSaveMustSucceed) {
    EXPECT_TRUE(page->Terminate()) << "nothing unsaved: no question";
    addItem("A");
    bool saveSucceeds = false;
    // Stands in for the program's save command. The page learns of a successful save only from its
    // dirty flag, so a failed save is one that leaves the flag set.
    QObject::connect(page.get(), &Portfolio::Save, [&] {
        raised.push_back("Save");
        if (saveSucceeds)
            page->setDirty(false);
    });
    const struct {
        std::function<void(frmDialog&)> answer;
        bool asksToSave;
        bool saves;
        bool closes;
    } cases[] = {
        {ModalDialogDriver::pressCancel, false, false, false},
        {ModalDialogDriver::pressNo, false, false, true},
        {ModalDialogDriver::pressOK, true, false, false}, // the save failed or was cancelled
        {ModalDialogDriver::pressOK, true, true, true},
    };
    for (const auto& c : cases) {
        // Set anew for each case, as a successful save leaves the page clean and a clean page asks
        // nothing.
        page->setDirty(true);
        saveSucceeds = c.saves;
        raised.clear();
        // The driver must exist before Terminate is called, because the question is modal and
        // Terminate does not return until it is answered.
        ModalDialogDriver driver(c.answer);
        EXPECT_EQ(page->Terminate(), c.closes);
        ASSERT_EQ(driver.seen.size(), 1u);
        EXPECT_TRUE(driver.seen[0].noVisible) << "three answers";
        EXPECT_EQ(raised, c.asksToSave ? std::vector<std::string>{"Save"} : std::vector<std::string>{});
    }
    page->setDirty(false);
    EXPECT_EQ(page->PromptToSave(), modMain::SaveAnswer::DontSave);
}

TEST_F(PortfolioCommandsTest, ItemsGoToTheGridDesignPageAndTheImportDialog) {
    // A is a design of two columns and one row, B is art work without a design; the calls below
    // rely on this difference.
    addItem("A", Qt::red, false, "Width=2\r\nHeight=1\r\nRow1=#ff0000,#0000ff");
    addItem("B", Qt::blue, true);
    window.calls.clear();
    page->SendDesignToGrid(0);
    EXPECT_EQ(grid.patterns, std::vector<std::string>{"Width=2\r\nHeight=1\r\nRow1=#ff0000,#0000ff"});
    // The window is disabled and the pointer changed before the tab is selected, and both are put
    // back afterwards, in that order.
    EXPECT_EQ(window.calls, (std::vector<std::string>{"SetEnabled false", "SetMousePointer 11", "SelectTab 0",
                                                      "SetEnabled true", "SetMousePointer 0"}));
    window.calls.clear();
    page->ImportDesign(0);
    page->ImportArtWork(1);
    EXPECT_EQ(import.offered,
              (std::vector<std::string>{"Import portfolio design... 2x1", "Import portfolio art work... 150x112"}));
    EXPECT_EQ(window.calls, (std::vector<std::string>{"SelectTab 0", "SelectTab 0"}));
    import.placed = false;
    window.calls.clear();
    // The dialog is still offered the picture, the third offer, but as nothing was placed the page
    // does not switch tabs.
    page->ImportArtWork(1);
    EXPECT_TRUE(window.calls.empty());
    // A slot without an item, and an item without a design, offer nothing.
    page->SendDesignToGrid(7);
    page->ImportDesign(1);
    EXPECT_EQ(import.offered.size(), 3u);
    // One message in the whole test, so only one of the two calls above reports anything.
    EXPECT_EQ(errors, std::vector<int16_t>{10});
}

TEST_F(PortfolioCommandsTest, AResizeLaysTheItemsOutAtTheNewWidth) {
    for (const char* caption : {"A", "B", "C", "D"})
        addItem(caption);
    // The starting point: at the fixture's width the fourth item is still in the first row.
    // Otherwise the third could have wrapped before the resize and the checks below would prove
    // nothing.
    ASSERT_EQ(geometryTwips(box(3)).top, page->ItemGap());
    page->resize(2 * 125 + 40, 700); // room for two cells a row
    // With two cells a row, the third item opens the second row: at the left gap again, but lower
    // than the first row.
    EXPECT_EQ(geometryTwips(box(2)).left, page->ItemGap());
    EXPECT_GT(geometryTwips(box(2)).top, page->ItemGap());
}

TEST_F(PortfolioCommandsTest, TheBackColourPaintsThePageAndItsPanel) {
    page->SetBackColor(0x00FF00);
    EXPECT_EQ(page->palette().color(QPalette::Window), QColor(Qt::green));
    // The panel keeps a back colour of its own, so it is checked apart from the page's palette.
    EXPECT_EQ(page->findChild<ZbscrollPanel*>(QStringLiteral("ZbscrollPanel1"))->BackColor(), 0x00FF00);
}

} // namespace
} // namespace portfoliotest
