/*
 * Asks for the grid size at which art work is to be committed. The constructor builds the dialog
 * once, and each call to Ask runs it modally and returns the grid chosen, or nothing. The OK
 * handler and Ask communicate through result_, which OK alone fills; the dialog itself applies no
 * effects.
 */
#include "artwork/frmExfCommit.h"

#include "platform/gui/ColorValue.h"
#include "platform/gui/NamedFont.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/FormControls.h"
#include "widgets/ShapeControl.h"
#include "widgets/Zbslider.h"
#include "widgets/ZbsliderMaker.h"

#include <QLabel>
#include <QPushButton>

using platform::gui::setGeometryTwips;

namespace {

// Upper limit and starting value of both sliders, so pressing OK untouched gives a grid of 150 by
// 150.
constexpr int16_t LargestSide = 150;

} // namespace

frmExfCommit::frmExfCommit(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("frmExfCommit");
    setWindowTitle("Commit art work");
    setModal(true);

    sldWidth = makeSlider(this,
                          {.name = "sldWidth",
                           .caption = "Width",
                           .toolTip = "Sets the width of the art work",
                           .min = 1,
                           .max = LargestSide,
                           .value = LargestSide,
                           .largeChange = 4},
                          {60, 60, 1995, 720});
    sldHeight = makeSlider(this,
                           {.name = "sldHeight",
                            .caption = "Height",
                            .toolTip = "Sets the height of the art work",
                            .min = 1,
                            .max = LargestSide,
                            .value = LargestSide,
                            .largeChange = 4},
                           {60, 780, 1995, 720});

    // Made before the label so that it lies beneath it. The label's area, 2340 to 4545 across and
    // 360 to 1185 down, falls inside the shape, whose fill shows through the translucent
    // background.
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

    cmdCancel =
        platform::gui::makeButton(this, "cmdCancel", "&Cancel", {1950, 1620, 1245, 375}, platform::gui::NoAutoDefault);
    cmdOK = platform::gui::makeButton(this, "cmdOK", "&OK", {3330, 1620, 1245, 375}, platform::gui::NoAutoDefault);
    // Rejecting leaves result_ alone, so Ask returns the empty value it set beforehand.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        result_ = CommitGrid{sldWidth->Value(), sldHeight->Value()};
        accept();
    });

    // A fixed dialog border; the size is the inside of the window.
    setFixedSize(platform::gui::twipsToPixelsX(4785), platform::gui::twipsToPixelsY(2145));
}

// Clearing first matters when the dialog is reused: otherwise cancelling after an earlier OK would
// return the earlier grid. The sliders are not reset and keep their last positions.
std::optional<CommitGrid> frmExfCommit::Ask() {
    result_.reset();
    exec();
    return result_;
}
