/*
 * Builds a MosaicModel on recording fakes before each test and takes it down afterwards, with
 * helpers that add parents and tiles, save the mosaic and check refusals. Calls go from the
 * helpers into the model and on to the image server, and come back as entries in errors, reasons
 * and the sink's record. SetUp has to run before a helper touches model, which is null until then.
 */
#include "mosaic/model/tests/MosaicFixture.h"

#include "testsupport/ImageBytes.h"

#include "platform/gui/Screen.h"

#include <QDir>
#include <QTransform>

namespace mosaictest {

platform::gui::Picture solidPicture(int width, int height, const QColor& colour) {
    return platform::gui::Picture(testsupport::solidImage(width, height, colour));
}

void RecordingSink::Repaint() {
    calls.push_back("Repaint");
    int visible = 0;
    for (const MosaicTile& tile : model_.TileSlots())
        visible += tile.visible ? 1 : 0;
    visibleTilesAtRepaint.push_back(visible);
}

void MosaicTest::SetUp() {
    platform::gui::setTwipsPerPixel(15);
    server = std::make_shared<testsupport::RecordingImageServer>();
    server->respond = testsupport::qtServerAnswer;
    readingServer = std::make_shared<testsupport::RecordingImageServer>();
    readingServer->respond = testsupport::qtServerAnswer;
    model = std::make_unique<MosaicModel>(services());
    sink = std::make_unique<RecordingSink>(*model);
    model->setSink(sink.get());
}

void MosaicTest::TearDown() {
    // The model was given a plain pointer to the sink, which is declared after it and so would be
    // destroyed first; resetting the model here ends it while the sink still stands.
    model.reset();
    platform::gui::setTwipsPerPixel(0);
}

// Each call hands out callbacks into this fixture, so several models made from it share the
// servers, errors and reasons. writeStore is looked up when a store is written and may be replaced
// after SetUp; jobRun is copied here, so a later change does not reach a model already made.
MosaicServices MosaicTest::services() {
    return {.busy = window,
            .status = window,
            .reportError =
                [this](int16_t code, const std::vector<core::Variant>& details) {
                    errors.push_back(code);
                    reasons.push_back(details.empty() ? std::string() : details.front().toString());
                },
            .imageServer = core::ImageServer(server),
            .readingServer =
                [this](const std::atomic<bool>&) {
                    ++readingServersMade;
                    return core::ImageServer(readingServer);
                },
            .writeStore = [this](clsMemMan& store, const std::string& target) { return writeStore(store, target); },
            .runJob = jobRun ? jobRun : InlineJobRunOn(window, window)};
}

void MosaicTest::buildMosaic() {
    const std::string design = addParent(Qt::red, 64, 32);
    const std::string artWork = addParent(Qt::blue, 40, 40, true);
    addTile(design, "Top=150;Left=300;Rotate=90");
    addTile(artWork, "Size=50;Flip=True");
    addTile(design, "Top=600;Flop=True");
    model->TileToBack(2);
    // In twips: 3000 / 15 = 200 pixels wide and 2250 / 15 = 150 high.
    model->MosaicSize(3000, 2250);
}

std::string MosaicTest::saved() {
    const std::string file = path("saved.vjMos");
    EXPECT_TRUE(model->SaveMosaic(file));
    return file;
}

std::string MosaicTest::addParent(const QColor& colour, int width, int height, bool artWork) {
    model->AddItem(solidPicture(width, height, colour), artWork);
    // Parents() is the index of the last parent, so this reads the slot just filled. A picture the
    // model already has adds no slot, and the ID returned is then the last parent's.
    return model->ParentSlots().at(static_cast<size_t>(model->Parents())).values.Values("ID");
}

int16_t MosaicTest::addTile(const std::string& id, const std::string& changes) {
    const int16_t index = model->AddTile(id);
    if (index == -1 || changes.empty())
        return index;
    MosaicValues wanted;
    wanted.setAllValues(changes);
    // Only these names are carried over; an ID or UID in changes is dropped, as is a name with an
    // empty value.
    for (const char* name : {"Size", "Top", "Left", "Rotate", "Flip", "Flop", "Order"})
        if (const std::string given = wanted.Values(name); !given.empty())
            model->setTileValue(index, name, given);
    EXPECT_TRUE(model->RenderTile(index));
    return index;
}

std::vector<std::string> MosaicTest::tileValues() const {
    std::vector<std::string> values;
    for (const MosaicTile& each : model->TileSlots())
        values.push_back(each.values().AllValues());
    return values;
}

void MosaicTest::expectRefused(const std::function<void()>& command, const std::string& reason) {
    const std::vector<std::string> before = tileValues();
    const std::vector<int16_t> stackBefore = model->TileStack();
    const int16_t currentBefore = model->CurrentTile();
    const bool dirtyBefore = model->Dirty();
    errors.clear();
    reasons.clear();
    command();
    EXPECT_EQ(errors, std::vector<int16_t>{230});
    EXPECT_EQ(reasons, std::vector<std::string>{reason});
    EXPECT_EQ(tileValues(), before);
    EXPECT_EQ(model->TileStack(), stackBefore);
    EXPECT_EQ(model->CurrentTile(), currentBefore);
    EXPECT_EQ(model->Dirty(), dirtyBefore);
}

std::string MosaicTest::path(const std::string& name) const { return QDir::tempPath().toStdString() + "/" + name; }

} // namespace mosaictest
