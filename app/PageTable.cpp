#include "app/PageTable.h"

#include "app/PrintJob.h"
#include "app/frmWondra.h"
#include "artwork/Efx.h"
#include "artwork/presentation/Presentation.h"
#include "grid/Grid.h"
#include "mosaic/Mosaic.h"
#include "mosaic/portfolio/Portfolio.h"

PageFactories ProgramPages() {
    return {
        [](frmWondra& window) -> std::unique_ptr<modMain::DocumentPage> {
            return MakeGridPage(window, window.ColorDialogComponent(), frmWondra::ProgramGridLineColor());
        },
        [](frmWondra& window) -> std::unique_ptr<modMain::DocumentPage> {
            return MakeArtWorkPage(EfxRoles{window, window, window, window});
        },
        [](frmWondra& window) -> std::unique_ptr<modMain::DocumentPage> {
            return MakeMosaicPage(window, ProgramMosaicServices(window));
        },
        [](frmWondra& window) -> std::unique_ptr<modMain::DocumentPage> {
            return MakePortfolioPage(ProgramPortfolioServices(
                window,
                [&window] { return dynamic_cast<modMain::DesignTextPage*>(&window.Page(modMain::GridDesignTab)); },
                CreditLine));
        },
        [](frmWondra& window) -> std::unique_ptr<modMain::DocumentPage> {
            return MakePresentationPage(PresentationRoles{window, window, window, window, window});
        },
    };
}
