/*
 * Builds the table of page factories, each a thin call to one page's Make function that hands back
 * the page as a DocumentPage.
 */
#include "app/PageTable.h"

#include "artwork/Efx.h"
#include "artwork/presentation/Presentation.h"
#include "grid/Grid.h"
#include "mosaic/Mosaic.h"
#include "mosaic/portfolio/Portfolio.h"

PageFactories ProgramPages() {
    // The order must match PageTabs. The array's size is fixed, so a left-out last entry would
    // still compile, as an empty function that throws when called.
    return {
        [](const modMain::PageContext& context) -> std::unique_ptr<modMain::DocumentPage> {
            return MakeGridPage(context);
        },
        [](const modMain::PageContext& context) -> std::unique_ptr<modMain::DocumentPage> {
            return MakeArtWorkPage(context);
        },
        [](const modMain::PageContext& context) -> std::unique_ptr<modMain::DocumentPage> {
            return MakeMosaicPage(context);
        },
        [](const modMain::PageContext& context) -> std::unique_ptr<modMain::DocumentPage> {
            return MakePortfolioPage(context);
        },
        [](const modMain::PageContext& context) -> std::unique_ptr<modMain::DocumentPage> {
            return MakePresentationPage(context);
        },
    };
}
