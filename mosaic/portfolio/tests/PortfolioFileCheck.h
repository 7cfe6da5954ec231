#pragma once

#include "core/services/ImageServer.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace portfoliotest {

struct PortfolioOnFakeWindow;

// Opens any bytes as a portfolio file, as the window's Open command does, on
// a shown page that holds one item ("Keep") beforehand, and says which of the
// page's promises broke. A file that is no portfolio, and a document the
// page refuses, get message 100 (130 for one more than the page takes) and
// leave the page as it was; one it opens
// gives items in use, no more than the page holds, each with a picture and a
// name of its own, the first one selected, and gathers again into a document
// of the same captions. Whatever items a portfolio file's store reads as
// also gather into a document that reads back alike. The fuzz target and a
// short run of it among the tests share this.
class PortfolioFileCheck {
public:
    explicit PortfolioFileCheck(core::ImageServer server);
    ~PortfolioFileCheck();

    // What broke, "" when nothing did.
    std::string check(std::string_view fileBytes);

private:
    std::string checkOpened();

    std::filesystem::path file_;
    std::unique_ptr<PortfolioOnFakeWindow> shown_;
};

} // namespace portfoliotest
