// The Presentation page's document: saving and opening presentation files,
// refused files, a failed write, and the question at exit.
#include "artwork/presentation/PresentationColorButton.h"
#include "artwork/presentation/tests/PresentationFixture.h"
#include "artwork/shared/EfxPictureBox.h"
#include "core/ui/tests/ModalDialogDriver.h"
#include "testsupport/EscapeWhenWaiting.h"
#include "testsupport/GiveUp.h"
#include "testsupport/ImageBytes.h"
#include "testsupport/JobTestSupport.h"
#include "testsupport/StoppableImageServer.h"
#include "testsupport/TempDir.h"
#include "widgets/Zbslider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QCoreApplication>
#include <QTest>
#include <atomic>
#include <filesystem>
#include <thread>

using presentationtest::PresentationTest;
using testsupport::control;
using Strings = std::vector<std::string>;

namespace {

// Everything a read can change on the page, to compare pages by.
struct Shown {
    // shownOn fills this struct by position, so a member added or moved here needs its value at
    // the same place in that function's list.
    std::string caption, font;
    // The three boxes are kept as Qt::CheckState numbers, so a grey box (1) would not compare
    // equal to a ticked one (2). The direction is the index in its list, not the text.
    int bold, italic, shadow, direction;
    int32_t captionColor, borderColor, frameColor, shadowColor, canvasColor;
    int16_t fontSize, width, height, border, frame, offset;
    bool operator==(const Shown&) const = default;
};

// Reads the controls themselves and not the model, so a comparison sees what the user sees,
// including edits that have not been applied.
Shown shownOn(const Presentation& page) {
    return {control<QLineEdit>(page, "txtCaption").text().toStdString(),
            control<QComboBox>(page, "cmbFont").currentText().toStdString(),
            control<QCheckBox>(page, "chkBold").checkState(),
            control<QCheckBox>(page, "chkItalic").checkState(),
            control<QCheckBox>(page, "chkShadow").checkState(),
            control<QComboBox>(page, "cmbShadowDirection").currentIndex(),
            control<PresentationColorButton>(page, "cmdCaptionColor").Color(),
            control<PresentationColorButton>(page, "cmdBorderColor").Color(),
            control<PresentationColorButton>(page, "cmdFrameColor").Color(),
            control<PresentationColorButton>(page, "cmdShadowColor").Color(),
            control<PresentationColorButton>(page, "cmdCanvasColor").Color(),
            control<Zbslider>(page, "sldFontSize").Value(),
            control<Zbslider>(page, "sldWidth").Value(),
            control<Zbslider>(page, "sldHeight").Value(),
            control<Zbslider>(page, "sldBorder").Value(),
            control<Zbslider>(page, "sldFrame").Value(),
            control<Zbslider>(page, "sldShadowOffset").Value()};
}

// Needs a page that has been initialized, since the font list it chooses from is filled there.
// Each slider value differs from its default (font size 33 against 18, width 120 against 400), so
// a value that an open fails to bring back shows up in a comparison. The canvas colour is left
// alone because the file does not store it.
void changeEverything(Presentation& page) {
    control<QLineEdit>(page, "txtCaption").setText("Harbour at dusk");
    control<QComboBox>(page, "cmbFont").setCurrentText("DejaVu Sans");
    control<QCheckBox>(page, "chkBold").setCheckState(Qt::Checked);
    control<QCheckBox>(page, "chkItalic").setCheckState(Qt::Checked);
    control<QCheckBox>(page, "chkShadow").setCheckState(Qt::Checked);
    control<QComboBox>(page, "cmbShadowDirection").setCurrentIndex(6);
    // Each of these colours has three different bytes, and no two colours share one, so swapped
    // channels or swapped buttons would both be noticed.
    control<PresentationColorButton>(page, "cmdCaptionColor").setColor(0x010203);
    control<PresentationColorButton>(page, "cmdBorderColor").setColor(0x040506);
    control<PresentationColorButton>(page, "cmdFrameColor").setColor(0x070809);
    control<PresentationColorButton>(page, "cmdShadowColor").setColor(0x0A0B0C);
    control<Zbslider>(page, "sldFontSize").setValue(33);
    control<Zbslider>(page, "sldWidth").setValue(120);
    control<Zbslider>(page, "sldHeight").setValue(96);
    control<Zbslider>(page, "sldBorder").setValue(4);
    control<Zbslider>(page, "sldFrame").setValue(6);
    control<Zbslider>(page, "sldShadowOffset").setValue(3);
}

// A red source framed with every setting changed, unsaved, as the
// presentation "/old/Harbour.vjPres".
void showChangedDocument(Presentation& page) {
    // The order matters: Initialize fills the font list before changeEverything picks from it, and
    // Apply comes after the edits so that the framed picture shows them. Apply also leaves the
    // page dirty, which the tests of refused and cancelled opens count on when they expect Dirty()
    // to stay true.
    page.Initialize();
    page.setWorkpicture(platform::gui::Picture(testsupport::solidImage(30, 20, Qt::red)));
    changeEverything(page);
    page.Apply();
    page.setPresentationName("/old/Harbour.vjPres");
}

} // namespace

// Saves from one page and opens in a second, newly made one, so the values compared at the end can
// have come only from the file and not from controls that still held them.
TEST_F(PresentationTest, EverySavedValueOpensAgain) {
    testsupport::TempDir folder;
    const std::string path = folder.file("Harbour.vjPres");
    makePage();
    page->Initialize();
    const platform::gui::Picture source(testsupport::solidImage(30, 20, QColor(10, 200, 30)));
    page->setWorkpicture(source);
    changeEverything(*page);
    page->Apply();
    ASSERT_TRUE(page->Dirty());
    ASSERT_TRUE(page->SavePresentation(path));
    EXPECT_FALSE(page->Dirty());
    EXPECT_EQ(page->PresentationName(), path);
    // The status line shows the file's name alone, while PresentationName keeps the full path that
    // a later save needs.
    EXPECT_EQ(window.statusText, "Presentation: Harbour.vjPres");
    const Shown saved = shownOn(*page);

    // A new page on a new recording server: the calls looked at below are then those of the open
    // and not those of the first page's Apply.
    makePage();
    page->Initialize();
    // Green is not the default canvas colour, which is white, so an open that reset the colour
    // would be caught.
    control<PresentationColorButton>(*page, "cmdCanvasColor").setColor(0x00FF00);
    // As art work the source goes to the framing unscaled, so the last server call carries the
    // picture itself and can be compared pixel for pixel. A design would be fitted through imh08
    // first, and imh03 would receive that result instead.
    page->setAsArtWork(true);
    ASSERT_TRUE(page->OpenPresentation(path));
    Shown expected = saved;
    expected.canvasColor = 0x00FF00; // not stored: the page keeps its own
    EXPECT_EQ(shownOn(*page), expected);
    EXPECT_TRUE(page->AsArtWork()) << "not stored either";
    EXPECT_FALSE(page->Dirty());
    EXPECT_EQ(page->PresentationName(), path);
    EXPECT_TRUE(page->HasContents());
    EXPECT_TRUE(reported.empty());
    // The source came back pixel for pixel and was framed at once.
    const auto& frame = server->calls.back();
    ASSERT_EQ(frame.method, "imh03");
    EXPECT_EQ(testsupport::decodedImage(frame.text(0)), source.image());
    EXPECT_EQ(window.calls.front(), "SetEnabled false");
    EXPECT_TRUE(window.enabled) << "the busy state ended";
}

// Looks at the model beside the controls: edits must have reached it, and a save must read from it
// without writing anything back to the page.
TEST_F(PresentationTest, TheControlsEditsAreTheModelsAndSavingChangesNoControl) {
    testsupport::TempDir folder;
    makePage();
    showChangedDocument(*page);
    const artwork::PresentationValues& settings = page->Model().Settings();
    EXPECT_EQ(settings.caption, "Harbour at dusk");
    EXPECT_EQ(settings.fontName, "DejaVu Sans");
    EXPECT_EQ(settings.italic, artwork::CheckValue::Ticked);
    EXPECT_EQ(settings.shadowDirection, 6);
    EXPECT_EQ(settings.frameColor, 0x070809);
    EXPECT_EQ(settings.height, 96);
    // No Apply follows this edit, so the next check holds only if the model takes the colour as
    // soon as the button changes.
    control<PresentationColorButton>(*page, "cmdCanvasColor").setColor(0x00FF00);
    EXPECT_EQ(page->Model().CanvasColor(), 0x00FF00);

    // Taken after the canvas colour was changed, so that the comparison after the save covers that
    // edit too.
    const Shown before = shownOn(*page);
    ASSERT_TRUE(page->SavePresentation(folder.file("Harbour.vjPres")));
    EXPECT_EQ(shownOn(*page), before);
    EXPECT_EQ(page->Model().Settings().caption, "Harbour at dusk");
}

// Checks the numbers in the file in both directions: first what a save writes for the boxes, read
// from the store without a page, then what an open makes of 0, 1 and 2.
TEST_F(PresentationTest, CheckBoxesAreWrittenAndReadAsTheFileCodesThem) {
    testsupport::TempDir folder;
    const std::string saved = folder.file("saved.vjPres");
    makePage();
    page->Initialize();
    // click() toggles a box as a user would. Bold is clicked once and ends ticked; shadow is
    // clicked twice and ends as it began, which has to be written as 0.
    control<QCheckBox>(*page, "chkBold").click();
    control<QCheckBox>(*page, "chkShadow").click();
    control<QCheckBox>(*page, "chkShadow").click();
    ASSERT_TRUE(page->SavePresentation(saved));
    clsMemMan store;
    ASSERT_TRUE(store.Restore(saved));
    // A presentation's record has 18 columns, and the vector is given that size before it is read
    // into. Columns 4, 5 and 6 hold bold, italic and shadow.
    std::vector<core::Variant> record(18);
    ASSERT_TRUE(store.GetVariable("Presentation", record));
    EXPECT_EQ(record[4], core::Variant(int16_t{1})) << "ticked";
    EXPECT_EQ(record[5], core::Variant(int16_t{0}));
    EXPECT_EQ(record[6], core::Variant(int16_t{0})) << "ticked and unticked again";

    // 1 is ticked; 2, the file's grey, is how ticked boxes were once written.
    artwork::PresentationValues values;
    values.bold = 1;
    values.italic = 2;
    values.shadow = 0;
    const std::string written = folder.file("written.vjPres");
    // Written straight from values and not through a page, because a page writes a tick as 1 and
    // so could not produce the 2 that this half of the test needs.
    ASSERT_TRUE(artwork::PresentationStore(values, core::Date{45000}).Cache(written));
    makePage();
    page->Initialize();
    // Ticked before the open so that the stored 0 has something to undo; on an untouched box the
    // check would pass even if the value were ignored.
    control<QCheckBox>(*page, "chkShadow").setCheckState(Qt::Checked);
    ASSERT_TRUE(page->OpenPresentation(written));
    for (const auto& [name, state] : {std::pair<const char*, Qt::CheckState>{"chkBold", Qt::Checked},
                                      {"chkItalic", Qt::Checked},
                                      {"chkShadow", Qt::Unchecked}}) {
        EXPECT_EQ(control<QCheckBox>(*page, name).checkState(), state) << name;
        EXPECT_FALSE(control<QCheckBox>(*page, name).isTristate()) << name << ": no grey box";
    }
    // The 2 from the file becomes Ticked in the model as well, so the old code does not live on
    // behind a box that looks ticked.
    EXPECT_EQ(page->Model().Settings().italic, artwork::CheckValue::Ticked);
}

// The page holds unsaved changes here, and a refused open must keep them unsaved. The next test
// covers the same refusals over a page with nothing to save.
TEST_F(PresentationTest, FilesThatHoldNoPresentationAreRefusedAndChangeNothing) {
    testsupport::TempDir folder;
    // Starts from a complete presentation and spoils one thing at a time: the kind in the header's
    // first column, or the presence of the record. The lambdas use EXPECT and not ASSERT because a
    // fatal assertion can stand only in a function that returns void.
    const auto storeWith = [&](const char* name, const char* kind, bool record) {
        clsMemMan store = artwork::PresentationStore({}, core::Date{45000});
        std::vector<core::Variant> row(18);
        store.GetVariable("$$Header$$", row);
        row[0] = kind;
        store.SetVariable("$$Header$$", row);
        if (!record)
            store.DeleteVariable("Presentation");
        const std::string path = folder.file(name);
        EXPECT_TRUE(store.Cache(path));
        return path;
    };
    // A presentation's values in fewer or more columns than its 18.
    const auto withColumns = [&](const char* name, int32_t columns) {
        // The rows are read from a proper store of 18 columns and then cut or padded to the width
        // wanted: 5 keeps the first five values, 19 adds one zero at the end. The kind in column 0
        // survives either way, so the number of columns is what sets these files apart.
        clsMemMan written = artwork::PresentationStore({}, core::Date{45000});
        clsMemMan store;
        // The width is set before the rows go in, as each row is resized to match it.
        store.Columns(columns);
        for (const char* entry : {"$$Header$$", "Presentation"}) {
            std::vector<core::Variant> row(18);
            written.GetVariable(entry, row);
            row.resize(static_cast<size_t>(columns), core::Variant(int16_t{0}));
            store.SetVariable(entry, row);
        }
        const std::string path = folder.file(name);
        EXPECT_TRUE(store.Cache(path));
        return path;
    };
    // The first file differs from a good one only in the case of a letter, so the kind has to be
    // compared exactly.
    const std::string paths[] = {storeWith("case.vjPres", "presentation", true),
                                 storeWith("mosaic.vjMos", "Mosaic", true),
                                 storeWith("header-only.vjPres", "Presentation", false),
                                 folder.file("missing.vjPres"),
                                 withColumns("five-columns.vjPres", 5),
                                 withColumns("seventeen-columns.vjPres", 17),
                                 withColumns("nineteen-columns.vjPres", 19)};
    // One page serves for all the paths: each refusal must leave it as it was, so the next file
    // meets the same document, and damage from one file would show in the rounds after it.
    makePage();
    showChangedDocument(*page);
    const Shown before = shownOn(*page);
    const QImage shown = page->Workpicture().image();
    for (const std::string& path : paths) {
        // Emptied for each file, so that the count of one report belongs to this file alone.
        reported.clear();
        EXPECT_FALSE(page->OpenPresentation(path)) << path;
        ASSERT_EQ(reported.size(), 1u) << path;
        EXPECT_EQ(reported[0].code, 300);
        EXPECT_EQ(shownOn(*page), before);
        EXPECT_EQ(page->Workpicture().image(), shown);
        EXPECT_EQ(page->PresentationName(), "/old/Harbour.vjPres");
        EXPECT_TRUE(page->Dirty());
        EXPECT_TRUE(window.enabled);
    }
}

// Over a presentation opened from its file and not changed since, every
// refused file is reported with why, and leaves the page as it was, clean,
// so that nothing asks to save it afterwards.
TEST_F(PresentationTest, ARefusedFileLeavesAnOpenDocumentAsItWasAndNothingToSave) {
    testsupport::TempDir folder;
    const std::string open = folder.file("Harbour.vjPres");
    makePage();
    showChangedDocument(*page);
    // The save gives the page its name and makes it clean, which is the state that the refusals
    // below must not disturb.
    ASSERT_TRUE(page->SavePresentation(open));
    // The saved bytes serve twice: half of them make the store that is cut short, and at the end
    // they prove that no refusal wrote to the open document's file.
    const std::string good = testsupport::readFile(open);

    const auto file = [&](const char* name, const std::string& bytes) {
        testsupport::writeFile(folder.path() / name, bytes);
        return folder.file(name);
    };
    // The store is taken by value, so it can be written here while the one the caller built stays
    // as it is.
    const auto store = [&](const char* name, clsMemMan made) {
        EXPECT_TRUE(made.Cache(folder.file(name)));
        return folder.file(name);
    };
    // The caption differs from the one on show, so a page that filled its controls before it had
    // tried the picture would be found out by the comparison.
    const auto withPicture = [&](const char* name, const std::string& image) {
        artwork::PresentationValues values;
        values.sourceImage = image;
        values.caption = "Not to be shown";
        return store(name, artwork::PresentationStore(values, core::Date{45000}));
    };
    // Takes a Variant and not a string, so that the header can also hold a number where the kind's
    // text belongs.
    const auto withKind = [&](const char* name, const core::Variant& kind) {
        clsMemMan made = artwork::PresentationStore({}, core::Date{45000});
        std::vector<core::Variant> header(18);
        made.GetVariable("$$Header$$", header);
        header[0] = kind;
        made.SetVariable("$$Header$$", header);
        return store(name, made);
    };
    clsMemMan headerOnly = artwork::PresentationStore({}, core::Date{45000});
    headerOnly.DeleteVariable("Presentation");
    clsMemMan portfolio;
    portfolio.Columns(5);
    // A portfolio differs from a presentation both in its five columns and in its kind. The reason
    // expected below is the kind, the one that tells the user something.
    portfolio.SetVariable("$$Header$$", {"Portfolio", "1.0", core::Date{45000}, int16_t{0}, int16_t{0}});
    portfolio.SetVariable("Rose", {testsupport::imageBytes("BMP", 8, 8, Qt::blue), "", "Rose", true, int16_t{0}});
    // Whole, this is a good picture that the server is made to refuse. Its first 40 bytes end
    // inside the BMP's headers, which take 14 and 40 bytes, so the short copy has no pixels at
    // all.
    const std::string bmp = testsupport::imageBytes("BMP", 12, 8, Qt::blue);

    const std::string otherKind = "The document is not a Presentation.";
    const std::string noPicture = "The stored picture cannot be read.";
    // The reason is compared as a whole, so a change of wording has to be made here too. Most
    // cases leave out the last member and get its default, false.
    const struct {
        const char* what;
        std::string path;
        std::string reason;
        bool serverRefusesFraming = false;
    } cases[] = {
        {"a missing file", folder.file("missing.vjPres"), "The document is empty."},
        {"an empty file", file("empty.vjPres", ""), "Input past end of file"},
        {"bytes that are no store", file("noise.vjPres", "no store file at all"), "Invalid file format"},
        {"a store cut short", file("cut.vjPres", good.substr(0, good.size() / 2)), "Input past end of file"},
        {"a mosaic", withKind("mosaic.vjPres", "Mosaic"), otherKind},
        {"a kind in other letters", withKind("case.vjPres", "presentation"), otherKind},
        {"a kind that is no text", withKind("number.vjPres", int16_t{7}), otherKind},
        {"a portfolio", store("album.vjPres", portfolio), otherKind},
        {"a header without its record", store("header.vjPres", headerOnly),
         "The document has no entry \"Presentation\"."},
        {"image text that makes no picture", withPicture("garbage.vjPres", "not a picture at all"), noPicture},
        {"a picture cut short", withPicture("short.vjPres", bmp.substr(0, 40)), noPicture},
        {"a picture the server will not frame", withPicture("unframed.vjPres", bmp),
         "The stored picture cannot be framed: Image processing error ( The canvas cannot be made)", true},
    };
    const Shown before = shownOn(*page);
    const QImage shown = page->Workpicture().image();
    for (const auto& c : cases) {
        // Cleared in each round, so that a refusal scripted for one case cannot reach another and
        // hide the reason expected there.
        server->script.clear();
        if (c.serverRefusesFraming)
            server->script["imh03"] = "|_error_|The canvas cannot be made";
        reported.clear();

        EXPECT_FALSE(page->OpenPresentation(c.path)) << c.what;
        ASSERT_EQ(reported.size(), 1u) << c.what;
        EXPECT_EQ(reported[0].code, 300) << c.what;
        EXPECT_EQ(reported[0].detail, c.reason) << c.what;
        EXPECT_EQ(shownOn(*page), before) << c.what;
        EXPECT_EQ(page->Workpicture().image(), shown) << c.what;
        EXPECT_EQ(page->PresentationName(), open) << c.what;
        EXPECT_EQ(window.statusText, "Presentation: Harbour.vjPres") << c.what;
        EXPECT_FALSE(page->Dirty()) << c.what;
        EXPECT_TRUE(window.enabled) << c.what;
        // If a question did appear, the driver would answer Cancel, so the test would not wait for
        // a user, and the dialog would be found in driver.seen.
        ModalDialogDriver driver(ModalDialogDriver::pressCancel);
        EXPECT_EQ(page->PromptToSave(), modMain::SaveAnswer::DontSave) << c.what;
        EXPECT_TRUE(driver.seen.empty()) << c.what;
    }
    EXPECT_EQ(testsupport::readFile(open), good) << "the open document's file is untouched";
}

// A file saved without a source must replace the one on the page and not leave it in place: the
// second page starts with a red source that has to be gone after the open.
TEST_F(PresentationTest, APresentationWithoutASourceRemovesTheSourceWhenOpened) {
    testsupport::TempDir folder;
    const std::string path = folder.file("empty.vjPres");
    makePage();
    page->Initialize();
    ASSERT_TRUE(page->SavePresentation(path)) << "a page that never had a source";

    makePage();
    page->Initialize();
    page->setWorkpicture(platform::gui::Picture(testsupport::solidImage(30, 20, Qt::red)));
    page->Apply();
    // Noted before the open, because the blank picture that stands in for a missing source is made
    // in the size of the display.
    const QSize display = control<EfxPictureBox>(*page, "picPicture").size();
    // Drops the calls of the Apply above, so that the two expected below are those of the open.
    server->reset();
    ASSERT_TRUE(page->OpenPresentation(path));
    // The blank display is framed: first fitted (a design), then framed.
    ASSERT_EQ(server->methods(), (Strings{"imh08", "imh03"}));
    // Argument 2 of the fitting call is the picture handed in, so this shows what the page gave
    // the server and not what came back.
    const QImage blank = testsupport::decodedImage(server->calls[0].text(2));
    EXPECT_EQ(blank.size(), display);
    EXPECT_NE(blank.pixelColor(5, 5), QColor(Qt::red));
    server->reset();
    // A second framing starts from the source the page has kept. If the open had only changed the
    // display, red would turn up again here.
    page->Apply();
    EXPECT_NE(testsupport::decodedImage(server->calls[0].text(2)).pixelColor(5, 5), QColor(Qt::red))
        << "the red source is gone";
    EXPECT_TRUE(page->HasContents());
}

// Freeing the pictures an open replaces (a camera's photo and the file it
// was read from: hundreds of megabytes) takes longer than the window may
// stand still: the open does it off the window's thread.
TEST_F(PresentationTest, TheOpenFreesThePictureItReplacesOffTheWindowsThread) {
    testsupport::TempDir folder;
    const std::string path = folder.file("empty.vjPres");
    makePage();
    page->Initialize();
    ASSERT_TRUE(page->SavePresentation(path));

    // Declared outside the loop because the recording image reports to it when its pixels go,
    // which happens inside the open and not at a point the test chooses.
    testsupport::PixelsFreed freeing;
    QImage pixels = testsupport::solidImage(30, 20, Qt::green).convertToFormat(QImage::Format_RGB32);
    // The source framed, or kept to go back to while a newer picture is
    // not framed yet.
    for (const bool givenAnother : {false, true}) {
        // The two rounds cover two places where a page can hold the old picture: as the source
        // last framed, and as the one it falls back on while a newer one waits for Apply.
        SCOPED_TRACE(givenAnother ? "another picture given since" : "framed");
        freeing.done = false;
        makePage();
        page->Initialize();
        // The source's pixels, which say on which thread they are freed.
        page->setWorkpicture(platform::gui::Picture(testsupport::imageRecordingItsFreeing(pixels, freeing)));
        page->Apply();
        if (givenAnother)
            page->setWorkpicture(platform::gui::Picture(testsupport::solidImage(30, 20, Qt::red)));
        // The page must still hold the picture at this point, or the freeing noted below would not
        // be the work of the open.
        ASSERT_FALSE(freeing.done);

        ASSERT_TRUE(page->OpenPresentation(path));
        EXPECT_TRUE(freeing.done);
        EXPECT_FALSE(freeing.onWindowThread);
        EXPECT_TRUE(window.enabled);
    }
}

// Looks past the refusal itself: after it the page must still frame its own source, so the
// rejected picture may not linger as the one to use next.
TEST_F(PresentationTest, APresentationWhosePictureCannotBeShownIsRefusedAndChangesNothing) {
    testsupport::TempDir folder;
    const auto fileWith = [&](const char* name, const std::string& image) {
        artwork::PresentationValues values;
        values.sourceImage = image;
        values.caption = "Not to be shown";
        // The page on show has font size 33 and another caption, so either value reaching a
        // control would break the comparison.
        values.fontSize = 40;
        const std::string path = folder.file(name);
        EXPECT_TRUE(artwork::PresentationStore(values, core::Date{45000}).Cache(path));
        return path;
    };
    struct Case {
        const char* what;
        std::string path;
        bool serverRefusesFraming;
    };
    const Case cases[] = {
        {"image text that makes no picture", fileWith("broken.vjPres", "not a picture at all"), false},
        {"a picture the server will not frame",
         fileWith("unframed.vjPres", testsupport::imageBytes("BMP", 12, 8, Qt::blue)), true},
    };
    for (const Case& c : cases) {
        // A new page and server for each case, so the second starts from the same unsaved document
        // and without leftovers from the first.
        makePage();
        showChangedDocument(*page);
        const Shown before = shownOn(*page);
        const QImage shown = page->Workpicture().image();
        if (c.serverRefusesFraming)
            server->script["imh03"] = "|_error_|The canvas cannot be made";
        reported.clear();
        // Only the calls made while the document was set up should go: the refusal scripted just
        // above has to outlast this, or the second case would open.
        server->reset();

        EXPECT_FALSE(page->OpenPresentation(c.path)) << c.what;
        ASSERT_EQ(reported.size(), 1u) << c.what;
        EXPECT_EQ(reported[0].code, 300) << c.what;
        EXPECT_EQ(shownOn(*page), before) << c.what;
        EXPECT_EQ(page->Workpicture().image(), shown) << c.what;
        EXPECT_EQ(page->PresentationName(), "/old/Harbour.vjPres") << c.what;
        EXPECT_TRUE(page->Dirty()) << c.what << ": the changes on show are still unsaved";
        EXPECT_TRUE(window.enabled) << c.what;

        // What the page frames next is still its own picture.
        server->script.clear();
        server->reset();
        page->Apply();
        // Fatal on purpose, because the next line takes the first call and there must be one.
        ASSERT_FALSE(server->calls.empty());
        EXPECT_EQ(testsupport::decodedImage(server->calls[0].text(2)).pixelColor(5, 5), QColor(Qt::red)) << c.what;
    }
}

TEST_F(PresentationTest, AFailedWriteReportsKeepsTheNameTheChangesAndTheOldFile) {
    testsupport::TempDir folder;
    const std::string path = folder.file("Harbour.vjPres");
    makePage();
    page->Initialize();
    page->setWorkpicture(platform::gui::Picture(testsupport::solidImage(30, 20, Qt::red)));
    page->Apply();
    // This first save succeeds and gives the page its name and the old file, the two things that
    // the failures below must not touch.
    ASSERT_TRUE(page->SavePresentation(path));
    const std::string old = testsupport::readFile(path);
    control<QLineEdit>(*page, "txtCaption").setText("Changed");
    page->Apply();

    // From here the fixture's writer puts "/dev/null/" before the path. As /dev/null is no folder,
    // nothing can be created below it and the store's own writer fails.
    writeFails = true;
    // Two failures with different risks: under a new name the page must not take that name over,
    // and under its own name the old file must stay readable.
    EXPECT_FALSE(page->SavePresentation(folder.file("Other.vjPres")));
    EXPECT_FALSE(page->SavePresentation(path));
    ASSERT_EQ(reported.size(), 2u);
    // A failed save is reported as 320, a refused open as 300.
    EXPECT_EQ(reported[1].code, 320);
    EXPECT_FALSE(reported[1].detail.empty()) << "the store's reason";
    EXPECT_EQ(page->PresentationName(), path);
    EXPECT_TRUE(page->Dirty());
    EXPECT_EQ(testsupport::readFile(path), old);
    EXPECT_FALSE(std::filesystem::exists(folder.file("Other.vjPres")));
}

// A camera's photo makes a file of tens of megabytes: the save runs as a
// job off the window's thread, with the window busy, and Escape while it
// writes leaves the old file whole and the name, the unsaved changes and
// the status line as they were.
TEST_F(PresentationTest, ASaveIsAJobThatEscapeStopsWithTheFileAndTheDocumentAsTheyWere) {
    testsupport::TempDir folder;
    const std::string path = folder.file("Harbour.vjPres");
    // Plain text and not a store, so even a partial write over it would show when the file is read
    // back.
    testsupport::writeFile(path, "the old file");
    makePage();
    showChangedDocument(*page);
    // Set by hand to give the status line a known text to keep, since a save that succeeded would
    // replace it.
    window.SetStatusText("Presentation: /old/Harbour.vjPres");
    QWidget shown;
    shown.show();
    const std::thread::id windowsThread = std::this_thread::get_id();
    // Atomic because the save's worker sets it while the poll on the other side reads it. The two
    // plain flags below need no such care: the test reads them only after SavePresentation has
    // returned.
    std::atomic<bool> writing = false;
    bool offTheWindowsThread = false;
    bool windowBusy = false;
    beforeWrite = [&](const std::function<void()>& betweenPieces) {
        offTheWindowsThread = std::this_thread::get_id() != windowsThread;
        windowBusy = !window.enabled;
        // Set last, so that Escape is sent only when the thread and the busy state have been
        // noted.
        writing = true;
        // Until Escape stops the job, which betweenPieces then throws (or
        // until the give-up, so that a broken test ends).
        testsupport::waitUntil([&betweenPieces] {
            betweenPieces();
            return false;
        });
    };
    // Does nothing until the worker says it is writing, as an Escape sent earlier could stop the
    // job before it got that far. Returning true says that the key has been sent.
    jobtest::Poll escape([&] {
        if (!writing)
            return false;
        QTest::keyClick(&shown, Qt::Key_Escape);
        return true;
    });

    EXPECT_FALSE(page->SavePresentation(path));
    EXPECT_TRUE(offTheWindowsThread);
    EXPECT_TRUE(windowBusy);
    EXPECT_TRUE(window.enabled);
    EXPECT_EQ(testsupport::readFile(path), "the old file");
    // One entry in the folder means that the stopped write left no partial or temporary file
    // beside the old one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), std::filesystem::directory_iterator()),
              1);
    EXPECT_EQ(page->PresentationName(), "/old/Harbour.vjPres");
    EXPECT_TRUE(page->Dirty());
    EXPECT_EQ(window.StatusText(), "Presentation: /old/Harbour.vjPres");
    EXPECT_TRUE(reported.empty()) << "a cancel is no failure";
}

// Opening a camera's photo takes seconds: the file is read and its picture
// framed in a job, and Escape while the picture is fitted or framed leaves
// the page's presentation, its picture, its name, its unsaved changes and
// the status line as they were, and tells nothing.
TEST_F(PresentationTest, ACancelledOpenLeavesThePresentationAsItWas) {
    testsupport::TempDir folder;
    auto stops = std::make_shared<testsupport::StoppableImageServer>(std::make_shared<core::LumexaConnection>());
    // Has to be set before the page is made, since makePageOnBuiltServer uses the server it finds
    // in pageContext. makePage would put a recording server in its place.
    pageContext.context.imageServers.perCall = core::ImageServer(stops);
    makePageOnBuiltServer();
    page->Initialize();
    page->setWorkpicture(platform::gui::Picture(testsupport::solidImage(30, 20, Qt::blue)));
    page->Apply();
    const std::string path = folder.file("Other.vjPres");
    ASSERT_TRUE(page->SavePresentation(path));

    // The file holds a blue source and this page shows a red one, so an open that went through in
    // spite of Escape would change the picture.
    makePageOnBuiltServer();
    showChangedDocument(*page);
    const Shown before = shownOn(*page);
    const QImage picture = page->Workpicture().image();
    const std::string status = window.statusText;
    QWidget shown;
    shown.show();
    // A design is first fitted by imh08 and then framed by imh03, so stopping in each in turn
    // covers both server calls of an open.
    for (const char* method : {"imh08", "imh03"}) {
        stops->stopIn(method);
        {
            testsupport::EscapeWhenWaiting escape(*stops, &shown);
            EXPECT_FALSE(page->OpenPresentation(path)) << method;
            EXPECT_TRUE(escape.pressed()) << method;
        }
        stops->stopIn("");
        EXPECT_EQ(shownOn(*page), before) << method;
        EXPECT_EQ(page->Workpicture().image(), picture) << method;
        EXPECT_EQ(page->PresentationName(), "/old/Harbour.vjPres") << method;
        EXPECT_TRUE(page->Dirty()) << method;
        EXPECT_EQ(window.statusText, status) << method;
        EXPECT_TRUE(window.enabled) << method;
    }
    EXPECT_TRUE(reported.empty()) << "a cancel is no failure";
    // The same file opens once nothing stops it, which shows that the earlier failures came from
    // Escape and that a cancelled job does not block the next.
    ASSERT_TRUE(page->OpenPresentation(path)) << "the next open goes ahead";
    EXPECT_EQ(page->PresentationName(), path);
}

TEST_F(PresentationTest, ExitAsksBeforeUnsavedChangesAreLost) {
    testsupport::TempDir folder;
    // Each case names the button pressed, whether the write fails, what Terminate must return and
    // how many saves must be asked for. A failed save after Yes counts as one save but must not
    // let the page close, or the changes would be lost.
    const struct {
        const char* name;
        void (*press)(frmDialog&);
        bool saveFails;
        bool closes;
        int saves;
    } cases[] = {
        {"Yes, saved", ModalDialogDriver::pressOK, false, true, 1},
        {"Yes, save failed", ModalDialogDriver::pressOK, true, false, 1},
        {"No", ModalDialogDriver::pressNo, false, true, 0},
        {"Cancel", ModalDialogDriver::pressCancel, false, false, 0},
    };
    for (const auto& c : cases) {
        makePage();
        page->Initialize();
        // Applying makes the page dirty even without a source, and that is enough to bring up the
        // question.
        page->Apply();
        writeFails = c.saveFails;
        int saves = 0;
        // The window's save command, which runs before the event returns.
        QObject::connect(page.get(), &Presentation::Save, [&] {
            // Counted before the save is tried, so that a failing one counts too.
            ++saves;
            page->SavePresentation(folder.file("exit.vjPres"));
        });
        ModalDialogDriver driver(c.press);
        EXPECT_EQ(page->Terminate(), c.closes) << c.name;
        EXPECT_EQ(saves, c.saves) << c.name;
        EXPECT_EQ(driver.seen.size(), 1u) << c.name;
    }
    // Nothing unsaved: no question.
    makePage();
    // The new page has had nothing applied. Cancel would make Terminate return false, as in the
    // last case above, so a question asked here by mistake fails the test twice.
    ModalDialogDriver driver(ModalDialogDriver::pressCancel);
    EXPECT_TRUE(page->Terminate());
    EXPECT_TRUE(driver.seen.empty());
    EXPECT_EQ(page->PromptToSave(), modMain::SaveAnswer::DontSave);
}
