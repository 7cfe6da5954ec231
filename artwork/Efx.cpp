/*
 * Carries the Art Work page between its document and the main window: tool bar clicks leave as
 * events, design text goes into document_, and the controls are refreshed from there. A load runs
 * through loadPattern and showLoaded, which hides the previous picture until the chain has run
 * again; MakeArtWork adds that run and undoes the load when no art work comes of it. The document
 * is the source of the settings, so code that replaces them calls showSettings afterwards. The
 * controls are built, and the chain is run, by other methods of the same class.
 */
#include "artwork/Efx.h"

#include "artwork/shared/EfxPictureBox.h"
#include "artwork/shared/EfxToolPictures.h"
#include "core/services/modImgUtils.h"
#include "core/ui/ToolBar.h"
#include "core/ui/WindowServices.h"
#include "core/ui/modMainMessages.h"
#include "layout/LayoutStep.h"
#include "layout/ZbscrollPanel.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/TwipsGeometry.h"
#include "widgets/ShapeControl.h"
#include "widgets/Zbslider.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>

using artwork::EffectSettings;

namespace {

// Makes the widget paint its background in the colour (a button's face is
// its Button colour, which the page's children do not take from it).
void paintBackground(QWidget& widget, int32_t color, QPalette::ColorRole role = QPalette::Window) {
    // Changes a copy of the widget's own palette, so its other roles keep their colours.
    QPalette palette = widget.palette();
    palette.setColor(role, platform::gui::toQColor(color));
    widget.setPalette(palette);
}

} // namespace

// The button numbers must match the cases in ToolTopSelect. Pictures are counted without the
// separators, so button 3 takes picture 4, but button 5 takes picture 5 and button 8 picture 7.
void efx::Initialize() {
    // 4 and 7 are separators.
    modMain::ProgramToolBar(roles_.toolBars.ToolTop(), 9, {4, 7},
                            {{0, EfxToolPicture(1), "Open design"},
                             {1, EfxToolPicture(2), "Save design"},
                             {2, EfxToolPicture(3), "Print"},
                             {3, EfxToolPicture(4), "Send to"},
                             {5, EfxToolPicture(5), "Copy"},
                             {6, EfxToolPicture(6), "Paste"},
                             {8, EfxToolPicture(7), "Wondras!"}});
    // Neither bar shows a button on this page.
    roles_.toolBars.ToolLeft().setButtons(1);
    roles_.toolBars.ToolRight().setButtons(0);
}

void efx::ToolTopSelect(int32_t Index) {
    switch (Index) {
    case 0: emit OpenDesign(); break;
    case 1: emit SaveDesign(); break;
    case 2: emit Print(); break;
    case 3: emit SendTo(); break;
    case 5: emit Copy(); break;
    case 6: emit Paste(); break;
    case 8: emit Wondras(); break;
    // The separators 4 and 7 and any unknown index raise nothing.
    default: break;
    }
}

void efx::SetBackColor(int32_t color) {
    paintBackground(*this, color);
    ZbscrollPanel1->setBackColor(color);
    for (QWidget* widget : std::initializer_list<QWidget*>{frEfx, frSwirlDirection, frColorize, frBalance,
                                                           frProportions, picSwirlOptHolder, picOptPropHolder})
        paintBackground(*widget, color);
    for (const auto& [member, slider] : sliders_)
        slider->setBackColor(color);
    for (int i = optSwirl.LBound(); i <= optSwirl.UBound(); ++i)
        paintBackground(optSwirl(i), color);
    for (int i = optProportions.LBound(); i <= optProportions.UBound(); ++i)
        paintBackground(optProportions(i), color);
    for (const auto& [member, box] : checkBoxes_)
        paintBackground(*box, color);
}

platform::gui::Picture efx::Workpicture() {
    int32_t width = 0;
    int32_t height = 0;
    // The measured size is not needed here; a failed capture gives a default-made picture.
    return modImgUtils::CapturePicture(picPicture->Image(), width, height).value_or(platform::gui::Picture());
}

std::string efx::Pattern() const { return document_.Pattern(); }

void efx::SetPattern(const std::string& text) { loadPattern(text); }

bool efx::loadPattern(const std::string& text) { return showLoaded(document_.setPattern(text)); }

bool efx::showLoaded(bool loaded) {
    if (!loaded) {
        services_.reportError(modMain::UnableToOpenPattern, {});
        return false;
    }
    showSettings();
    picPicture->hide();
    shpBack->hide();
    cmdApplyEffects->setEnabled(true);
    emit Notifier().workChanged();
    return true;
}

bool efx::MakeArtWork(const std::string& designText) {
    const artwork::ArtWorkDocument documentBefore = document_;
    // Taken before the load, because showLoaded hides the picture. A failing applyEffects puts
    // back only what it found at its own start, which by then is the hidden state.
    const Shown shownBefore = shownNow();
    const bool applyBefore = cmdApplyEffects->isEnabled();
    if (!loadPattern(designText))
        return false;
    if (applyEffects())
        return true;
    // The design goes with the art work that was not made of it.
    document_ = documentBefore;
    // The load has already put its settings into the controls and announced a change, so both
    // steps are repeated for the restored document.
    showSettings();
    putBack(shownBefore);
    cmdApplyEffects->setEnabled(applyBefore);
    emit Notifier().workChanged();
    return false;
}

int16_t efx::PicWidth() const {
    return static_cast<int16_t>(platform::gui::twipsToPixelsX(platform::gui::geometryTwips(*picPicture).width));
}

int16_t efx::PicHeight() const {
    return static_cast<int16_t>(platform::gui::twipsToPixelsY(platform::gui::geometryTwips(*picPicture).height));
}

void efx::ResetEffects() {
    document_.ResetEffects();
    showSettings();
}

void efx::showSettings() {
    const EffectSettings& settings = document_.Settings();
    for (const auto& [member, box] : checkBoxes_)
        box->setChecked(settings.*member);
    for (const auto& [member, slider] : sliders_)
        slider->setValue(settings.*member);
    // Ticking one option unticks its neighbours. The stored number is the button's index, so it
    // must lie within the array's bounds.
    optSwirl(settings.SwirlOption).setChecked(true);
    optProportions(document_.Proportions()).setChecked(true);
    showColorizeColor();
}

void efx::showColorizeColor() { paintBackground(*cmdColorize, document_.Settings().ColorizeColor, QPalette::Button); }

void efx::pictureMouseUp(int16_t Button, int16_t Shift, float X, float Y) {
    constexpr int16_t RightButton = 2;
    // Only a right click with nothing set in Shift opens the menu.
    if (Button != RightButton || Shift != 0)
        return;
    // The clipboard may have changed since the menu last opened, so it is asked each time.
    mnuPopupPaste_->setEnabled(modMain::ClipboardHasPicture());
    // X and Y come in twips relative to the picture, while the menu wants screen pixels.
    mnuPopup->popup(
        picPicture->mapToGlobal(QPoint(platform::gui::twipsToPixelsX(X), platform::gui::twipsToPixelsY(Y))));
}

void efx::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (resizing_)
        return;
    // Restored when the scope ends, on an exception too. A resize raised by the layout step itself
    // then gets no further than the base class.
    QScopedValueRollback guard(resizing_, true);
    layout::layoutStep([&] {
        ZbscrollPanel1->setGeometry(rect());
        ZbscrollPanel1->Reset();
    });
}

std::unique_ptr<efx> MakeArtWorkPage(const modMain::PageContext& context, EfxServices services, QWidget* parent) {
    return std::make_unique<efx>(context, std::move(services), parent);
}
