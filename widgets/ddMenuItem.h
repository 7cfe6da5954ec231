#pragma once

#include "core/services/ImageServer.h"
#include "platform/gui/DrawSurface.h"
#include "platform/gui/Picture.h"

#include <QWidget>
#include <cstdint>
#include <string>

class QLabel;

// One row of a ddMenu: an icon ("picIcon") and a caption ("lblItem") whose
// background is the row's highlight. The row keeps itself 2160 by 360 twips
// (at 15 twips per pixel). Pure white in the icon takes the row's back colour;
// a disabled row shows a grey copy of that drawn icon, a grey caption, and
// raises no events.
//
// Disabled is the row's own state, not the widget's enabled state.
class ddMenuItem : public QWidget {
    Q_OBJECT

public:
    // server makes the grey copies of a disabled row's icon.
    explicit ddMenuItem(QWidget* parent = nullptr, core::ImageServer server = core::ImageServer());

    // Setting it greys the caption (or not) and redraws the icon; a True value
    // asks the image server for a grey copy each time.
    bool Disabled() const { return disabled_; }
    void setDisabled(bool disabled);

    // The caption's back colour, which is the row's highlight.
    int32_t HiColor() const;
    void setHiColor(int32_t color);

    // The row's own back colour; setting it also clears the highlight, but
    // does not redraw the icon.
    int32_t BackColor() const { return backColor_; }
    void setBackColor(int32_t color);

    // Shown as one blank and the text without leading and trailing blanks;
    // read back without them.
    std::string ItemCaption() const;
    void setItemCaption(const std::string& caption);

    // The icon as the host handed it over; the empty picture for none.
    const platform::gui::Picture& ItemIcon() const { return icon_; }
    void setItemIcon(const platform::gui::Picture& icon);

signals:
    // Mouse positions in twips, in the coordinates of the part under the
    // pointer (caption, icon or the row itself).
    void MouseMove(int16_t& Button, int16_t& Shift, float& X, float& Y);
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DrawIcon();
    void showIcon();
    // Raises the row's events for a mouse event on the given part; true when
    // it raised one.
    bool pointerEvent(QWidget& part, QEvent& event);
    QSize rowSize() const;

    core::ImageServer server_;
    QLabel* picIcon_;
    QLabel* lblItem_;
    platform::gui::DrawSurface iconSurface_; // the icon box's persistent image
    platform::gui::Picture icon_;
    int32_t backColor_;
    int32_t hiColor_;
    bool disabled_ = false;
    bool sizing_ = false; // stops the size correction re-entering itself
};
