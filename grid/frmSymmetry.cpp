/*
 * Applies mirror or roll steps to a private copy of the design and shows each result enlarged.
 * Showing the dialog runs activate(), which fits the preview and loads the copy picDraw_ from the
 * design. Each click on the direction pad changes that copy further, so steps add up, and Reset
 * loads it afresh. The design is written only by confirm().
 */
#include "grid/frmSymmetry.h"

#include "core/services/PatternPicture.h"
#include "grid/DirectionPad.h"
#include "grid/model/DesignPicture.h"
#include "grid/model/DesignSteps.h"
#include "imaging/picturebox/ZbpictureBoxParts.h"
#include "platform/widgets/FormControls.h"

#include <QGroupBox>
#include <QPushButton>
#include <QShowEvent>

using platform::gui::setGeometryTwips;

// One class serves both dialogs: the step chooses the object name and title here, the operation in
// ApplyDirection() and whether DisableDiagonals() has an effect.
frmSymmetry::frmSymmetry(Step step, DesignPicture& design, int16_t GridWidth, int16_t GridHeight, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      gridWidth_(GridWidth), gridHeight_(GridHeight), step_(step), design_(design) {
    setObjectName(step == Step::Mirror ? QStringLiteral("frmSymmetry") : QStringLiteral("frmRoll"));
    setWindowTitle(step == Step::Mirror ? QStringLiteral("Symmetry Wondra!") : QStringLiteral("Roll Wondra!"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    platform::gui::resizeTwips(*this, 7890, 6435);
    setFixedSize(size());

    frTile = new QGroupBox(QStringLiteral("Your design"), this);
    frTile->setObjectName(QStringLiteral("frTile"));
    setGeometryTwips(*frTile, {60, 0, 6270, 6375});
    picTile = new imaging::PictureArea(frTile);
    picTile->setObjectName(QStringLiteral("picTile"));
    picTile->setFocusPolicy(Qt::ClickFocus);
    picTile->surface().setScaleMode(platform::gui::ScaleMode::Pixels);
    platform::gui::moveTwips(*picTile, 120, 210);
    picTile->setSizeTwips(PreviewTwips, PreviewTwips);

    frDirection = new QGroupBox(QStringLiteral("Direction"), this);
    frDirection->setObjectName(QStringLiteral("frDirection"));
    setGeometryTwips(*frDirection, {6390, 0, 1440, 1935});
    padDirection = new DirectionPad(ClockwisePadOrder, frDirection);
    padDirection->setObjectName(QStringLiteral("padDirection"));
    platform::gui::moveTwips(*padDirection, 240, 270);
    connect(padDirection, &DirectionPad::Click, this, &frmSymmetry::directionClick);
    cndReset = platform::gui::makeButton(frDirection, "cndReset", "&Reset", {120, 1395, 1200, 375});
    cndReset->setToolTip(QStringLiteral("Start over again"));
    cndReset->setDefault(true);
    // Nothing has been written to the design yet, so loading it again undoes all steps taken since
    // the dialog was shown.
    connect(cndReset, &QPushButton::clicked, this, [this] {
        loadWorkingCopy();
        ApplyDirection("");
    });

    cmdOK = platform::gui::makeButton(this, "cmdOK", "&OK", {6510, 5460, 1245, 375});
    cmdCancel = platform::gui::makeButton(this, "cmdCancel", "&Cancel", {6510, 5880, 1245, 375});
    connect(cmdOK, &QPushButton::clicked, this, &frmSymmetry::confirm);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

const platform::gui::DrawSurface& frmSymmetry::Preview() const { return picTile->surface(); }

void frmSymmetry::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window restored by the system also gets a show event, a spontaneous one. Activating then
    // would reload the copy and throw away the steps made so far.
    if (!event->spontaneous())
        activate();
}

void frmSymmetry::activate() {
    DisableDiagonals();
    modMain::FitPatternPreview(gridWidth_, gridHeight_, picTile->surface(), PreviewTwips);
    picTile->resize(picTile->surface().widthPixels(), picTile->surface().heightPixels());
    // The copy has to be loaded before the first painting, which draws from it.
    loadWorkingCopy();
    ApplyDirection("");
}

void frmSymmetry::DisableDiagonals() {
    // Only mirroring a design that is not square loses the diagonals: 32 x 20 disables them, 32 x
    // 32 keeps them. Rolling keeps them at every size. This only disables buttons and does not
    // enable them again.
    if (step_ != Step::Mirror || gridWidth_ == gridHeight_)
        return;
    for (PadDirection direction : ClockwisePadOrder)
        if (IsDiagonal(direction))
            padDirection->button(direction)->setEnabled(false);
}

// Converting to RGB32 gives the steps one known pixel layout of 32 bits without transparency.
// QImage copies its data on writing, so changing picDraw_ leaves the design's own image alone.
void frmSymmetry::loadWorkingCopy() { picDraw_ = design_.Workpicture().image().convertToFormat(QImage::Format_RGB32); }

void frmSymmetry::ApplyDirection(const std::string& Tag) {
    // A tag that names no direction skips the step and only paints the copy as it stands.
    if (const std::optional<PadDirection> direction = DirectionFromTag(Tag)) {
        if (step_ == Step::Mirror)
            mirror(picDraw_, *direction);
        else
            roll(picDraw_, *direction);
    }
    platform::gui::DrawSurface& preview = picTile->surface();
    // The source is the copy's gridWidth_ x gridHeight_ pixels, one for each cell, stretched over
    // the whole preview.
    preview.paintPicture(platform::gui::Picture(picDraw_), 0, 0, preview.scaleWidth(), preview.scaleHeight(), 0, 0,
                         gridWidth_, gridHeight_);
}

void frmSymmetry::directionClick(const std::string& Tag) {
    // OK and the pad are switched off during the step, so the copy cannot be confirmed or changed
    // again halfway.
    cmdOK->setEnabled(false);
    padDirection->setButtonsEnabled(false);
    ApplyDirection(Tag);
    padDirection->setButtonsEnabled(true);
    // Has to follow setButtonsEnabled(true), which switches the pad's buttons back on, including
    // diagonals that a design that is not square must not offer.
    DisableDiagonals();
    // The clicked button was disabled for a while and may have lost the focus, so it is put on the
    // preview.
    picTile->setFocus();
    cmdOK->setEnabled(true);
}

// Hands over the working copy as it stands, so all the steps reach the design in a single change.
void frmSymmetry::confirm() {
    // The design reports a picture it cannot take; the dialog stays, so
    // the steps are not lost.
    if (design_.SetWorkpicture(platform::gui::Picture(picDraw_)))
        accept();
}
