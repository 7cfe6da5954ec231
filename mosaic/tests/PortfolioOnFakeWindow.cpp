/*
 * Builds a Portfolio page with one fake window standing behind five of its services, and shows it
 * before Initialize. The reportError lambda holds this, so the codes land in the struct that owns
 * the page.
 */
#include "mosaic/tests/PortfolioOnFakeWindow.h"

namespace portfoliotest {

PortfolioOnFakeWindow::PortfolioOnFakeWindow(core::ImageServer server) {
    page = std::make_unique<Portfolio>(PortfolioServices{
        .busy = window,
        .status = window,
        .toolBars = window,
        .pages = window,
        .printer = window,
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

// The page goes while window and messages, which its services use, still exist.
PortfolioOnFakeWindow::~PortfolioOnFakeWindow() { page.reset(); }

} // namespace portfoliotest
