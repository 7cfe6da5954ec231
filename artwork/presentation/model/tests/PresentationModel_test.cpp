// The presentation model: its choices and defaults, the ranges its settings
// keep, when it is dirty, and saving and reading its file.
#include "artwork/presentation/model/PresentationModel.h"
#include "core/services/tests/StoppableSteps.h"
#include "platform/gui/ColorValue.h"
#include "testsupport/ImageBytes.h"
#include "testsupport/TempDir.h"

#include <atomic>
#include <gtest/gtest.h>
#include <limits>

using artwork::PresentationModel;
using artwork::PresentationValues;

namespace {

// Out of order, with Arial in two spellings and neither Comic Sans MS nor Tahoma. "arial" comes
// first once sorted, so choosing "Arial" shows that the preferred name counts and not the place in
// the list.
const std::vector<std::string> ScreenFonts{"Zeta Sans", "arial", "Arial", "Beta"};

platform::gui::Picture solid(int width, int height, const QColor& colour) {
    return platform::gui::Picture(testsupport::solidImage(width, height, colour));
}

// A model set up on the screen's fonts with every setting changed.
PresentationModel changedModel() {
    // SetUp has to come first: the model takes only fonts of its list and has no shadow direction
    // to choose before it. Each number must lie within its setting's range, or setNumber refuses
    // it and the test fails here.
    PresentationModel model;
    model.SetUp(ScreenFonts);
    model.setText(&PresentationValues::caption, "Harbour at dusk");
    EXPECT_TRUE(model.setFontName("Beta"));
    for (auto [setting, value] : std::initializer_list<std::pair<int16_t PresentationValues::*, int16_t>>{
             {&PresentationValues::bold, 1},
             {&PresentationValues::italic, 0},
             {&PresentationValues::shadow, 1},
             {&PresentationValues::fontSize, 33},
             {&PresentationValues::width, 120},
             {&PresentationValues::height, 96},
             {&PresentationValues::borderSize, 4},
             {&PresentationValues::frameSize, 6},
             {&PresentationValues::shadowOffset, 3},
             {&PresentationValues::shadowDirection, 6}})
        EXPECT_TRUE(model.setNumber(setting, value));
    model.setColor(&PresentationValues::captionColor, 0x010203);
    model.setColor(&PresentationValues::borderColor, 0x040506);
    model.setColor(&PresentationValues::frameColor, 0x070809);
    model.setColor(&PresentationValues::shadowColor, 0x0A0B0C);
    // The canvas colour is held beside the settings, not in them, so comparing Settings() says
    // nothing about it.
    model.setCanvasColor(0x0D0E0F);
    return model;
}

// The store the model's save makes, made in place.
std::optional<clsMemMan> storeOf(const PresentationModel& model) {
    // The stop is never set, so the work that Store returns runs to its end on the calling thread.
    std::atomic<bool> stop = false;
    StoppableSteps steps(stop);
    return model.Store(core::Date{45000})(steps);
}

// A job's steps that are to stop at the given ask of the stop within the
// given step, counting that step's asks: the work ends where it reads the
// stop, part-way through what it was doing.
class StopsAtAsk final : public modMain::JobSteps {
public:
    StopsAtAsk(int step, int ask) : JobSteps(1, unused_), step_(step), ask_(ask) {}
    // The order of the conditions matters: an ask made in another step fails the first and is not
    // counted. With step 2 and ask 2, the first ask in step 2 answers false, the second true, and
    // so does each later one in that step.
    bool Stopping() const override { return current_ == step_ && ++asks_ >= ask_; }
    int Asks() const { return asks_; }

private:
    // Stopping compares against the step noted here, so asks count towards the limit only while
    // the chosen step is the current one.
    void begun(int step) override { current_ = step; }

    // Only there for the base's constructor; Stopping answers without looking at it.
    std::atomic<bool> unused_ = false;
    int step_, ask_;
    // Work that asks before any step was announced counts as being in step 1.
    int current_ = 1;
    // Mutable because Stopping is const and still has to count.
    mutable int asks_ = 0;
};

// What the model's open reads of the file, read in place.
platform::Outcome<artwork::OpenedPresentation> readOf(const PresentationModel& model, const std::string& path) {
    // Read only returns what it found, or the reason for a refusal. The model stays as it was
    // until a test hands the result to Take.
    std::atomic<bool> stop = false;
    StoppableSteps steps(stop);
    return model.Read(path)(steps);
}

} // namespace

TEST(PresentationModel, OffersItsChoicesAndDefaultsOnlyOnceSetUp) {
    PresentationModel model;
    EXPECT_TRUE(model.Fonts().empty());
    EXPECT_EQ(model.DirectionCount(), 0);
    EXPECT_EQ(model.Settings().fontName, "");
    EXPECT_EQ(model.Settings().shadowDirection, -1) << "nothing chosen";
    EXPECT_EQ(model.Settings().borderColor, platform::gui::SystemColorButtonFace);
    EXPECT_EQ(model.CanvasColor(), platform::gui::SystemColorButtonFace);
    EXPECT_FALSE(model.setNumber(&PresentationValues::shadowDirection, 0)) << "no direction to choose yet";

    model.SetUp(ScreenFonts);
    EXPECT_EQ(model.Fonts(), (std::vector<std::string>{"arial", "Arial", "Beta", "Zeta Sans"}));
    EXPECT_EQ(model.Settings().fontName, "Arial") << "exact names only";
    EXPECT_EQ(model.DirectionCount(), 8);
    // The direction is an index into the names. It is -1 before SetUp, which the cast would turn
    // into a huge index, so this lookup is valid only after it.
    EXPECT_STREQ(artwork::ShadowDirectionNames[static_cast<size_t>(model.Settings().shadowDirection)], "South east");
    EXPECT_EQ(model.Settings().captionColor, 0);
    EXPECT_EQ(model.Settings().borderColor, 0xD3D3D3);
    EXPECT_EQ(model.Settings().frameColor, 0xDEC4B0);
    EXPECT_EQ(model.Settings().shadowColor, 0x696969);
    EXPECT_EQ(model.CanvasColor(), 0xFFFFFF);
    EXPECT_EQ(model.Settings().fontSize, 18);
    EXPECT_EQ(model.Settings().width, 400);

    PresentationModel bare;
    bare.SetUp({"Zeta", "Beta"});
    EXPECT_EQ(bare.Settings().fontName, "Beta") << "no preferred font: the first of the sorted list";
}

TEST(PresentationModel, SettingsKeepTheirRangesAndFontsTheList) {
    PresentationModel model;
    model.SetUp(ScreenFonts);
    // below and above are the nearest refused values on either side, so the accepted ends are
    // below + 1 and above - 1: for fontSize 5 and 145, these are 6 and 144.
    const struct {
        int16_t PresentationValues::*setting;
        int16_t below, above;
    } ranges[] = {
        {&PresentationValues::bold, -1, 3},        {&PresentationValues::fontSize, 5, 145},
        {&PresentationValues::width, 63, 801},     {&PresentationValues::height, 63, 801},
        {&PresentationValues::borderSize, -1, 51}, {&PresentationValues::frameSize, -1, 51},
        {&PresentationValues::shadowOffset, 0, 6}, {&PresentationValues::shadowDirection, -1, 8},
    };
    for (const auto& range : ranges) {
        // Taken anew for each range, since the pass before left its own setting at the upper end.
        const PresentationValues before = model.Settings();
        EXPECT_FALSE(model.setNumber(range.setting, range.below));
        EXPECT_FALSE(model.setNumber(range.setting, range.above));
        EXPECT_EQ(model.Settings(), before);
        EXPECT_TRUE(model.setNumber(range.setting, static_cast<int16_t>(range.below + 1)));
        EXPECT_TRUE(model.setNumber(range.setting, static_cast<int16_t>(range.above - 1)));
    }
    EXPECT_FALSE(model.setFontName("Comic Sans MS"));
    // Choosing a font minds the case although sorting the list does not: "ARIAL" matches neither
    // spelling on offer.
    EXPECT_FALSE(model.setFontName("ARIAL"));
    EXPECT_EQ(model.Settings().fontName, "Arial");
}

TEST(PresentationModel, OnlyFramingMakesItDirtyAndSavingOrReadingClean) {
    testsupport::TempDir folder;
    PresentationModel model = changedModel();
    model.setSource(solid(30, 20, Qt::red));
    EXPECT_FALSE(model.Dirty()) << "settings and the source change nothing shown";
    EXPECT_TRUE(model.HasContents());
    model.setSource(platform::gui::Picture());
    EXPECT_TRUE(model.Source().isEmpty());
    EXPECT_TRUE(model.HasContents()) << "never set back";

    model.MarkFramed();
    EXPECT_TRUE(model.Dirty());
    std::optional<clsMemMan> store = storeOf(model);
    ASSERT_TRUE(store);
    const std::string path = folder.file("Harbour.vjPres");
    ASSERT_TRUE(store->Cache(path));
    // The model does not write the file itself. It is told of the save once the file is written,
    // and then turns clean and takes the path as its name.
    model.Saved(path);
    EXPECT_FALSE(model.Dirty());
    EXPECT_EQ(model.Name(), path);

    // Dirty again, so that there is something for Take to clear.
    model.MarkFramed();
    const auto opened = readOf(model, path);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(model.Dirty()) << "reading takes nothing yet";
    // The name differs from the path that was read, which shows that the model is named by what
    // Take is given.
    model.Take(*opened, "/elsewhere.vjPres");
    EXPECT_FALSE(model.Dirty());
    EXPECT_EQ(model.Name(), "/elsewhere.vjPres");
}

TEST(PresentationModel, WhatIsSavedReadsBackAndTakesItsPlace) {
    testsupport::TempDir folder;
    const std::string path = folder.file("Harbour.vjPres");
    PresentationModel saved = changedModel();
    const platform::gui::Picture source = solid(30, 20, QColor(10, 200, 30));
    saved.setSource(source);
    ASSERT_TRUE(storeOf(saved)->Cache(path));

    PresentationModel model;
    model.SetUp(ScreenFonts);
    // Both this and the flag below are set apart from what the file's model had (its canvas was
    // 0x0D0E0F), so a value carried through the file would show up after Take.
    model.setCanvasColor(0x00FF00);
    model.setAsArtWork(true);
    const auto opened = readOf(model, path);
    ASSERT_TRUE(opened);
    // The result is complete before Take: the settings already match and the picture is decoded.
    EXPECT_EQ(opened->settings, saved.Settings());
    EXPECT_EQ(opened->source.image(), source.image());
    model.Take(*opened, path);
    EXPECT_EQ(model.Settings(), saved.Settings());
    EXPECT_EQ(model.Source().image(), source.image());
    EXPECT_TRUE(model.HasContents());
    EXPECT_EQ(model.CanvasColor(), 0x00FF00) << "not stored: the page keeps its own";
    EXPECT_TRUE(model.AsArtWork()) << "not stored either";

    // Without a source: the source is removed, nothing else about it changes.
    PresentationModel empty = changedModel();
    const std::string emptyPath = folder.file("Empty.vjPres");
    ASSERT_TRUE(storeOf(empty)->Cache(emptyPath));
    const auto none = readOf(model, emptyPath);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->source.isEmpty());
    // The model still holds the first file's picture, so this shows that Take replaces it with an
    // empty one and does not skip it.
    model.Take(*none, emptyPath);
    EXPECT_TRUE(model.Source().isEmpty());
    EXPECT_TRUE(model.HasContents());
}

// A save's store is made in its job from what the presentation held as the
// save began: the page may show another picture by the time it runs, and a
// camera's photo put into image text stops with the job.
TEST(PresentationModel, TheSavesStoreHoldsThePresentationAsItWasAndStopsWithItsJob) {
    testsupport::TempDir folder;
    PresentationModel model = changedModel();
    const platform::gui::Picture source = solid(30, 200, QColor(10, 200, 30));
    model.setSource(source);
    // The work is made here but run only after the picture and the caption below have changed. It
    // must hold its own copy of both; if it looked at the model when run, the file would contain
    // the red picture.
    const PresentationModel::StoreWork work = model.Store(core::Date{45000});
    model.setSource(solid(5, 5, Qt::red));
    model.setText(&PresentationValues::caption, "changed since");

    std::atomic<bool> stop = false;
    StoppableSteps steps(stop);
    const std::string path = folder.file("Harbour.vjPres");
    ASSERT_TRUE(work(steps)->Cache(path));
    // Read with a freshly set up model because the file's font, "Beta", is taken only if the list
    // has it.
    const auto opened = readOf(changedModel(), path);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->source.image(), source.image());
    EXPECT_EQ(opened->settings, changedModel().Settings());

    // The steps look at this flag each time, so the same work run again now meets the stop. It
    // ends by throwing, not by returning an empty store.
    stop = true;
    EXPECT_THROW(work(steps), modMain::JobCancelled);
}

TEST(PresentationModel, ReadingKeepsTheChoicesItCannotTakeAndRefusesUnreadablePictures) {
    testsupport::TempDir folder;
    PresentationValues values = changedModel().Settings();
    values.fontName = "Comic Sans MS";
    const std::string unknownFont = folder.file("font.vjPres");
    // Written straight from the values, since the model's own setFontName would refuse this font.
    ASSERT_TRUE(artwork::PresentationStore(values, core::Date{45000}).Cache(unknownFont));

    PresentationModel model;
    model.SetUp(ScreenFonts);
    auto opened = readOf(model, unknownFont);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->settings.fontName, "Arial") << "the list's choice stays";
    EXPECT_EQ(opened->settings.caption, "Harbour at dusk");

    PresentationModel notSetUp;
    // The file holds direction 6, which is within the reader's range, but a model that is not set
    // up offers no directions and keeps its -1.
    opened = readOf(notSetUp, unknownFont);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->settings.shadowDirection, -1) << "no direction can be chosen yet";

    // The same values were accepted a moment ago, so only the picture can cause the refusal. It
    // refuses the whole file; the settings are not taken without it.
    values.sourceImage = "not a picture";
    const std::string badPicture = folder.file("picture.vjPres");
    ASSERT_TRUE(artwork::PresentationStore(values, core::Date{45000}).Cache(badPicture));
    const auto badRead = readOf(model, badPicture);
    EXPECT_TRUE(badRead.IsRefused());
    EXPECT_EQ(badRead.Reason(), "The stored picture cannot be read.");
    EXPECT_TRUE(readOf(model, folder.file("missing.vjPres")).IsRefused());
}

// An open reads its file in a job with the choices the presentation had as
// the open began. Its read stops with the job between the file's rows, and
// so does the decoding of its picture, the read's second step, which reads
// the stop a band of rows at a time: stopped early, half-way or at its last
// band, it ends there.
TEST(PresentationModel, TheOpensReadTakesTheChoicesAsTheyWereAndStopsWithItsJob) {
    testsupport::TempDir folder;
    PresentationValues values = changedModel().Settings();
    // The height makes the decoding long enough to be stopped at several places.
    values.sourceImage = solid(30, 1000, QColor(10, 200, 30)).fileBytes();
    values.fontName = "Comic Sans MS";
    const std::string path = folder.file("font.vjPres");
    ASSERT_TRUE(artwork::PresentationStore(values, core::Date{45000}).Cache(path));

    PresentationModel model;
    model.SetUp(ScreenFonts);
    const PresentationModel::ReadWork work = model.Read(path);
    // The new list has the file's font, so work that looked at the model when run would bring back
    // "Comic Sans MS" and not "Arial".
    model.SetUp({"Comic Sans MS", "Arial"});
    ASSERT_TRUE(model.setFontName("Comic Sans MS"));

    // A limit that is not reached lets the work finish while still counting the asks of step 2,
    // the decoding.
    StopsAtAsk never(2, std::numeric_limits<int>::max());
    const auto opened = work(never);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->settings.fontName, "Arial") << "the list as the open began lacks the file's font";
    EXPECT_EQ(opened->source.widthPixels(), 30);
    EXPECT_EQ(opened->source.heightPixels(), 1000);
    const int decodingAsks = never.Asks();
    // 1000 / 64 is 15 in whole numbers. The test ends here if there are fewer asks, so the half
    // used below is at least 7.
    ASSERT_GE(decodingAsks, 1000 / 64) << "the stop is read a band at a time";

    // Relies on the decoding asking equally often in every run: the last ask counted above must
    // come again for the stop to be met there. With 16 asks the stops would be at 1, 2, 8 and 16.
    for (const int stopAt : {1, 2, decodingAsks / 2, decodingAsks}) {
        StopsAtAsk decoding(2, stopAt);
        EXPECT_THROW(work(decoding), modMain::JobCancelled) << stopAt;
        EXPECT_EQ(decoding.Asks(), stopAt) << "the decoding ended where it read the stop";
    }
    // Set before the work starts, so this time the stop is met while the file is read, before any
    // decoding.
    std::atomic<bool> stop = true;
    StoppableSteps reading(stop);
    EXPECT_THROW(work(reading), modMain::JobCancelled);
}
