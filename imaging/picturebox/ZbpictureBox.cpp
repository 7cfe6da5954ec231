/*
 * Lays out, colours and paints a picture control made of a picture area, a caption box and a
 * checkbox. Property setters store a value and then redo the stages it touches: DrawPicture scales
 * the picture and sizes its area, MeasureBorders refreshes metrics_, and ArrangeControls places
 * the parts and sets the control's own outer size. Arranging reads what the other two leave
 * behind, so it runs after them. A resize from outside enters through resizeEvent, becomes a new
 * box and passes through drawing and arranging again, while inLayout_ keeps the control's own
 * resizes off that path.
 */
#include "imaging/picturebox/ZbpictureBox.h"

#include "core/model/clsColorLookup.h"
#include "core/model/clsImageTypes.h"
#include "core/model/clsMemMan.h"
#include "imaging/CaptionFitting.h"
#include "imaging/ValuesText.h"
#include "imaging/picturebox/ZbpictureBoxParts.h"
#include "platform/RunTimeError.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/ControlVersion.h"
#include "platform/gui/MousePointer.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/TwipsGeometry.h"

#include <QApplication>
#include <QPainter>
#include <QScopedValueRollback>
#include <cmath>
#include <limits>
#include <qdrawutil.h>

using platform::gui::twipsPerPixelX;
using platform::gui::twipsPerPixelY;

namespace {

constexpr int32_t White = platform::gui::colorValue(0xFF, 0xFF, 0xFF);
constexpr double CheckboxWidth = 240;
constexpr double CheckboxHeight = 225;

void raiseInvalidValue() { throw RunTimeError(ErrorNumber::InvalidPropertyValue); }

// Sets both palette roles because Qt widgets differ in which one they fill their background with:
// Window for plain widgets, Base for text entry.
void setBackground(QWidget& widget, int32_t color) {
    QPalette colours = widget.palette();
    colours.setColor(QPalette::Window, platform::gui::toQColor(color));
    colours.setColor(QPalette::Base, platform::gui::toQColor(color));
    widget.setPalette(colours);
    widget.setAutoFillBackground(true);
}

} // namespace

ZbpictureBox::ZbpictureBox(QWidget* parent, core::ImageServer server)
    : QWidget(parent), picMain_(new imaging::PictureArea(this)), txtCaption_(new imaging::CaptionBox(this)),
      chkSelect_(new imaging::SelectBox(this)), server_(std::move(server)), backColor_(White),
      foreColor_(imaging::WindowTextColor), frameBorderColor_(White) {
    picMain_->setObjectName(QStringLiteral("picMain"));
    picMain_->setFocusPolicy(Qt::StrongFocus);
    picMain_->setMouseTracking(true); // MouseMove with no button down too
    picMain_->setAcceptDrops(true);
    // Events of the picture area pass through this control's eventFilter before the area handles
    // them.
    picMain_->installEventFilter(this);
    picMain_->hide();

    txtCaption_->setObjectName(QStringLiteral("txtCaption"));
    txtCaption_->setReadOnly(true);
    QFont captionFont(QStringLiteral("MS Sans Serif"));
    captionFont.setPointSizeF(8.25);
    txtCaption_->setFont(captionFont);
    txtCaption_->hide();

    chkSelect_->setObjectName(QStringLiteral("chkSelect"));
    platform::gui::resizeTwips(*chkSelect_, CheckboxWidth, CheckboxHeight);
    chkSelect_->hide();

    connect(chkSelect_, &QCheckBox::stateChanged, this, &ZbpictureBox::selectClicked);
    connect(txtCaption_, &imaging::CaptionBox::clicked, this, &ZbpictureBox::captionClicked);
    connect(txtCaption_, &imaging::CaptionBox::enterPressed, this, &ZbpictureBox::captionEnter);
    connect(txtCaption_, &imaging::CaptionBox::escapePressed, this, &ZbpictureBox::captionEscape);
    connect(txtCaption_, &imaging::CaptionBox::gotFocus, this, &ZbpictureBox::captionGotFocus);
    connect(txtCaption_, &imaging::CaptionBox::lostFocus, this, &ZbpictureBox::EndCaptionEdit);
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, &ZbpictureBox::applicationFocusChanged);

    txtCaption_->setTextColor(foreColor_);
    setBackColor(White);
    // Measuring comes before arranging, which needs the line height and border widths in metrics_.
    // The first arrangement also records lastLaidOut_, against which resizeEvent compares later
    // sizes.
    MeasureBorders();
    ArrangeControls();
}

ZbpictureBox::~ZbpictureBox() {
    // The parts go after this object's own members: their focus changes
    // while they are deleted must not reach it.
    // (By its handle: disconnecting every signal of the application from
    // this object searches all of the application's connections, those of
    // thousands of other boxes among them.)
    QObject::disconnect(focusWatch_);
    picMain_->removeEventFilter(this);
    txtCaption_->disconnect(this);
    chkSelect_->disconnect(this);
}

// Named values

clsMemMan& ZbpictureBox::valueStore() {
    // Created on first use, so a control whose named values are never touched does not carry a
    // store.
    if (!values_)
        values_ = std::make_unique<clsMemMan>();
    return *values_;
}

std::string ZbpictureBox::AllValues() { return imaging::ValuesText(valueStore()); }
void ZbpictureBox::setAllValues(const std::string& text) { imaging::SetValuesText(valueStore(), text); }
void ZbpictureBox::ResetValues() { valueStore().Columns(1); }
std::string ZbpictureBox::Values(const std::string& name) { return valueStore().GetVariableEx(name); }

void ZbpictureBox::setValues(const std::string& name, const std::string& value) {
    valueStore().SetVariableEx(name, value);
}

// Pointer

void ZbpictureBox::setMouseIcon(const platform::gui::Picture& icon) {
    mouseIcon_ = icon;
    // The icon matters only while the custom pointer is chosen; the cursor is then rebuilt from
    // the new icon. Otherwise the icon just waits for setMousePointer.
    if (mousePointer_ == static_cast<int16_t>(platform::gui::MousePointerNumber::Custom))
        setMousePointer(mousePointer_);
}

void ZbpictureBox::setMousePointer(int16_t pointer) {
    // The cursor is looked up before the number is stored, so a number that raises an error leaves
    // the old pointer in force.
    const auto cursor = platform::gui::CursorForPointer(pointer, mouseIcon_);
    mousePointer_ = pointer;
    if (cursor)
        picMain_->setCursor(*cursor);
    else
        picMain_->unsetCursor();
}

// Colour conversions

clsColorLookup& ZbpictureBox::colorTable() {
    // Each control makes its own table at the first conversion and keeps it for the later ones.
    if (!colors_)
        colors_ = std::make_unique<clsColorLookup>();
    return *colors_;
}

std::string ZbpictureBox::HEXtoName(const std::string& HEXcolor) { return colorTable().HEXtoName(HEXcolor); }
std::string ZbpictureBox::NameToHEX(const std::string& name) { return colorTable().NameToHEX(name); }
int32_t ZbpictureBox::NameToRGB(const std::string& name) { return colorTable().NameToRGB(name); }
std::string ZbpictureBox::RGBtoName(int32_t Color) { return colorTable().RGBtoName(Color); }
int32_t ZbpictureBox::HEXtoRGB(const std::string& HEXcolor) { return colorTable().HEXtoRGB(HEXcolor); }
std::string ZbpictureBox::RGBtoHEX(int32_t Color) { return colorTable().RGBtoHEX(Color); }
uint8_t ZbpictureBox::RGBred(int32_t Color) { return colorTable().RGBred(Color); }
uint8_t ZbpictureBox::RGBgreen(int32_t Color) { return colorTable().RGBgreen(Color); }
uint8_t ZbpictureBox::RGBblue(int32_t Color) { return colorTable().RGBblue(Color); }

// Properties

void ZbpictureBox::setPictureSelected(bool selected) {
    // Selecting has no effect while ShowClicked is off. An unselected frame gets its border in the
    // background colour, so the border keeps its width but cannot be seen.
    pictureSelected_ = showClicked_ && selected;
    setFrameBorderColor(pictureSelected_ ? imaging::HighlightColor : backColor_);
}

QFont ZbpictureBox::Font() const { return txtCaption_->font(); }

void ZbpictureBox::setFont(const QFont& font) {
    txtCaption_->setFont(font);
    // A new font changes the line height, which sets the height of the caption box, so the borders
    // are measured again before the layout.
    MeasureBorders();
    ArrangeControls();
}

void ZbpictureBox::setAppearance(int16_t appearance) {
    if (appearance < 0 || appearance > 1)
        raiseInvalidValue();
    appearance_ = appearance;
    // This sets the contents margins from which MeasureBorders then reads the control's border, so
    // the order matters.
    applyControlBorder();
    setBackground(*this, backColor_);
    MeasureBorders();
}

// Reverses the formula in setClickBorder: 6 pixels give 6 / 2 - 1 = 2.
int32_t ZbpictureBox::ClickBorder() const { return static_cast<int32_t>(std::nearbyint(frameBorderPixels_ / 2.0 - 1)); }

void ZbpictureBox::setClickBorder(int32_t value) {
    if (value < 0 || value > 2)
        raiseInvalidValue();
    // Values 0, 1 and 2 become 2, 4 and 6 pixels, so the frame's border never vanishes altogether.
    frameBorderPixels_ = value * 2 + 2;
    update();
    MeasureBorders();
    ArrangeControls();
}

void ZbpictureBox::setBorderStyle(int16_t style) {
    if (style < 0 || style > 1)
        raiseInvalidValue();
    borderStyle_ = style;
    applyControlBorder();
    MeasureBorders();
}

// Reserves the border's room as contents margins. The widths must match what paintEvent draws
// there, or the border would overlap the contents or leave a gap.
void ZbpictureBox::applyControlBorder() {
    // A fixed single border is one pixel flat and two pixels in 3-D.
    const int margin = borderStyle_ == 0 ? 0 : (appearance_ == 1 ? 2 : 1);
    setContentsMargins(margin, margin, margin, margin);
    update();
}

void ZbpictureBox::setBackColor(int32_t color) {
    backColor_ = color;
    setBackground(*this, color);
    frameBorderColor_ = color;
    picMain_->surface().setBackColor(color);
    txtCaption_->setBackColor(color);
    setBackground(*chkSelect_, color);
    update();
    DrawPicture();
}

void ZbpictureBox::setForeColor(int32_t color) {
    foreColor_ = color;
    txtCaption_->setTextColor(color);
    ArrangeControls();
}

void ZbpictureBox::Resize(float Width, float Height) {
    // Both values are checked before either is stored, so a refused call leaves the box as it was.
    if (Width < 0 || Height < 0)
        raiseInvalidValue();
    maxWidth_ = Width;
    maxHeight_ = Height;
    // Drawing comes first because ArrangeControls reads the picture area's size, which DrawPicture
    // sets.
    DrawPicture();
    ArrangeControls();
}

void ZbpictureBox::FreePicture() { picture_ = {}; }

void ZbpictureBox::setSelectAlignment(int32_t alignment) {
    if (alignment < 0 || alignment > 2)
        raiseInvalidValue();
    selectAlignment_ = alignment;
    ArrangeControls();
}

int32_t ZbpictureBox::SelectCaptionAlignment() const {
    return chkSelect_->layoutDirection() == Qt::RightToLeft ? 1 : 0;
}

void ZbpictureBox::setSelectCaptionAlignment(int32_t alignment) {
    if (alignment < 0 || alignment > 1)
        raiseInvalidValue();
    chkSelect_->setLayoutDirection(alignment == 1 ? Qt::RightToLeft : Qt::LeftToRight);
    ArrangeControls();
}

void ZbpictureBox::setSelectable(bool selectable) {
    selectable_ = selectable;
    chkSelect_->setVisible(selectable);
    if (!selectable)
        chkSelect_->setValue(0);
    ArrangeControls();
}

void ZbpictureBox::setSelected(int32_t value) {
    if (value < 0 || value > 2)
        raiseInvalidValue();
    // Stored first, so the checkbox's SelectionChanged cannot undo it.
    selected_ = value;
    // A changed state comes back through stateChanged to selectClicked while this call is still
    // running.
    chkSelect_->setValue(value);
}

void ZbpictureBox::setSelectAppearance(int16_t appearance) {
    if (appearance < 0 || appearance > 1)
        raiseInvalidValue();
    selectAppearance_ = appearance;
    setBackground(*chkSelect_, backColor_);
}

std::string ZbpictureBox::Version() const { return platform::gui::ControlVersion(); }

void ZbpictureBox::setShowCaption(bool show) {
    showCaption_ = show;
    ArrangeControls();
}

void ZbpictureBox::setShowClicked(bool show) {
    showClicked_ = show;
    // showClicked_ is already false here, so this call clears the selected state and returns the
    // frame to the background colour.
    if (!show)
        setPictureSelected(false);
    ArrangeControls();
}

void ZbpictureBox::setEditable(bool editable) {
    editable_ = editable;
    ArrangeControls();
}

void ZbpictureBox::setDeleteable(bool deleteable) {
    deleteable_ = deleteable;
    ArrangeControls();
}

int16_t ZbpictureBox::MaxCaptionLength() const { return static_cast<int16_t>(txtCaption_->MaxLength()); }

void ZbpictureBox::setMaxCaptionLength(int16_t length) {
    if (length < 0)
        raiseInvalidValue();
    txtCaption_->setMaxLength(length);
}

void ZbpictureBox::setCaption(const std::string& caption) {
    caption_ = caption;
    // The full text stays in caption_; the layout derives the shortened text for the caption box
    // from it.
    ArrangeControls();
}

std::string ZbpictureBox::SelectCaption() const { return chkSelect_->text().toStdString(); }

void ZbpictureBox::setSelectCaption(const std::string& caption) {
    chkSelect_->setText(QString::fromStdString(caption));
    double width = 300;
    if (!caption.empty()) {
        platform::gui::DrawSurface& surface = picMain_->surface();
        // The picture area's surface is borrowed to measure text and keeps the font set here. Code
        // that measures on it must therefore set its own font first, as MeasureBorders and
        // fittedCaption do.
        surface.setFont(chkSelect_->font());
        // The width starts at 300 twips and grows with the text: a caption 900 twips wide gives
        // 1200. An empty caption leaves 300.
        width += surface.textWidth(caption);
    }
    platform::gui::resizeTwips(*chkSelect_, width, platform::gui::geometryTwips(*chkSelect_).height);
}

float ZbpictureBox::MaxWidth() const { return std::nearbyint(maxWidth_); }

void ZbpictureBox::setMaxWidth(float width) {
    // The value is stored without the range check that Resize makes; DrawPicture has to cope with
    // a negative box.
    maxWidth_ = width;
    DrawPicture();
    ArrangeControls();
}

float ZbpictureBox::MaxHeight() const { return std::nearbyint(maxHeight_); }

void ZbpictureBox::setMaxHeight(float height) {
    maxHeight_ = height;
    DrawPicture();
    ArrangeControls();
}

float ZbpictureBox::PictureWidth() const { return static_cast<float>(picMain_->surface().widthTwips()); }
float ZbpictureBox::PictureHeight() const { return static_cast<float>(picMain_->surface().heightTwips()); }

void ZbpictureBox::setPicture(const platform::gui::Picture& picture) {
    picture_ = picture;
    DrawPicture();
    ArrangeControls();
}

void ZbpictureBox::Refresh() {
    ArrangeControls();
    update();
}

// Layout and painting

void ZbpictureBox::DrawPicture() {
    // The area is hidden and wiped first and shown again only at the end, so an empty picture or
    // one without a usable size leaves nothing on display.
    picMain_->hide();
    platform::gui::DrawSurface& surface = picMain_->surface();
    surface.cls();
    if (picture_.isEmpty())
        return;
    // Himetric units are hundredths of a millimetre, 2540 to the inch against 1440 twips, so a
    // width of 2540 becomes 1440 twips.
    const double width = picture_.widthHimetric() * platform::gui::HimetricToTwips;
    const double height = picture_.heightHimetric() * platform::gui::HimetricToTwips;
    const auto size = imaging::ScaledPictureSize(width, height, maxWidth_, maxHeight_);
    if (!size)
        return; // nothing to draw: the area stays hidden
    try {
        // The area's own border is added to its outer size so that the scaled picture still has
        // its full size inside.
        picMain_->setSizeTwips(size->width + metrics_.pictureAreaBorder, size->height + metrics_.pictureAreaBorder);
    } catch (const RunTimeError&) {
        // a box of negative size: the picture is drawn into the area as it is
    }
    // The target is the scaled size and the source is the whole picture, its pixels expressed in
    // twips: at 15 twips per pixel, 100 pixels become 1500.
    surface.paintPicture(picture_, 0, 0, size->width, size->height, 0, 0,
                         platform::gui::pixelsToTwipsX(picture_.widthPixels()),
                         platform::gui::pixelsToTwipsY(picture_.heightPixels()));
    picMain_->show();
}

void ZbpictureBox::MeasureBorders() {
    platform::gui::DrawSurface& surface = picMain_->surface();
    surface.setFont(txtCaption_->font());
    // The sample has a tall letter and one that reaches below the baseline, so the height suits
    // ordinary text. It is rounded to a whole twip.
    metrics_.lineHeight = static_cast<int32_t>(std::nearbyint(surface.textHeight("Ag")));
    // Outer width less contents width counts the left and right margins together: margins of 2
    // pixels at 15 twips per pixel give 60 twips.
    metrics_.controlBorder = static_cast<double>(width() - contentsRect().width()) * twipsPerPixelX();
    metrics_.frameBorder = static_cast<double>(frameBorderPixels_) * twipsPerPixelX();
    metrics_.pictureAreaBorder =
        static_cast<double>(picMain_->width() - picMain_->contentsRect().width()) * twipsPerPixelX();
}

// Worked out afresh on each call, because ArrangeControls changes the control's size before it
// asks for the inner width and height.
double ZbpictureBox::innerWidthTwips() const { return static_cast<double>(contentsRect().width()) * twipsPerPixelX(); }

double ZbpictureBox::innerHeightTwips() const {
    return static_cast<double>(contentsRect().height()) * twipsPerPixelY();
}

// Returns the caption shortened to room, in twips, measured in the caption box's font. With no
// positive room the search for a wide enough beginning is skipped and the whole caption goes to
// FitCaption.
QString ZbpictureBox::fittedCaption(double room) {
    platform::gui::DrawSurface& surface = picMain_->surface();
    surface.setFont(txtCaption_->font());
    // A caption from a document may be megabytes long: only a beginning that
    // is already too wide is turned into text to fit, which fits as the whole
    // caption would.
    const std::optional<size_t> wider =
        room > 0 ? imaging::WiderBeginning(caption_, room,
                                           [&surface](const std::string& text) { return surface.textWidth(text); })
                 : std::nullopt;
    return imaging::FitCaption(QString::fromStdString(wider ? caption_.substr(0, *wider) : caption_), room,
                               [&surface](const QString& text) { return surface.textWidth(text.toStdString()); });
}

void ZbpictureBox::ArrangeControls() {
    // Resizing the control below can deliver a resize event at once, which must not start a second
    // layout inside this one. The rollback resets the flag on every way out, an exception
    // included.
    if (inLayout_)
        return;
    const QScopedValueRollback inLayout(inLayout_, true);
    using namespace platform::gui;
    const int q = twipsPerPixelX();
    const int p = twipsPerPixelY();
    const double innerLeft = static_cast<double>(contentsRect().left()) * q;
    const double innerTop = static_cast<double>(contentsRect().top()) * p;
    // The picture area's size is taken as it stands; this method moves the area but does not scale
    // the picture.
    const TwipsRect area = geometryTwips(*picMain_);
    imaging::PictureBoxContent content;
    content.innerLeft = innerLeft;
    content.innerTop = innerTop;
    content.maxWidth = maxWidth_;
    content.maxHeight = maxHeight_;
    content.pictureAreaWidth = area.width;
    content.pictureAreaHeight = area.height;
    content.showCaption = showCaption_;
    content.selectable = selectable_;
    content.checkboxHeight = geometryTwips(*chkSelect_).height;
    const imaging::PictureBoxPlacement place = imaging::PlacePictureBox(content, metrics_, p);

    frameRect_ = QRect(twipsToPixelsX(place.frameLeft), twipsToPixelsY(place.frameTop),
                       twipsToPixelsX(place.frameWidth), twipsToPixelsY(place.frameHeight));
    moveTwips(*picMain_, place.pictureLeft, place.pictureTop);
    // The control takes its new outer size before the inner width is read below; in the other
    // order the caption and checkbox would be placed by the old size.
    resizeTwips(*this, place.outerWidth, place.outerHeight);

    const double innerWidth = innerWidthTwips();
    if (showCaption_) {
        // The room is a 16-bit whole number; a wider control keeps the text.
        const double room = std::nearbyint(innerWidth - 8.0 * q);
        // At 15 twips per pixel the room is the inner width less 120, so an inner width of 2000
        // leaves 1880, and text is refitted up to an inner width of 32887.
        if (room >= std::numeric_limits<int16_t>::min() && room <= std::numeric_limits<int16_t>::max())
            txtCaption_->setText(caption_.empty() ? QString() : fittedCaption(room));
        // The caption starts one pixel below the frame, spans the inner width and is one line
        // high.
        setGeometryTwips(*txtCaption_, {innerLeft, place.frameTop + place.frameHeight + p, innerWidth,
                                        static_cast<double>(metrics_.lineHeight)});
        txtCaption_->show();
    } else {
        txtCaption_->hide();
    }
    if (selectable_) {
        QPalette colours = chkSelect_->palette();
        colours.setColor(QPalette::WindowText, toQColor(foreColor_));
        chkSelect_->setPalette(colours);
        const TwipsRect box = geometryTwips(*chkSelect_);
        const double left = imaging::CheckboxLeft(selectAlignment_, SelectCaptionAlignment(), innerWidth, box.width, q);
        // The checkbox sits on the bottom edge of the inner area: with an inner height of 2400 and
        // a box 225 high, its top is 2175 below the inner top.
        moveTwips(*chkSelect_, innerLeft + left, innerTop + innerHeightTwips() - box.height);
    }
    // The size is read back from the widget instead of taken from the placement, so it has been
    // through the same rounding to pixels as the size resizeEvent compares with it.
    const TwipsRect outer = geometryTwips(*this);
    lastLaidOut_ = {outer.width, outer.height};
    update();
}

void ZbpictureBox::setFrameBorderColor(int32_t color) {
    frameBorderColor_ = color;
    update();
}

void ZbpictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The background is filled first, then the four border strips go over its edges.
    painter.fillRect(frameRect_, platform::gui::toQColor(backColor_));
    const QColor border = platform::gui::toQColor(frameBorderColor_);
    const int b = frameBorderPixels_;
    const QRect& f = frameRect_;
    painter.fillRect(QRect(f.left(), f.top(), f.width(), b), border);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: a frame with top 0 and
    // height 100 has bottom 99, and a border of 2 starts at row 98. The right edge works the same
    // way.
    painter.fillRect(QRect(f.left(), f.bottom() - b + 1, f.width(), b), border);
    painter.fillRect(QRect(f.left(), f.top(), b, f.height()), border);
    painter.fillRect(QRect(f.right() - b + 1, f.top(), b, f.height()), border);
    // The border is drawn around the whole widget, in the margins set by applyControlBorder: the
    // sunken panel is two pixels wide and the plain rectangle one.
    if (borderStyle_ == 1) {
        if (appearance_ == 1)
            qDrawWinPanel(&painter, rect(), palette(), true);
        else
            qDrawPlainRect(&painter, rect(), Qt::black);
    }
    // Raised after the frame and border are painted, and not at all while the control is disabled.
    if (isEnabled())
        emit Paint();
}

void ZbpictureBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A resize made by ArrangeControls itself must not be taken for one by the host, or the box
    // would change with every layout.
    if (inLayout_)
        return;
    const platform::gui::TwipsRect outer = platform::gui::geometryTwips(*this);
    // A hidden control gets the size its own layout gave it only when it is
    // shown; that is no resize by the host.
    if (outer.width == lastLaidOut_.width && outer.height == lastLaidOut_.height)
        return;
    // The last laid-out size is the reference from which the host's change is told, and the
    // current box is what that change applies to.
    const imaging::TwipsSize box =
        imaging::HostResizedBox({outer.width, outer.height}, lastLaidOut_, {maxWidth_, maxHeight_});
    // Resize draws and arranges again, so the control may end with a size other than the one the
    // host gave; lastLaidOut_ then holds that final size.
    Resize(static_cast<float>(box.width), static_cast<float>(box.height));
}
