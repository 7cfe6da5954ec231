/*
 * Checks the contract of clsMemMan, a store of named rows of Variant values, through its public
 * calls. Each test builds its own store, so no state passes between tests. Two views of a store
 * are compared: walk reads the names in index order, by position, while rowsInFile writes the
 * store out and reads back the physical rows, freed ones included. Single behaviours come first,
 * such as name matching, row reuse and error reporting; a long random run against an ordered map
 * then checks that they hold together.
 */
#include "core/model/clsMemMan.h"

#include "core/model/StoreFile.h"
#include "core/model/StoreKey.h"
#include "platform/RunTimeError.h"
#include "testsupport/TempDir.h"

#include "testsupport/RunTimeErrors.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <random>

using core::Null;
using core::ObjectRef;
using core::Variant;

namespace {

// Cast to int once here, so that it compares directly with the plain numbers that Error() and
// errorNumberOf give.
constexpr int SubscriptOutOfRange = static_cast<int>(ErrorNumber::SubscriptOutOfRange);

// The names in index order. VariableCount() is the highest position, not the number of entries,
// hence the <= in the loop; an empty store answers -1 and gives an empty list.
std::vector<std::string> walk(clsMemMan& store) {
    std::vector<std::string> names;
    for (int32_t i = 0; i <= store.VariableCount(); ++i)
        names.push_back(store.GetVariableByIndex(i));
    return names;
}

// Column 0 of every row of the value table, in row order, as the store file
// holds it; "<free>" for a row whose name cell is empty.
std::vector<std::string> rowsInFile(clsMemMan& store) {
    // Positions in the index say nothing about where a row lies, so the store is cached to a
    // temporary file and its rows are read back from there.
    testsupport::TempDir dir;
    EXPECT_TRUE(store.Cache(dir.file("rows")));
    std::vector<std::string> names;
    // The first callback ignores its two numbers; only the row callback, called in file order,
    // matters here.
    storefile::read(
        testsupport::readFile(dir.file("rows")), [](int32_t, uint32_t) {},
        [&](std::vector<Variant>& row) { names.push_back(row[0].isEmpty() ? "<free>" : row[0].toString()); });
    return names;
}

// Sets a single value, which suits a store left at its default of one column. With more columns
// the list would be too short and SetVariable would raise an error.
void setText(clsMemMan& store, const std::string& name, const std::string& value) {
    // ASSERT_TRUE ends only this helper on failure; the calling test goes on.
    ASSERT_TRUE(store.SetVariable(name, {Variant(value)}));
}

} // namespace

// The second spelling replaces the value but not the name: after "  Rose  " and "ROSE" there is
// one entry, shown as "Rose", holding "pink".
TEST(KeyedStore, NamesAreTrimmedAndMatchWithoutCaseKeepingTheirFirstSpelling) {
    clsMemMan store;
    setText(store, "  Rose  ", "red");
    setText(store, "ROSE", "pink");
    // 0 is the highest position, so this means exactly one entry.
    EXPECT_EQ(store.VariableCount(), 0);
    EXPECT_EQ(store.GetVariableByIndex(0), "Rose");
    EXPECT_EQ(store.GetVariableEx(" rose"), "pink");
    // FindVariable answers 0 for a name that is there, whatever its position; it is not an index.
    EXPECT_EQ(store.FindVariable("rOsE"), 0);
    // Tabs are not trimmed, and letters beyond ASCII fold too.
    setText(store, "\tRose", "x");
    setText(store, "ÄRGER", "y");
    EXPECT_EQ(store.GetVariableEx("ärger"), "y");
    // Positions 0 to 2: "Rose", the name with the leading tab, and "ÄRGER".
    EXPECT_EQ(store.VariableCount(), 2);
}

// Both names are 67 characters long and differ, apart from case, only after the 64th, so they
// share one key. The second call therefore overwrites the value "1" with "2".
TEST(KeyedStore, OnlyTheFirst64CharactersOfANameCount) {
    clsMemMan store;
    const std::string stem(64, 'a');
    setText(store, stem + "ONE", "1");
    setText(store, std::string(64, 'A') + "two", "2");
    EXPECT_EQ(store.VariableCount(), 0);
    EXPECT_EQ(store.GetVariableEx(stem), "2");
    // The cut applies to the key alone: the stored spelling keeps all 67 characters.
    EXPECT_EQ(store.GetVariableByIndex(0), stem + "ONE");
    // Non-ASCII characters count as one character each.
    setText(store, std::string(63, 'b') + "éX", "3");
    // 63 letters and "é" make 64 characters, though more bytes in UTF-8, so "X" and "Y" fall
    // outside the key and "É" folds to "é". A limit counted in bytes would cut into the accented
    // letter.
    EXPECT_EQ(store.GetVariableEx(std::string(63, 'b') + "ÉY"), "3");
    // Folding evens out case, not accents: "e" does not find "é", and a missing name reads as the
    // empty text.
    EXPECT_EQ(store.GetVariableEx(std::string(63, 'b') + "e"), "");
}

// Keys compare as if filled up with spaces. So "ab" followed by a tab (code 9) sorts before "ab",
// whose next character counts as a space (32), and "ab!" (33) sorts after it. "Zebra" comes last
// because it is compared as "zebra"; its capital would otherwise put it before the "a" names.
TEST(KeyedStore, WalksInOrderOfSpacePaddedLowerCasedKeys) {
    clsMemMan store;
    for (const char* name : {"b", "ab!", "Zebra", "ab", "ab\t", "1st", "$$Header$$", "a b"})
        setText(store, name, name);
    EXPECT_EQ(walk(store), (std::vector<std::string>{"$$Header$$", "1st", "a b", "ab\t", "ab", "ab!", "b", "Zebra"}));
    // Unlike FindVariable, GetVariableIndex gives the position: "ab" is the fifth name in the
    // order above, so 4, and -1 stands for a missing name.
    EXPECT_EQ(store.GetVariableIndex("AB"), 4);
    EXPECT_EQ(store.GetVariableIndex("zz"), -1);
    EXPECT_EQ(store.GetValueByIndex(7), "Zebra");
}

// Reading, deleting and reorganizing an empty store must answer quietly, with -1, false or an
// empty text, and not raise an error.
TEST(KeyedStore, EmptyStoreAndPositionsOutOfRange) {
    clsMemMan store;
    std::vector<Variant> values(1);
    EXPECT_EQ(store.Columns(), 1);
    // Both counts are highest indexes, so -1 means no entries and no freed rows.
    EXPECT_EQ(store.VariableCount(), -1);
    EXPECT_EQ(store.DeletedEntries(), -1);
    EXPECT_FALSE(store.IsDirty());
    EXPECT_EQ(store.FindVariable("a"), -1);
    EXPECT_EQ(store.GetVariableIndex("a"), -1);
    EXPECT_EQ(store.GetVariableByIndex(0), "");
    EXPECT_FALSE(store.GetVariable("a", values));
    EXPECT_FALSE(store.DeleteVariable("a"));
    EXPECT_FALSE(store.Reorganize());
    EXPECT_EQ(store.GetVariableEx("a"), "");

    setText(store, "a", "1");
    // With one entry only position 0 exists; -1 and 1 are its nearest neighbours on either side.
    for (int32_t outside : {-1, 1}) {
        EXPECT_EQ(store.GetVariableByIndex(outside), "");
        EXPECT_EQ(store.GetValueByIndex(outside), "");
        EXPECT_FALSE(store.GetValuesByIndex(outside, values));
    }
}

// Deleting a row leaves a gap in the table, and the next new name fills the gap made last before
// the table grows.
TEST(KeyedStore, FreedRowsAreEmptiedAndReusedLatestFirst) {
    clsMemMan store;
    for (const char* name : {"one", "two", "three"})
        setText(store, name, name);
    ASSERT_TRUE(store.DeleteVariable("TWO"));
    // 0 stands for one freed row, as the counts start at -1.
    EXPECT_EQ(store.DeletedEntries(), 0);
    EXPECT_EQ(rowsInFile(store), (std::vector<std::string>{"one", "<free>", "three"}));
    // "four" lands in the middle row that "two" left, so no freed row remains.
    setText(store, "four", "4");
    EXPECT_EQ(store.DeletedEntries(), -1);
    EXPECT_EQ(rowsInFile(store), (std::vector<std::string>{"one", "four", "three"}));

    // Rows 0, 2 and 1 are freed in that order, which leaves row 1 the latest.
    for (const char* name : {"one", "three", "four"})
        ASSERT_TRUE(store.DeleteVariable(name));
    EXPECT_EQ(store.VariableCount(), -1);
    // Three freed rows, counted from -1.
    EXPECT_EQ(store.DeletedEntries(), 2);
    setText(store, "five", "5"); // takes the row "four" had, freed last
    EXPECT_EQ(rowsInFile(store), (std::vector<std::string>{"<free>", "five", "<free>"}));
    EXPECT_EQ(walk(store), std::vector<std::string>{"five"});
}

// Covers which parts of the state survive: assigning Columns drops the entries, the freed rows and
// the dirty flag but keeps the last error, while deleting an entry leaves the dirty flag set.
TEST(KeyedStore, DeletionKeepsDirtyFlagAndColumnsAssignmentEmptiesTheStore) {
    clsMemMan store;
    EXPECT_FALSE(store.IsDirty());
    setText(store, "a", "1");
    setText(store, "b", "2");
    EXPECT_TRUE(store.IsDirty());
    std::vector<Variant> values(1);
    // The assignment empties the list before the call sees it, so not even one value fits. The
    // failure is recorded in Error() and not raised.
    EXPECT_FALSE(store.GetVariable("a", values = {})); // records Subscript out of range
    ASSERT_EQ(store.Error(), SubscriptOutOfRange);

    store.Columns(3);
    EXPECT_EQ(store.Columns(), 3);
    EXPECT_EQ(store.VariableCount(), -1);
    EXPECT_EQ(store.DeletedEntries(), -1);
    EXPECT_FALSE(store.IsDirty());
    EXPECT_EQ(store.Error(), SubscriptOutOfRange); // kept by the assignment
    // A store without entries still writes one row, with an empty name cell.
    EXPECT_EQ(rowsInFile(store), std::vector<std::string>{"<free>"});
    // A negative column count raises the error at the caller; the store still takes rows of three
    // values afterwards.
    EXPECT_EQ(testsupport::errorNumberOf([&] { store.Columns(-1); }), SubscriptOutOfRange);

    ASSERT_TRUE(store.SetVariable("x", {Variant(1), Variant(2), Variant(3)}));
    ASSERT_TRUE(store.DeleteVariable("x"));
    EXPECT_TRUE(store.IsDirty());
    // After two calls that succeeded, the error number kept since the failed read is back to 0.
    EXPECT_EQ(store.Error(), 0);
}

// A small integer, a Null, an object and an empty value must come back as they went in. The
// receiving list has one element more than the store has columns, to show that the surplus is left
// alone.
TEST(KeyedStore, ValuesKeepTheirTypesAndObjectsStayReferences) {
    clsMemMan store;
    store.Columns(4);
    auto object = std::make_shared<clsMemMan>();
    const std::vector<Variant> stored{Variant(int16_t(-2)), Variant(Null{}), Variant(ObjectRef(object)), Variant()};
    ASSERT_TRUE(store.SetVariable("row", stored));
    std::vector<Variant> values(5, Variant("untouched"));
    ASSERT_TRUE(store.GetVariable("row", values));
    EXPECT_EQ(std::vector<Variant>(values.begin(), values.begin() + 4), stored);
    // The same address proves that the store kept a reference to the object and not a copy of it.
    EXPECT_EQ(values[2].object().get(), object.get());
    EXPECT_EQ(values[4], Variant("untouched"));
}

// A list shorter than the column count must be refused before anything is written, for a new name
// and for an existing one alike.
TEST(KeyedStore, AShortValueListChangesNothing) {
    clsMemMan store;
    store.Columns(2);
    ASSERT_TRUE(store.SetVariable("kept", {Variant(1), Variant(2)}));
    EXPECT_EQ(testsupport::errorNumberOf([&] { store.SetVariable("new", {Variant(9)}); }), SubscriptOutOfRange);
    EXPECT_EQ(testsupport::errorNumberOf([&] { store.SetVariable("kept", {Variant(9)}); }), SubscriptOutOfRange);
    // SetVariableEx carries one value only, so it is too short for a store of two columns.
    EXPECT_EQ(testsupport::errorNumberOf([&] { store.SetVariableEx("new", "9"); }), SubscriptOutOfRange);
    EXPECT_EQ(store.VariableCount(), 0);
    // No freed row either: the refused new names did not take a row and leave it behind.
    EXPECT_EQ(store.DeletedEntries(), -1);
    std::vector<Variant> values(2);
    ASSERT_TRUE(store.GetVariable("kept", values));
    EXPECT_EQ(values, (std::vector<Variant>{Variant(1), Variant(2)}));
}

// Values are copied from the first column on until the list is full, and only then does the call
// fail, so a caller finds the leading values filled in.
TEST(KeyedStore, ReadingIntoAShortListFillsWhatFitsThenFails) {
    clsMemMan store;
    store.Columns(2);
    ASSERT_TRUE(store.SetVariable("a", {Variant("first"), Variant("second")}));

    std::vector<Variant> one(1);
    EXPECT_FALSE(store.GetVariable("a", one));
    EXPECT_EQ(one[0], Variant("first"));
    EXPECT_EQ(store.Error(), SubscriptOutOfRange);
    EXPECT_FALSE(store.ErrorText().empty());

    // The first value is returned although the store has two columns, and the error number still
    // stands after the call.
    EXPECT_EQ(store.GetVariableEx("a"), "first");
    EXPECT_EQ(store.Error(), SubscriptOutOfRange);
    // The calls by position raise the error at the caller, where GetVariable answers false and
    // records it.
    EXPECT_EQ(testsupport::errorNumberOf([&] { store.GetValueByIndex(0); }), SubscriptOutOfRange);
    EXPECT_EQ(testsupport::errorNumberOf([&] { store.GetValuesByIndex(0, one); }), SubscriptOutOfRange);

    std::vector<Variant> two(2);
    EXPECT_TRUE(store.GetVariable("a", two)); // a success clears the error
    EXPECT_EQ(store.Error(), 0);
    EXPECT_EQ(store.ErrorText(), "");
}

// A store read only to be taken apart gives its values up without a copy:
// the entry stays, its values empty.
TEST(KeyedStore, TakingAnEntryMovesItsValuesOut) {
    // The lookup below uses another case than the name was stored with, so taking follows the same
    // matching rules as reading.
    clsMemMan store;
    store.Columns(2);
    const std::string picture(1000, 'p');
    ASSERT_TRUE(store.SetVariable("Presentation", {Variant(picture), Variant(int16_t{7})}));
    std::vector<Variant> taken(2);
    ASSERT_TRUE(store.TakeVariable("presentation", taken));
    EXPECT_EQ(taken, (std::vector<Variant>{Variant(picture), Variant(int16_t{7})}));
    // Filled with 1 beforehand, so that finding empty values shows they were written by the read
    // and not merely left over.
    std::vector<Variant> left(2, Variant(int16_t{1}));
    ASSERT_TRUE(store.GetVariable("Presentation", left));
    EXPECT_EQ(left, std::vector<Variant>(2)) << "the entry stays, emptied";
    EXPECT_FALSE(store.TakeVariable("absent", taken));
}

// A row handed over whole keeps its texts where they are: a document's
// picture of tens of megabytes goes into the store without a copy.
TEST(KeyedStore, ARowHandedOverIsTakenWithoutACopy) {
    // Follows the address of the characters through both calls: the row is moved in by SetVariable
    // and moved out by TakeVariable.
    clsMemMan store;
    store.Columns(2);
    // One MiB, far beyond what a string holds inside itself; a very short text could change its
    // address even when moved.
    std::vector<Variant> row{Variant(std::string(size_t{1} << 20, 'p')), Variant(int16_t{7})};
    // Read before the move, since row gives its values up afterwards.
    const char* const picture = row[0].text().data();
    ASSERT_TRUE(store.SetVariable("Presentation", std::move(row)));
    std::vector<Variant> taken(2);
    ASSERT_TRUE(store.TakeVariable("presentation", taken));
    // An equal address means that neither direction copied the text.
    EXPECT_EQ(taken[0].text().data(), picture);
    EXPECT_EQ(taken[0].text().size(), size_t{1} << 20);
    EXPECT_EQ(taken[1], Variant(int16_t{7}));
}

// Reorganizing may move rows but must not change what the index shows, so the walk is compared
// before and after.
TEST(KeyedStore, ReorganizeDropsFreedRowsAndKeepsEveryEntry) {
    clsMemMan store;
    store.Columns(2);
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(store.SetVariable("Name" + std::to_string(i), {Variant(i), Variant(std::to_string(i))}));
    for (int i : {0, 3, 4, 9})
        ASSERT_TRUE(store.DeleteVariable("name" + std::to_string(i)));
    const std::vector<std::string> before = walk(store);

    ASSERT_TRUE(store.Reorganize());
    EXPECT_EQ(store.DeletedEntries(), -1);
    EXPECT_EQ(walk(store), before);
    // The remaining rows close up in their old order: "Name7" moves from row 7 to row 4.
    EXPECT_EQ(rowsInFile(store), (std::vector<std::string>{"Name1", "Name2", "Name5", "Name6", "Name7", "Name8"}));
    std::vector<Variant> values(2);
    // Looking a moved row up by name shows that the index points to its new place.
    ASSERT_TRUE(store.GetVariable("NAME7", values));
    EXPECT_EQ(values, (std::vector<Variant>{Variant(7), Variant("7")}));
}

// For a missing name: -1 when the entry the binary search probed last sorts
// below it, 1 when above. Each probe is the middle of the range rounded half
// to even: for eight entries position 4 first (3.5 rounds to the even 4),
// then 2 or 6, and so on.
TEST(KeyedStore, FindVariableTellsWhereTheSearchForAMissingNameEnded) {
    // Positions 0 to 7 hold b to p. For "e" the probes are 4 (j), 2 (f), 0 (b, as 0.5 rounds to 0)
    // and 1 (d); d sorts below "e", so -1. For "g" they are 4, 2 and 3 (h), which sorts above, so
    // 1.
    clsMemMan store;
    for (const char* name : {"b", "d", "f", "h", "j", "l", "n", "p"})
        setText(store, name, name);
    const std::pair<const char*, int16_t> cases[] = {
        {"a", 1},  {"c", 1}, {"e", -1}, {"g", 1}, {"i", -1}, {"k", 1},
        {"m", -1}, {"o", 1}, {"q", -1}, {"B", 0}, {"p", 0},
    };
    for (const auto& [name, side] : cases)
        EXPECT_EQ(store.FindVariable(name), side) << name;
}

// Random insertions, replacements and deletions, large enough to split and
// merge the index's blocks, checked against an ordered map at every step.
TEST(KeyedStore, AgreesWithAnOrderedModelUnderRandomChanges) {
    // The model sorts with the store's own key comparison, so the positions of both can be
    // compared one to one.
    struct ByKey {
        bool operator()(const std::string& a, const std::string& b) const { return storekey::compareKeys(a, b) < 0; }
    };
    std::map<std::string, std::pair<std::string, int32_t>, ByKey> model; // key -> spelling, value
    clsMemMan store;
    // A constant seed gives the same sequence in every run, so a failure can be repeated.
    std::mt19937 random(7);
    // One to six characters out of nine, then a number below 3000. Letters in both cases and
    // blanks at the front make different spellings meet on one key, which produces replacements
    // and successful deletions.
    auto randomName = [&] {
        static const char letters[] = "aAbB cC$\t";
        std::string name;
        // The subtraction leaves out the string's closing null character.
        for (int n = 1 + random() % 6; n > 0; --n)
            name += letters[random() % (sizeof letters - 1)];
        return name + std::to_string(random() % 3000);
    };
    // Makes a key in the two steps the store must follow as well: trim the spaces, then fold and
    // cut the name.
    auto keyOf = [](const std::string& name) {
        std::string key;
        storekey::makeKey(storekey::trimSpaces(name), key);
        return key;
    };
    for (int step = 0; step < 12000; ++step) {
        const std::string name = randomName();
        const std::string key = keyOf(name);
        // About one step in three deletes. Deleting must report true exactly when the model held
        // the key.
        if (random() % 3 == 0) {
            EXPECT_EQ(store.DeleteVariable(name), model.erase(key) == 1);
        } else {
            auto value = static_cast<int32_t>(step);
            ASSERT_TRUE(store.SetVariable(name, {Variant(value)}));
            // try_emplace leaves an existing entry alone, so the first spelling stays and only the
            // value is replaced, as the store does it.
            auto [it, inserted] = model.try_emplace(key, std::string(storekey::trimSpaces(name)), value);
            if (!inserted)
                it->second.second = value;
        }
        // Comparing everything is costly, so it is done every 500 steps and on each of the last
        // 99.
        if (step % 500 == 0 || step > 11900) {
            ASSERT_EQ(store.VariableCount(), static_cast<int32_t>(model.size()) - 1);
            int32_t position = 0;
            for (const auto& [k, entry] : model) {
                ASSERT_EQ(store.GetVariableByIndex(position), entry.first);
                ASSERT_EQ(store.GetValueByIndex(position), std::to_string(entry.second));
                ++position;
            }
            for (int probe = 0; probe < 50; ++probe) {
                const std::string other = randomName();
                const std::string key = keyOf(other);
                // lower_bound gives the first entry not below the key. It is a match when the key
                // is not below it either; otherwise its distance from the start is where the name
                // would be inserted.
                const auto next = model.lower_bound(key);
                const auto insertAt = static_cast<int32_t>(std::distance(model.begin(), next));
                const bool found = next != model.end() && !model.key_comp()(key, next->first);
                EXPECT_EQ(store.GetVariableIndex(other), found ? insertAt : -1);
                // A missing name ends the search beside the place it would
                // take: below every entry only the one above was probed.
                const int16_t side = store.FindVariable(other);
                if (found)
                    EXPECT_EQ(side, 0) << other;
                else if (insertAt == 0)
                    EXPECT_EQ(side, 1) << other;
                else if (next == model.end())
                    EXPECT_EQ(side, -1) << other;
                else
                    EXPECT_TRUE(side == -1 || side == 1) << other;
            }
        }
    }
    // Guards the second half: thinning out a small store would prove little.
    ASSERT_GT(model.size(), 1000u);

    // Thin the store out until its blocks merge, then check the walk again.
    int n = 0;
    // Keeps the first of every twenty entries and deletes the other nineteen.
    for (auto it = model.begin(); it != model.end();) {
        if (n++ % 20 != 0) {
            // The store goes first, because the name passed to it lives in the model entry erased
            // next.
            ASSERT_TRUE(store.DeleteVariable(it->second.first));
            it = model.erase(it);
        } else {
            ++it;
        }
    }
    ASSERT_EQ(store.VariableCount(), static_cast<int32_t>(model.size()) - 1);
    int32_t position = 0;
    // Checks both directions, position to name and name to position, as a wrong merge could harm
    // one and not the other.
    for (const auto& [k, entry] : model) {
        EXPECT_EQ(store.GetVariableByIndex(position), entry.first);
        EXPECT_EQ(store.GetVariableIndex(entry.first), position);
        ++position;
    }
}

// A name must start with a letter and fit the length after trimming: "  Abc_1  " counts 5
// characters against 8. Among characters beyond ASCII, "£", "¬" and "€" pass while "ï" and "É" do
// not.
TEST(KeyedStore, IsValidName) {
    struct Case {
        const char* name;
        int32_t length;
        bool valid;
        // What the length argument holds after the call, which corrects it in place.
        int32_t correctedLength;
    } cases[] = {
        {"  Abc_1  ", 8, true, 8},  {"abcdefghi", 8, false, 8}, // longer than the length
        {"abcdefghi", 7, true, 64},                             // below 8 becomes 64
        {"abc", 65, true, 64},                                  // above 64 becomes 64
        {"1abc", 64, false, 64},                                // must start with a letter
        {"_abc", 64, false, 64},    {"", 64, false, 64},        {"a b", 64, false, 64}, {"a-b", 64, false, 64},
        {"price£¬€", 64, true, 64}, {"naïve", 64, false, 64},   {"ÉTÉ", 64, false, 64},
    };
    clsMemMan store;
    for (const Case& c : cases) {
        // A copy, because the call writes to it and the table is const.
        int32_t length = c.length;
        EXPECT_EQ(store.IsValidName(c.name, length), c.valid) << c.name;
        EXPECT_EQ(length, c.correctedLength) << c.name;
    }
    int32_t length = 64;
    // 64 characters pass and 65 do not, so the limit itself is allowed.
    EXPECT_TRUE(store.IsValidName("a" + std::string(63, 'b'), length));
    EXPECT_FALSE(store.IsValidName("a" + std::string(64, 'b'), length));
}
