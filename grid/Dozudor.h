#pragma once

#include "core/ui/MainWindowRoles.h"
#include "grid/frmColorPicker.h"
#include "grid/model/DozudorSettings.h"
#include "grid/model/PaletteSource.h"

#include <QPointer>
#include <cstdint>
#include <string>
#include <vector>

class QWidget;

// The program's colour dialog component: the one way to ask the user for a
// colour and the one door to the current palette. A caller sets Color (and
// may set Caption), calls Show and, when it returns true, reads Color back.
// The palette manager behind it is made at the first use of a member that
// reaches it and kept, only ever hidden, for the component's lifetime; the
// main window owns the one component of the run and hands its palette to
// the pages as their palette role. The colour in hand, its other forms and
// the stored settings are DozudorSettings'.
class Dozudor : public DozudorSettings, public PaletteSource, public modMain::MainWindowPalette {
public:
    // The palette manager shows over host (when given) and uses the services.
    explicit Dozudor(QWidget* host = nullptr, ColorPickerServices services = {});
    ~Dozudor();
    Dozudor(const Dozudor&) = delete;
    Dozudor& operator=(const Dozudor&) = delete;

    // Opens a palette file without any dialog or message: true when it was
    // read; a missing or invalid file leaves the palette as it was.
    bool OpenPalette(const std::string& name);
    // "Default" until a palette file is opened, then its base name.
    std::string CurrentPaletteName() override;
    // Adds a row of the colour captioned with the trimmed name, else the
    // colour's table name, else its "#RRGGBB": false when the colour is in
    // the palette already.
    bool AddColor(int32_t Color, const std::string& ColorName = "");
    bool RemoveColor(int32_t Color);
    std::vector<clsZbPaletteItem> CurrentPalette() override;
    // The colour table's names.
    const std::vector<std::string>& ColorNames() const;

    // The palette role: the same palette and edits as above.
    std::vector<modMain::PaletteColor> PaletteColors() override;
    std::string PaletteName() override { return CurrentPaletteName(); }
    bool AddPaletteColor(int32_t Color) override { return AddColor(Color); }
    void RemovePaletteColor(int32_t Color) override { RemoveColor(Color); }

    // Shows the palette manager modally, titled Caption and starting from
    // Color: true, with the chosen colour in Color, when the user confirmed
    // with OK; false, Color unchanged, when not. Meanwhile the dialog's own
    // help file is current. With CancelError a cancel raises error 32755
    // "Cancel was selected." instead. Palette edits stay either way.
    bool Show();

    // The palette manager, made at the first call.
    frmColorPicker& Picker();

private:
    QPointer<QWidget> host_;
    ColorPickerServices services_;
    QPointer<frmColorPicker> picker_; // also a child of the host, which may go first
};

// The main window's colour-dialog role on the component: offers the colour,
// true and the chosen colour in color when the user confirmed.
bool ChooseColor(Dozudor& dialog, int32_t& color);
