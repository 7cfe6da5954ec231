// The document commands on the program's own pages in the main window.
#include "FileCommandFakes.h"
#include "MenuEntries.h"
#include "ModalAnswer.h"
#include "WondraFixture.h"
#include "core/ui/tests/ModalDialogDriver.h"
#include "mosaic/Mosaic.h"
#include "mosaic/MosaicPageMembers.h"
#include "mosaic/frmMosaicSize.h"
#include "testsupport/TempDir.h"
#include "widgets/ZbTabStrip.h"
#include "testsupport/NamedControl.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <filesystem>
#include <gtest/gtest.h>

using testsupport::named;
using testsupport::namedArray;

namespace {

class WondraDocumentsTest : public WondraTest {
protected:
    std::unique_ptr<frmWondra> programWindow() {
        frmWondra::Environment program = environment();
        program.pages = ProgramPages();
        program.fileDialog = fileDialog;
        auto window = std::make_unique<frmWondra>(std::move(program));
        EXPECT_TRUE(window->Show());
        return window;
    }

    std::shared_ptr<ScriptedFileDialog> fileDialog = std::make_shared<ScriptedFileDialog>();
};

} // namespace

TEST_F(WondraDocumentsTest, NewMosaicGivesAnEmptyUntitledMosaicOfTheSizeChosen) {
    auto window = programWindow();
    auto& mosaic = dynamic_cast<MosaicPageMembers&>(window->Page(modMain::MosaicTab));
    {
        ModalAnswer<frmMosaicSize> size([](frmMosaicSize& dialog) {
            dialog.setMosaicWidth(600);
            dialog.setMosaicHeight(300);
            dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
        window->fileMenu.mnuFileNewMosaic->trigger();
        EXPECT_EQ(size.answered, 1);
    }
    EXPECT_EQ(named<ZbTabStrip>(*window, "ZbTabStrip1")->SelectedTab(), modMain::MosaicTab);
    EXPECT_EQ(mosaic.MosaicWidth(), 9000);
    EXPECT_EQ(mosaic.MosaicHeight(), 4500);
    EXPECT_EQ(mosaic.Parents(), -1);
    EXPECT_EQ(mosaic.MosaicName(), "");
    // One wording for a mosaic without a file.
    EXPECT_EQ(window->StatusText(), "Mosaic: Untitled");
    EXPECT_TRUE(window->close());
}

TEST_F(WondraDocumentsTest, TheMosaicPagesSaveEventOnAnEmptyMosaicSaysSoAndWritesNothing) {
    auto window = programWindow();
    window->SelectTab(modMain::MosaicTab);
    emit window->mnuFile->aboutToShow();
    emit window->fileMenu.mnuFileSave->aboutToShow();
    EXPECT_FALSE(window->fileMenu.mnuFileSaveMosaic->isEnabled());

    testsupport::TempDir dir;
    fileDialog->answers = {dir.file("empty.vjMos")};
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    emit dynamic_cast<Mosaic&>(window->Page(modMain::MosaicTab)).Save();
    EXPECT_EQ(messageCodes(driver), std::vector<int>{210});
    EXPECT_FALSE(std::filesystem::exists(dir.file("empty.vjMos")));
    EXPECT_EQ(fileDialog->requests.size(), 1u);
    EXPECT_TRUE(window->close());
}

TEST_F(WondraTest, TheDocumentMenusHaveTheirItemsInOrder) {
    auto window = make();
    const auto entries = [](const QMenu& menu) {
        std::vector<std::string> listed;
        listMenu(menu, "", listed);
        return listed;
    };
    EXPECT_EQ(entries(*window->mnuMosaic), (std::vector<std::string>{"Parents",
                                                                     "  New child",
                                                                     "  -",
                                                                     "  Show children",
                                                                     "  Reset children",
                                                                     "  Bring children to front",
                                                                     "  Put children to back",
                                                                     "  -",
                                                                     "  DeleteChildren",
                                                                     "  Delete",
                                                                     "Children",
                                                                     "  Bring to front",
                                                                     "  Put to back",
                                                                     "  -",
                                                                     "  Rotate clockwise",
                                                                     "  Rotate anti-clockwise",
                                                                     "  Flip vertical",
                                                                     "  Flip horizontal",
                                                                     "  -",
                                                                     "  Clone",
                                                                     "  -",
                                                                     "  Delete",
                                                                     "-",
                                                                     "Resize...",
                                                                     "-",
                                                                     "Fit mosaic to children"}));
    EXPECT_EQ(entries(*window->mnuPortfolio),
              (std::vector<std::string>{"Delete portfolio item", "-", "Merge portfolios...", "-", "Print Portfolio...",
                                        "-", "Thumbnail size", "  Small", "  Medium", "  Large", "  Very large"}));
    EXPECT_TRUE(window->portfolioMenu.mnuPortfolioThumbSize[1]->isChecked());
    EXPECT_EQ(entries(*window->mnuPresentation), std::vector<std::string>{"Watermark..."});
}
