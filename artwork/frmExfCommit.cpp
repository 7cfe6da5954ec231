#include "artwork/frmExfCommit.h"

#include "platform/gui/ColorValue.h"
#include "platform/gui/NamedFont.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/TwipsGeometry.h"
#include "widgets/ShapeControl.h"
#include "widgets/Zbslider.h"

#include <QLabel>
#include <QPushButton>

using platform::gui::setGeometryTwips;

namespace {

constexpr int16_t LargestSide = 150;

Zbslider* sizeSlider(QWidget* parent, const char* name, const char* caption, const char* toolTip, double top) {
    auto* slider = new Zbslider(parent);
    slider->setObjectName(name);
    slider->setCaption(caption);
    slider->setToolTip(toolTip);
    slider->setMin(1);
    slider->setMax(LargestSide);
    slider->setValue(LargestSide);
    slider->setSmallChange(1);
    slider->setLargeChange(4);
    setGeometryTwips(*slider, {60, top, 1995, 720});
    return slider;
}

QPushButton* button(QWidget* parent, const char* name, const char* caption, double left) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    setGeometryTwips(*button, {left, 1620, 1245, 375});
    return button;
}

} // namespace

frmExfCommit::frmExfCommit(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("frmExfCommit");
    setWindowTitle("Commit art work");
    setModal(true);

    sldWidth = sizeSlider(this, "sldWidth", "Width", "Sets the width of the art work", 60);
    sldHeight = sizeSlider(this, "sldHeight", "Height", "Sets the height of the art work", 780);

    Shape1 = new ShapeControl(ShapeControl::Kind::RoundedRectangle, this);
    Shape1->setObjectName("Shape1");
    Shape1->setFillColor(platform::gui::colorValue(255, 255, 192));
    Shape1->setNoBorder();
    setGeometryTwips(*Shape1, {2190, 150, 2505, 1245});

    lblInstructions = new QLabel("This will take your art work and permanently apply the effects you have chosen, at "
                                 "the grid size you choose here.",
                                 this);
    lblInstructions->setObjectName("lblInstructions");
    lblInstructions->setFont(platform::gui::formFont());
    lblInstructions->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblInstructions->setWordWrap(true);
    lblInstructions->setAttribute(Qt::WA_TranslucentBackground);
    setGeometryTwips(*lblInstructions, {2340, 360, 2205, 825});

    cmdCancel = button(this, "cmdCancel", "&Cancel", 1950);
    cmdOK = button(this, "cmdOK", "&OK", 3330);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        OK = true;
        GridWidth = sldWidth->Value();
        GridHeight = sldHeight->Value();
        accept();
    });

    // A fixed dialog border; the size is the inside of the window.
    setFixedSize(platform::gui::twipsToPixelsX(4785), platform::gui::twipsToPixelsY(2145));
}
