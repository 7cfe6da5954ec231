#include "mosaic/MosaicView.h"

#include "imaging/picturebox/ZbpictureBox.h"
#include "layout/ZbscrollPanel.h"
#include "mosaic/MosaicCanvas.h"
#include "mosaic/model/MosaicModel.h"
#include "platform/gui/ColorValue.h"
#include "widgets/ShapeControl.h"

#include <QApplication>
#include <QPointer>
#include <optional>

namespace {

constexpr int ParentGapPixels = 5;

// A parent picture box as the page sets up its first one: caption shown,
// the current parent marked when clicked, the Delete key reported; flat,
// without border or click border, quality 75, disabled until it holds a
// parent. Later boxes copy the first one's settings.
ZbpictureBox* newParentBox(QWidget* container, const core::ImageServer& server, const ZbpictureBox* settings) {
    auto* box = new ZbpictureBox(container, server);
    box->setShowCaption(settings ? settings->ShowCaption() : true);
    box->setShowClicked(settings ? settings->ShowClicked() : true);
    box->setDeleteable(settings ? settings->Deleteable() : true);
    box->setClickBorder(settings ? settings->ClickBorder() : 0);
    box->setQuality(settings ? settings->Quality() : 75);
    box->setAppearance(settings ? settings->Appearance() : 0);
    box->setBorderStyle(settings ? settings->BorderStyle() : 0);
    if (settings) {
        box->setBackColor(settings->BackColor());
        box->setMaxWidth(settings->MaxWidth());
        box->setMaxHeight(settings->MaxHeight());
    }
    box->setEnabled(false);
    box->hide();
    return box;
}

bool samePicture(const platform::gui::Picture& a, const platform::gui::Picture& b) {
    return a.image().cacheKey() == b.image().cacheKey();
}

} // namespace

MosaicView::MosaicView(QWidget& page, MosaicModel& model, core::ImageServer server, QWidget* parentsHolder)
    : page_(page), model_(model), server_(std::move(server)), scrollPanel1_(new ZbscrollPanel(&page)),
      scrollPanel2_(new ZbscrollPanel(parentsHolder ? parentsHolder : &page)),
      shpBack_(new ShapeControl(ShapeControl::Kind::Rectangle, scrollPanel1_)),
      picMain_(new MosaicCanvas(model, scrollPanel1_)),
      picTile_("picTile",
               [this](QWidget* container, const ZbpictureBox& lowest) {
                   return connectParent(newParentBox(container, server_, &lowest));
               }) {
    scrollPanel1_->setObjectName("ZbscrollPanel1");
    scrollPanel2_->setObjectName("ZbscrollPanel2");
    for (ZbscrollPanel* panel : {scrollPanel1_, scrollPanel2_})
        panel->ReadProperties({});

    shpBack_->setObjectName("shpBack");
    shpBack_->setFillColor(platform::gui::SystemColorButtonShadow);
    shpBack_->setNoBorder();
    shpBack_->hide();

    picTile_.Place(0, connectParent(newParentBox(scrollPanel2_, server_, nullptr)));
    connectTiles();

    canvasPlace_ = model_.CanvasPlace();
    picMain_->move(canvasPlace_);
    model_.Canvas().setChangeListener([this] { picMain_->update(); });
    model_.setSink(this);

    MosaicReplaced();
}

void MosaicView::MosaicReplaced() {
    ParentsChanged();
    CanvasChanged();
    picMain_->Reset();
    emit elementsChanged();
}

MosaicView::~MosaicView() {
    model_.setSink(nullptr);
    model_.Canvas().setChangeListener({});
}

// What the page lays out and asks

void MosaicView::PlaceCanvasPanel(const platform::gui::TwipsRect& place) {
    platform::gui::setGeometryTwips(*scrollPanel1_, place);
    scrollPanel1_->Reset();
}

platform::gui::TwipsRect MosaicView::ParentsPanelPlace() const { return platform::gui::geometryTwips(*scrollPanel2_); }

void MosaicView::PlaceParentsPanel(const platform::gui::TwipsRect& place) {
    platform::gui::setGeometryTwips(*scrollPanel2_, place);
}

void MosaicView::SetBackColor(int32_t color) {
    scrollPanel1_->setBackColor(color);
    scrollPanel2_->setBackColor(color);
    for (const int slot : picTile_.Indexes())
        picTile_(slot).setBackColor(color);
}

QPoint MosaicView::CanvasPointOnScreen(QPoint at) const { return picMain_->mapToGlobal(at); }

QPoint MosaicView::ParentPointOnScreen(int16_t Slot, QPoint at) const { return picTile_(Slot).mapToGlobal(at); }

QPoint MosaicView::TilePointOnScreen(int16_t Index, QPoint at) const {
    return picMain_->mapToGlobal(picMain_->ShownPlace(Index).topLeft() + at);
}

// Parents

ZbpictureBox& MosaicView::parentBox(int slot) {
    if (ZbpictureBox* box = picTile_.at(slot))
        return *box;
    return picTile_.Load(slot);
}

void MosaicView::ParentsChanged() {
    const std::vector<MosaicParent>& parents = model_.ParentSlots();
    for (int slot = picTile_.UBound(); slot >= static_cast<int>(parents.size()); --slot)
        picTile_.Unload(slot);
    for (size_t slot = 0; slot < parents.size(); ++slot)
        showParent(slot);
    LayoutParents();
    emit elementsChanged();
}

void MosaicView::ParentChanged(int16_t Slot) {
    const bool added = !picTile_.IsLoaded(Slot);
    // The boxes move only when this one is new, changed its height or was
    // enabled or disabled (the first one's state decides the layout).
    if (showParent(static_cast<size_t>(Slot)) || added)
        LayoutParents();
    emit elementsChanged();
}

bool MosaicView::showParent(size_t slot) {
    const MosaicParent& parent = model_.ParentSlots().at(slot);
    ZbpictureBox& box = parentBox(static_cast<int>(slot));
    const int height = box.height();
    const bool enabled = box.isEnabledTo(box.parentWidget());
    if (!samePicture(box.Picture(), parent.picture))
        box.setPicture(parent.picture);
    if (box.Caption() != parent.caption)
        box.setCaption(parent.caption);
    if (const std::string values = parent.values.AllValues(); box.AllValues() != values)
        box.setAllValues(values);
    if (box.PictureSelected() != parent.selected)
        box.setPictureSelected(parent.selected);
    box.setEnabled(parent.enabled);
    box.setVisible(parent.visible);
    return box.height() != height || parent.enabled != enabled;
}

void MosaicView::LayoutParents() {
    const ZbpictureBox& first = picTile_(0);
    // The box's own state: a busy window disables every box with it.
    if (!first.isEnabledTo(first.parentWidget()))
        return;
    const int left = first.x();
    int top = ParentGapPixels;
    for (const int slot : picTile_.Indexes()) {
        ZbpictureBox& box = picTile_(slot);
        box.move(left, top);
        top = box.y() + box.height() + ParentGapPixels;
    }
}

void MosaicView::ParentPanelReset() {
    scrollPanel2_->Reset();
    emit elementsChanged();
}

void MosaicView::ParentPanelRefresh() {
    scrollPanel2_->Refresh();
    emit elementsChanged();
}

// The members' input

ZbpictureBox* MosaicView::connectParent(ZbpictureBox* box) {
    // The slot of a box that is still one of the parents.
    const auto slotOf = [this, box]() -> std::optional<int16_t> {
        const std::optional<int> index = platform::gui::controlArrayIndex(*box);
        if (!index || picTile_.at(*index) != box)
            return std::nullopt;
        return static_cast<int16_t>(*index);
    };
    connect(box, &ZbpictureBox::Click, this, [this, slotOf] {
        if (const auto slot = slotOf())
            emit parentClick(*slot);
    });
    connect(box, &ZbpictureBox::DblClick, this, [this, slotOf] {
        if (const auto slot = slotOf())
            emit parentDblClick(*slot);
    });
    connect(box, &ZbpictureBox::MouseDown, this, [this, slotOf](int16_t& Button, int16_t& Shift, float& X, float& Y) {
        if (const auto slot = slotOf())
            emit parentMouseDown(*slot, Button, Shift, X, Y);
    });
    connect(box, &ZbpictureBox::MouseUp, this, [this, slotOf](int16_t& Button, int16_t& Shift, float& X, float& Y) {
        if (const auto slot = slotOf())
            emit parentMouseUp(*slot, Button, Shift, X, Y);
    });
    connect(box, &ZbpictureBox::Delete, this, [this, slotOf](int16_t Shift) {
        if (const auto slot = slotOf())
            emit parentDelete(*slot, Shift);
    });
    // Connected after the box's own handling of the focus, which clears its
    // clicked mark, so that the page's answer comes after it. The connection
    // goes with the box; the view may go first.
    connect(qApp, &QApplication::focusChanged, box, [view = QPointer(this), box, slotOf](QWidget* old, QWidget* now) {
        const auto holds = [box](const QWidget* widget) {
            return widget && (widget == box || box->isAncestorOf(widget));
        };
        if (!view || !holds(old) || holds(now))
            return;
        if (const auto slot = slotOf())
            emit view->parentLostFocus(*slot);
    });
    return box;
}

void MosaicView::connectTiles() {
    MosaicCanvas* canvas = picMain_;
    connect(canvas, &MosaicCanvas::MouseUp, this,
            [this](int16_t& Button, int16_t& Shift, float& X, float& Y) { emit canvasMouseUp(Button, Shift, X, Y); });
    connect(canvas, &MosaicCanvas::TileClick, this, &MosaicView::tileClick);
    connect(canvas, &MosaicCanvas::TileKeyDown, this,
            [this](int16_t Index, int16_t& KeyCode, int16_t& Shift) { emit tileKeyDown(Index, KeyCode, Shift); });
    connect(canvas, &MosaicCanvas::TileMouseDown, this,
            [this](int16_t Index, int16_t& Button, int16_t& Shift, float& X, float& Y) {
                emit tileMouseDown(Index, Button, Shift, X, Y);
            });
    connect(canvas, &MosaicCanvas::TileMouseMove, this,
            [this](int16_t Index, int16_t& Button, int16_t& Shift, float& X, float& Y) {
                emit tileMouseMove(Index, Button, Shift, X, Y);
            });
    connect(canvas, &MosaicCanvas::TileMouseUp, this,
            [this](int16_t Index, int16_t& Button, int16_t& Shift, float& X, float& Y) {
                emit tileMouseUp(Index, Button, Shift, X, Y);
            });
    connect(canvas, &MosaicCanvas::TileLostFocus, this, &MosaicView::tileLostFocus);
}

// Tiles and overlays

void MosaicView::TileChanged(int16_t Index) {
    picMain_->TileChanged(Index);
    emit elementsChanged();
}

void MosaicView::TileStacked(int16_t Index, bool toFront) { picMain_->TileStacked(Index, toFront); }

void MosaicView::TilesRestacked() {
    picMain_->TilesRestacked();
    emit elementsChanged();
}

void MosaicView::HighlightsChanged() { picMain_->HighlightsChanged(); }

// The canvas

void MosaicView::CanvasChanged() {
    // The canvas moves only when the page places it anew: the scroll panel
    // keeps it where scrolling has put it.
    if (model_.CanvasPlace() != canvasPlace_) {
        canvasPlace_ = model_.CanvasPlace();
        picMain_->move(canvasPlace_);
    }
    picMain_->resize(model_.Canvas().widthPixels(), model_.Canvas().heightPixels());
    picMain_->setVisible(model_.CanvasVisible());
    // The shadow keeps its offset from the canvas where the canvas stands now.
    const QRect shadow = model_.Shadow();
    shpBack_->setGeometry(QRect(picMain_->pos() + (shadow.topLeft() - model_.CanvasPlace()), shadow.size()));
    shpBack_->setVisible(model_.ShadowVisible());
    shpBack_->lower();
}

void MosaicView::CanvasPanelReset() { scrollPanel1_->Reset(); }

void MosaicView::Repaint() {
    // A long reading asks for a repaint every few entries: the page paints
    // at most every RepaintIntervalMs, so that showing what was read costs
    // little next to reading it; what comes between shows at the next paint.
    if (lastRepaint_.isValid() && !lastRepaint_.hasExpired(RepaintIntervalMs)) {
        page_.update();
        return;
    }
    page_.repaint();
    lastRepaint_.start();
}
