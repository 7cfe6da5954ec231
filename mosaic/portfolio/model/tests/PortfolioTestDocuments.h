#pragma once

#include "core/model/clsMemMan.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Portfolio documents for the tests, the benchmark and the fuzz target:
// documents as the page gathers them with odd and damaged entries, and
// documents that ask much of the page that opens them, each small enough to
// be a file of at most 4 MB.
namespace portfoliotest {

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

// Small documents with something odd about each: items gathered as the page
// gathers them (designs and art work, captions that sort before the header
// or begin "$$"), damaged pictures, values of other types, a header alone,
// and a mosaic's store.
struct NamedDocument {
    const char* name;
    std::shared_ptr<clsMemMan> document;
};
std::vector<NamedDocument> SeedPortfolios();

enum class HostileOutcome {
    Opens,   // every item is placed
    Refused, // more than the page takes (message 130); the page keeps what it had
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
