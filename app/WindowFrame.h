#pragma once

#include "core/ui/DocumentPage.h"

#include <array>

class CornerPicture;
class QWidget;
class ZbTabStrip;
class ZbstatusBar;
class ZbtoolBar;
class ddMenu;

// The main window's frame round the pages, as the layout places it and the
// colour scheme paints it: the client area, the tab strip, the three tool
// bars, the status line, the four rounded corners (top-left, top-right,
// bottom-right, bottom-left), the drop-down menus, and the pages in the
// order both visit them (Grid Design, Art Work, Presentation, Mosaic,
// Portfolio). The window owns every part.
struct WindowFrame {
    QWidget& surface;
    ZbTabStrip& tabStrip;
    ZbtoolBar& toolTop;
    ZbtoolBar& toolLeft;
    ZbtoolBar& toolRight;
    ZbstatusBar& statusBar;
    std::array<CornerPicture*, 4> corners;
    std::array<ddMenu*, 5> dropDowns;
    std::array<modMain::DocumentPage*, modMain::PageCount> pages;
};

// The order in which the layout and the colour scheme visit the pages.
inline constexpr std::array<int16_t, modMain::PageCount> FramePageOrder{
    modMain::GridDesignTab, modMain::ArtWorkTab, modMain::PresentationTab, modMain::MosaicTab, modMain::PortfolioTab};
