/*
 * Drives the colour component through its modal palette manager and checks what is left behind
 * after OK, Cancel and closing the window. The component gets fake help, file and colour services
 * by pointer, and makes its dialog when it is first needed. An answer is queued before Show is
 * called and runs inside the dialog's event loop, where it presses the buttons. The tests then
 * look at the component's colour, its palette and the current help file, which must be the earlier
 * one again after each showing.
 */
#include "grid/Dozudor.h"

#include "core/ui/HelpFile.h"
#include "core/ui/tests/ModalDialogDriver.h"
#include "testsupport/NamedControl.h"
#include "grid/tests/PaletteTestSupport.h"
#include "platform/ProgramFolder.h"
#include "platform/RunTimeError.h"
#include "platform/gui/Screen.h"

#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

using testsupport::named;
using testsupport::namedArray;

namespace {

// Holds the fakes that the components point to. Each component is local to its test and so is gone
// before the fixture's members are.
class DozudorTest : public testing::Test {
protected:
    void SetUp() override {
        platform::gui::setTwipsPerPixel(15);
        // The dialog's own help file is expected under this folder, while vj.chm plays the file
        // that was current before and has to come back.
        platform::setProgramFolder("/opt/tesselo");
        modMain::SetCurrentHelpFile("/opt/tesselo/vj.chm");
    }
    void TearDown() override {
        platform::setProgramFolder({});
        modMain::SetCurrentHelpFile("");
        platform::gui::setTwipsPerPixel(0);
    }

    // Runs the answer once the palette manager is up, then Show.
    bool showAnswering(Dozudor& component, const std::function<void(frmColorPicker&)>& answer) {
        // Fetched before Show because the timer needs the dialog as its context object; this also
        // makes the dialog if it does not exist yet.
        frmColorPicker& picker = component.Picker();
        // A zero timer fires only once an event loop runs, which here is the one inside Show. The
        // answer must close the dialog, or Show would go on waiting. The captured references hold
        // because this function is still blocked in Show at that time.
        QTimer::singleShot(0, &picker, [&] {
            // Noted before the answer runs, since the answer closes the dialog and the help file
            // changes back.
            seenHelpFile = modMain::CurrentHelpFile();
            seenTitle = picker.windowTitle().toStdString();
            seenModal = picker.isModal() && picker.isVisible();
            answer(picker);
        });
        return component.Show();
    }

    RecordingHelpOpener help;
    ScriptedFileDialogs files;
    ScriptedColorPicker colors;
    // What the latest showing looked like from inside; the next showing overwrites it.
    std::string seenHelpFile;
    std::string seenTitle;
    bool seenModal = false;
};

TEST_F(DozudorTest, ThePaletteManagerIsMadeAtFirstUseOverTheHost) {
    QWidget host;
    Dozudor component(&host, {&help, &files, &colors});
    EXPECT_TRUE(host.findChildren<frmColorPicker*>().empty());
    // The first question about the palette is what makes the dialog, so the check for no children
    // has to come before it.
    EXPECT_EQ(component.CurrentPaletteName(), "Default");
    EXPECT_EQ(host.findChildren<frmColorPicker*>().size(), 1);
    EXPECT_EQ(component.CurrentPalette().size(), 8u);
    EXPECT_EQ(component.ColorNames().front(), "aliceblue");
}

TEST_F(DozudorTest, OKGivesTheChosenColourAndTheDialogsHelpFileOnlyWhileItShows) {
    Dozudor component(nullptr, {&help, &files, &colors});
    component.setCaption("Palette Wondra!");
    component.setColor(0x0000FF);
    EXPECT_TRUE(
        showAnswering(component, [](frmColorPicker& picker) { named<QPushButton>(picker, "cmdOK")->click(); }));
    EXPECT_EQ(component.Color(), 0x0000FF);
    EXPECT_EQ(seenHelpFile, "/opt/tesselo/DozudorPickerUser.chm");
    EXPECT_EQ(seenTitle, "Palette Wondra!");
    EXPECT_TRUE(seenModal);
    EXPECT_EQ(modMain::CurrentHelpFile(), "/opt/tesselo/vj.chm");

    EXPECT_TRUE(showAnswering(component, [](frmColorPicker& picker) {
        // The second showing starts from the colour the first one confirmed.
        EXPECT_EQ(picker.OLEcolor(), 0x0000FF);
        picker.setOLEcolor(0x123456);
        named<QPushButton>(picker, "cmdOK")->click();
    }));
    EXPECT_EQ(component.Color(), 0x123456);
}

TEST_F(DozudorTest, ACancelKeepsTheColourButThePalettesEdits) {
    Dozudor component(nullptr, {&help, &files, &colors});
    component.setColor(0x00FF00);
    EXPECT_FALSE(showAnswering(component, [](frmColorPicker& picker) {
        picker.setOLEcolor(0x123456);
        picker.AddColor(0x123456, "mine");
        named<QPushButton>(picker, "cmdCancel")->click();
    }));
    EXPECT_EQ(component.Color(), 0x00FF00);
    // The default palette has 8 colours, and the one added before the cancel stays as the ninth.
    // Cancel takes back the choice of colour, not the work on the palette.
    EXPECT_EQ(component.CurrentPalette().size(), 9u);

    // Closing the window counts as a cancel.
    EXPECT_FALSE(showAnswering(component, [](frmColorPicker& picker) { picker.close(); }));
    EXPECT_EQ(component.Color(), 0x00FF00);
    EXPECT_EQ(modMain::CurrentHelpFile(), "/opt/tesselo/vj.chm");
}

TEST_F(DozudorTest, WithCancelErrorACancelRaises32755AfterTheHelpFileIsBack) {
    Dozudor component(nullptr, {&help, &files, &colors});
    component.setCancelError(true);
    component.setColor(7);
    try {
        showAnswering(component, [](frmColorPicker& picker) { named<QPushButton>(picker, "cmdCancel")->click(); });
        // Reached only if Show returns instead of throwing.
        FAIL() << "no error";
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.number(), 32755);
        EXPECT_EQ(error.description(), "Cancel was selected.");
    }
    EXPECT_EQ(component.Color(), 7);
    // The error leaves Show as an exception, so the help file has to be put back on that path too.
    EXPECT_EQ(modMain::CurrentHelpFile(), "/opt/tesselo/vj.chm");
    // With the cancel error still switched on, OK returns normally.
    EXPECT_TRUE(
        showAnswering(component, [](frmColorPicker& picker) { named<QPushButton>(picker, "cmdOK")->click(); }));
}

TEST_F(DozudorTest, AddedColoursAreCaptionedByNameElseByColourAndNeverTwice) {
    Dozudor component(nullptr, {&help, &files, &colors});
    // Red is in the default palette and a colour already there is refused, so it has to go before
    // it can be added without a name.
    EXPECT_TRUE(component.RemoveColor(0x0000FF));
    EXPECT_TRUE(component.AddColor(0x0000FF));
    EXPECT_TRUE(component.AddColor(0x563412, "  "));
    EXPECT_TRUE(component.AddColor(0x010203, " Mine "));
    // The colour decides what is a duplicate, not the name.
    EXPECT_FALSE(component.AddColor(0x010203, "again"));
    EXPECT_FALSE(component.RemoveColor(0x777777));
    std::vector<std::pair<std::string, int32_t>> entries;
    for (const clsZbPaletteItem& item : component.CurrentPalette())
        entries.emplace_back(item.ColorName(), item.Color());
    // Ten entries: 8 less the removed red, plus three added. The low byte is red, so 0x563412
    // reads #123456, and a blank name counts as none. Names are trimmed and sorted without regard
    // to case; otherwise Mine would stand before black.
    EXPECT_EQ(entries, (std::vector<std::pair<std::string, int32_t>>{{"#123456", 0x563412},
                                                                     {"black", 0x000000},
                                                                     {"blue", 0xFF0000},
                                                                     {"cyan", 0xFFFF00},
                                                                     {"green", 0x00FF00},
                                                                     {"magenta", 0xFF00FF},
                                                                     {"Mine", 0x010203},
                                                                     {"red", 0x0000FF},
                                                                     {"white", 0xFFFFFF},
                                                                     {"yellow", 0x00FFFF}}));
}

TEST_F(DozudorTest, TheStartUpPaletteOpensSilentlyAndAMissingOneChangesNothing) {
    Dozudor component(nullptr, {&help, &files, &colors});
    // Would press OK on a message box and note it in seen, so an empty list at the end shows that
    // neither opening put one up.
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    component.AddColor(0x123456);
    EXPECT_FALSE(component.OpenPalette("/no/such/Tesselo Default.Zbpal"));
    EXPECT_EQ(component.CurrentPalette().size(), 9u);
    EXPECT_EQ(component.CurrentPaletteName(), "Default");

    const char* bin = std::getenv("TESSELO_BUILD_BIN");
    // Has to stop the test here, because a null pointer must not reach the path constructor below.
    ASSERT_TRUE(bin) << "run the tests with ctest";
    EXPECT_TRUE(component.OpenPalette((std::filesystem::path(bin) / "Tesselo Default.Zbpal").string()));
    EXPECT_EQ(component.CurrentPaletteName(), "Tesselo Default");
    // Opening replaces the palette instead of adding to it: the colour added above is gone and 8
    // remain.
    EXPECT_EQ(component.CurrentPalette().size(), 8u);
    EXPECT_TRUE(driver.seen.empty());
    EXPECT_TRUE(files.kinds.empty());
}

TEST_F(DozudorTest, TheWindowsColourRoleConfirmsOrLeavesTheColour) {
    Dozudor component(nullptr, {&help, &files, &colors});
    frmColorPicker& picker = component.Picker();
    int32_t color = 0x0000FF;
    // Queued by hand because ChooseColor makes the call here, not the fixture's helper. The colour
    // goes in and comes out through the same variable, which a cancel leaves as it was.
    QTimer::singleShot(0, &picker, [&] {
        picker.setOLEcolor(0x00FF00);
        named<QPushButton>(picker, "cmdOK")->click();
    });
    EXPECT_TRUE(ChooseColor(component, color));
    EXPECT_EQ(color, 0x00FF00);

    QTimer::singleShot(0, &picker, [&] { named<QPushButton>(picker, "cmdCancel")->click(); });
    EXPECT_FALSE(ChooseColor(component, color));
    EXPECT_EQ(color, 0x00FF00);
}

} // namespace
