#pragma once

#include "platform/gui/Picture.h"
#include "widgets/GradientTarget.h"

#include <QWidget>
#include <cstdint>

// Parts that the tool bar and the status bar are built of.

// The hidden strip a bar's gradient painter renders into ("picFill"): one
// pixel thick, so the server renders a single row or column, which the bar
// then spreads over its whole area.
class GradientStrip : public QWidget, public GradientTarget {
public:
    explicit GradientStrip(QWidget* parent = nullptr);

    QSize GradientTargetSize() const override { return size(); }
    void SetGradientPicture(const platform::gui::Picture& picture) override { picture_ = picture; }
    const platform::gui::Picture& Picture() const { return picture_; }

private:
    platform::gui::Picture picture_;
};

// An image that stretches its picture over its whole area ("imgBack"). With
// no picture it draws nothing, so what lies behind it shows.
class StretchedImage : public QWidget {
public:
    explicit StretchedImage(QWidget* parent = nullptr);

    const platform::gui::Picture& Picture() const { return picture_; }
    void setPicture(const platform::gui::Picture& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    platform::gui::Picture picture_;
};

// Sets a widget's own back colour (a colour value), painted behind its
// children.
void setWidgetBackColor(QWidget& widget, int32_t color);
