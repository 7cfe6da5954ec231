// The picture box's answers to the user: mouse, keys, drag and drop, focus,
// the clicked highlight, the selection checkbox and caption editing.
#include "imaging/picturebox/ZbpictureBox.h"

#include "imaging/CaptionFitting.h"
#include "imaging/picturebox/ZbpictureBoxParts.h"
#include "platform/gui/InputCodes.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/TwipsGeometry.h"

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>

namespace {

constexpr int16_t DeleteKey = 46;

// Mouse and drag positions arrive in pixels but the signals carry twips, so at 15 twips to the
// pixel, pixel 10 is reported as 150.
float twipsX(qreal pixels) { return static_cast<float>(pixels * platform::gui::twipsPerPixelX()); }
float twipsY(qreal pixels) { return static_cast<float>(pixels * platform::gui::twipsPerPixelY()); }

// The drop action that an effect allows, preferring the one Qt proposes.
std::optional<Qt::DropAction> allowedAction(int32_t effect, const QDropEvent& event) {
    // Masking with possibleActions() keeps the answer within what the drag source offers. With
    // effect 3 (copy and move) and a source that offers only move, the result is move.
    const auto allowed = Qt::DropActions::fromInt(effect) & event.possibleActions();
    if (allowed & event.proposedAction())
        return event.proposedAction();
    // When the proposed action is not allowed, the first match wins, in the order copy, move,
    // link. With no match the caller gets nullopt and ignores the event.
    for (const Qt::DropAction action : {Qt::CopyAction, Qt::MoveAction, Qt::LinkAction})
        if (allowed & action)
            return action;
    return std::nullopt;
}

} // namespace

// Only events of picMain_ are handled here. Returning true stops the event before picMain_ sees
// it. FocusOut returns false so that the widget still does its own focus handling.
bool ZbpictureBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched != picMain_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: return pictureAreaMouse(static_cast<QMouseEvent&>(*event));
    case QEvent::KeyPress: return pictureAreaKey(static_cast<QKeyEvent&>(*event), true);
    case QEvent::KeyRelease: return pictureAreaKey(static_cast<QKeyEvent&>(*event), false);
    case QEvent::FocusOut: pictureAreaLostFocus(); return false;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop: return pictureAreaDrag(*event);
    default: return false;
    }
}

bool ZbpictureBox::pictureAreaMouse(QMouseEvent& event) {
    const bool moving = event.type() == QEvent::MouseMove;
    // A move event has no button of its own, so the buttons held down are reported. A press or
    // release reports just the button that changed.
    int16_t button = platform::gui::mouseButtonsOf(moving ? event.buttons() : Qt::MouseButtons(event.button()));
    int16_t shift = platform::gui::shiftStateOf(event.modifiers());
    float x = twipsX(event.position().x());
    float y = twipsY(event.position().y());
    switch (event.type()) {
    case QEvent::MouseButtonPress:
        // The highlight and pictureSelected_ are set before MouseDown is raised, so a handler
        // already finds the picture selected.
        if (showClicked_) {
            setFrameBorderColor(imaging::HighlightColor);
            pictureSelected_ = true;
        }
        pressed_ = true;
        emit MouseDown(button, shift, x, y);
        break;
    case QEvent::MouseButtonDblClick:
        // The second press of a double click raises DblClick in place of
        // MouseDown, and its release no Click.
        pressed_ = false;
        emit DblClick();
        break;
    case QEvent::MouseButtonRelease: {
        // Whether this is a click is settled before MouseUp is raised, because pressed_ is cleared
        // first. Dragging off the area and releasing there raises MouseUp without Click.
        const bool click = pressed_ && picMain_->rect().contains(event.position().toPoint());
        pressed_ = false;
        emit MouseUp(button, shift, x, y);
        if (click)
            emit Click();
        break;
    }
    default: emit MouseMove(button, shift, x, y); break;
    }
    return true;
}

// A key press can raise up to three signals in this order: Delete, KeyDown, KeyPress. A release
// raises KeyUp alone and is always consumed, Escape included.
bool ZbpictureBox::pictureAreaKey(QKeyEvent& event, bool down) {
    int16_t keyCode = platform::gui::keyCodeOf(event);
    int16_t shift = platform::gui::shiftStateOf(event.modifiers());
    if (!down) {
        emit KeyUp(keyCode, shift);
        return true;
    }
    // Delete comes in addition to KeyDown, not in its place, and only while deleteable_ is set.
    if (keyCode == DeleteKey && deleteable_)
        emit Delete(shift);
    emit KeyDown(keyCode, shift);
    // A key for which keyAsciiOf gives 0 raises no KeyPress.
    if (int16_t keyAscii = platform::gui::keyAsciiOf(event))
        emit KeyPress(keyAscii);
    // Escape, once raised, goes on to the window: in a dialog it cancels,
    // wherever the focus is.
    return event.key() != Qt::Key_Escape;
}

// Turns Qt's four drag events into OLEDragOver and OLEDragDrop. The state is 0 on entering, 1 on
// leaving and 2 while moving over the area.
bool ZbpictureBox::pictureAreaDrag(QEvent& event) {
    int16_t state = 2;
    int32_t effect = 0;
    int16_t button = 0;
    int16_t shift = 0;
    // A leave event is not a QDropEvent and has neither data nor position. The pointer stays null
    // for it, and the values remembered from the last enter or move are reported instead.
    auto* drop = event.type() == QEvent::DragLeave ? nullptr : static_cast<QDropEvent*>(&event);
    if (drop) {
        // The mime data belongs to the drag, not to this box, so the pointer is dropped again on
        // leave and after a drop.
        dragData_ = drop->mimeData();
        dragPosition_ = drop->position();
        effect = static_cast<int32_t>(drop->possibleActions());
        button = platform::gui::mouseButtonsOf(drop->buttons());
        shift = platform::gui::shiftStateOf(drop->modifiers());
    }
    imaging::DataObject data(dragData_);
    float x = twipsX(dragPosition_.x());
    float y = twipsY(dragPosition_.y());
    switch (event.type()) {
    case QEvent::DragEnter: state = 0; [[fallthrough]];
    case QEvent::DragMove: emit OLEDragOver(data, effect, button, shift, x, y, state); break;
    case QEvent::DragLeave:
        state = 1;
        emit OLEDragOver(data, effect, button, shift, x, y, state);
        dragData_ = nullptr;
        // Leaving must return here, since the code below dereferences drop, which is null in this
        // case.
        return true;
    default: emit OLEDragDrop(data, effect, button, shift, x, y); break;
    }
    // The effect is read after the signal has been raised, and together with the source's offer it
    // decides whether the event is accepted.
    if (const auto action = allowedAction(effect, *drop)) {
        drop->setDropAction(*action);
        drop->accept();
    } else {
        drop->ignore();
    }
    if (event.type() == QEvent::Drop)
        dragData_ = nullptr;
    return true;
}

// Focus

bool ZbpictureBox::holds(const QWidget* widget) const { return widget && (widget == this || isAncestorOf(widget)); }

// Ends an edit under way, then paints the frame in the background colour, which hides the clicked
// highlight.
void ZbpictureBox::pictureAreaLostFocus() {
    EndCaptionEdit();
    setFrameBorderColor(backColor_);
    pictureSelected_ = false;
}

void ZbpictureBox::applicationFocusChanged(QWidget* old, QWidget* now) {
    // Acts only when the focus goes from inside the box to outside it. Moving between the picture
    // area and the caption box changes nothing here, while a null new widget counts as outside.
    if (!holds(old) || holds(now))
        return;
    pictureAreaLostFocus();
    EndCaptionEdit();
}

void ZbpictureBox::captionGotFocus() {
    // Without editing the caption box is no place for the focus. (Nothing
    // sends it back: the picture area taking the focus settles it.)
    if (!editable_)
        picMain_->setFocus(Qt::OtherFocusReason);
}

// Selection

void ZbpictureBox::selectClicked() {
    // The flag turns away calls that arrive while the host's handler runs or while the checkbox is
    // being set back. The rollback clears it on every way out.
    if (selectionChanging_)
        return;
    const QScopedValueRollback changing(selectionChanging_, true);
    bool cancel = false;
    emit SelectionChanged(chkSelect_->Value(), cancel);
    if (cancel)
        chkSelect_->setValue(selected_);
    // selected_ holds the last settled value and is written only at the end, so a cancelled change
    // can be undone from it.
    selected_ = chkSelect_->Value();
}

// Caption editing

void ZbpictureBox::EditCaption() {
    if (!editable_)
        return;
    // The focus moves first: the picture area losing it must not end the
    // edit this begins.
    txtCaption_->setFocus(Qt::OtherFocusReason);
    // Two calls take the caption from Idle through Marked to Editing. If it was already Marked,
    // the first call reaches Editing and the second does nothing. EditCaptionStart is not raised
    // on this path.
    BeginCaptionEdit();
    BeginCaptionEdit();
}

// Moves the edit one stage forward per call: Idle to Marked, which highlights the caption, then
// Marked to Editing, which lets the user type. In Editing it does nothing.
void ZbpictureBox::BeginCaptionEdit() {
    using namespace platform::gui;
    switch (captionState_) {
    case CaptionEditState::Idle: {
        if (showClicked_) {
            setFrameBorderColor(imaging::HighlightColor);
            pictureSelected_ = true;
        }
        txtCaption_->setProperty("Tag", QStringLiteral("EDIT"));
        // The text shown is kept for comparison, not the whole caption. With a limit of 20, a
        // caption of 30 characters left untouched compares equal at the end and keeps all 30.
        editBeganWith_ = captionToEdit();
        txtCaption_->setText(editBeganWith_);
        const TwipsRect box = geometryTwips(*txtCaption_);
        // Doubles the height and adds four pixels: 300 twips become 660 at 15 twips per pixel.
        // Only the Idle stage does this, so the second stage does not enlarge the box again.
        resizeTwips(*txtCaption_, box.width, box.height * 2 + 4.0 * twipsPerPixelY());
        txtCaption_->setBackColor(imaging::HighlightColor);
        txtCaption_->setTextColor(imaging::HighlightTextColor);
        captionState_ = CaptionEditState::Marked;
        break;
    }
    case CaptionEditState::Marked:
        txtCaption_->setBordered(true);
        txtCaption_->selectAll();
        txtCaption_->setReadOnly(false);
        txtCaption_->setBackColor(imaging::WindowColor);
        txtCaption_->setTextColor(imaging::WindowTextColor);
        captionState_ = CaptionEditState::Editing;
        break;
    case CaptionEditState::Editing: break;
    }
}

void ZbpictureBox::EndCaptionEdit() {
    // An edit ends whenever one is under way, also one begun on an empty
    // caption. The host's handler and the focus given back on Cancel move
    // the focus, which must not end the same edit again.
    if (captionState_ == CaptionEditState::Idle || !editable_ || endingEdit_)
        return;
    const QScopedValueRollback ending(endingEdit_, true);
    const QString edited = txtCaption_->text();
    // Unchanged text normally leaves caption_ alone. After a cancelled end, though, caption_ holds
    // the refused text: "Boat" changed to "Ship", refused, then typed back to "Boat" must restore
    // the caption from captionBefore_.
    if (edited == editBeganWith_) {
        if (captionBefore_)
            caption_ = *captionBefore_;
    } else {
        // Only the first changed end saves the caption, so later refused texts cannot overwrite
        // the original. The move leaves caption_ unspecified until the assignment below.
        if (!captionBefore_)
            captionBefore_ = std::move(caption_);
        caption_ = edited.toStdString();
    }
    bool cancel = false;
    // caption_ already holds the new text here, so the handler can judge it before deciding on
    // cancel.
    emit EditCaptionEnd(cancel);
    // On cancel the edit stays open: captionState_, editBeganWith_ and captionBefore_ are kept for
    // the next attempt to end it.
    if (cancel) {
        txtCaption_->setText(captionToEdit());
        txtCaption_->setFocus(Qt::OtherFocusReason);
        return;
    }
    txtCaption_->setProperty("Tag", QString());
    editBeganWith_.clear();
    captionBefore_.reset();
    txtCaption_->setBackColor(backColor_);
    txtCaption_->setTextColor(foreColor_);
    txtCaption_->setBordered(false);
    // textCursor() returns a copy, so clearing its selection shows only once the cursor is set
    // back.
    QTextCursor cursor = txtCaption_->textCursor();
    cursor.clearSelection();
    txtCaption_->setTextCursor(cursor);
    txtCaption_->setReadOnly(true);
    captionState_ = CaptionEditState::Idle;
    ArrangeControls();
    setFrameBorderColor(backColor_);
    pictureSelected_ = false;
}

// Click is raised even when the caption cannot be edited. The first click asks the host through
// EditCaptionStart, and a second one goes on from Marked to Editing without asking again.
void ZbpictureBox::captionClicked() {
    emit Click();
    if (!editable_)
        return;
    switch (captionState_) {
    case CaptionEditState::Idle: {
        bool cancel = false;
        emit EditCaptionStart(cancel);
        if (!cancel)
            BeginCaptionEdit();
        break;
    }
    case CaptionEditState::Marked: BeginCaptionEdit(); break;
    case CaptionEditState::Editing: break;
    }
}

void ZbpictureBox::captionEnter() {
    // The edit ends before Click is raised, so the handler finds the typed caption already stored.
    // Click follows even if the host cancelled the end.
    EndCaptionEdit();
    emit Click();
}

// Restores the starting text but leaves the edit under way. When the edit later ends, the text
// compares as unchanged.
void ZbpictureBox::captionEscape() {
    // Outside an edit there is no caption to go back to: the box keeps its
    // text.
    if (captionState_ != CaptionEditState::Idle)
        txtCaption_->setText(editBeganWith_);
}

QString ZbpictureBox::captionToEdit() const {
    // The limit counts UTF-16 units, and zero or less means no limit.
    const int most = txtCaption_->MaxLength();
    if (most <= 0)
        return QString::fromStdString(caption_);
    // The caption's first `most` characters give at least `most` units.
    size_t end = 0;
    for (int taken = 0; taken < most && end < caption_.size(); ++taken)
        end = imaging::CharacterEnd(caption_, end);
    QString text = QString::fromStdString(caption_.substr(0, end));
    if (text.size() > most) {
        // Cutting can split a character made of two units. With a limit of 2, "a" followed by an
        // emoji takes 3 units, is cut to 2, and then loses the stray half, leaving "a".
        text.truncate(most);
        if (text.back().isHighSurrogate())
            text.chop(1);
    }
    return text;
}
