// The watermark dialog's controls and menu: captions, places (twips),
// ranges, defaults, steps and tool tips.
#include "artwork/presentation/WatermarkMarkBox.h"

#include "artwork/presentation/frmWatermark.h"
#include "artwork/shared/EfxPictureBox.h"
#include "imaging/picturebox/ZbpictureBox.h"
#include "layout/ZbscrollPanel.h"
#include "platform/RunTimeError.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/NamedFont.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/FormControls.h"
#include "platform/widgets/TwipsGeometry.h"
#include "widgets/ShapeControl.h"
#include "widgets/Zbslider.h"
#include "widgets/ZbsliderMaker.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>

using platform::gui::makeButton;
using platform::gui::setGeometryTwips;

namespace {

// The form's size in twips without the menu bar; makeControls adds the bar's height, so places
// measured from the form's corner start at top.
constexpr double FormWidth = 10575;
constexpr double FormHeight = 6975;
// Both the size of entry 0 and the limit makeEntry sets for a picture. From a left edge of 60 it
// ends at 1440, which leaves 375 of the panel's 1815 for a scroll bar.
constexpr double EntrySide = 1380;
// The column ends at 8160 + 2235 = 10395, 180 short of the form's edge.
constexpr double RightColumn = 8160;
constexpr double RightColumnWidth = 2235;
constexpr int32_t White = platform::gui::colorValue(255, 255, 255);

} // namespace

void frmWatermark::makeControls() {
    setObjectName("frmWatermark");
    setWindowTitle("Watermark Wondra!");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(platform::gui::formFont());

    menuBar = new QMenuBar(this);
    menuBar->setObjectName("menuBar");
    makeMenu(); // first, so the bar knows its height
    const double menuHeight = platform::gui::pixelsToTwipsY(menuBar->sizeHint().height());
    // On a 96 dpi screen a pixel is 15 twips, so the form is 705 by 465 pixels plus the bar's
    // height.
    setFixedSize(platform::gui::twipsToPixelsX(FormWidth), platform::gui::twipsToPixelsY(FormHeight + menuHeight));
    // No layout manages the bar, so it is placed by hand, after setFixedSize because width() must
    // already be the final one.
    menuBar->setGeometry(0, 0, width(), menuBar->sizeHint().height());
    const double top = menuHeight;

    // The frame ends at top + 120 + 6150 = top + 6270, level with the preview panel and with the
    // OK and Cancel buttons (5895 + 375). Change these together.
    frImages = platform::gui::makeFrame(this, "frImages", "Watermarks", {120, top + 120, 1935, 6150});
    ZbscrollPanel2 = new ZbscrollPanel(frImages);
    ZbscrollPanel2->setObjectName("ZbscrollPanel2");
    ZbscrollPanel2->setAppearance(0);
    ZbscrollPanel2->setBorderStyle(0);
    // A child's place counts from its parent's corner, so top is not added again here.
    setGeometryTwips(*ZbscrollPanel2, {60, 240, 1815, 5835});
    // The panel moves its contents as a bar's value changes, before this
    // answer runs: the entries that came near the view show.
    for (const char* name : {"Zb_VScroll1", "Zb_HScroll1"})
        connect(ZbscrollPanel2->findChild<QScrollBar*>(QString::fromLatin1(name)), &QScrollBar::valueChanged, this,
                &frmWatermark::followView);
    // Entry 0 of the control array gets its click handler from makeEntry like any other, but
    // starts hidden and disabled, so it can be neither seen nor clicked while it stays that way.
    ZbpictureBox* first = makeEntry(ZbscrollPanel2);
    setGeometryTwips(*first, {60, 75, EntrySide, EntrySide});
    first->hide();
    first->setEnabled(false);
    picImage.Place(0, first);

    ZbscrollPanel1 = new ZbscrollPanel(this);
    ZbscrollPanel1->setObjectName("ZbscrollPanel1");
    ZbscrollPanel1->setAppearance(0);
    ZbscrollPanel1->setBorderStyle(0);
    // The frame ends at 120 + 1935 = 2055, so 2175 leaves a gap of 120; the width, 8160 - 2175 -
    // 120 = 5865, leaves the same gap before the right column.
    setGeometryTwips(*ZbscrollPanel1, {2175, top + 120, RightColumn - 2175 - 120, 6150});
    picPreview = new EfxPictureBox(ZbscrollPanel1);
    picPreview->setObjectName("picPreview");
    setGeometryTwips(*picPreview, {120, 120, 3000, 3000});
    // As a child of the preview picture, the mark is placed from the picture's corner, moves with
    // it and is clipped at its edges.
    picMark = new WatermarkMarkBox(picPreview);
    picMark->setObjectName("picMark");
    setGeometryTwips(*picMark, {0, 0, 1200, 1200});
    picMark->hide();
    shpBack = new ShapeControl(ShapeControl::Kind::Rectangle, ZbscrollPanel1);
    shpBack->setObjectName("shpBack");
    shpBack->setFillColor(platform::gui::SystemColorButtonShadow);
    shpBack->setNoBorder();
    // Qt stacks a later sibling above an earlier one, so without this the backdrop would lie over
    // picPreview.
    shpBack->lower();

    // The handler is connected only after the slider has its range and value, so setting the start
    // value of 100 does not run SizeMark.
    sldSize = makeSlider(this,
                         {.name = "sldSize",
                          .caption = "Watermark size%",
                          .toolTip = "Resize your watermark",
                          .min = 25,
                          .max = 400,
                          .value = 100,
                          .largeChange = 5},
                         {RightColumn, top + 120, RightColumnWidth, SliderHeight});
    // The error is caught inside the handler because Qt does not support exceptions that leave a
    // slot through its signal dispatch.
    connect(sldSize, &Zbslider::Change, this, [this] {
        try {
            SizeMark();
        } catch (const RunTimeError& error) {
            reportUnusablePicture(error.description());
        }
    });
    lblEffect = platform::gui::makeLabel(this, "lblEffect", "Watermark effect");
    platform::gui::moveTwips(*lblEffect, RightColumn, top + 960);
    cmbEffect = new QComboBox(this);
    cmbEffect->setObjectName("cmbEffect");
    cmbEffect->setToolTip("Select the watermark style");
    // The order fixes the indexes, 0 for "Liquid" to 5 for "Stamp", and the first item added
    // becomes the current one. Code that goes by index depends on this order.
    for (const char* effect : {"Liquid", "Layer", "Shading", "Ghost", "Inverse ghost", "Stamp"})
        cmbEffect->addItem(effect);
    cmbEffect->setEnabled(false);
    setGeometryTwips(*cmbEffect, {RightColumn, top + 1200, RightColumnWidth, 315});
    // The range starts at 1, so 0% cannot be chosen. No Change handler is connected here, unlike
    // for sldSize.
    sldTransparency = makeSlider(this,
                                 {.name = "sldTransparency",
                                  .caption = "Transparency%",
                                  .toolTip = "Set the transparency of your watermark",
                                  .min = 1,
                                  .max = 100,
                                  .value = 50,
                                  .largeChange = 5},
                                 {RightColumn, top + 1680, RightColumnWidth, SliderHeight});

    // Qt makes push buttons in a dialog auto-default, which lets Enter press them; this is
    // switched off. Two buttons of 1065 with a gap of 105 fill the column's 2235.
    cmdApply = makeButton(this, "cmdApply", "&Apply", {RightColumn, top + 2640, 1065, 375},
                          {.toolTip = "Apply this watermark", .autoDefault = false});
    cmdApply->setEnabled(false);
    connect(cmdApply, &QPushButton::clicked, this, &frmWatermark::ApplyMark);
    cmdUndo = makeButton(this, "cmdUndo", "&Undo", {RightColumn + 1170, top + 2640, 1065, 375},
                         {.toolTip = "Undo the last watermark", .autoDefault = false});
    cmdUndo->setEnabled(false);
    connect(cmdUndo, &QPushButton::clicked, this, &frmWatermark::UndoMark);

    cmdCancel =
        makeButton(this, "cmdCancel", "&Cancel", {RightColumn, top + 5895, 1065, 375}, platform::gui::NoAutoDefault);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    cmdOK = makeButton(this, "cmdOK", "&OK", {RightColumn + 1170, top + 5895, 1065, 375}, platform::gui::NoAutoDefault);
    // OK runs AcceptPicture rather than QDialog::accept, so this click does not close the dialog
    // by itself, while Cancel and Exit go straight to reject.
    connect(cmdOK, &QPushButton::clicked, this, &frmWatermark::AcceptPicture);
}

// Needs menuBar to exist already, and must add its menu before makeControls asks for the bar's
// size hint.
void frmWatermark::makeMenu() {
    mnuFile = menuBar->addMenu("&File");
    mnuFile->setObjectName("mnuFile");
    mnuFileOpen = mnuFile->addAction("Open watermark portfolio");
    mnuFileOpen->setObjectName("mnuFileOpen");
    mnuFileOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(mnuFileOpen, &QAction::triggered, this, &frmWatermark::OpenWatermarkPortfolio);
    mnuFileUseCurrent = mnuFile->addAction("Use current portfolio");
    mnuFileUseCurrent->setObjectName("mnuFileUseCurrent");
    mnuFileUseCurrent->setCheckable(true);
    // Qt flips the check mark before it sends triggered, so the handler sees the new state. A
    // setChecked call from code does not send triggered and so does not run it.
    connect(mnuFileUseCurrent, &QAction::triggered, this, &frmWatermark::ToggleUseCurrentPortfolio);
    mnuFile->addSeparator();
    mnuFileExit = mnuFile->addAction("Exit");
    mnuFileExit->setObjectName("mnuFileExit");
    connect(mnuFileExit, &QAction::triggered, this, &QDialog::reject);
    // It switches between the two known sources, so it needs both.
    connect(mnuFile, &QMenu::aboutToShow, this,
            [this] { mnuFileUseCurrent->setEnabled(portfolios_.PortfolioItems() > 0 && !portfolioName_.empty()); });
}

// Makes one entry with its look and click handling but gives it no place or index; that is left to
// the caller. The container is its Qt parent and deletes it.
ZbpictureBox* frmWatermark::makeEntry(QWidget* container) {
    auto* entry = new ZbpictureBox(container, services_.imageServer);
    entry->setBackColor(White);
    entry->setBorderStyle(0);
    entry->setMaxWidth(EntrySide);
    entry->setMaxHeight(EntrySide);
    entry->setShowCaption(true);
    entry->setShowClicked(true);
    // The entry's index is read when it is clicked: entries come and go.
    connect(entry, &ZbpictureBox::Click, this, [this, entry] {
        // A click on an entry without an index is ignored. The entry is also the signal's sender,
        // so the connection ends with it and the captured pointer is not used afterwards.
        if (const std::optional<int> index = platform::gui::controlArrayIndex(*entry))
            PickMark(*index);
    });
    return entry;
}
