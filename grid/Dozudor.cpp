/*
 * Passes palette calls and the colour question on to one frmColorPicker, which Picker makes when
 * first needed. Show gives it the caption, colour and palette extension from the inherited
 * settings, and stores a colour only when one was chosen. ChooseColor wraps that exchange for a
 * caller's own variable.
 */
#include "grid/Dozudor.h"

#include "core/model/clsColorLookup.h"
#include "core/ui/HelpFile.h"
#include "platform/ProgramFolder.h"
#include "platform/RunTimeError.h"

namespace {

constexpr int CancelWasSelected = 32755;
constexpr char DialogHelpFile[] = "DozudorPickerUser.chm";

} // namespace

Dozudor::Dozudor(QWidget* host, ColorPickerServices services) : host_(host), services_(services) {}

// A host that goes first deletes the picker as its child; the QPointer is then null and the delete
// does nothing.
Dozudor::~Dozudor() { delete picker_; }

frmColorPicker& Dozudor::Picker() {
    if (!picker_)
        picker_ = new frmColorPicker(services_, host_);
    return *picker_;
}

bool Dozudor::OpenPalette(const std::string& name) { return Picker().OpenPalette(name, false); }

std::string Dozudor::CurrentPaletteName() { return Picker().CurrentPaletteName(); }

bool Dozudor::AddColor(int32_t Color, const std::string& ColorName) {
    return Picker().AddColor(Color, PaletteCaption(Color, ColorName));
}

bool Dozudor::RemoveColor(int32_t Color) { return Picker().RemoveColor(Color); }

std::vector<clsZbPaletteItem> Dozudor::CurrentPalette() { return Picker().CurrentPalette(); }

std::vector<modMain::PaletteColor> Dozudor::PaletteColors() {
    std::vector<modMain::PaletteColor> colors;
    for (const clsZbPaletteItem& item : CurrentPalette())
        colors.push_back({item.Color(), item.ColorName()});
    return colors;
}

const std::vector<std::string>& Dozudor::ColorNames() const { return modMain::SharedColorLookup().ColorNames(); }

bool Dozudor::Show() {
    std::optional<int32_t> chosen;
    {
        // The guard lives only in this block, so it has ended before a cancel is raised below.
        const modMain::HelpFileGuard help((platform::programFolder() / DialogHelpFile).string());
        chosen = Picker().Ask({.Caption = Caption(), .Color = Color(), .PaletteExtension = PaletteExtension()});
        if (chosen)
            setColor(*chosen);
    }
    if (!chosen && CancelError())
        throw RunTimeError(CancelWasSelected, "Cancel was selected.");
    return chosen.has_value();
}

bool ChooseColor(Dozudor& dialog, int32_t& color) {
    // A cancel leaves the caller's color alone; with CancelError set, it leaves here as Show's
    // exception, not as false.
    dialog.setColor(color);
    if (!dialog.Show())
        return false;
    color = dialog.Color();
    return true;
}
