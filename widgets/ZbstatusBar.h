#pragma once

#include "platform/gui/PropertyBag.h"
#include "widgets/ColorScheme.h"
#include "widgets/Zbgradient.h"

#include <QWidget>
#include <cstdint>
#include <string>

class GradientStrip;
class QLabel;
class RoundedShape;
class StretchedImage;

// The status line along the bottom of a window: always 32 pixels high, one
// line of text ("lblStatus") in a small rounded box ("shpStatus") with a
// shadow ("shpBack"), over a gradient in the colour scheme ("imgBack"). Its
// painter ("Zbgradient1") renders the gradient into the one-pixel strip
// "picFill" once per scheme or direction; resizing only stretches it. It
// raises no events of its own.
class ZbstatusBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int HeightPixels = 32;

    // makeServer makes the painter's held server connection; by default the
    // image server.
    explicit ZbstatusBar(QWidget* parent = nullptr, Zbgradient::ServerFactory makeServer = {});
    ~ZbstatusBar() override;

    // The text; the label sizes itself to it and the box keeps its width, so
    // a long text runs past the box.
    std::string StatusText() const;
    void setStatusText(const std::string& text);

    // The painter's FromDirection; setting it renders the gradient anew.
    int32_t FromDirection() const;
    void setFromDirection(int32_t value);

    // The scheme number (ColorScheme.h); any number is stored, only 0 to 2
    // change the colours. The bar repaints before the let returns.
    int32_t ColorScheme() const { return colorScheme_; }
    void setColorScheme(int32_t value);

    void Refresh() { LayoutBar(); }

    // Persistence: "ColorScheme" then "FromDirection", read through their
    // lets (a missing key reads 0, a refused value is skipped) and always
    // written.
    void ReadProperties(const platform::gui::PropertyBag& bag);
    void WriteProperties(platform::gui::PropertyBag& bag) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayoutBar();
    void ApplyColorScheme();

    GradientStrip* picFill_;
    Zbgradient* Zbgradient1_;
    StretchedImage* imgBack_;
    RoundedShape* shpBack_;
    RoundedShape* shpStatus_;
    QLabel* lblStatus_;

    int32_t colorScheme_ = 0;
    StatusBarSchemeColors colors_;
    bool inLayout_ = false;
    bool bound_ = false;
};
