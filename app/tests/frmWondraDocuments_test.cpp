// The document commands on the program's own pages in the main window.
#include "FileCommandFakes.h"
#include "ModalAnswer.h"
#include "WondraFixture.h"
#include "mosaic/MosaicPageMembers.h"
#include "mosaic/frmMosaicSize.h"
#include "widgets/ZbTabStrip.h"

#include <QAction>
#include <QPushButton>
#include <gtest/gtest.h>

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
            dialog.cmdOK->click();
        });
        window->fileMenu.mnuFileNewMosaic->trigger();
        EXPECT_EQ(size.answered, 1);
    }
    EXPECT_EQ(window->ZbTabStrip1->SelectedTab(), modMain::MosaicTab);
    EXPECT_EQ(mosaic.MosaicWidth(), 9000);
    EXPECT_EQ(mosaic.MosaicHeight(), 4500);
    EXPECT_EQ(mosaic.Parents(), -1);
    EXPECT_EQ(mosaic.MosaicName(), "");
    EXPECT_EQ(window->StatusText(), "Mosaic: (untitled)");
    EXPECT_TRUE(window->close());
}
