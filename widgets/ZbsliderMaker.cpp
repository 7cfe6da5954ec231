/*
 * Builds a slider from a settings record, leaving the name, tool tip and value untouched where
 * they are unset.
 */
#include "widgets/ZbsliderMaker.h"

#include "widgets/Zbslider.h"

Zbslider* makeSlider(QWidget* parent, const SliderSettings& settings, const platform::gui::TwipsRect& place) {
    auto* slider = new Zbslider(parent);
    if (settings.name)
        slider->setObjectName(QString::fromUtf8(settings.name));
    slider->setCaption(settings.caption);
    if (settings.toolTip)
        slider->setToolTip(QString::fromUtf8(settings.toolTip));
    // The range before the value, which must lie in it.
    slider->setMin(settings.min);
    slider->setMax(settings.max);
    slider->setSmallChange(settings.smallChange);
    slider->setLargeChange(settings.largeChange);
    if (settings.value)
        slider->setValue(*settings.value);
    // Placed last, because the layout that follows a resize copies the tool tip to the frame.
    platform::gui::setGeometryTwips(*slider, place);
    return slider;
}
