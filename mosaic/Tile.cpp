/*
 * Paints a picture on a widget of the picture's size and turns Qt's mouse and key events into
 * signals carrying platform numbers and twips. Setting a picture resizes the widget and lays the
 * frame over it again. The frame is shown or hidden by setSelected, a mouse press and the loss of
 * focus, and of these only setSelected changes selected_. A press sets pressed_, which the release
 * uses up to decide whether a Click follows MouseUp.
 */
#include "mosaic/Tile.h"

#include "mosaic/model/MosaicElements.h"
#include "platform/gui/InputCodes.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/TwipsGeometry.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>

Tile::Tile(QWidget* parent) : QWidget(parent), frame_(this, TileOutline::Style::Dotted) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    showFrame(false);
}

void Tile::setSelected(bool selected) {
    selected_ = selected;
    showFrame(selected);
}

// Qt sets this attribute only on an explicit disable, so a tile in a disabled container still
// answers true here, where isEnabled() would answer false.
bool Tile::Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }

void Tile::setEnabled(bool enabled) {
    QWidget::setEnabled(enabled);
    if (!enabled)
        setSelected(false);
}

void Tile::setPicture(const platform::gui::Picture& picture) {
    picture_ = picture;
    if (!picture_.isEmpty()) {
        platform::gui::resizeTwips(*this, TileExtentTwips(picture_.widthHimetric()),
                                   TileExtentTwips(picture_.heightHimetric()));
        // Qt sends no resize event when the size stays the same and holds it back while the widget
        // is hidden, so the frame is laid here too.
        Resize();
    }
    update();
}

void Tile::Resize() {
    if (resizing_)
        return;
    const QScopedValueRollback guard(resizing_, true);
    frame_.Lay();
}

void Tile::showFrame(bool shown) { frame_.setVisible(shown); }

void Tile::paintEvent(QPaintEvent*) {
    if (picture_.isEmpty())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, picture_.image());
}

void Tile::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Resize();
}

// Input: the platform's numbers, positions in twips within the tile.

namespace {

struct MouseArguments {
    int16_t button;
    int16_t shift;
    float x;
    float y;
};

MouseArguments mouseArguments(const QMouseEvent& event) {
    const bool moving = event.type() == QEvent::MouseMove;
    // A move event names no button of its own, so the buttons held down are reported; a press or
    // release reports the one that changed.
    return {platform::gui::mouseButtonsOf(moving ? event.buttons() : Qt::MouseButtons(event.button())),
            platform::gui::shiftStateOf(event.modifiers()),
            static_cast<float>(event.position().x() * platform::gui::twipsPerPixelX()),
            static_cast<float>(event.position().y() * platform::gui::twipsPerPixelY())};
}

} // namespace

void Tile::mousePressEvent(QMouseEvent* event) {
    MouseArguments a = mouseArguments(*event);
    showFrame(true);
    pressed_ = true;
    emit MouseDown(a.button, a.shift, a.x, a.y);
}

void Tile::mouseDoubleClickEvent(QMouseEvent*) {
    // The second press of a double click raises DblClick in place of
    // MouseDown, and its release no Click.
    pressed_ = false;
    emit DblClick();
}

void Tile::mouseMoveEvent(QMouseEvent* event) {
    MouseArguments a = mouseArguments(*event);
    emit MouseMove(a.button, a.shift, a.x, a.y);
}

void Tile::mouseReleaseEvent(QMouseEvent* event) {
    MouseArguments a = mouseArguments(*event);
    // Decided before MouseUp is emitted. Qt sends the release here even when the pointer has left
    // the tile, so the position must be tested: dragging off the tile gives MouseUp without Click.
    const bool click = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    emit MouseUp(a.button, a.shift, a.x, a.y);
    if (click)
        emit Click();
}

void Tile::keyPressEvent(QKeyEvent* event) {
    int16_t keyCode = platform::gui::keyCodeOf(*event);
    int16_t shift = platform::gui::shiftStateOf(event->modifiers());
    emit KeyDown(keyCode, shift);
    // The character comes from the event, so a KeyDown listener that changes its arguments does
    // not alter or stop KeyPress. Zero means the key has no character.
    if (int16_t keyAscii = platform::gui::keyAsciiOf(*event))
        emit KeyPress(keyAscii);
}

void Tile::keyReleaseEvent(QKeyEvent* event) {
    int16_t keyCode = platform::gui::keyCodeOf(*event);
    int16_t shift = platform::gui::shiftStateOf(event->modifiers());
    emit KeyUp(keyCode, shift);
}

void Tile::focusOutEvent(QFocusEvent* event) {
    showFrame(false);
    QWidget::focusOutEvent(event);
}
