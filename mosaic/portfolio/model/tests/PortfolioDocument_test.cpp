/*
 * Checks the stored form of a portfolio: how items become named entries of a clsMemMan store and
 * how those entries are read back. GatherDocument builds a store from item values, throughFile
 * writes it out and restores it, and itemsOf walks the positions through ReadEntry, so that tests
 * can compare plain strings. Other tests fill a store by hand, to reach values that do not
 * convert, names that clash and stores of another kind. The caption is kept in a column apart from
 * the entry's name, so a name can be altered without changing the caption.
 */
#include "mosaic/portfolio/model/PortfolioDocument.h"

#include "core/model/clsMemMan.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

using portfolio::Entry;
using portfolio::ItemValues;
using Kind = portfolio::Entry::Kind;
using core::Variant;

namespace {

// A document written to a file and read back, as saving and opening do.
clsMemMan throughFile(clsMemMan& document) {
    testsupport::TempDir dir;
    const std::string path = dir.file("album.vjPort");
    EXPECT_TRUE(document.Cache(path)) << document.ErrorText();
    clsMemMan restored;
    EXPECT_TRUE(restored.Restore(path)) << restored.ErrorText();
    return restored;
}

// Every item of a document in the store's order, as "caption|image|design|art".
std::vector<std::string> itemsOf(clsMemMan& document) {
    std::vector<std::string> items;
    // The last position is the count itself: the header sits at position 0 and VariableCount
    // leaves it out. A gathered store of three items has positions 0 to 3, and stopping before the
    // count would lose the last item.
    for (int32_t position = 0; position <= document.VariableCount(); ++position) {
        const Entry entry = portfolio::ReadEntry(document, position);
        if (entry.kind == Kind::Item)
            items.push_back(entry.values.caption + "|" + entry.values.image + "|" + entry.values.design + "|" +
                            (entry.values.asArtWork ? "art" : "design"));
        else if (entry.kind == Kind::Unreadable)
            items.push_back("unreadable");
    }
    return items;
}

TEST(PortfolioDocument, AGatheredDocumentHasTheHeaderAndAnEntryPerItemInNameOrder) {
    // The items go in as Rose, apple, Lily and come out as apple, Lily, Rose: the order ignores
    // case, since plain character codes would put the lower-case apple last.
    auto document = portfolio::GatherDocument(
        {{"png-rose", "design-rose", "Rose", false}, {"png-apple", "", "apple", true}, {"png-lily", "d", "Lily", true}},
        core::Date{45000.5});
    ASSERT_EQ(document->Columns(), 5);
    std::vector<Variant> header(5);
    ASSERT_TRUE(document->GetVariable("$$Header$$", header));
    EXPECT_EQ(header, (std::vector<Variant>{Variant("Portfolio"), Variant("1.0"), Variant(core::Date{45000.5}),
                                            Variant(int16_t{0}), Variant(int16_t{0})}));
    std::vector<Variant> rose(5);
    ASSERT_TRUE(document->GetVariable("Rose", rose));
    EXPECT_EQ(rose, (std::vector<Variant>{Variant("png-rose"), Variant("design-rose"), Variant("Rose"), Variant(false),
                                          Variant(int16_t{0})}));

    clsMemMan restored = throughFile(*document);
    EXPECT_EQ(portfolio::CheckPortfolioStore(restored), portfolio::StoreContent::Portfolio);
    EXPECT_EQ(itemsOf(restored), (std::vector<std::string>{"apple|png-apple||art", "Lily|png-lily|d|art",
                                                           "Rose|png-rose|design-rose|design"}));
    // No items: the header alone.
    auto empty = portfolio::GatherDocument({}, core::Date{1});
    EXPECT_EQ(empty->VariableCount(), 0);
    EXPECT_EQ(itemsOf(*empty), std::vector<std::string>{});
}

TEST(PortfolioDocument, EveryCaptionKeepsAnEntryOfItsOwn) {
    const std::string long64(64, 'x');
    const std::string shared = std::string(60, 'r') + "Rose"; // 64 characters
    std::vector<ItemValues> items;
    for (const std::string& caption :
         {shared + "A", shared + "B", std::string("$$Header$$"), std::string("$$note"), std::string("  $$x"),
          std::string("   "), long64, long64 + "y", std::string("rose"), std::string("ROSE ")})
        items.push_back({"png " + caption, "", caption, false});
    auto document = portfolio::GatherDocument(items, core::Date{1});
    clsMemMan restored = throughFile(*document);
    std::vector<std::string> captions;
    for (int32_t position = 0; position <= restored.VariableCount(); ++position) {
        const Entry entry = portfolio::ReadEntry(restored, position);
        if (entry.kind == Kind::Item) {
            captions.push_back(entry.values.caption);
            // The image text was built from the caption, so a mismatch would show that one entry
            // had taken another's values.
            EXPECT_EQ(entry.values.image, "png " + entry.values.caption);
        }
        // The entry names are the document's business: none is reserved but
        // the header's.
        const std::string name = restored.GetVariableByIndex(position);
        // Both sides are true for the header and both false for an item's entry, so an item
        // captioned $$note or $$Header$$ fails here if its entry name still starts with $$.
        EXPECT_EQ(name.starts_with("$$"), name == "$$Header$$") << name;
    }
    std::sort(captions.begin(), captions.end());
    std::vector<std::string> expected;
    for (const ItemValues& item : items)
        expected.push_back(item.caption);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(captions, expected);
    // The header is still the header.
    EXPECT_EQ(portfolio::CheckPortfolioStore(restored), portfolio::StoreContent::Portfolio);
}

TEST(PortfolioDocument, EntryNamesStayWithinTheKeysSixtyFourCharacters) {
    clsMemMan document;
    document.Columns(5);
    const std::string shared(64, 'a');
    // This name has 65 characters and the key keeps 64, so the name taken is 64 times a; the
    // captions ending in 2 and 3 below run into it.
    document.SetVariable(shared + "1", std::vector<Variant>(5));
    EXPECT_EQ(portfolio::EntryName(document, "Lily"), "Lily");
    const std::string renamed = portfolio::EntryName(document, shared + "2");
    // 62 characters and the two of _1 make 64 again: the text is shortened so that the number is
    // not cut off by the key.
    EXPECT_EQ(renamed, std::string(62, 'a') + "_1");
    document.SetVariable(renamed, std::vector<Variant>(5));
    EXPECT_EQ(portfolio::EntryName(document, shared + "3"), std::string(62, 'a') + "_2");
    // No header was stored in this document, yet its name is not given to an item: it gets an
    // underscore in front and a number behind. The blank caption is treated alike with nothing
    // between, which gives __1.
    EXPECT_EQ(portfolio::EntryName(document, "$$Header$$"), "_$$Header$$_1");
    EXPECT_EQ(portfolio::EntryName(document, " "), "__1");
    // Multi-byte characters are counted as characters.
    EXPECT_EQ(portfolio::EntryName(document, "ÄÄ" + std::string(62, 'a')),
              "ÄÄ" + std::string(62, 'a')); // a new key: no clash
}

TEST(PortfolioDocument, GatheringCaptionsAlikeNamesTheirEntriesAsOneAtATime) {
    // Captions alike in their first 64 characters (in any case), blank ones
    // and reserved ones, around names that take the numbers first.
    std::vector<ItemValues> items;
    const std::string shared(64, 'b');
    // shared + "2" clashes with the first caption and can have _1, but the next clash finds _2
    // already held by the second caption, so the numbering has to look at the names present and
    // not just count clashes.
    for (const std::string& caption :
         {shared + "1", std::string(62, 'b') + "_2", shared + "2", std::string(64, 'B') + "3", std::string(" "),
          std::string(""), std::string("$$x"), std::string("$$X"), shared + "4", std::string(62, 'b') + "_9",
          shared + "5"})
        items.push_back({"image", "", caption, true});
    const auto gathered = portfolio::GatherDocument(items, core::Date{1});
    clsMemMan expected;
    expected.Columns(5);
    expected.SetVariable("$$Header$$", std::vector<Variant>(5));
    // EntryName looks at what the document holds, so each entry is stored before the next name is
    // asked for. GatherDocument has to arrive at the same names.
    for (const ItemValues& item : items)
        expected.SetVariable(portfolio::EntryName(expected, item.caption), std::vector<Variant>(5));
    ASSERT_EQ(gathered->VariableCount(), expected.VariableCount());
    for (int32_t position = 0; position <= expected.VariableCount(); ++position)
        EXPECT_EQ(gathered->GetVariableByIndex(position), expected.GetVariableByIndex(position)) << position;
}

TEST(PortfolioDocument, EntriesWhoseValuesDoNotConvertAreUnreadableAndTheRestIsKept) {
    clsMemMan document;
    document.Columns(5);
    document.SetVariable("$$Header$$", {Variant("Portfolio"), Variant("1.0"), Variant(core::Date{1}),
                                        Variant(int16_t{0}), Variant(int16_t{0})});
    // The values stand in column order: image, design, caption, art flag and a fifth. An empty
    // Variant and a Null differ: an empty design reads as no text and an empty flag as art work,
    // while a Null image, design or caption makes the entry unreadable. The number 42 converts to
    // a caption and the text False to a flag, but maybe does not.
    const struct {
        const char* name;
        std::vector<Variant> values;
        const char* read;
    } cases[] = {
        {"a", {Variant("i"), Variant("d"), Variant("Plain"), Variant(true), Variant()}, "Plain|i|d|art"},
        {"b", {Variant("i"), Variant(), Variant("No art flag"), Variant(), Variant()}, "No art flag|i||art"},
        {"c", {Variant("i"), Variant(), Variant(int32_t{42}), Variant("False"), Variant()}, "42|i||design"},
        {"d", {Variant("i"), Variant(), Variant("Text flag"), Variant("True"), Variant()}, "Text flag|i||art"},
        {"e", {Variant("i"), Variant(), Variant("Zero"), Variant(int16_t{0}), Variant()}, "Zero|i||design"},
        {"f", {Variant("i"), Variant(), Variant("Odd flag"), Variant("maybe"), Variant()}, "unreadable"},
        {"g", {Variant(core::Null{}), Variant(), Variant("Null image"), Variant(true), Variant()}, "unreadable"},
        {"h", {Variant("i"), Variant(), Variant(core::Null{}), Variant(true), Variant()}, "unreadable"},
        {"k", {Variant("i"), Variant(core::Null{}), Variant("Null design"), Variant(true), Variant()}, "unreadable"},
        {"m", {Variant(""), Variant(), Variant(""), Variant(false), Variant()}, "|||design"},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        document.SetVariable(c.name, c.values);
        expected.push_back(c.read);
    }
    EXPECT_EQ(itemsOf(document), expected);
    // The header comes first by name, at position 0. With ten cases after it the last position is
    // 10, so 99 is past the end and is answered as Unreadable.
    EXPECT_EQ(portfolio::ReadEntry(document, 0).kind, Kind::Reserved);
    EXPECT_EQ(portfolio::ReadEntry(document, 99).kind, Kind::Unreadable);
}

TEST(PortfolioDocument, AStoreIsEmptyAPortfolioOrSomethingElse) {
    clsMemMan empty;
    EXPECT_EQ(portfolio::CheckPortfolioStore(empty), portfolio::StoreContent::Empty);

    const auto store = [](const char* name, const char* kind) {
        clsMemMan made;
        // Six columns, one more than gathering writes: the first store below still counts as a
        // portfolio, by its header.
        made.Columns(6);
        made.SetVariable(name, {Variant(kind), Variant(), Variant(), Variant(), Variant(), Variant()});
        return made;
    };
    clsMemMan portfolioStore = store("$$Header$$", "Portfolio");
    clsMemMan mosaic = store("$$Header$$", "Mosaic");
    clsMemMan headless = store("Rose", "Portfolio");
    clsMemMan lowerCase = store("$$header$$", "portfolio");
    std::string reason;
    EXPECT_EQ(portfolio::CheckPortfolioStore(portfolioStore), portfolio::StoreContent::Portfolio);
    EXPECT_EQ(portfolio::CheckPortfolioStore(mosaic, &reason), portfolio::StoreContent::Other);
    EXPECT_EQ(reason, "The document is not a Portfolio.");
    EXPECT_EQ(portfolio::CheckPortfolioStore(headless, &reason), portfolio::StoreContent::Other);
    EXPECT_EQ(reason, "The document has no header.");
    EXPECT_EQ(portfolio::CheckPortfolioStore(lowerCase), portfolio::StoreContent::Other);
}

} // namespace
