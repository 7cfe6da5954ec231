#pragma once

#include "platform/gui/PropertyBag.h"

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <string>

class QGroupBox;
class QLineEdit;
class QScrollBar;

// The program's numeric slider: a captioned frame ("frHolder") holding a
// horizontal scroll bar ("FlatScrollBar1") and, above it, a small value box
// ("Text1") that shows the value with a blank on each side and takes a typed
// one. The box's text is selected as the user moves the focus into it (Tab,
// a click) and as a window opens with the focus there, so that a number
// typed replaces it; a focus given back selects nothing. It is always 48
// pixels high, any width. Its one event, Change, is raised at the end of
// every refresh of the value box: for every value change of the bar (the
// user scrolling or code setting it), at the end of every Value write (so a
// write that changes the value raises it twice), for a committed typed value
// and at every layout.
//
// Enabled is the widget's own (setEnabled): frame, bar and box follow it.
class Zbslider : public QWidget {
    Q_OBJECT

public:
    explicit Zbslider(QWidget* parent = nullptr);

    // The frame's back colour (a colour value, platform/gui/ColorValue.h);
    // the value box keeps its light yellow.
    int32_t BackColor() const { return backColor_; }
    void setBackColor(int32_t color);

    // The value last shown.
    int16_t Value() const { return value_; }
    // Moves the bar to value and refreshes the box; a value outside Min to
    // Max is refused with RunTimeError 380 and nothing changes.
    void setValue(int16_t value);

    // The bar's range (0 to 32767 at first). Setting it does not refresh the
    // box itself; a value left outside the new range is pulled in by the bar,
    // which raises Change.
    int16_t Min() const { return min_; }
    void setMin(int16_t value);
    int16_t Max() const { return max_; }
    void setMax(int16_t value);
    // The bar's steps for a click beside the thumb and on an arrow; below 1
    // they are refused with RunTimeError 380.
    int16_t LargeChange() const;
    void setLargeChange(int16_t value);
    int16_t SmallChange() const;
    void setSmallChange(int16_t value);

    std::string Caption() const;
    void setCaption(const std::string& caption);

    // Persistence: "Value" (before the range, through setValue), "Min",
    // "Max", "LargeChange", "SmallChange", "Caption", each with the default
    // text "0"; a value that is refused is skipped. Enabled and BackColor are
    // not saved.
    void ReadProperties(const platform::gui::PropertyBag& bag);
    void WriteProperties(platform::gui::PropertyBag& bag) const;

signals:
    void Change();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyRange();
    // Takes the bar's value, shows it centred in the box, raises Change.
    void ShowValue();
    // Sizes the box to text plus 8 pixels and centres it in the frame.
    void centreBox(const QString& text);
    void commitTypedValue();
    // Watches the window the slider is shown in for its opening.
    void watchWindow();

    QGroupBox* frHolder_;
    QScrollBar* FlatScrollBar1_;
    QLineEdit* Text1_;
    int16_t value_ = 0;
    int16_t min_ = 0;
    int16_t max_ = 32767;
    int32_t backColor_;
    bool inLayout_ = false; // keeps the layout from re-entering itself
    QPointer<QWidget> window_;
    // From the window's opening until it is first activated: the focus it
    // then gives the box is the user's way into a dialog.
    bool windowOpening_ = false;
};
