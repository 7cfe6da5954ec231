// The presentation file: what the writer stores, what the reader takes back,
// and the stores it refuses.
#include "artwork/presentation/model/PresentationDocument.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

using artwork::PresentationRead;
using artwork::PresentationValues;
using core::Variant;

namespace {

// The half gives the date a fractional part, so a store that kept only whole days would fail the
// comparisons with header[2] and record[2].
const core::Date Saved{45000.5};

// The round-trip tests lay what was read over a default PresentationValues, so a value that equals
// its default proves nothing there: keep these different when a default changes. Several sit on
// the last value their range allows, such as fontSize 144, width 64, height 800, borderSize 50,
// shadowOffset 5 and shadowDirection 7, so a reader that is one too strict drops them and the
// comparison fails.
PresentationValues everyValueChanged() {
    PresentationValues v;
    // The length is given because the bytes hold a zero: built from the literal alone, the string
    // would end after "BM". Five bytes and the eight of " picture" make 13.
    v.sourceImage = std::string("BM\0\x01\xff picture", 13);
    v.caption = "Sunset over the bay";
    v.fontName = "DejaVu Sans";
    v.bold = 1;
    v.italic = 0;
    v.shadow = 1;
    v.captionColor = 0x112233;
    v.fontSize = 144;
    v.width = 64;
    v.height = 800;
    v.borderColor = 0x445566;
    v.borderSize = 50;
    v.frameColor = 0x778899;
    v.frameSize = 7;
    v.shadowOffset = 5;
    v.shadowColor = 0x0A0B0C;
    v.shadowDirection = 7;
    return v;
}

// The row is sized to the store's columns before GetVariable fills it. A missing entry fails the
// test but does not end it, since a gtest ASSERT cannot be used in a function that returns a
// value; the caller then goes on with the row as it is.
std::vector<Variant> entry(clsMemMan& store, const char* name) {
    std::vector<Variant> row(static_cast<size_t>(store.Columns()));
    EXPECT_TRUE(store.GetVariable(name, row)) << name;
    return row;
}

// A written store with one value of the record replaced.
clsMemMan withRecordValue(size_t index, const Variant& value) {
    // Everything but the one value comes from a default presentation, so what a test sees is due
    // to that value alone. The index is a column of the record and must be below 18, as nothing
    // here checks it. The Variant goes in with its own type, which lets a test put text or Null
    // where a number belongs.
    clsMemMan store = artwork::PresentationStore(PresentationValues{}, Saved);
    std::vector<Variant> row = entry(store, "Presentation");
    row[index] = value;
    store.SetVariable("Presentation", row);
    return store;
}

} // namespace

TEST(PresentationDocument, WritesTheHeaderAndTheRecordInEighteenColumns) {
    clsMemMan store = artwork::PresentationStore(everyValueChanged(), Saved);
    EXPECT_EQ(store.Columns(), 18);
    // The header is not counted: the count is 1 although two entries are read below.
    EXPECT_EQ(store.VariableCount(), 1);
    const std::vector<Variant> header = entry(store, "$$Header$$");
    EXPECT_EQ(header[0], Variant("Presentation"));
    EXPECT_EQ(header[1], Variant("1.0"));
    EXPECT_EQ(header[2], Variant(Saved));
    // The header uses three columns but its row is as wide as the record's, so columns 3 to 17 are
    // filled with zeros.
    for (size_t i = 3; i < 18; ++i)
        EXPECT_EQ(header[i], Variant(int16_t{0})) << i;
    const std::vector<Variant> record = entry(store, "Presentation");
    EXPECT_EQ(record[2], Variant(Saved)) << "the record keeps the header's date";
    // Column 4 is bold and column 7 the caption's colour; the tests below address the record by
    // these same positions.
    EXPECT_EQ(record[4], Variant(int16_t{1}));
    EXPECT_EQ(record[7], Variant(int32_t{0x112233}));
}

TEST(PresentationDocument, EveryValueTheReaderReadsComesBackFromTheFile) {
    testsupport::TempDir folder;
    const std::string path = folder.file("show.vjPres");
    const PresentationValues written = everyValueChanged();
    clsMemMan store = artwork::PresentationStore(written, Saved);
    ASSERT_TRUE(store.Cache(path));

    // Starts with a text so that the check below shows a successful read clears it.
    std::string errorText = "old";
    const std::optional<PresentationRead> read = artwork::ReadPresentationFile(path, errorText);
    ASSERT_TRUE(read);
    EXPECT_EQ(errorText, "");
    EXPECT_EQ(read->over(PresentationValues{}), written);
    // over() fills a value that was not read from the defaults, which can hide the gap, so the
    // optionals themselves are checked too.
    EXPECT_TRUE(read->bold && read->shadowDirection && read->frameColor) << "every value was read";
}

// Each refusal says why, read from a store or from its file.
TEST(PresentationDocument, RefusesStoresThatHoldNoPresentationSayingWhy) {
    testsupport::TempDir folder;
    // Starts from a store the reader accepts and changes only the kind, or drops the record as
    // well, so each refusal has one cause.
    const auto storeWithHeader = [](const Variant& kind, bool withRecord) {
        clsMemMan store = artwork::PresentationStore(PresentationValues{}, Saved);
        std::vector<Variant> header = entry(store, "$$Header$$");
        header[0] = kind;
        store.SetVariable("$$Header$$", header);
        if (!withRecord)
            store.DeleteVariable("Presentation");
        return store;
    };
    clsMemMan noHeader = artwork::PresentationStore(PresentationValues{}, Saved);
    noHeader.DeleteVariable("$$Header$$");
    // Has both entries and the right kind, so only its width can be the reason for the refusal.
    clsMemMan narrow;
    narrow.Columns(3);
    narrow.SetVariable("$$Header$$", {"Presentation", "1.0", Saved});
    narrow.SetVariable("Presentation", {"", "Three columns", Saved});
    const std::string otherKind = "The document is not a Presentation.";
    const struct {
        const char* name;
        clsMemMan store;
        std::string reason;
    } cases[] = {
        {"kind in other case", storeWithHeader("presentation", true), otherKind},
        {"kind of a mosaic", storeWithHeader("Mosaic", true), otherKind},
        {"kind not text", storeWithHeader(int16_t{0}, true), otherKind},
        {"header without record", storeWithHeader("Presentation", false),
         "The document has no entry \"Presentation\"."},
        {"no header", noHeader, "The document has no header."},
        {"three columns", narrow, "The document's entries have 3 values; a presentation's have 18."},
    };
    // Taken by value: the elements of cases are const, and the copy gives each pass a store that
    // is not.
    for (auto [name, store, reason] : cases) {
        std::string refusal;
        EXPECT_FALSE(artwork::ReadPresentationStore(store, &refusal)) << name;
        EXPECT_EQ(refusal, reason) << name;
        const std::string path = folder.file(std::string(name) + ".vjPres");
        ASSERT_TRUE(store.Cache(path));
        // Cleared so that the reason found after reading the file cannot be the one left by
        // reading the store.
        refusal.clear();
        EXPECT_FALSE(artwork::ReadPresentationFile(path, refusal)) << name;
        EXPECT_EQ(refusal, reason) << name << ", from its file";
    }
    std::string refusal;
    EXPECT_FALSE(artwork::ReadPresentationFile(folder.file("missing.vjPres"), refusal)) << "a missing file";
    // A missing file is reported as an empty document, not as one that was not found.
    EXPECT_EQ(refusal, "The document is empty.");
    testsupport::writeFile(folder.path() / "damaged.vjPres", "no store file at all");
    EXPECT_FALSE(artwork::ReadPresentationFile(folder.file("damaged.vjPres"), refusal));
    EXPECT_FALSE(refusal.empty()) << "the store's own reason";
}

TEST(PresentationDocument, ACheckBoxReadsTickedForOneAndForTwo) {
    // 1 is the file's ticked box; 2, its grey one, is how earlier versions
    // of the program wrote a ticked box.
    for (const auto& [stored, read] : {std::pair<int16_t, int16_t>{0, 0}, {1, 1}, {2, 1}}) {
        // Columns 4, 5 and 6 are bold, italic and shadow, so index - 4 picks the matching value: a
        // 2 stored in column 5 must come back as italic 1.
        for (const size_t index : {4, 5, 6}) {
            clsMemMan store = withRecordValue(index, Variant(stored));
            const PresentationValues values = artwork::ReadPresentationStore(store)->over({});
            EXPECT_EQ(std::vector<int16_t>({values.bold, values.italic, values.shadow})[index - 4], read)
                << "value " << index << " stored as " << stored;
        }
    }
}

TEST(PresentationDocument, AHeaderOfAnotherVersionReadsLikeOnePointZero) {
    clsMemMan store = artwork::PresentationStore(everyValueChanged(), Saved);
    std::vector<Variant> header = entry(store, "$$Header$$");
    // Only the version changes; the kind in header[0] stays, and that is what the reader goes by.
    header[1] = "9.9";
    store.SetVariable("$$Header$$", header);
    const auto read = artwork::ReadPresentationStore(store);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->over({}), everyValueChanged());
}

TEST(PresentationDocument, ValuesOutsideTheirControlsRangeOrTypeAreLeftOut) {
    // Most numbers lie one step outside their range: 5 and 145 for a font size of 6 to 144, 63 and
    // 801 for sides of 64 to 800. 70000 does not even fit the int16_t it would be read into. Each
    // member is the optional that must stay empty.
    const struct {
        size_t index;
        Variant value;
        std::optional<int16_t> PresentationRead::*member;
    } refused[] = {
        {4, int16_t{3}, &PresentationRead::bold},
        {6, int16_t{-1}, &PresentationRead::shadow},
        {8, int16_t{5}, &PresentationRead::fontSize},
        {8, int16_t{145}, &PresentationRead::fontSize},
        {9, int16_t{63}, &PresentationRead::width},
        {10, int32_t{801}, &PresentationRead::height},
        {12, int16_t{51}, &PresentationRead::borderSize},
        {14, int16_t{-1}, &PresentationRead::frameSize},
        {15, int16_t{0}, &PresentationRead::shadowOffset},
        {17, int16_t{8}, &PresentationRead::shadowDirection},
        {9, "wide", &PresentationRead::width},
        {9, int32_t{70000}, &PresentationRead::width},
        {9, Variant(core::Null{}), &PresentationRead::width},
    };
    for (const auto& c : refused) {
        clsMemMan store = withRecordValue(c.index, c.value);
        const auto read = artwork::ReadPresentationStore(store);
        // One bad value does not refuse the store: the read succeeds and only that value is
        // missing.
        ASSERT_TRUE(read);
        EXPECT_FALSE((*read).*c.member) << c.index << " " << c.value.toString();
        EXPECT_TRUE(read->caption) << "the other values are read";
    }
    // Values of another type that convert are taken, as the controls take them.
    clsMemMan texts = withRecordValue(8, "12");
    EXPECT_EQ(artwork::ReadPresentationStore(texts)->fontSize, int16_t{12});
    // Null must stay unread, not turn into 0, which is a colour as well.
    clsMemMan nullColour = withRecordValue(7, Variant(core::Null{}));
    EXPECT_FALSE(artwork::ReadPresentationStore(nullColour)->captionColor);
}

TEST(PresentationDocument, AStoreOfFewerOrMoreColumnsIsRefused) {
    // Every value of a written presentation, in as many columns as given.
    const auto withColumns = [](int32_t columns) {
        clsMemMan written = artwork::PresentationStore(everyValueChanged(), Saved);
        clsMemMan store;
        store.Columns(columns);
        for (const char* name : {"$$Header$$", "Presentation"}) {
            std::vector<Variant> row = entry(written, name);
            // Cuts or pads both rows to the width: 17 columns lose the shadow's direction, 19 gain
            // a zero. At 19 and 25 every value is present and the store is still refused, so the
            // width must match exactly.
            row.resize(static_cast<size_t>(columns), Variant(int16_t{0}));
            store.SetVariable(name, row);
        }
        return store;
    };
    for (int32_t columns : {1, 3, 5, 17, 19, 25}) {
        clsMemMan store = withColumns(columns);
        EXPECT_FALSE(artwork::ReadPresentationStore(store)) << columns;
    }
    // The same copying at the right width is accepted, which shows that the refusals above come
    // from the width and not from how the stores were made.
    clsMemMan eighteen = withColumns(18);
    ASSERT_TRUE(artwork::ReadPresentationStore(eighteen));
    EXPECT_EQ(artwork::ReadPresentationStore(eighteen)->over({}), everyValueChanged());
}
