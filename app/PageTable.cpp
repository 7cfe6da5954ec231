#include "app/PageTable.h"

#include "app/EmptyPage.h"

PageFactories ProgramPages() {
    return {
        EmptyPage::Make, // Grid Design
        EmptyPage::Make, // Art Work
        EmptyPage::Make, // Mosaic
        EmptyPage::Make, // Portfolio
        EmptyPage::Make, // Presentation
    };
}
