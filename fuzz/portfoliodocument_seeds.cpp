// Writes seed portfolio files for fuzz_portfoliodocument into the folder
// given: documents gathered as the page gathers them (designs and art work
// with PNG pictures, captions that sort before the header or begin "$$",
// values of other types), a header alone, and a mosaic's store.
#include "core/model/clsMemMan.h"
#include "fuzz/SeedCorpus.h"
#include "mosaic/model/PortfolioDocument.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

namespace {

std::string png(int width, int height, Qt::GlobalColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

void cache(clsMemMan& store, const std::filesystem::path& file) {
    if (!store.Cache(file.string()))
        std::fprintf(stderr, "%s: %s\n", file.c_str(), store.ErrorText().c_str());
}

} // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder = seeds::corpusFolder(argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);

    auto three = portfolio::GatherDocument({{png(8, 6, Qt::red), "VJdes1.0", "Rose", false},
                                            {png(5, 9, Qt::blue), "", "apple", true},
                                            {png(3, 3, Qt::green), "Width=1", "!first", true}},
                                           core::Date{45000.25});
    cache(*three, folder / "three-items");

    auto reserved = portfolio::GatherDocument(
        {{png(2, 2, Qt::black), "", "$$Header$$", false}, {"", "", "", true}, {"not a picture", "", "Rose", false}},
        core::Date{1});
    cache(*reserved, folder / "reserved-and-damaged");

    auto header = portfolio::GatherDocument({}, core::Date{1});
    cache(*header, folder / "header-only");

    clsMemMan typed;
    typed.Columns(5);
    typed.SetVariable("$$Header$$", {core::Variant("Portfolio"), core::Variant("1.0"), core::Variant(core::Date{2}),
                                     core::Variant(int16_t{0}), core::Variant(int16_t{0})});
    typed.SetVariable("n", {core::Variant(png(4, 4, Qt::yellow)), core::Variant(), core::Variant(int32_t{42}),
                            core::Variant("False"), core::Variant()});
    typed.SetVariable("t", {core::Variant(png(4, 4, Qt::cyan)), core::Variant(core::Null{}), core::Variant("Null"),
                            core::Variant("maybe"), core::Variant()});
    cache(typed, folder / "typed-values");

    clsMemMan mosaic;
    mosaic.Columns(6);
    mosaic.SetVariable("$$Header$$", std::vector<core::Variant>(6, core::Variant("Mosaic")));
    cache(mosaic, folder / "mosaic");
    return 0;
}
