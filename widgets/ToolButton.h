#pragma once

#include "core/services/ImageServer.h"
#include "platform/gui/Picture.h"

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// One button of a tool bar: a 24 x 24 pixel picture whose pure white pixels
// let the bar show through, or a one-pixel separator line. It draws no hover
// or pressed look itself: it keeps the flags Hover and Down and reports the
// pointer through MouseIn, MouseOut, MouseDown and MouseUp, and its bar draws
// the hover box and press offset. Its disabled look is a grey copy of its
// picture. Nothing is persisted.
class ToolButton : public QWidget {
    Q_OBJECT

public:
    static constexpr int SizePixels = 24;

    // greyServer answers the grey copies ("imh15" "grayscale"); by default
    // the image server, a new object per call.
    explicit ToolButton(QWidget* parent = nullptr, std::shared_ptr<core::ImageServerConnection> greyServer = {});

    // Shows only where the button is opaque: on a button without a picture,
    // in practice a separator. A new button has the button face colour.
    int32_t BackColor() const { return backColor_; }
    void setBackColor(int32_t color);

    // Stored only; the tooltip users see is the one the bar gives the button.
    const std::string& ToolTipText() const { return toolTipText_; }
    void setToolTipText(const std::string& text) { toolTipText_ = text; }

    // True makes the button a separator for good: disabled (its picture left
    // as it is) and one pixel long along the bar. False does nothing.
    bool Separator() const { return separator_; }
    void setSeparator(bool value);

    // While the button is hovered, a popup window that opens (a menu) takes
    // the mouse from it: the button then reports MouseOut, so the hover
    // look ends.
    bool Hover() const { return hover_; }
    void setHover(bool value);
    bool Down() const { return down_; }
    void setDown(bool value) { down_ = value; }

    // True shows the grey copy of the picture, False the picture itself; the
    // see-through pixels stay those of the picture. A disabled button that
    // shows a picture takes no mouse input.
    bool Disabled() const { return disabled_; }
    void setDisabled(bool value);

    // A copy of the picture shown (the grey copy while disabled); the empty
    // picture when the button shows none.
    platform::gui::Picture ButtonPicture() const;
    // Shows a copy of the picture in colour and enables the button (without
    // the work of setDisabled). A picture that cannot be copied raises
    // RunTimeError and changes nothing.
    void setButtonPicture(const platform::gui::Picture& picture);

    // Set by the bar: the button sits in a vertical bar. Takes effect at the
    // next sizing.
    bool GoesDown() const { return goesDown_; }
    void setGoesDown(bool value) { goesDown_ = value; }

signals:
    void MouseIn();
    void MouseOut();
    // Button and Shift as the platform numbers them, X and Y in twips of the
    // button.
    void MouseDown(int16_t& Button, int16_t& Shift, float& X, float& Y);
    void MouseUp(int16_t& Button, int16_t& Shift, float& X, float& Y);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // 24 pixels across the bar, and 24 along it or 1 for a separator.
    void ApplyButtonSize();
    // The grey copy of the source picture, made once per picture.
    const platform::gui::Picture& GreyPicture();
    void showPicture(const platform::gui::Picture& picture);
    void updateMouseInput();

    std::shared_ptr<core::ImageServerConnection> greyServer_;
    int32_t backColor_;
    std::string toolTipText_;
    bool separator_ = false;
    bool hover_ = false;
    bool down_ = false;
    bool disabled_ = false;
    bool goesDown_ = false;

    platform::gui::Picture source_;
    std::optional<platform::gui::Picture> grey_;
    platform::gui::Picture shown_;
    QImage mask_;     // the picture as set: its pure white pixels are see-through
    QImage composed_; // what is painted: the shown picture less the see-through
                      // pixels
};
