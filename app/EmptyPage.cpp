/*
 * Stands in as a tab's page, clearing the three tool bars and painting itself in one colour.
 */
#include "app/EmptyPage.h"

#include "app/frmWondra.h"
#include "platform/gui/ColorValue.h"

EmptyPage::EmptyPage(modMain::MainWindowToolBars& bars) : bars_(bars) { setAutoFillBackground(true); }

std::unique_ptr<modMain::DocumentPage> EmptyPage::Make(frmWondra& window) {
    return std::make_unique<EmptyPage>(window);
}

void EmptyPage::Initialize() {
    for (modMain::ToolBar* bar : {&bars_.ToolTop(), &bars_.ToolLeft(), &bars_.ToolRight()})
        bar->setButtons(0);
}

void EmptyPage::SetBackColor(int32_t color) {
    // Changing a copy keeps the palette's other colours; the constructor's auto-fill paints the
    // Window colour.
    QPalette colors = palette();
    colors.setColor(QPalette::Window, platform::gui::toQColor(color));
    setPalette(colors);
}
