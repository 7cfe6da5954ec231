#include "mosaic/MosaicCanvas.h"

#include "mosaic/TileOutline.h"
#include "mosaic/model/MosaicModel.h"
#include "platform/gui/InputCodes.h"
#include "platform/gui/Screen.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace {

struct MouseArguments {
    int16_t button;
    int16_t shift;
    float x;
    float y;
};

// The platform's numbers for the event, its position in twips from origin.
MouseArguments mouseArguments(const QMouseEvent& event, QPoint origin) {
    const bool moving = event.type() == QEvent::MouseMove;
    const QPointF at = event.position() - QPointF(origin);
    return {platform::gui::mouseButtonsOf(moving ? event.buttons() : Qt::MouseButtons(event.button())),
            platform::gui::shiftStateOf(event.modifiers()),
            static_cast<float>(at.x() * platform::gui::twipsPerPixelX()),
            static_cast<float>(at.y() * platform::gui::twipsPerPixelY())};
}

// Qt's raster engine hands a draw of 96 rows or more to its thread pool in
// parts; for a picture of a tile's size the hand-over costs many times the
// drawing (a canvas of a thousand 128-pixel tiles in view painted in six
// times the time), so tiles are drawn in bands of fewer rows.
constexpr int DrawnRowsAtATime = 64;

// Draws the part of the picture of that size from its top-left corner at
// the point, band by band.
void drawInBands(QPainter& painter, QPoint at, const QImage& picture, QSize size) {
    for (int top = 0; top < size.height(); top += DrawnRowsAtATime)
        painter.drawImage(at + QPoint(0, top), picture,
                          QRect(0, top, size.width(), std::min(DrawnRowsAtATime, size.height() - top)));
}

} // namespace

MosaicCanvas::MosaicCanvas(const MosaicModel& model, QWidget* parent)
    : QWidget(parent), model_(model), index_([this](int16_t index) { return ShownPlace(index); }) {
    setObjectName("picMain");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // The focus comes with a press on a tile, never to the bare canvas.
    setFocusPolicy(Qt::NoFocus);
}

// ---- Following the model

MosaicCanvas::Shown& MosaicCanvas::shown(int16_t index) {
    while (shown_.size() <= static_cast<size_t>(index)) {
        // A new element starts on top, as the model stacks it.
        shown_.push_back({});
        shown_.back().rank = ++topRank_;
    }
    return shown_[static_cast<size_t>(index)];
}

void MosaicCanvas::showTile(int16_t index) {
    const MosaicTile& tile = model_.TileSlots().at(static_cast<size_t>(index));
    Shown& s = shown(index);
    s.place = tile.visible ? tile.place : QRect();
    s.enabled = tile.enabled;
    // Also when the flag is unchanged: a tile that lost the focus hid its
    // frame, and selecting it again shows the frame.
    s.framed = tile.selected;
    if (s.place.isEmpty()) {
        if (focusTile_ == index)
            focusTile_ = -1;
        if (grabbed_ == index)
            grabbed_ = -1;
    }
}

void MosaicCanvas::TileChanged(int16_t Index) {
    const QRect before = ShownPlace(Index);
    showTile(Index);
    const QRect now = shown_[static_cast<size_t>(Index)].place;
    if (now != before) {
        index_.placed(Index);
        repaintArea(before);
    }
    repaintArea(now);
}

void MosaicCanvas::TileStacked(int16_t Index, bool toFront) {
    Shown& s = shown(Index);
    s.rank = toFront ? ++topRank_ : --bottomRank_;
    repaintArea(s.place);
}

void MosaicCanvas::TilesRestacked() {
    const std::vector<int16_t> before = Stacking();
    const std::vector<int16_t>& now = model_.TileStack();
    topRank_ = 0;
    bottomRank_ = 0;
    for (size_t place = 0; place < now.size(); ++place) {
        Shown& s = shown(now[place]);
        s.rank = ++topRank_;
        if (place >= before.size() || before[place] != now[place])
            repaintArea(s.place);
    }
}

void MosaicCanvas::HighlightsChanged() {
    for (const QRect& place : highlights_)
        repaintArea(place);
    highlights_.clear();
    for (const MosaicHighlight& highlight : model_.HighlightSlots())
        if (highlight.visible)
            highlights_.push_back(highlight.place);
    for (const QRect& place : highlights_)
        repaintArea(place);
}

void MosaicCanvas::Reset() {
    const std::vector<MosaicTile>& tiles = model_.TileSlots();
    shown_.assign(tiles.size(), {});
    topRank_ = 0;
    bottomRank_ = 0;
    for (const int16_t index : model_.TileStack())
        shown_[static_cast<size_t>(index)].rank = ++topRank_;
    for (size_t index = 0; index < tiles.size(); ++index)
        showTile(static_cast<int16_t>(index));
    index_.reset(size(), static_cast<int>(shown_.size()));
    HighlightsChanged();
    update();
}

// ---- What it shows

QRect MosaicCanvas::ShownPlace(int16_t Index) const {
    return static_cast<size_t>(Index) < shown_.size() ? shown_[static_cast<size_t>(Index)].place : QRect();
}

bool MosaicCanvas::FrameShown(int16_t Index) const {
    return !ShownPlace(Index).isEmpty() && shown_[static_cast<size_t>(Index)].framed;
}

std::vector<int16_t> MosaicCanvas::Stacking() const {
    std::vector<int16_t> order(shown_.size());
    for (size_t index = 0; index < order.size(); ++index)
        order[index] = static_cast<int16_t>(index);
    std::sort(order.begin(), order.end(), [this](int16_t a, int16_t b) {
        return shown_[static_cast<size_t>(a)].rank < shown_[static_cast<size_t>(b)].rank;
    });
    return order;
}

std::vector<int16_t> MosaicCanvas::stackedIn(const QRect& area) const {
    std::vector<int16_t> tiles = index_.tilesIn(area);
    std::sort(tiles.begin(), tiles.end(), [this](int16_t a, int16_t b) {
        return shown_[static_cast<size_t>(a)].rank < shown_[static_cast<size_t>(b)].rank;
    });
    return tiles;
}

int16_t MosaicCanvas::TileAt(QPoint at) const {
    const std::vector<int16_t> under = stackedIn(QRect(at, QSize(1, 1)));
    return under.empty() ? int16_t(-1) : under.back();
}

void MosaicCanvas::repaintArea(const QRect& area) {
    const QRect shown = area.intersected(rect());
    if (shown.isEmpty())
        return;
    // One rectangle that grows: the platform keeps it as it is, where it
    // would merge thousands of small ones one by one; and is told only
    // when it grew, so that a command changing thousands of tiles asks a
    // paint once it covers them.
    const QRect grown = dirty_.united(shown);
    if (grown == dirty_)
        return;
    dirty_ = grown;
    update(dirty_);
}

void MosaicCanvas::paintEvent(QPaintEvent* event) {
    dirty_ = QRect();
    const QRect area = event->rect();
    QPainter painter(this);
    model_.Canvas().paint(painter, area);
    const std::vector<MosaicTile>& tiles = model_.TileSlots();
    for (const int16_t index : stackedIn(area)) {
        const Shown& s = shown_[static_cast<size_t>(index)];
        // A tile is as large as its place, whatever its picture.
        if (const QImage& picture = tiles.at(static_cast<size_t>(index)).picture.image(); !picture.isNull())
            drawInBands(painter, s.place.topLeft(), picture, s.place.size());
        if (s.framed)
            PaintTileFrame(painter, s.place, OutlineStyle::Dotted);
    }
    for (const QRect& place : highlights_)
        if (place.intersects(area))
            PaintTileFrame(painter, place, OutlineStyle::DashDot);
}

void MosaicCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    index_.reset(size(), static_cast<int>(shown_.size()));
}

// ---- Input

bool MosaicCanvas::takesInput(int16_t index) const {
    return index != -1 && !ShownPlace(index).isEmpty() && shown_[static_cast<size_t>(index)].enabled;
}

void MosaicCanvas::hideFrame(int16_t index) {
    Shown& s = shown(index);
    s.framed = false;
    repaintArea(s.place);
}

void MosaicCanvas::focusTile(int16_t index) {
    const int16_t before = focusTile_;
    focusTile_ = index;
    if (hasFocus() && before != -1 && before != index && !ShownPlace(before).isEmpty()) {
        hideFrame(before);
        emit TileLostFocus(before);
    }
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
}

void MosaicCanvas::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    if (focusTile_ != -1 && !ShownPlace(focusTile_).isEmpty()) {
        hideFrame(focusTile_);
        emit TileLostFocus(focusTile_);
    }
}

void MosaicCanvas::mousePressEvent(QMouseEvent* event) {
    event->accept();
    const int16_t index = TileAt(event->position().toPoint());
    if (index == -1) {
        // Taken, so that its release comes back here.
        bareGrab_ = true;
        return;
    }
    if (!takesInput(index))
        return;
    grabbed_ = index;
    focusTile(index);
    if (grabbed_ != index) // the focus change took it away
        return;
    Shown& s = shown(index);
    s.framed = true;
    repaintArea(s.place);
    pressed_ = true;
    MouseArguments a = mouseArguments(*event, s.place.topLeft());
    emit TileMouseDown(index, a.button, a.shift, a.x, a.y);
}

void MosaicCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    const int16_t index = TileAt(event->position().toPoint());
    if (index == -1) {
        // The bare canvas takes a double click as a press.
        mousePressEvent(event);
        return;
    }
    event->accept();
    if (!takesInput(index))
        return;
    // The second press of a double click raises DblClick in place of
    // MouseDown, and its release no Click.
    grabbed_ = index;
    pressed_ = false;
    emit TileDblClick(index);
}

void MosaicCanvas::mouseMoveEvent(QMouseEvent* event) {
    int16_t index = grabbed_;
    if (index == -1) {
        // Moves of a press on the bare canvas stay there; moves without a
        // button go to the tile under the pointer.
        if (bareGrab_ || event->buttons() != Qt::NoButton)
            return;
        index = TileAt(event->position().toPoint());
    }
    if (!takesInput(index))
        return;
    MouseArguments a = mouseArguments(*event, ShownPlace(index).topLeft());
    emit TileMouseMove(index, a.button, a.shift, a.x, a.y);
}

void MosaicCanvas::mouseReleaseEvent(QMouseEvent* event) {
    const bool last = event->buttons() == Qt::NoButton;
    if (grabbed_ != -1) {
        const int16_t index = grabbed_;
        const QRect place = ShownPlace(index);
        const bool click = pressed_ && place.contains(event->position().toPoint());
        if (last) {
            grabbed_ = -1;
            pressed_ = false;
        }
        MouseArguments a = mouseArguments(*event, place.topLeft());
        emit TileMouseUp(index, a.button, a.shift, a.x, a.y);
        if (click)
            emit TileClick(index);
        return;
    }
    if (!bareGrab_)
        return;
    if (last)
        bareGrab_ = false;
    MouseArguments a = mouseArguments(*event, QPoint(0, 0));
    emit MouseUp(a.button, a.shift, a.x, a.y);
}

void MosaicCanvas::keyPressEvent(QKeyEvent* event) {
    const int16_t index = focusTile_;
    if (!takesInput(index)) {
        event->ignore();
        return;
    }
    int16_t keyCode = platform::gui::keyCodeOf(*event);
    int16_t shift = platform::gui::shiftStateOf(event->modifiers());
    emit TileKeyDown(index, keyCode, shift);
    if (int16_t keyAscii = platform::gui::keyAsciiOf(*event))
        emit TileKeyPress(index, keyAscii);
}

void MosaicCanvas::keyReleaseEvent(QKeyEvent* event) {
    const int16_t index = focusTile_;
    if (!takesInput(index)) {
        event->ignore();
        return;
    }
    int16_t keyCode = platform::gui::keyCodeOf(*event);
    int16_t shift = platform::gui::shiftStateOf(event->modifiers());
    emit TileKeyUp(index, keyCode, shift);
}
