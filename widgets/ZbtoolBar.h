#pragma once

#include "core/services/ImageServer.h"
#include "core/ui/ToolBar.h"
#include "platform/gui/Picture.h"
#include "platform/gui/PropertyBag.h"
#include "platform/widgets/ControlArray.h"
#include "widgets/ColorScheme.h"
#include "widgets/ToolButton.h"
#include "widgets/Zbgradient.h"

#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>

class GradientStrip;
class ShapeControl;
class StretchedImage;

// The program's tool bar: a strip 44 pixels thick, horizontal or vertical,
// holding a row of ToolButtons ("tb", a control array) in its colour scheme,
// with a rounded hover box and its shadow behind the button under the
// pointer. A horizontal bar shows a gradient ("imgBack", rendered by its
// painter "Zbgradient1" into the one-pixel strip "picFill"); a vertical bar
// is plain BackFillColor. The hover box is "shpBack", its shadow
// "shpShadow".
//
// ButtonClick follows every release of a press that began on an enabled
// button; the geometry of the button (at rest) is in ButtonTop, ButtonBottom,
// ButtonLeft, ButtonWidth and ButtonHeight before it is raised, and
// CurrentButton takes the index only after its handlers have returned.
class ZbtoolBar : public QWidget, public modMain::ToolBar {
    Q_OBJECT

public:
    static constexpr int ThicknessPixels = 44;

    // makeServer makes the painter's held server connection, greyServer
    // answers the buttons' grey copies; by default both are the image server.
    explicit ZbtoolBar(QWidget* parent = nullptr, Zbgradient::ServerFactory makeServer = {},
                       std::shared_ptr<core::ImageServerConnection> greyServer = {});
    ~ZbtoolBar() override;

    // True makes the bar vertical: 44 pixels wide; False 44 pixels high. The
    // other dimension is the host's. Repaints the scheme.
    bool GoesDown() const { return goesDown_; }
    void setGoesDown(bool value);

    void Refresh() { LayoutBar(); }

    // True disables every button, remembering (in its "Tag") whether it was
    // disabled already; False gives each button back the state it had then.
    bool Disabled() const { return disabled_; }
    void setDisabled(bool value);

    // The side or corner of the gradient's start colour (the painter's
    // FromDirection); setting it repaints the scheme.
    int32_t FromDirection() const;
    void setFromDirection(int32_t value);

    // The scheme number (ColorScheme.h); any number is stored, only 0 to 2
    // change the colours. The bar repaints before the let returns.
    int32_t ColorScheme() const { return colorScheme_; }
    void setColorScheme(int32_t value);

    // The number of buttons. 0 or 1 shows none: a host that wants one button
    // asks for two and makes button 0 a separator. Rebuilds the row.
    int16_t Buttons() const override { return static_cast<int16_t>(lastIndex_ + 1); }
    void setButtons(int16_t value) override;

    // Per button Index. An Index that names no button raises RunTimeError
    // 340.
    std::string ButtonToolTipText(int16_t Index) const;
    void setButtonToolTipText(int16_t Index, const std::string& text) override;
    platform::gui::Picture ButtonPicture(int16_t Index) const;
    void setButtonPicture(int16_t Index, const platform::gui::Picture& picture) override;
    bool ButtonDisabled(int16_t Index) const override;
    void setButtonDisabled(int16_t Index, bool value) override;
    // True makes the button a separator and closes the row up behind it;
    // False changes no button.
    bool ButtonSeparator(int16_t Index) const;
    void setButtonSeparator(int16_t Index, bool value) override;

    // The colours derived from the scheme, for hosts to read.
    int32_t FadeStartColor() const { return colors_.FadeStartColor; }
    int32_t FadeEndColor() const { return colors_.FadeEndColor; }
    int32_t ButtonBackColor() const { return colors_.ButtonBackColor; }
    int32_t ButtonBackColorDown() const { return colors_.ButtonBackColorDown; }
    int32_t ButtonBorderColor() const { return colors_.ButtonBorderColor; }
    int32_t BackFillColor() const { return colors_.BackFillColor; }
    int32_t WindowBackColor() const { return colors_.WindowBackColor; }

    // The last released button, in twips relative to the bar.
    float ButtonTop() const override { return buttonTop_; }
    float ButtonBottom() const override { return buttonBottom_; }
    float ButtonLeft() const override { return buttonLeft_; }
    float ButtonWidth() const override { return buttonWidth_; }
    float ButtonHeight() const override { return buttonHeight_; }
    // Its index; -1 from the first layout until a button is released.
    int16_t CurrentButton() const override { return currentButton_; }

    // The bar's visibility, for pages that hide it while they reprogram it.
    bool isBarVisible() const override { return !isHidden(); }
    void setBarVisible(bool visible) override { setVisible(visible); }

    // Persistence: reads "GoesDown", "Buttons", "FromDirection",
    // "ColorScheme" and "GoesDown" again through their lets (a missing key
    // reads False or 0, a refused value is skipped); writes them all.
    void ReadProperties(const platform::gui::PropertyBag& bag);
    void WriteProperties(platform::gui::PropertyBag& bag) const;

    QSize sizeHint() const override;

signals:
    void ButtonClick(int16_t& Index);
    void ButtonHover(int16_t& Index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // 44 pixels across the bar, the painter's strip one pixel thick.
    void fixThickness();
    ToolButton* makeButton();
    void connectButton(ToolButton& button);
    int16_t indexOf(const ToolButton& button) const;

    void ApplyColorScheme();
    void LayoutBar();
    void RebuildButtons();
    void PlaceButtons();
    void ShowHoverBox(int16_t Index, bool Show);
    void PressButton(int16_t Index);
    void ReleaseButton(int16_t Index);
    void ResetButtons();

    // The button's position across the bar, in twips.
    double acrossPosition(const ToolButton& button) const;

    std::shared_ptr<core::ImageServerConnection> greyServer_;
    platform::gui::ControlArray<ToolButton> tb_;
    StretchedImage* imgBack_;
    GradientStrip* picFill_;
    Zbgradient* Zbgradient1_;
    ShapeControl* shpShadow_;
    ShapeControl* shpBack_;

    ToolBarSchemeColors colors_;
    float buttonTop_ = 0;
    float buttonBottom_ = 0;
    float buttonLeft_ = 0;
    float buttonWidth_ = 0;
    float buttonHeight_ = 0;
    int16_t currentButton_ = 0;
    bool goesDown_ = false;
    bool disabled_ = false;
    int lastIndex_ = 0;
    int32_t colorScheme_ = 0;
    double restingLeft_ = 0;
    double restingTop_ = 0;
    bool inLayout_ = false;
    bool laidOut_ = false;
};
