#pragma once

// The documents bench_responsiveness runs the commands on, at the largest
// size the program opens (or, for the smoke run, a small one), written once
// per run through the program's own models and writers.

#include "artwork/presentation/model/PresentationDocument.h"
#include "mosaic/model/MosaicLimits.h"

#include <QImage>
#include <cstdint>
#include <filesystem>
#include <string>

namespace responsiveness {

struct DocumentSizes {
    // The mosaic: its canvas, covered by tiles of one side, and the parents
    // that share them (each as large as the page takes that many).
    int canvasWidth;
    int canvasHeight;
    int tileSide;
    int parents;
    // The pixels of the parents' pictures together.
    int64_t parentsPixels;
    // The two portfolios, each item's picture the largest the page holds
    // for that many items (and a third of half moreItems' items and its
    // pictures).
    int fewerItems;
    int moreItems;
    // A camera's photo, imported and pasted.
    int photoWidth;
    int photoHeight;
    // The caption of the presentation and of one item of each portfolio.
    int64_t captionCharacters;
    // The Grid Design page's design, cells a side.
    int designCells;

    int tiles() const { return (canvasWidth / tileSide) * (canvasHeight / tileSide); }
};

// The largest the program opens: a mosaic of 30,000 tiles of 32 pixels over
// a 6400 x 4800 canvas with three parents of the most pixels the page takes,
// portfolios of 1,700 and 2,500 items, a 6000 x 4000 photo, a caption of 3
// million characters and a design of 150 x 150 cells.
inline constexpr DocumentSizes LargestDocuments{
    6400, 4800, 32, 3, mosaic::MaxParentPixels, 1700, 2500, 6000, 4000, 3'000'000, 150};
// (Its parents' pictures together as large as its canvas: the smoke run
// opens the mosaic again after each command that changed it.)
inline constexpr DocumentSizes SmallestDocuments{640, 480, 32, 3, 640 * 480, 14, 20, 600, 400, 3'000, 20};

// The files, in the folder given.
struct Documents {
    DocumentSizes sizes;
    std::string mosaic = {};
    std::string fewerItems = {}; // portfolio
    std::string moreItems = {};  // portfolio
    // Half as many items as moreItems, of its pictures: a page holding it
    // merges it again into as many as it takes.
    std::string halfItems = {};
    std::string photo = {}; // PNG
    std::string presentation = {};
    std::string design = {};
    // The photo's PNG file, as another program puts it on the clipboard.
    std::string photoPng = {};
};

// A picture with a photo's variety of colours (gradients and grain), so
// that its files are as large as a photo's; seed makes pictures differ.
QImage photoLike(int width, int height, unsigned seed);

// Writes every document. designText is the Grid Design page's design (of
// sizes.designCells a side), which the design file and the portfolios'
// design items hold; presentation the Presentation page's settings, which
// the presentation file keeps with its picture and caption. Throws
// std::runtime_error, naming the document, when one cannot be written.
Documents WriteDocuments(const DocumentSizes& sizes, const std::filesystem::path& folder, const std::string& designText,
                         artwork::PresentationValues presentation);

} // namespace responsiveness
