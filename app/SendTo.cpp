/*
 * Answers, from fixed tables, which Send to items a page enables, what each takes and what the
 * picture is called. The answers are kept apart: for a page outside the five, SendToState enables
 * everything while SendFormOf gives Nothing, so a caller needs both.
 */
#include "app/SendTo.h"

#include "core/ui/DocumentPage.h"

using modMain::ArtWorkTab;
using modMain::GridDesignTab;
using modMain::MosaicTab;
using modMain::PortfolioTab;
using modMain::PresentationTab;

SendToStates SendToState(int16_t page, bool pageHasWork) {
    const bool A = pageHasWork;
    switch (page) {
    case GridDesignTab: return {false, true, true, true, true};
    case ArtWorkTab: return {A, false, A, A, A};
    case MosaicTab: return {A, false, false, false, A};
    case PortfolioTab: return {A, A, A, false, A};
    case PresentationTab: return {A, false, false, false, false};
    default: return {true, true, true, true, true};
    }
}

SendForm SendFormOf(int16_t page, SendTarget target) {
    using enum SendForm;
    // Rows follow the page numbers and columns the SendTarget values, so a reordering of either
    // must be made here too. Portfolio to Mosaic, for instance, reads row 3, column 2: Picture.
    // Only page is range-checked below; target must be one of the five.
    constexpr SendForm table[modMain::PageCount][SendTargetCount] = {
        // Grid Design, Art Work, Mosaic, Portfolio, Presentation
        {Picture, DesignText, Picture, PictureAndDesignText, Picture}, // Grid Design
        {Picture, Nothing, Picture, PictureAndDesignText, Picture},    // Art Work
        {Picture, Nothing, Nothing, Nothing, Picture},                 // Mosaic
        {DesignText, DesignText, Picture, Nothing, Picture},           // Portfolio
        {Picture, Nothing, Nothing, Nothing, Nothing},                 // Presentation
    };
    if (page < 0 || page >= modMain::PageCount)
        return Nothing;
    return table[page][static_cast<size_t>(target)];
}

std::string ImportSourceName(int16_t page) {
    switch (page) {
    case GridDesignTab: return "Grid Design";
    // Art work goes under the program's name.
    case ArtWorkTab: return "Tesselo";
    case MosaicTab: return "Mosaic";
    case PresentationTab: return "Presentation";
    default: return "";
    }
}
