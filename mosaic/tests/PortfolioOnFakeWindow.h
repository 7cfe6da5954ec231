#pragma once

#include "core/services/ImageServer.h"
#include "core/ui/tests/FakeMainWindow.h"
#include "mosaic/Portfolio.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace portfoliotest {

// The Portfolio page on a fake main window, shown at 900 x 700 pixels and
// initialised, calling the image server given; the user messages it shows
// are kept by their codes. (The page tests' fixture has more fakes.)
struct PortfolioOnFakeWindow {
    explicit PortfolioOnFakeWindow(core::ImageServer server);
    ~PortfolioOnFakeWindow();

    FakeMainWindow window;
    std::vector<int16_t> messages;
    std::unique_ptr<Portfolio> page;
};

} // namespace portfoliotest
