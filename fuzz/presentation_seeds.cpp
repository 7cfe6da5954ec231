// Writes seeds for fuzz_presentation into the folder given: presentations
// written by the document writer (the defaults, every value changed with a
// picture), which the page must open, and stores that bend the reader's
// rules.
#include "artwork/presentation/model/PresentationDocument.h"
#include "artwork/presentation/model/PresentationModel.h"
#include "core/services/modImgUtils.h"
#include "core/services/tests/StoppableSteps.h"
#include "fuzz/SeedCorpus.h"

#include <QColor>
#include <QImage>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <vector>

using core::Variant;

namespace {

void cache(clsMemMan& store, const std::filesystem::path& folder, const char* name) {
    if (!store.Cache((folder / name).string()))
        std::fprintf(stderr, "%s: %s\n", name, store.ErrorText().c_str());
}

// The writer's store with one value of an entry replaced.
clsMemMan changed(const char* entry, size_t index, const Variant& value) {
    clsMemMan store = artwork::PresentationStore({}, core::Date{45000.5});
    std::vector<Variant> row(artwork::PresentationColumns);
    store.GetVariable(entry, row);
    row[index] = value;
    store.SetVariable(entry, row);
    return store;
}

// A picture of 3 x 2 pixels as the page stores its source: the bytes the
// picture saves itself as.
std::string storedPicture() {
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(QColor(200, 120, 40));
    modImgUtils::ByteArray bytes;
    modImgUtils::PictureToBytes(platform::gui::Picture(image), bytes);
    return modImgUtils::BytesToString(bytes);
}

// Whether the page opens the seed as the program saved it; says why not.
bool opens(const std::filesystem::path& folder, const char* name) {
    const std::atomic<bool> stop = false;
    StoppableSteps steps(stop);
    const platform::Outcome<artwork::OpenedPresentation> opened =
        artwork::PresentationModel().Read((folder / name).string())(steps);
    if (opened)
        return true;
    std::fprintf(stderr, "%s is refused: %s\n", name, opened.Reason().c_str());
    return false;
}

} // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder = seeds::corpusFolder(argc, argv);

    clsMemMan defaults = artwork::PresentationStore({}, core::Date{45000.5});
    cache(defaults, folder, "defaults");

    artwork::PresentationValues every;
    every.sourceImage = storedPicture();
    every.caption = "Harbour at dusk";
    every.fontName = "DejaVu Sans";
    every.bold = 1;
    every.italic = 2;
    every.shadow = 1;
    every.captionColor = 0x010203;
    every.fontSize = 144;
    every.width = 64;
    every.height = 800;
    every.borderColor = static_cast<int32_t>(0x80000010u);
    every.borderSize = 50;
    every.frameColor = 0x070809;
    every.frameSize = 1;
    every.shadowOffset = 5;
    every.shadowColor = 0x0A0B0C;
    every.shadowDirection = 7;
    clsMemMan everything = artwork::PresentationStore(every, core::Date{45000.5});
    cache(everything, folder, "every-value");
    if (!opens(folder, "defaults") || !opens(folder, "every-value"))
        return 1;

    clsMemMan kind = changed("$$Header$$", 0, "presentation");
    cache(kind, folder, "kind-in-lower-case");
    clsMemMan outOfRange = changed("Presentation", 8, int16_t{200});
    cache(outOfRange, folder, "font-size-out-of-range");
    clsMemMan textNumber = changed("Presentation", 9, "128");
    cache(textNumber, folder, "width-as-text");
    clsMemMan nullColour = changed("Presentation", 7, Variant(core::Null{}));
    cache(nullColour, folder, "null-colour");
    clsMemMan headerOnly = artwork::PresentationStore({}, core::Date{45000.5});
    headerOnly.DeleteVariable("Presentation");
    cache(headerOnly, folder, "header-only");

    clsMemMan narrow;
    narrow.Columns(3);
    narrow.SetVariable("$$Header$$", {"Presentation", "1.0", core::Date{1}});
    narrow.SetVariable("Presentation", {"", "Three columns", core::Date{1}});
    cache(narrow, folder, "three-columns");

    // The defaults' values and one more column.
    clsMemMan wide;
    wide.Columns(artwork::PresentationColumns + 1);
    for (const char* entry : {"$$Header$$", "Presentation"}) {
        std::vector<Variant> row(artwork::PresentationColumns);
        defaults.GetVariable(entry, row);
        row.emplace_back(int16_t{0});
        wide.SetVariable(entry, row);
    }
    cache(wide, folder, "nineteen-columns");
    return 0;
}
