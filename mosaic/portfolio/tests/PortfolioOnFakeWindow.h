#pragma once

#include "core/services/ImageServer.h"
#include "core/ui/Jobs.h"
#include "core/ui/tests/FakeMainWindow.h"
#include "mosaic/portfolio/Portfolio.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class ShapeControl;
class ZbpictureBox;

namespace portfoliotest {

// The members of one of the page's control arrays, found by their object
// name ("pItem" for the items' picture boxes, "shpBack" for their shadows),
// by slot.
std::map<int, ZbpictureBox*> ItemBoxes(const Portfolio& page);
std::map<int, ShapeControl*> ItemShadows(const Portfolio& page);

// The box shows one of the page's items: a member in use is enabled, shown
// or not (the page shows only the boxes near its view).
bool ShowsItem(const ZbpictureBox& box);

// The Portfolio page on a fake main window, shown at 900 x 700 pixels and
// initialised, calling the image server given; the user messages it shows
// are kept by their codes. (The page tests' fixture has more fakes.)
struct PortfolioOnFakeWindow {
    explicit PortfolioOnFakeWindow(core::ImageServer server);
    ~PortfolioOnFakeWindow();

    FakeMainWindow window;
    modMain::WindowJobs jobs{&window, &window};
    std::vector<int16_t> messages;
    std::unique_ptr<Portfolio> page;
};

} // namespace portfoliotest
