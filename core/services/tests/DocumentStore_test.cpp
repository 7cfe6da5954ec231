/*
 * Checks which files RestoreDocument accepts as a portfolio. Each case is a path, mostly to a
 * store written by storeFile, and is restored into a fresh clsMemMan, so that no case sees entries
 * left by another.
 */
#include "core/services/DocumentStore.h"

#include "core/model/clsMemMan.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>
#include <vector>

using core::Variant;

namespace {

// A store file of five value columns holding the entries given.
std::string storeFile(const testsupport::TempDir& dir, const std::string& name,
                      const std::vector<std::pair<std::string, std::string>>& entries) {
    // The column count is set before any entry goes in, and each entry brings five values to
    // match. Only the first value differs between cases; for the "$$Header$$" entry it is the kind
    // that RestoreDocument compares, and "portfolio" in lower case does not match.
    clsMemMan store;
    store.Columns(5);
    for (const auto& [entry, first] : entries)
        store.SetVariable(entry, {Variant(first), Variant("1.0"), Variant("2024-01-01"), Variant(0), Variant(0)});
    const std::string path = dir.file(name);
    EXPECT_TRUE(store.Cache(path));
    return path;
}

TEST(DocumentStore, TakesOnlyAStoreWhoseHeaderNamesTheKind) {
    const testsupport::TempDir dir;
    testsupport::writeFile(dir.path() / "noise.vjPort", "these bytes are no store file at all");
    const struct {
        const char* name;
        std::string path;
        bool taken;
    } cases[] = {
        {"missing file", dir.file("none.vjPort"), false},
        {"not a store", dir.file("noise.vjPort"), false},
        {"empty store", storeFile(dir, "empty.vjPort", {}), false},
        {"no header", storeFile(dir, "items.vjPort", {{"Rose", "image"}}), false},
        {"a mosaic", storeFile(dir, "wall.vjMos", {{"$$Header$$", "Mosaic"}, {"Rose", "image"}}), false},
        {"another spelling", storeFile(dir, "lower.vjPort", {{"$$Header$$", "portfolio"}}), false},
        {"a portfolio", storeFile(dir, "album.vjPort", {{"$$Header$$", "Portfolio"}, {"Rose", "image"}}), true},
        {"an empty portfolio", storeFile(dir, "bare.vjPort", {{"$$Header$$", "Portfolio"}}), true},
    };
    for (const auto& c : cases) {
        clsMemMan store;
        std::string reason;
        EXPECT_EQ(modMain::RestoreDocument(store, c.path, modMain::PortfolioKind, &reason), c.taken) << c.name;
        // The reason has to agree with the result: a refused file must explain itself, and an
        // accepted one must leave the text empty.
        EXPECT_EQ(reason.empty(), c.taken) << c.name << ": " << reason;
    }
}

} // namespace
