// Writes seed portfolio files for fuzz_portfoliodocument into the folder
// given: the small documents of mosaic/portfolio/model/tests/PortfolioTestDocuments.h
// (items as the page gathers them, damaged pictures, values of other types,
// a header alone, a mosaic's store).
#include "fuzz/SeedCorpus.h"
#include "mosaic/portfolio/model/tests/PortfolioTestDocuments.h"
#include "testsupport/LastingApplication.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    const std::filesystem::path folder = seeds::corpusFolder(argc, argv);
    // Kept for good, as the fuzz targets keep theirs: Qt's teardown of its
    // font database leaves fontconfig's blocks behind for a leak checker.
    testsupport::lastingApplication<QGuiApplication>("seeds_portfoliodocument");
    for (const portfoliotest::NamedDocument& seed : portfoliotest::SeedPortfolios()) {
        const std::filesystem::path file = folder / seed.name;
        if (!seed.document->Cache(file.string()))
            std::fprintf(stderr, "%s: %s\n", file.c_str(), seed.document->ErrorText().c_str());
    }
    return 0;
}
