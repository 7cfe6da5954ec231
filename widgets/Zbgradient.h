#pragma once

#include "core/model/clsColorLookup.h"
#include "core/services/ImageServer.h"
#include "platform/gui/Picture.h"
#include "platform/gui/PropertyBag.h"
#include "widgets/GradientFill.h"
#include "widgets/GradientGrid.h"
#include "widgets/GradientRender.h"
#include "widgets/GradientTarget.h"

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// The gradient painter: paints a gradient or a pattern into the picture of
// another control, its target. It builds a small grid of colour cells, paints
// it one pixel per cell and has the image server stretch that tiny image to
// the target's size and pass it through the effects the host switched on.
// It keeps itself 28 x 28 pixels and draws nothing on itself. It keeps one
// image server object for its whole life, created at its first use.
//
// Its target is DisplayControl when the host set one, else the nearest widget
// around the painter that is a GradientTarget (the picture box it sits in, or
// the form or control it belongs to). A target that is no GradientTarget
// ends a rendering before anything is drawn.
class Zbgradient : public QWidget {
    Q_OBJECT

public:
    // Makes the painter's server connection; raises RunTimeError when the
    // server cannot be created. Tests pass a fake.
    using ServerFactory = std::function<std::shared_ptr<core::ImageServerConnection>()>;

    static constexpr int SizePixels = 28;

    explicit Zbgradient(QWidget* parent = nullptr, ServerFactory makeServer = {});
    ~Zbgradient() override;

    // 1. The host's explicit target; not saved.
    QWidget* DisplayControl() const { return displayControl_; }
    void setDisplayControl(QWidget* control) { displayControl_ = control; }

    // 2. Makes the picture the user pattern: stretched by the server to
    // PatternWidth x PatternHeight and read into the grid (the picture's top
    // row in row 0); then UserPattern is the grid's pattern text, FillMethod
    // 2 and FillPattern 4. The target is not repainted. The empty picture
    // changes nothing. A server that cannot be created, or that cannot read
    // the picture, raises RunTimeError and leaves grid and settings as they
    // were.
    void setPatternPicture(const platform::gui::Picture& picture);

    // 3. The last rendering as a new picture; the empty picture when there
    // is none. 4. Its image text (a BMP file).
    platform::gui::Picture CurrentPicture() const;
    const std::string& CurrentImage() const { return currentImage_; }

    // 5. The pattern text of the grid as Apply left it.
    const std::string& CurrentPattern() const { return currentPattern_; }
    // 6. The user's own pattern text, read when fill pattern 4 is built.
    const std::string& UserPattern() const { return userPattern_; }
    void setUserPattern(const std::string& text) { userPattern_ = text; }

    // 7. to 17., 20., 21. The effects, taking effect at the next Apply.
    int32_t EdgeStyle() const { return effects_.EdgeStyle; }
    void setEdgeStyle(int32_t value) { effects_.EdgeStyle = value; }
    uint8_t EdgeSize() const { return effects_.EdgeSize; }
    void setEdgeSize(uint8_t value) { effects_.EdgeSize = value; }
    int16_t Rotate() const { return effects_.Rotate; }
    void setRotate(int16_t value) { effects_.Rotate = value; }
    int16_t Shade() const { return effects_.Shade; }
    void setShade(int16_t value) { effects_.Shade = value; }
    // Never saved.
    int16_t Emboss() const { return effects_.Emboss; }
    void setEmboss(int16_t value) { effects_.Emboss = value; }
    bool Charcoal() const { return effects_.Charcoal; }
    void setCharcoal(bool value) { effects_.Charcoal = value; }
    int16_t OilPaint() const { return effects_.OilPaint; }
    void setOilPaint(int16_t value) { effects_.OilPaint = value; }
    bool Implode() const { return effects_.Implode; }
    void setImplode(bool value) { effects_.Implode = value; }
    int16_t Solarize() const { return effects_.Solarize; }
    void setSolarize(int16_t value) { effects_.Solarize = value; }
    bool Negate() const { return effects_.Negate; }
    void setNegate(bool value) { effects_.Negate = value; }
    int16_t Swirl() const { return effects_.Swirl; }
    void setSwirl(int16_t value) { effects_.Swirl = value; }
    bool Flip() const { return effects_.Flip; }
    void setFlip(bool value) { effects_.Flip = value; }
    bool Flop() const { return effects_.Flop; }
    void setFlop(bool value) { effects_.Flop = value; }

    // 18., 19. The pattern of fill method 2 (FillPattern in GradientPattern.h)
    // and the fill method: 0 none, 1 gradient, 2 pattern. Stored unchecked.
    int32_t FillPattern() const { return fillPattern_; }
    void setFillPattern(int32_t value) { fillPattern_ = value; }
    int32_t FillMethod() const { return fillMethod_; }
    void setFillMethod(int32_t value) { fillMethod_ = value; }

    // 22. to 24. The gradient's colours and the side or corner of its start
    // colour (FromDirection in GradientFill.h); stored unchecked.
    int32_t StartColor() const { return startColor_; }
    void setStartColor(int32_t value) { startColor_ = value; }
    int32_t EndColor() const { return endColor_; }
    void setEndColor(int32_t value) { endColor_ = value; }
    int32_t FromDirection() const { return fromDirection_; }
    void setFromDirection(int32_t value) { fromDirection_ = value; }

    // 25. to 27. The grid (GradientGrid): a new side re-creates it all black;
    // a side outside 1 to 256 raises Overflow (6), a cell outside the grid
    // Subscript out of range (9).
    int16_t PatternWidth() const { return grid_.Width(); }
    void setPatternWidth(int16_t value) { grid_.setWidth(value); }
    int16_t PatternHeight() const { return grid_.Height(); }
    void setPatternHeight(int16_t value) { grid_.setHeight(value); }
    int32_t Color(int x, int y) const { return grid_.Color(x, y); }
    void setColor(int x, int y, int32_t value) { grid_.setColor(x, y, value); }

    // 28. to 36. The colour conversions of the painter's own colour table.
    std::string HEXtoName(const std::string& HEXcolor) { return colors_.HEXtoName(HEXcolor); }
    std::string NameToHEX(const std::string& name) { return colors_.NameToHEX(name); }
    int32_t NameToRGB(const std::string& name) { return colors_.NameToRGB(name); }
    std::string RGBtoName(int32_t RGB) { return colors_.RGBtoName(RGB); }
    int32_t HEXtoRGB(const std::string& HEXcolor) { return colors_.HEXtoRGB(HEXcolor); }
    std::string RGBtoHEX(int32_t color) { return colors_.RGBtoHEX(color); }
    uint8_t RGBred(int32_t color) { return colors_.RGBred(color); }
    uint8_t RGBgreen(int32_t color) { return colors_.RGBgreen(color); }
    uint8_t RGBblue(int32_t color) { return colors_.RGBblue(color); }

    // 37. When the target's inner size differs from the one remembered (and
    // that was above 0), shows the last rendering stretched over it and
    // renders again; then remembers the size. Does nothing until the saved
    // settings were read.
    void Refresh();
    // 38. Renders the fill into the target now: fill method 0 takes the
    // target's picture away, 1 renders the gradient and 2 the pattern. Never
    // fails to the caller: a failing step (no target, no server, a server
    // call that fails) ends the rendering and the target keeps its picture.
    // CurrentPattern is rewritten in every case.
    void Apply();
    // 39. The channel-wise mean of two colours (GradientFill.h).
    int32_t AverageColors(int32_t Color1, int32_t Color2) const { return ::AverageColors(Color1, Color2); }

    // Persistence: every setting but Emboss, always written, in a fixed
    // order, with the last rendering as "RefreshImage". Reading goes through
    // each setting's let and skips a value it refuses; a missing key reads as
    // 0, False or empty text (so the grid keeps its size). Afterwards Refresh
    // works. A host that hands no bag has its settings read once control
    // returns to the event loop.
    void ReadProperties(const platform::gui::PropertyBag& bag);
    void WriteProperties(platform::gui::PropertyBag& bag) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    GradientTarget* FindTarget() const;
    // Runs the server's chain on the grid; the target's picture, the last
    // rendering and CurrentImage change only when it succeeds.
    void RenderFill();
    // The painter's server, created when first needed; raises RunTimeError
    // when it cannot be created.
    core::ImageServer& Server();

    ServerFactory makeServer_;
    std::unique_ptr<core::ImageServer> server_;
    clsColorLookup colors_;
    RandomColorSource random_;

    QPointer<QWidget> displayControl_;
    GradientGrid grid_;
    GradientEffects effects_;
    int32_t fillMethod_ = 0;
    int32_t startColor_ = 0;
    int32_t endColor_ = 0;
    int32_t fromDirection_ = FromTopRight;
    int32_t fillPattern_ = 0;
    std::string userPattern_;
    std::string currentPattern_;
    std::string currentImage_;
    platform::gui::Picture refreshPicture_; // the last rendering

    QSize rememberedSize_{0, 0};
    bool propertiesRead_ = false;
    bool resizing_ = false;
};
