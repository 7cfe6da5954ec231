/*
 * Spreads one colour scheme over the window frame. The three tool bars and the status bar take the
 * scheme number; the rest is painted in colours read back from the top bar, so the bars must be
 * set before PaintFrameColors runs.
 */
#include "app/ColorSchemes.h"

#include "app/CornerMasks.h"
#include "app/CornerPicture.h"
#include "app/WindowFrame.h"
#include "platform/gui/ColorValue.h"
#include "widgets/ZbTabStrip.h"
#include "widgets/ZbstatusBar.h"
#include "widgets/ZbtoolBar.h"
#include "widgets/ddMenu.h"

#include <QPalette>

void SetFrameColorScheme(const WindowFrame& frame, int32_t scheme) {
    for (ZbtoolBar* bar : {&frame.toolTop, &frame.toolLeft, &frame.toolRight})
        bar->setColorScheme(scheme);
    frame.statusBar.setColorScheme(scheme);
    PaintFrameColors(frame);
}

void PaintFrameColors(const WindowFrame& frame) {
    const int32_t windowColor = frame.toolTop.WindowBackColor();
    const int32_t barColor = frame.toolTop.BackFillColor();
    const int32_t buttonColor = frame.toolTop.ButtonBackColor();
    const int32_t borderColor = frame.toolTop.ButtonBorderColor();

    QPalette colors = frame.surface.palette();
    colors.setColor(QPalette::Window, platform::gui::toQColor(windowColor));
    frame.surface.setPalette(colors);

    // Corner i gets mask i + 1, so the array must run top-left, top-right, bottom-right,
    // bottom-left. The mask is fetched afresh because recolouring overwrites its black: a second
    // pass over a corner already painted in a non-black bar colour would turn it wholly into the
    // window colour.
    for (size_t i = 0; i < frame.corners.size(); ++i) {
        frame.corners[i]->setPicture(CornerMask(static_cast<int>(i) + 1));
        SetPanelCornerColor(*frame.corners[i], barColor, windowColor);
    }
    frame.tabStrip.setBackColor(buttonColor);
    for (modMain::DocumentPage* page : frame.pages)
        page->SetBackColor(windowColor);
    for (ddMenu* dropDown : frame.dropDowns) {
        dropDown->setBackColor(barColor);
        dropDown->setActiveColor(buttonColor);
        dropDown->setShadowColor(borderColor);
    }
}

void SetPanelCornerColor(CornerPicture& pic, int32_t CornerColor, int32_t BackColor) {
    QImage picture = pic.Picture();
    RecolorCorner(picture, CornerColor, BackColor);
    pic.setPicture(picture);
}
