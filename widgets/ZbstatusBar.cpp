/*
 * Shows a status text in a shadowed box over a gradient background. A change of scheme or
 * direction goes through ApplyColorScheme, which colours the shapes, has the painter render and
 * hands its picture to the background image. LayoutBar only positions the parts, except on its
 * first run, when it also ties the painter to its strip and renders once more.
 */
#include "widgets/ZbstatusBar.h"

#include "core/model/clsColorLookup.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/TwipsGeometry.h"
#include "widgets/BarParts.h"
#include "widgets/ShapeControl.h"

#include <QLabel>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyle>
#include <algorithm>
#include <limits>

using platform::gui::PropertyBag;
using platform::gui::propertyWholeNumber;
using platform::gui::readProperty;

namespace {

// The status box as designed; only its height follows the text.
constexpr double StatusBoxWidthTwips = 2805;
// At 15 twips to the pixel the box starts at 187 by 21 pixels; LayoutBar then replaces the height
// with the label's plus 4 pixels.
constexpr double StatusBoxHeightTwips = 315;

// The status text: what the user waits on while the window is busy, so it
// reads the same in a disabled window (which still gives it no input).
class StatusLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Both the Active colour group and the enabled flag passed as true are needed, as a style may
    // use either to dim the text. The palette is a copy, so the label's own stays unchanged.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QPalette colours = palette();
        colours.setCurrentColorGroup(QPalette::Active);
        style()->drawItemText(&painter, contentsRect(), QStyle::visualAlignment(layoutDirection(), alignment()),
                              colours, true, text(), foregroundRole());
    }
};

QFont statusFont() {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    return font;
}

} // namespace

ZbstatusBar::ZbstatusBar(QWidget* parent, Zbgradient::ServerFactory makeServer) : QWidget(parent) {
    setFixedHeight(HeightPixels);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A click gives the bar the focus, which hosts watch to close their
    // drop-down menus.
    setFocusPolicy(Qt::ClickFocus);

    // Siblings stack in the order they are made: the picture lies lowest, then the shadow, the box
    // and the text. Making them in another order would hide parts.
    imgBack_ = new StretchedImage(this);
    imgBack_->setObjectName("imgBack");
    shpBack_ = new ShapeControl(ShapeControl::Kind::RoundedRectangle, this);
    shpBack_->setNoBorder();
    shpBack_->setObjectName("shpBack");
    shpStatus_ = new ShapeControl(ShapeControl::Kind::RoundedRectangle, this);
    shpStatus_->setObjectName("shpStatus");
    platform::gui::resizeTwips(*shpStatus_, StatusBoxWidthTwips, StatusBoxHeightTwips);
    lblStatus_ = new StatusLabel(this);
    lblStatus_->setTextFormat(Qt::PlainText);
    lblStatus_->setObjectName("lblStatus");
    lblStatus_->setFont(statusFont());
    // A click on the text passes through the label to what lies beneath it.
    lblStatus_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setStatusText("");

    picFill_ = new GradientStrip(this);
    picFill_->setObjectName("picFill");
    Zbgradient1_ = new Zbgradient(picFill_, std::move(makeServer));
    Zbgradient1_->setObjectName("Zbgradient1");
    picFill_->resize(1, HeightPixels);

    // Comes last because it runs ApplyColorScheme, which uses the shapes, the picture and the
    // painter made above.
    setFromDirection(1);
}

ZbstatusBar::~ZbstatusBar() = default;

std::string ZbstatusBar::StatusText() const { return lblStatus_->text().toStdString(); }

// Only the label is sized here; its position and the box around it follow at the next LayoutBar.
void ZbstatusBar::setStatusText(const std::string& text) {
    lblStatus_->setText(QString::fromStdString(text));
    // The label sizes itself to its text, at least one line high.
    const QFontMetrics metrics(lblStatus_->font());
    const QRect needed = metrics.boundingRect(QRect(), Qt::AlignLeft | Qt::AlignTop, lblStatus_->text());
    // An empty text measures no height, so the font's line height keeps the label, and with it the
    // box, from collapsing.
    lblStatus_->resize(needed.width(), std::max(needed.height(), metrics.height()));
}

int32_t ZbstatusBar::FromDirection() const { return Zbgradient1_->FromDirection(); }

// The direction is stored only in the painter, and it shows once the gradient is rendered again.
void ZbstatusBar::setFromDirection(int32_t value) {
    Zbgradient1_->setFromDirection(value);
    ApplyColorScheme();
}

void ZbstatusBar::setColorScheme(int32_t value) {
    colorScheme_ = value;
    ApplyColorScheme();
}

// The leading :: picks the free function, which this method's own name would otherwise hide.
// colors_ is a member, so a scheme number that sets no colours leaves the previous ones in use.
void ZbstatusBar::ApplyColorScheme() {
    ::ApplyColorScheme(colorScheme_, colors_, modMain::SharedColorLookup());
    setWidgetBackColor(*this, colors_.BackFillColor);
    shpStatus_->setFillColor(colors_.BoxColor);
    shpStatus_->setBorderColor(colors_.BoxBorderColor);
    // The shadow takes the colour of the box's border.
    shpBack_->setFillColor(colors_.BoxBorderColor);
    Zbgradient1_->setStartColor(colors_.FadeStartColor);
    Zbgradient1_->setEndColor(colors_.FadeEndColor);
    Zbgradient1_->setFillMethod(1);
    // Apply must follow the painter's settings and precede CurrentPicture, or the background would
    // get the earlier gradient.
    Zbgradient1_->Apply();
    imgBack_->setPicture(Zbgradient1_->CurrentPicture());
}

void ZbstatusBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutBar();
}

void ZbstatusBar::LayoutBar() {
    if (inLayout_)
        return;
    const QScopedValueRollback inLayout(inLayout_, true);
    // Done at the first layout only, so later resizes render nothing. The strip is bound and sized
    // before the rendering that uses it.
    if (!bound_) {
        Zbgradient1_->setDisplayControl(picFill_);
        picFill_->resize(1, height());
        ApplyColorScheme();
        bound_ = true;
    }
    using namespace platform::gui;
    const int tppY = twipsPerPixelY();
    const int tppX = twipsPerPixelX();
    const TwipsRect label = geometryTwips(*lblStatus_);
    // For a bar of 32 pixels and a label of 14, at 15 twips to the pixel, the top is (480 - 210) /
    // 2 = 135 twips, or 9 pixels. The box then lies at 44, 7 and is 18 high, and its shadow at 46,
    // 9.
    const double labelTop = (pixelsToTwipsY(height()) - label.height) / 2;
    const double labelLeft = 48.0 * tppX;
    moveTwips(*lblStatus_, labelLeft, labelTop);
    // Read back after the move, because the widget sits on whole pixels and the box must surround
    // where the label really is.
    const TwipsRect placed = geometryTwips(*lblStatus_);
    const TwipsRect box{placed.left - 4.0 * tppX, placed.top - 2.0 * tppY, geometryTwips(*shpStatus_).width,
                        placed.height + 4.0 * tppY};
    setGeometryTwips(*shpStatus_, box);
    setGeometryTwips(*shpBack_, {box.left + 2.0 * tppX, box.top + 2.0 * tppY, box.width, box.height});
    imgBack_->setGeometry(rect());
}

// Each entry goes through its setter and so renders the gradient. A missing FromDirection gives 0,
// not the 1 set by the constructor.
void ZbstatusBar::ReadProperties(const PropertyBag& bag) {
    auto wholeLong = [](const QVariant& v) {
        return propertyWholeNumber(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    };
    readProperty(bag, "ColorScheme", 0, [&](const QVariant& v) { setColorScheme(wholeLong(v)); });
    readProperty(bag, "FromDirection", 0, [&](const QVariant& v) { setFromDirection(wholeLong(v)); });
}

// The scheme number is written as it was set, even if it selected no colours.
void ZbstatusBar::WriteProperties(PropertyBag& bag) const {
    bag.WriteProperty("ColorScheme", colorScheme_);
    bag.WriteProperty("FromDirection", FromDirection());
}
