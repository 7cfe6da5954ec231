#include "app/PageTable.h"

#include "app/PrintJob.h"
#include "app/frmWondra.h"
#include "artwork/Efx.h"
#include "artwork/Presentation.h"
#include "grid/ProgramGridPage.h"
#include "mosaic/Mosaic.h"
#include "mosaic/Portfolio.h"

PageFactories ProgramPages() {
    return {
        [](frmWondra& window) -> std::unique_ptr<modMain::DocumentPage> {
            return MakeProgramGridPage(window, window.ColorDialogComponent(), frmWondra::ProgramGridLineColor());
        },
        [](frmWondra& window) -> std::unique_ptr<modMain::DocumentPage> { return MakeArtWorkPage(window); },
        [](frmWondra& window) -> std::unique_ptr<modMain::DocumentPage> { return MakeMosaicPage(window); },
        [](frmWondra& window) -> std::unique_ptr<modMain::DocumentPage> {
            return MakePortfolioPage(
                window,
                [&window] { return dynamic_cast<modMain::DesignTextPage*>(&window.Page(modMain::GridDesignTab)); },
                CreditLine);
        },
        [](frmWondra& window) -> std::unique_ptr<modMain::DocumentPage> {
            return MakePresentationPage(window, window);
        },
    };
}
