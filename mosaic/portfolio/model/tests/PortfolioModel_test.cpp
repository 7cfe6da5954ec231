/*
 * Checks the model of a portfolio page in memory and its way to and from a stored document. add
 * holds to the page's capacity of items and pixels, open replaces or merges items under unique
 * captions, and gather turns the items into a store with their pictures as PNG. On the way back,
 * AcceptsDocument judges a store, ReadDocumentItems decodes its entries, ReadAcceptedDocument
 * gives the items or a reason, and ReadDocumentFile starts from a path. Pictures are converted
 * through QtServer, a recorder whose answers Qt makes, so that a test can look at the calls or
 * script an error.
 */
#include "mosaic/portfolio/model/PortfolioModel.h"

#include "core/model/clsMemMan.h"
#include "core/services/ImageServer.h"
#include "mosaic/portfolio/model/tests/PortfolioStore.h"
#include "testsupport/ImageBytes.h"
#include "testsupport/RecordingImageServer.h"
#include "testsupport/TempDir.h"

#include <QColor>
#include <functional>
#include <gtest/gtest.h>

namespace {

using core::Variant;
using portfolio::Item;
using portfolio::PortfolioModel;
using portfolio::Rename;

// 4 x 3 makes 12 pixels, the figure behind the pixel limits in the tests below; another default
// size would upset them.
platform::gui::Picture solid(const QColor& colour, int width = 4, int height = 3) {
    return platform::gui::Picture(testsupport::solidImage(width, height, colour));
}

Item item(const std::string& caption, const QColor& colour = Qt::red, bool artWork = false) {
    return {solid(colour), "design of " + caption, caption, artWork};
}

std::vector<std::string> captionsOf(const PortfolioModel& model) {
    std::vector<std::string> captions;
    for (const Item& each : model.items())
        captions.push_back(each.caption);
    return captions;
}

std::string colourOf(const platform::gui::Picture& picture) {
    return picture.image().pixelColor(0, 0).name().toStdString();
}

// An image server whose conversions (imh07: quality, length, type, image)
// Qt makes.
struct QtServer {
    // The member's initializer has run by now, so server is set when the answer function is
    // attached to it. Arguments are counted from 0: text(2) is the type to write, text(3) the
    // image. Another method, or bytes that do not decode, get an error result, whose text turns up
    // in the reasons checked further down.
    QtServer() {
        server->respond = [](const testsupport::RecordingImageServer::Call& call) {
            const QImage image = testsupport::decodedImage(call.text(3));
            if (call.method != "imh07" || image.isNull())
                return core::errorResult("Bad image or unsupported image format");
            return testsupport::imageBytes(call.text(2).c_str(), image);
        };
    }
    std::shared_ptr<testsupport::RecordingImageServer> server = std::make_shared<testsupport::RecordingImageServer>();
    // The connection shares the recorder with this struct, so a test can still script answers and
    // read the recorded calls after handing it out.
    core::ImageServer connection() const { return core::ImageServer(server); }
};

using portfoliotests::document;

// The five columns are image, design, caption, art flag and a 16-bit zero. Passing an empty
// Variant as artWork stores an empty flag, which reads as art work and not as false.
std::vector<Variant> entry(const std::string& image, const char* caption, Variant artWork = Variant(true)) {
    return {Variant(image), Variant(std::string("design")), Variant(caption), artWork, Variant(int16_t{0})};
}

TEST(PortfolioModel, AddingNamesUntitledItemsSelectsTheNewOneAndRefusesWhatDoesNotFit) {
    PortfolioModel model({3, 1'000});
    EXPECT_TRUE(model.add(item("")));
    EXPECT_TRUE(model.add(item("")));
    EXPECT_TRUE(model.dirty());
    EXPECT_EQ(model.selected(), 1);
    model.remove(0);
    EXPECT_EQ(model.selected(), -1) << "nothing is selected after a deletion";
    // Untitled went with item 0 and Untitled_1 stayed, so the plain name is free again and the new
    // item gets it, not Untitled_2.
    EXPECT_TRUE(model.add(item("")));
    EXPECT_EQ(captionsOf(model), (std::vector<std::string>{"Untitled_1", "Untitled"}));
    EXPECT_FALSE(model.add({platform::gui::Picture(), "", "No picture", false}));
    // The page holds two of its three items here, so the reason is the missing picture and not a
    // lack of room.
    EXPECT_EQ(model.takes({platform::gui::Picture(), "", "No picture", false}).Reason(), "The item has no picture.");
    EXPECT_TRUE(model.roomForAnother());
    EXPECT_TRUE(model.add(item("Third")));
    EXPECT_TRUE(model.full());
    EXPECT_FALSE(model.add(item("Fourth")));
    EXPECT_TRUE(model.takes(item("Fourth")).IsRefused());
    EXPECT_EQ(model.takes(item("Fourth")).Reason(), "The page holds 3 items, and has no room for another.");
    EXPECT_TRUE(model.roomForAnother().IsRefused());
    EXPECT_EQ(model.roomForAnother().Reason(), model.takes(item("Fourth")).Reason());
    EXPECT_EQ(model.count(), 3);
    EXPECT_EQ(model.pixels(), 3 * 12);
}

TEST(PortfolioModel, AddingRefusesAPictureThatWouldPassThePixelsTheOpenTakes) {
    // Room for three 12-pixel pictures exactly, and for many more items.
    PortfolioModel model({100, 3 * 12});
    for (const char* caption : {"One", "Two", "Three"})
        EXPECT_TRUE(model.add(item(caption))) << caption;
    // Selects an item other than the last and clears the unsaved state, so that a refused add
    // which touched either would show.
    model.select(1);
    model.setDirty(false);
    EXPECT_FALSE(model.full());

    EXPECT_FALSE(model.add(item("Fourth")));
    EXPECT_EQ(model.takes(item("Fourth")).Reason(),
              "The pictures on the page, with this one of 12 pixels, would need more than the 36 pixels the page "
              "holds.");
    EXPECT_EQ(captionsOf(model), (std::vector<std::string>{"One", "Two", "Three"}));
    EXPECT_EQ(model.selected(), 1);
    EXPECT_FALSE(model.dirty());
    EXPECT_EQ(model.pixels(), 3 * 12);
    // 3 x 12 = 36 pixels fill the page exactly and are taken; 36 + 12 = 48 are not. The limit
    // itself still counts as fitting.
    EXPECT_FALSE(model.capacity().holdsPixels(model.pixels() + 12)) << "what the open would refuse";
}

TEST(PortfolioModel, RenamesAreRefusedWhenBlankOrInUseAndTakenAsTypedOtherwise) {
    PortfolioModel model;
    model.add(item("Untitled"));
    model.add(item("Rose"));
    model.setDirty(false);
    const struct {
        std::string caption;
        Rename answer;
    } cases[] = {{"  ", Rename::Blank},         {"", Rename::Blank},        {"untitled", Rename::InUse},
                 {" Untitled ", Rename::InUse}, {"ROSE", Rename::Accepted}, {"Lily ", Rename::Accepted}};
    // The cases run in order on one model, and an accepted name stays. Names compare without case
    // or outer blanks, so " Untitled " clashes with item 0; ROSE is accepted although item 1 is
    // called Rose, as an item's own name is no clash. The last one keeps its trailing blank,
    // because the caption is stored as typed.
    for (const auto& c : cases)
        EXPECT_EQ(model.rename(1, c.caption), c.answer) << c.caption;
    EXPECT_EQ(captionsOf(model), (std::vector<std::string>{"Untitled", "Lily "}));
    EXPECT_TRUE(model.dirty());
}

TEST(PortfolioModel, MovingShiftsTheItemsBetweenAndLeavesSelectionAndUnsavedStateAlone) {
    PortfolioModel model;
    for (const char* caption : {"A", "B", "C", "D", "E"})
        model.add(item(caption));
    model.setDirty(false);
    model.select(0);
    // The second number is the index the item ends up at: A goes to 3, and B, C and D each move up
    // one.
    model.move(0, 3);
    EXPECT_EQ(captionsOf(model), (std::vector<std::string>{"B", "C", "D", "A", "E"}));
    model.move(4, 1);
    EXPECT_EQ(captionsOf(model), (std::vector<std::string>{"B", "E", "C", "D", "A"}));
    model.move(2, 9);
    EXPECT_EQ(captionsOf(model), (std::vector<std::string>{"B", "E", "C", "D", "A"})) << "outside: nothing";
    // The selection is an index and does not follow the item: 0 was A and is B now.
    EXPECT_EQ(model.selected(), 0);
    EXPECT_FALSE(model.dirty());
}

// A copy for a job shares the items, their design texts uncopied, and
// keeps them whatever the model does afterwards (every change of items,
// from the copy's side too).
TEST(PortfolioModel, ACopySharesTheItemsUntilEitherChanges) {
    // The ways of changing items that are tried, first on the original and then on the copy. A new
    // operation that changes items belongs here too, since with shared items it could alter
    // another model's.
    const std::vector<std::pair<const char*, std::function<void(PortfolioModel&)>>> changes = {
        {"add", [](PortfolioModel& m) { m.add(item("D")); }},
        {"remove", [](PortfolioModel& m) { m.remove(0); }},
        {"move", [](PortfolioModel& m) { m.move(0, 2); }},
        {"rename", [](PortfolioModel& m) { m.rename(1, "Z"); }},
        {"clear", [](PortfolioModel& m) { m.clear(); }},
        {"open, merged", [](PortfolioModel& m) { m.open({item("E")}, true); }},
        {"open", [](PortfolioModel& m) { m.open({item("E")}, false); }},
    };
    const std::vector<std::string> abc{"A", "B", "C"};
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        PortfolioModel model;
        for (const char* caption : {"A", "B", "C"})
            model.add(item(caption));
        PortfolioModel copy = model;
        // Equal data pointers mean the same string object: even a short text kept inside the
        // string would have another address in a copy.
        EXPECT_EQ(copy.item(0).design.data(), model.item(0).design.data()) << "shared, not copied";
        change(model);
        EXPECT_EQ(captionsOf(copy), abc);
        EXPECT_EQ(copy.item(1).design, "design of B");
        PortfolioModel other = copy;
        change(copy);
        EXPECT_EQ(captionsOf(other), abc);
        EXPECT_EQ(captionsOf(copy), captionsOf(model)) << "each changed as it was asked";
    }
    // A model moved from keeps its items.
    PortfolioModel model;
    model.add(item("A"));
    const PortfolioModel moved = std::move(model);
    EXPECT_EQ(captionsOf(model), std::vector<std::string>{"A"});
    EXPECT_EQ(captionsOf(moved), std::vector<std::string>{"A"});
}

TEST(PortfolioModel, OpeningNamesItemsUniquelyReplacingOrMerging) {
    PortfolioModel model;
    model.add(item("Old"));
    // Captions are settled in order: the blank one takes Untitled first, so the item really called
    // Untitled becomes Untitled_1. rose clashes with Rose despite its case.
    model.open({item("Rose"), item("rose"), item(""), item("Untitled")}, false);
    EXPECT_EQ(captionsOf(model), (std::vector<std::string>{"Rose", "rose_1", "Untitled", "Untitled_1"}));
    EXPECT_FALSE(model.dirty());
    EXPECT_EQ(model.selected(), 0);
    model.select(2);
    // Merging compares with the captions already there: Rose is taken, and rose_1 blocks Rose_1
    // despite its case, so the number goes on to 2. Unlike replacing, it leaves the model dirty,
    // and the selection goes from 2 back to 0.
    model.open({item("Rose", Qt::blue)}, true);
    EXPECT_EQ(captionsOf(model), (std::vector<std::string>{"Rose", "rose_1", "Untitled", "Untitled_1", "Rose_2"}));
    EXPECT_TRUE(model.dirty());
    EXPECT_EQ(model.selected(), 0);
    model.open({}, false);
    EXPECT_EQ(model.count(), 0);
    EXPECT_EQ(model.selected(), -1);
}

TEST(PortfolioModel, GatheringWritesEveryPictureAsPngAndChangesNothing) {
    QtServer qt;
    PortfolioModel model;
    model.add(item("Rose", Qt::red));
    model.add(item("apple", Qt::green, true));
    model.add(item("Lily", Qt::blue));
    model.setDirty(false);
    std::vector<std::string> counts;
    std::string reason;
    const auto gathered = model.gather(qt.connection(), core::Date{2}, reason, [&](int32_t k, int32_t n) {
        counts.push_back(std::to_string(k) + " of " + std::to_string(n));
    });
    ASSERT_TRUE(gathered) << reason;
    EXPECT_EQ(counts, (std::vector<std::string>{"1 of 3", "2 of 3", "3 of 3"}));
    EXPECT_EQ(gathered->VariableCount(), 3);
    std::vector<std::string> read;
    for (int32_t position = 0; position <= gathered->VariableCount(); ++position) {
        const portfolio::Entry entry = portfolio::ReadEntry(*gathered, position);
        if (entry.kind == portfolio::Entry::Kind::Item) {
            // The escape ends before the P, which is no hex digit, so this is the byte 0x89
            // followed by PNG, as a PNG file begins.
            EXPECT_TRUE(entry.values.image.starts_with("\x89PNG")) << entry.values.caption;
            read.push_back(entry.values.caption + " " +
                           testsupport::decodedImage(entry.values.image).pixelColor(0, 0).name().toStdString() +
                           (entry.values.asArtWork ? " art" : ""));
        }
    }
    // The store's order, by name without regard to case, and not the page's order of Rose, apple,
    // Lily.
    EXPECT_EQ(read, (std::vector<std::string>{"apple #00ff00 art", "Lily #0000ff", "Rose #ff0000"}));
    EXPECT_FALSE(model.dirty());
    EXPECT_EQ(colourOf(model.item(0).picture), "#ff0000");

    // The scripted error replaces Qt's answer for this method. Rose, the first item, fails;
    // gathering then gives no document at all, and the reason names the caption and quotes the
    // server's text.
    qt.server->script["imh07"] = core::errorResult("Bad image");
    EXPECT_EQ(model.gather(qt.connection(), core::Date{2}, reason), nullptr);
    EXPECT_EQ(reason, "The picture of \"Rose\" cannot be converted to PNG (Bad image).");
    EXPECT_EQ(PortfolioModel().gather(qt.connection(), core::Date{2}, reason)->VariableCount(), 0)
        << "no items: the header alone";
}

// More items than the page holds is a refusal (the portfolio may be sound);
// another kind of document is no portfolio: the reading failed.
TEST(PortfolioModel, ADocumentIsAcceptedOnlyWhenOfItsKindAndWithinTheItemsTheModelTakes) {
    const std::string red = testsupport::imageBytes("PNG", 4, 3, Qt::red);
    PortfolioModel model({2, 1'000});
    model.add(item("Keep"));
    std::string reason;
    platform::Ending ending = platform::Ending::Done;
    clsMemMan two = document({{"a", entry(red, "A")}, {"b", entry(red, "B")}});
    // Keeps the outcome's reason and ending in the variables outside, so that the checks after a
    // call can look at both. The page's own item counts only for a merge: 2 items fit a page of 2
    // when they replace it, 1 + 2 = 3 do not.
    const auto accepts = [&](clsMemMan& store, bool merge) {
        const platform::Outcome<> accepted = portfolio::AcceptsDocument(store, portfolio::RoomFor(model, merge));
        reason = accepted.Reason();
        ending = accepted.State();
        return static_cast<bool>(accepted);
    };
    EXPECT_TRUE(accepts(two, false));
    EXPECT_FALSE(accepts(two, true)) << "merged, three items";
    EXPECT_EQ(reason, "The portfolio has 2 items and the page 1 already; the page holds 2.");
    EXPECT_EQ(ending, platform::Ending::Refused);
    clsMemMan three = document({{"a", entry(red, "A")}, {"b", entry(red, "B")}, {"c", entry(red, "C")}});
    EXPECT_FALSE(accepts(three, false));
    EXPECT_EQ(reason, "The portfolio has 3 items; the page holds 2.");
    EXPECT_EQ(ending, platform::Ending::Refused);
    clsMemMan mosaic = document({{"a", entry(red, "A")}}, "Mosaic");
    EXPECT_FALSE(accepts(mosaic, false));
    EXPECT_EQ(reason, "The document is not a Portfolio.");
    EXPECT_EQ(ending, platform::Ending::Failed);
    // A store that holds nothing, not even a header, is accepted here, whereas ReadDocumentFile
    // fails on a missing file further down.
    clsMemMan empty;
    EXPECT_TRUE(accepts(empty, false)) << "a path that names no file";
}

TEST(PortfolioModel, ReadingDecodesThePicturesSkipsWhatMakesNoItemAndRefusesTooManyPixels) {
    QtServer qt;
    const std::string red = testsupport::imageBytes("PNG", 4, 3, Qt::red);
    // Only Good and No flag make items. Odd flag has a picture that decodes but a flag that does
    // not convert, and $$note is passed over as a reserved name without being listed as left out.
    clsMemMan store = document({
        {"a", entry(red, "Good")},
        {"b", entry("", "Empty image")},
        {"c", entry("not a picture", "Garbage")},
        {"d", entry(red, "Odd flag", Variant("maybe"))},
        {"e", entry(red, "No flag", Variant())},
        {"$$note", entry(red, "Reserved")},
    });
    std::vector<int32_t> positions;
    const auto read = portfolio::ReadDocumentItems(store, {10, 1'000}, 0, qt.connection(),
                                                   [&](int32_t position, int32_t) { positions.push_back(position); });
    ASSERT_TRUE(read);
    EXPECT_EQ(read->leftOut, (std::vector<std::string>{"\"Empty image\"", "\"Garbage\"", "\"Odd flag\""}));
    ASSERT_EQ(read->items.size(), 2u);
    EXPECT_EQ(read->items[0].caption, "Good");
    EXPECT_EQ(colourOf(read->items[0].picture), "#ff0000");
    EXPECT_TRUE(read->items[0].asArtWork);
    EXPECT_TRUE(read->items[1].asArtWork) << "an empty column 3 is art work";
    EXPECT_EQ(positions.size(), 5u) << "every entry but the document's own";

    // 12 pixels each: with 12 on the page already, 30 leave room for one
    // of the two pictures only.
    EXPECT_FALSE(portfolio::ReadDocumentItems(store, {10, 30}, 12, qt.connection()));
    EXPECT_TRUE(portfolio::ReadDocumentItems(store, {10, 36}, 12, qt.connection()));
}

// What the user is told: why a document is refused, and which of its items
// were left out, by caption (its beginning only) or, without one, by place.
TEST(PortfolioModel, ARefusalSaysWhyAndTheItemsLeftOutAreNamed) {
    QtServer qt;
    const std::string red = testsupport::imageBytes("PNG", 4, 3, Qt::red);
    const std::string longCaption(3'000'000, 'w');
    // Good is the one item that reads. Entry c has a caption but a Null image, and is named by its
    // position, 3 with the header at 0; entry d is named by the first 64 characters of its three
    // million.
    clsMemMan mixed = document({
        {"a", entry(red, "Good")},
        {"b", entry("not a picture", "Lily")},
        {"c", {Variant(core::Null{}), Variant(), Variant("Null image"), Variant(true), Variant()}},
        {"d", entry("", longCaption.c_str())},
    });
    const portfolio::PageRoom room{{10, 1'000}};
    const auto read = portfolio::ReadAcceptedDocument(mixed, room, qt.connection());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->leftOut,
              (std::vector<std::string>{"\"Lily\"", "item 3", "\"" + std::string(64, 'w') + "...\""}));

    clsMemMan bad = document({{"a", entry("not a picture", "Lily")}, {"b", entry("", "Iris")}});
    clsMemMan badOne = document({{"a", entry("not a picture", "Lily")}});
    // Pictures of more pixels than the page takes are refused; a portfolio
    // that has no item to read fails.
    const struct {
        const char* what;
        clsMemMan& store;
        portfolio::PageRoom room;
        platform::Ending ending;
        std::string refusal;
    } refused[] = {
        {"pictures of more pixels",
         mixed,
         {{10, 11}},
         platform::Ending::Refused,
         "The portfolio's pictures need more than the 11 pixels the page holds."},
        {"more pixels with the page's own",
         mixed,
         {{10, 20}, 1, 10},
         platform::Ending::Refused,
         "The portfolio's pictures, with the page's own, need more than the 20 pixels the page holds."},
        {"no item that reads", bad, room, platform::Ending::Failed,
         "Not one of the portfolio's 2 items can be read. \"Lily\": the image server cannot read it (Bad image or "
         "unsupported image format)."},
        {"its only item unreadable", badOne, room, platform::Ending::Failed,
         "The portfolio's only item cannot be read. \"Lily\": the image server cannot read it (Bad image or "
         "unsupported image format)."},
    };
    for (const auto& c : refused) {
        // Good needs 4 x 3 = 12 pixels: more than the 11 of the first case, and 22 with the 10
        // already on the page, more than the 20 of the second.
        const auto reading = portfolio::ReadAcceptedDocument(c.store, c.room, qt.connection());
        EXPECT_EQ(reading.State(), c.ending) << c.what;
        EXPECT_EQ(reading.Reason(), c.refusal) << c.what;
    }

    // One name takes the singular, two are joined by "and", and past five the rest become a
    // number: 7 names give five and "2 more".
    const std::vector<std::pair<std::vector<std::string>, std::string>> leftOut = {
        {{"\"Lily\""}, "One item cannot be read and was left out: \"Lily\"."},
        {{"\"Lily\"", "item 3"}, "2 items cannot be read and were left out: \"Lily\" and item 3."},
        {{"a", "b", "c", "d", "e", "f", "g"}, "7 items cannot be read and were left out: a, b, c, d, e and 2 more."},
    };
    for (const auto& [names, reason] : leftOut)
        EXPECT_EQ(portfolio::LeftOutReason(names), reason);
    // Why the first was left out, as a sentence of its own.
    EXPECT_EQ(portfolio::LeftOutReason({"item 3", "\"Lily\""}, "it has no picture"),
              "2 items cannot be read and were left out: item 3 and \"Lily\". Item 3: it has no picture.");
}

TEST(PortfolioModel, AFileIsReadWholeOrRefusedWithTheStoresReasonAndStopsWhereItsReadIsStopped) {
    QtServer qt;
    testsupport::TempDir folder;
    const std::string red = testsupport::imageBytes("PNG", 4, 3, Qt::red);
    clsMemMan garden = document({{"a", entry(red, "Rose")}, {"b", entry(red, "Lily")}});
    const std::string path = folder.file("garden.vjPort");
    ASSERT_TRUE(garden.Cache(path));
    const portfolio::PageRoom room{{10, 1'000}};
    int rows = 0;
    const auto read = portfolio::ReadDocumentFile(path, room, qt.connection(), [&] { ++rows; });
    ASSERT_TRUE(read);
    EXPECT_EQ(read->items.size(), 2u);
    EXPECT_EQ(rows, 3) << "the header and two items";

    // A type of the test's own: the callback throws it and it has to come out of ReadDocumentFile
    // as it is, which lets a caller stop a reading midway.
    struct Stop {};
    rows = 0;
    // The reading above has recorded its conversions; unless they are cleared, the check for no
    // calls would fail.
    qt.server->calls.clear();
    EXPECT_THROW(portfolio::ReadDocumentFile(path, room, qt.connection(),
                                             [&] {
                                                 if (++rows == 2)
                                                     throw Stop{};
                                             }),
                 Stop);
    EXPECT_EQ(rows, 2) << "no row read after the stop";
    EXPECT_TRUE(qt.server->calls.empty()) << "no picture read after the stop";

    clsMemMan wall = document({{"a", entry(red, "Tile")}}, "Mosaic");
    ASSERT_TRUE(wall.Cache(folder.file("wall.vjPort")));
    testsupport::writeFile(folder.path() / "noise.vjPort", "no store at all");
    // These are Failed, not Refused. A missing file is reported as an empty document, and the text
    // for the noise file is the store's own.
    const std::pair<std::string, std::string> refused[] = {
        {folder.file("wall.vjPort"), "The document is not a Portfolio."},
        {folder.file("missing.vjPort"), "The document is empty."},
        {folder.file("noise.vjPort"), "Invalid file format"},
    };
    for (const auto& [file, reason] : refused) {
        const auto reading = portfolio::ReadDocumentFile(file, room, qt.connection());
        EXPECT_TRUE(reading.IsFailed()) << file;
        EXPECT_EQ(reading.Reason(), reason) << file;
    }
    // A sound portfolio with too many items for the page is Refused and not Failed, so a caller
    // can tell the two apart.
    const auto tooMany = portfolio::ReadDocumentFile(path, {{1, 1'000}}, qt.connection());
    EXPECT_TRUE(tooMany.IsRefused());
    EXPECT_EQ(tooMany.Reason(), "The portfolio has 2 items; the page holds 1.");
}

} // namespace
