#pragma once

#include "core/model/clsMemMan.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Portfolio documents that ask much of the page that opens them, each small
// enough to be a file of at most 4 MB: the tests, the benchmark and the
// fuzz target's seeds share them.
namespace portfoliotest {

// The bytes of a whole PNG of width x height RGB pixels, all black.
std::string blackPng(int width, int height);

// A PNG that declares width x height RGB pixels and holds only four rows.
std::string claimingPng(int width, int height);

// A PNG of one colour, width x height, as Qt writes it.
std::string colourPng(unsigned rgb, int width, int height);

// A portfolio document: the header, then an entry named e000000,
// e000001, ... per item with the given image, design text and caption, as
// art work.
struct HostileItem {
    std::string image;
    std::string caption;
    std::string design;
};
std::shared_ptr<clsMemMan> portfolioDocument(const std::vector<HostileItem>& items);

enum class HostileOutcome {
    Opens,   // every item is placed
    Refused, // message 100; the page keeps what it had
};

struct HostilePortfolio {
    const char* name;
    HostileOutcome outcome;
    std::function<std::shared_ptr<clsMemMan>()> make;
};

// The table: tens of thousands of items, the same caption on every item,
// pictures that decode into the most pixels the image server allows, a
// picture that claims more, and very long captions.
const std::vector<HostilePortfolio>& HostilePortfolios();

} // namespace portfoliotest
