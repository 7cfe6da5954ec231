// Writes seed palette files for fuzz_palette into the folder given: palettes
// written by the program's own writer (the default one, damaged colour
// lists, long and foreign captions), a store of another kind and a palette
// entry with too few columns.
#include "core/model/clsMemMan.h"
#include "fuzz/SeedCorpus.h"
#include "grid/model/PaletteFile.h"
#include "grid/model/PaletteModel.h"

#include <QDateTime>
#include <cstdio>

using core::Variant;

namespace {

void cache(clsMemMan& store, const std::filesystem::path& path) {
    if (!store.Cache(path.string()))
        std::fprintf(stderr, "%s: %s\n", path.c_str(), store.ErrorText().c_str());
}

void palette(const std::filesystem::path& path, const std::string& colorList) {
    clsMemMan store;
    store.Columns(4);
    store.SetVariable(palettefile::EntryName,
                      {Variant(int16_t(1)), Variant("05 Mar 2003 14:07:09"), Variant(""), Variant(colorList)});
    cache(store, path);
}

} // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder = seeds::corpusFolder(argc, argv);
    const QDateTime time(QDate(2003, 3, 5), QTime(14, 7, 9));

    PaletteModel model;
    model.SetDefaultPalette();
    palettefile::WritePalette((folder / "default").string(), model.Rows(), time, QLocale::c());

    palette(folder / "damaged-list", "x=#00FF00;;y;z=1=2;=#0000FF;");
    palette(folder / "empty-list", "");
    palette(folder / "same-captions", " Red =#FF0000;red=#00FF00;RED_1=#0000FF;red=#123456;");
    palette(folder / "foreign-captions",
            "Grün=#00FF00;ГРУН=#010101;грун=#020202;\xff\xfe=#ZZ;" + std::string(80, 'a') + "=#ABCDEF;");
    palette(folder / "one-per-colour-text", "a=#000000;b=#000000;c=#FFFFFF;d=#fff;e=#;");

    clsMemMan mosaic;
    mosaic.Columns(3);
    mosaic.SetVariable("$$Header$$", {Variant("Mosaic"), Variant("1.0"), Variant("05 Mar 2003")});
    cache(mosaic, folder / "mosaic");

    clsMemMan narrow;
    narrow.SetVariableEx(palettefile::EntryName, "a=#000000;");
    cache(narrow, folder / "one-column");

    seeds::write(folder / "list-only", "black=#000000;red=#FF0000;");
    return 0;
}
