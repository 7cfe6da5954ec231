// Portfolio files from outside: any bytes restore into a store that the
// acceptance check takes as empty, a portfolio or something else, never
// crashing; every entry of a portfolio reads as the document's own, an item
// or an unreadable entry, and an item's image decodes or is refused by the
// image server (an in-process stand-in on Qt). The items read gather into a
// document again that reads back as the same items.
#include "core/model/clsMemMan.h"
#include "fuzz/InputFile.h"
#include "fuzz/MosaicStandIns.h"
#include "mosaic/model/PortfolioDocument.h"

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>

namespace {

void startQt() {
    static int argc = 1;
    static char name[] = "fuzz_portfoliodocument";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

std::vector<portfolio::ItemValues> readItems(clsMemMan& document) {
    std::vector<portfolio::ItemValues> items;
    for (int32_t position = 0; position <= document.VariableCount(); ++position) {
        portfolio::Entry entry = portfolio::ReadEntry(document, position);
        if (entry.kind == portfolio::Entry::Kind::Item)
            items.push_back(std::move(entry.values));
    }
    return items;
}

bool sameItems(const std::vector<portfolio::ItemValues>& a, const std::vector<portfolio::ItemValues>& b) {
    const auto key = [](const portfolio::ItemValues& item) {
        return item.caption + '\0' + item.image + '\0' + item.design + (item.asArtWork ? "1" : "0");
    };
    std::vector<std::string> left;
    std::vector<std::string> right;
    for (const auto& item : a)
        left.push_back(key(item));
    for (const auto& item : b)
        right.push_back(key(item));
    std::sort(left.begin(), left.end());
    std::sort(right.begin(), right.end());
    return left == right;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    startQt();
    const std::string path = fuzzing::inputPath("fuzz-portfolio-", ".vjPort", data, size);
    clsMemMan store;
    store.Restore(path);
    if (portfolio::CheckPortfolioStore(store) != portfolio::StoreContent::Portfolio)
        return 0;
    const std::vector<portfolio::ItemValues> items = readItems(store);
    core::ImageServer server(std::make_shared<fuzzing::QtImageServer>());
    for (const portfolio::ItemValues& item : items)
        server.imh07(100, "BMP", item.image);
    // Every item read keeps an entry of its own when gathered again.
    const auto gathered = portfolio::GatherDocument(items, core::Date{1});
    if (portfolio::CheckPortfolioStore(*gathered) != portfolio::StoreContent::Portfolio ||
        !sameItems(readItems(*gathered), items))
        std::abort();
    return 0;
}
