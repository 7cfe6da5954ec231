/*
 * Builds a page wired to the fake window and finds the members of its control arrays by searching
 * its child widgets, so tests look at the widgets themselves. The services refer back to the
 * struct's own window, jobs and messages, which must outlive the page.
 */
#include "mosaic/portfolio/tests/PortfolioOnFakeWindow.h"

#include "imaging/picturebox/ZbpictureBox.h"
#include "platform/widgets/ControlArray.h"
#include "widgets/ShapeControl.h"

namespace portfoliotest {

namespace {

template <typename W>
std::map<int, W*> members(const Portfolio& page, const char* name) {
    // Ordered by slot whatever order the children are found in; a child of that name without an
    // array index is left out.
    std::map<int, W*> found;
    for (W* member : page.findChildren<W*>(QString::fromLatin1(name)))
        if (const auto slot = platform::gui::controlArrayIndex(*member))
            found[*slot] = member;
    return found;
}

} // namespace

std::map<int, ZbpictureBox*> ItemBoxes(const Portfolio& page) { return members<ZbpictureBox>(page, "pItem"); }

std::map<int, ShapeControl*> ItemShadows(const Portfolio& page) { return members<ShapeControl>(page, "shpBack"); }

// Asked relative to the parent, so a box in use still counts while the page or window around it is
// disabled.
bool ShowsItem(const ZbpictureBox& box) { return box.isEnabledTo(box.parentWidget()); }

PortfolioOnFakeWindow::PortfolioOnFakeWindow(core::ImageServer server) {
    page = std::make_unique<Portfolio>(PortfolioServices{
        .busy = window,
        .status = window,
        .toolBars = window,
        .pages = window,
        .printer = window,
        .jobs = jobs,
        .reportError = [this](int16_t code, const std::vector<core::Variant>&) { messages.push_back(code); },
        .imageServer = std::move(server),
        .import = nullptr,
        .gridPage = {},
        .creditLine = [] { return std::string(); },
        .beep = [] {}});
    page->resize(900, 700);
    page->show();
    page->Initialize();
}

PortfolioOnFakeWindow::~PortfolioOnFakeWindow() { page.reset(); }

} // namespace portfoliotest
