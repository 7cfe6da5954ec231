#include "mosaic/portfolio/model/PortfolioModel.h"

#include "core/model/clsMemMan.h"
#include "core/services/ImageServer.h"
#include "mosaic/portfolio/model/tests/PortfolioStore.h"
#include "testsupport/ImageBytes.h"
#include "testsupport/RecordingImageServer.h"

#include <QColor>
#include <gtest/gtest.h>

namespace {

using core::Variant;
using portfolio::Item;
using portfolio::PortfolioModel;
using portfolio::Rename;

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
    QtServer() {
        server->respond = [](const testsupport::RecordingImageServer::Call& call) {
            const QImage image = testsupport::decodedImage(call.text(3));
            if (call.method != "imh07" || image.isNull())
                return core::errorResult("Bad image or unsupported image format");
            return testsupport::imageBytes(call.text(2).c_str(), image);
        };
    }
    std::shared_ptr<testsupport::RecordingImageServer> server = std::make_shared<testsupport::RecordingImageServer>();
    core::ImageServer connection() const { return core::ImageServer(server); }
};

using portfoliotests::document;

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
    EXPECT_TRUE(model.add(item("")));
    EXPECT_EQ(captionsOf(model), (std::vector<std::string>{"Untitled_1", "Untitled"}));
    EXPECT_FALSE(model.add({platform::gui::Picture(), "", "No picture", false}));
    EXPECT_TRUE(model.add(item("Third")));
    EXPECT_TRUE(model.full());
    EXPECT_FALSE(model.add(item("Fourth")));
    EXPECT_EQ(model.count(), 3);
    EXPECT_EQ(model.pixels(), 3 * 12);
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
    model.move(0, 3);
    EXPECT_EQ(captionsOf(model), (std::vector<std::string>{"B", "C", "D", "A", "E"}));
    model.move(4, 1);
    EXPECT_EQ(captionsOf(model), (std::vector<std::string>{"B", "E", "C", "D", "A"}));
    model.move(2, 9);
    EXPECT_EQ(captionsOf(model), (std::vector<std::string>{"B", "E", "C", "D", "A"})) << "outside: nothing";
    EXPECT_EQ(model.selected(), 0);
    EXPECT_FALSE(model.dirty());
}

TEST(PortfolioModel, OpeningNamesItemsUniquelyReplacingOrMerging) {
    PortfolioModel model;
    model.add(item("Old"));
    model.open({item("Rose"), item("rose"), item(""), item("Untitled")}, false);
    EXPECT_EQ(captionsOf(model), (std::vector<std::string>{"Rose", "rose_1", "Untitled", "Untitled_1"}));
    EXPECT_FALSE(model.dirty());
    EXPECT_EQ(model.selected(), 0);
    model.select(2);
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
            EXPECT_TRUE(entry.values.image.starts_with("\x89PNG")) << entry.values.caption;
            read.push_back(entry.values.caption + " " +
                           testsupport::decodedImage(entry.values.image).pixelColor(0, 0).name().toStdString() +
                           (entry.values.asArtWork ? " art" : ""));
        }
    }
    EXPECT_EQ(read, (std::vector<std::string>{"apple #00ff00 art", "Lily #0000ff", "Rose #ff0000"}));
    EXPECT_FALSE(model.dirty());
    EXPECT_EQ(colourOf(model.item(0).picture), "#ff0000");

    qt.server->script["imh07"] = core::errorResult("Bad image");
    EXPECT_EQ(model.gather(qt.connection(), core::Date{2}, reason), nullptr);
    EXPECT_EQ(reason, "The picture of \"Rose\" cannot be converted to PNG.");
    EXPECT_EQ(PortfolioModel().gather(qt.connection(), core::Date{2}, reason)->VariableCount(), 0)
        << "no items: the header alone";
}

TEST(PortfolioModel, ADocumentIsAcceptedOnlyWhenOfItsKindAndWithinTheItemsTheModelTakes) {
    const std::string red = testsupport::imageBytes("PNG", 4, 3, Qt::red);
    PortfolioModel model({2, 1'000});
    model.add(item("Keep"));
    std::string reason;
    clsMemMan two = document({{"a", entry(red, "A")}, {"b", entry(red, "B")}});
    EXPECT_TRUE(portfolio::AcceptsDocument(two, model, false, reason));
    EXPECT_FALSE(portfolio::AcceptsDocument(two, model, true, reason)) << "merged, three items";
    EXPECT_EQ(reason, "");
    clsMemMan mosaic = document({{"a", entry(red, "A")}}, "Mosaic");
    EXPECT_FALSE(portfolio::AcceptsDocument(mosaic, model, false, reason));
    clsMemMan empty;
    EXPECT_TRUE(portfolio::AcceptsDocument(empty, model, false, reason)) << "a path that names no file";
}

TEST(PortfolioModel, ReadingDecodesThePicturesSkipsWhatMakesNoItemAndRefusesTooManyPixels) {
    QtServer qt;
    const std::string red = testsupport::imageBytes("PNG", 4, 3, Qt::red);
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
    EXPECT_TRUE(read->skipped);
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

} // namespace
