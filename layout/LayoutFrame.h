#pragma once

#include "platform/gui/PropertyBag.h"

#include <QFrame>
#include <QList>
#include <QPointer>
#include <cstdint>
#include <string>

class QTimer;

namespace layout {

// True when a layout can read and set the control's place and size (a
// widget). Timers, image lists and other objects without a position are
// passed over by layout passes.
bool IsPositionable(const QObject* control);

// True when name begins with the prefix of a layout control's own parts
// ("Zb_"); caseSensitive as the listing (true) or the adding methods (false)
// compare it.
bool HasReservedPrefix(const QString& name, bool caseSensitive);

// The look of Appearance (0 flat, 1 three-dimensional) and BorderStyle (0
// none, 1 fixed single) on a frame: a layout control's surface or its parts.
void ApplyAppearance(QFrame& frame, int32_t appearance, int32_t borderStyle);

} // namespace layout

// The frame that the layout controls (scroll panel, container, split panes)
// share: the common properties, the surface events passed on to the host,
// persistence of the common properties, the first-time set-up, and the
// content members that the scroll panel and the container make public.
//
// Own parts of a control are children named with the prefix "Zb_"; they are
// never listed among its contents.
class ZblayoutFrame : public QFrame {
    Q_OBJECT

public:
    // Values of the common persisted properties.
    struct CommonProperties {
        int32_t appearance = 0;  // 0 flat, 1 three-dimensional
        int32_t borderStyle = 0; // 0 none, 1 fixed single
        int32_t backColor = 0;   // colour value (platform/gui/ColorValue.h)
        bool keyPreview = false; // kept and saved; nothing reads it
    };

    // The running program's version: major, minor and revision of the
    // application's version, in decimal, joined by full stops.
    std::string Version() const;

    // Visible and Enabled are the widget's own (setVisible, setEnabled).

    int32_t Appearance() const { return common_.appearance; }
    // Outside 0 to 1: RunTimeError 380 with the control's class as source;
    // nothing changes.
    void setAppearance(int32_t value);
    int32_t BorderStyle() const { return common_.borderStyle; }
    void setBorderStyle(int32_t value); // as setAppearance
    int32_t BackColor() const { return common_.backColor; }
    void setBackColor(int32_t color);
    bool KeyPreview() const { return common_.keyPreview; }
    void setKeyPreview(bool value) { common_.keyPreview = value; }

    // Runs the control's layout again.
    virtual void Refresh() = 0;

    // Whether the first-time set-up has run.
    bool Initialised() const { return initialised_; }

signals:
    // Surface events, raised synchronously. KeyCode, Shift and KeyAscii are
    // references: a handler may change them. X and Y are in twips in the
    // control's coordinates. All but Resize only while the control is
    // enabled; Resize comes first whenever the size changes, before the
    // control's own layout.
    void KeyDown(int16_t& KeyCode, int16_t& Shift);
    void KeyPress(int16_t& KeyAscii);
    void KeyUp(int16_t& KeyCode, int16_t& Shift);
    void MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void Click();
    void DblClick();
    void Paint();
    void Resize();

protected:
    // A control starts with the common values of a newly placed control; its
    // constructor calls applyCommonProperties once its parts exist.
    ZblayoutFrame(const CommonProperties& initial, QWidget* parent);

    // Persistence of the common properties: reading takes each value that
    // fits (Appearance and BorderStyle 0 or 1) and skips the others, keeping
    // what was there; writing stores all four.
    void readCommonProperties(const platform::gui::PropertyBag& bag, const CommonProperties& defaults);
    void writeCommonProperties(platform::gui::PropertyBag& bag) const;
    // Runs the setters in order: Appearance, BorderStyle, BackColor, KeyPreview.
    void applyCommonProperties();

    // Where the appearance and the back colour act; by default the
    // control's own surface.
    virtual void applyAppearance(int32_t appearance, int32_t borderStyle);
    virtual void applyBackColor(const QColor& color);

    // First-time set-up: a zero-delay timer ("Zb_Timer") runs it once the
    // event loop runs after the host's loading; anything that needs it first
    // (AddControl, AdoptControl) runs it at once instead of waiting.
    void EnsureInitialised();
    virtual void FirstTimeSetUp() = 0;
    // The control's own layout after a size change (Resize already raised).
    virtual void Resized() {}

    // Content members; the scroll panel and the container make them public.
    //
    // UserControls: a new list on every call: first the contained controls
    // (placed in the control by the host), then the own children that
    // AddControl made; names beginning "Zb_" (case counting) and unnamed
    // objects are left out, and of several controls of one name (a control
    // array) only the first is listed.
    QList<QObject*> UserControls() const;
    // The names of UserControls joined by single spaces ("" when empty).
    std::string UserControlNames() const;
    // Creates a control of the identifier (layout/ControlFactory.h) named
    // name as an own child and returns it; the caller places and shows it.
    // A name beginning "Zb_" in any case: control error 14. Unknown
    // identifier: 711; a name already used in the control: 727. Then
    // ContentAdded runs the control's layout.
    QObject* AddControl(const std::string& progId, const std::string& name);
    // Makes the control a child of this one, keeping its place and
    // visibility. A name beginning "Zb_" in any case: control error 14. Then
    // ContentAdopted.
    void AdoptControl(QObject* control);
    // Deletes the own child of that name (compared ignoring case). A
    // contained control of that name: control error 15, nothing removed; no
    // such own child: 730.
    void RemoveControl(const std::string& name);
    virtual void ContentAdded() {}
    virtual void ContentAdopted() {}

    // Everything the control holds, in the order of UserControls but with
    // every member of a control array: the objects that its layout moves.
    QList<QObject*> Contents() const;

    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    [[noreturn]] void raiseInvalidPropertyValue() const;
    void raiseMouseEvent(void (ZblayoutFrame::*event)(int16_t, int16_t, float, float), QMouseEvent* mouse,
                         Qt::MouseButtons buttons);

    CommonProperties common_;
    QTimer* setUpTimer_;
    bool initialised_ = false;
    bool doubleClicked_ = false;
    QList<QPointer<QObject>> ownChildren_;
};
