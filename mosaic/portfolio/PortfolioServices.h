#pragma once

#include "core/model/Variant.h"
#include "core/services/ImageServer.h"
#include "core/ui/MainWindowRoles.h"
#include "mosaic/portfolio/model/PortfolioDocument.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace modMain {
class DesignTextPage;
class Jobs;
struct PageContext;
} // namespace modMain

// What the Portfolio page needs from the program around it: the main
// window's roles, the user messages, the image server, the Grid Design page
// and the print credit line. Tests hand in fakes and recorders.
struct PortfolioServices {
    using ErrorReporter = std::function<void(int16_t Code, const std::vector<core::Variant>& Details)>;

    modMain::MainWindowBusy& busy;
    modMain::MainWindowStatus& status;
    modMain::MainWindowToolBars& toolBars;
    // Selecting pages and enabling "Delete portfolio item".
    modMain::MainWindowPages& pages;
    modMain::MainWindowPrinter& printer;
    // Runs the reading of a portfolio file.
    modMain::Jobs& jobs;
    // Shows numbered user message Code; none: modMain::ReportError, which
    // shows the reason (the first detail) whatever the code.
    ErrorReporter reportError;
    // Every picture conversion of the items and their thumbnails.
    core::ImageServer imageServer = core::ImageServer();
    // The picture-import dialog; none: importing does nothing.
    modMain::MainWindowImport* import = nullptr;
    // The Grid Design page, which takes designs; none (or nullptr): sending a
    // design there does nothing.
    std::function<modMain::DesignTextPage*()> gridPage;
    // The line printed at the foot of every portfolio page.
    std::function<std::string()> creditLine;
    // The platform's beep (a refused caption).
    std::function<void()> beep;
    // How many items, and pixels of their pictures, the page takes.
    portfolio::PageCapacity capacity = portfolio::ProgramPageCapacity;
};

// The services of the program's page on the page context: the window's
// roles (its picture-import dialog where it has one, its Grid Design page),
// the context's jobs and image server, the program's messages, credit line
// and beep.
PortfolioServices ProgramPortfolioServices(const modMain::PageContext& context);
