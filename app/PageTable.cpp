#include "app/PageTable.h"

#include "app/EmptyPage.h"
#include "app/frmWondra.h"
#include "artwork/Efx.h"

PageFactories ProgramPages() {
    return {
        EmptyPage::Make, // Grid Design
        [](frmWondra& window) -> std::unique_ptr<modMain::DocumentPage> { return MakeArtWorkPage(window); },
        EmptyPage::Make, // Mosaic
        EmptyPage::Make, // Portfolio
        EmptyPage::Make, // Presentation
    };
}
