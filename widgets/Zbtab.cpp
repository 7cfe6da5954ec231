/*
 * Draws one tab out of child widgets: a rounded shape at the back, six edge labels of which three
 * show at a time, and a caption on top. Most setters store a value and call DrawTab, which works
 * out the whole look again from the fields; setBackColor instead rebuilds the edge images and
 * repaints. Mouse events drive hover_ and the signals, and the owner ends the hover look through
 * NoHover. Sizes are held in twips and converted where the widgets are placed, and a resize of the
 * widget writes its new size back into width_ and height_.
 */
#include "widgets/Zbtab.h"

#include "core/services/modImgUtils.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/TwipsGeometry.h"
#include "widgets/SeeThroughWhite.h"
#include "widgets/ShapeControl.h"
#include "widgets/TabEdge.h"
#include "widgets/ZbtabProperties.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>

using platform::gui::colorValue;
using platform::gui::Picture;
using platform::gui::PropertyBag;
using platform::gui::readProperty;

namespace {

constexpr int32_t frontBorder = colorValue(0x91, 0x9B, 0x9C);
constexpr int32_t frontFill = colorValue(0xFC, 0xFC, 0xFE);
constexpr int32_t backBorder = colorValue(0x24, 0x46, 0x5A);
constexpr int32_t backFill = colorValue(0xEB, 0xE8, 0xE2);
constexpr int32_t hoverCaption = colorValue(0x24, 0x46, 0x5A);
// The value has its top bit set, so it is written unsigned and cast to the signed type used for
// colours.
constexpr int32_t windowText = static_cast<int32_t>(0x80000008u);
constexpr double backTabOffset = 60; // twips a back tab stands lower
constexpr double defaultWidth = 1200;
constexpr double defaultHeight = 600;
constexpr const char* defaultCaption = "Tab n";

QFont defaultFont() { return QFont(QStringLiteral("Tahoma"), 8); }

// QLabel draws plain text in the WindowText role. Starting from the label's own palette keeps its
// other colours.
void setTextColor(QLabel& label, int32_t color) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, platform::gui::toQColor(color));
    label.setPalette(palette);
}

} // namespace

Zbtab::Zbtab(QWidget* parent)
    : QWidget(parent), shpBack_(new ShapeControl(ShapeControl::Kind::RoundedRectangle, this)),
      lblCaption_(new QLabel(this)), backColor_(platform::gui::SystemColorButtonFace), font_(defaultFont()),
      width_(defaultWidth), height_(defaultHeight), caption_(defaultCaption) {
    shpBack_->setObjectName(QStringLiteral("shpBack"));
    lblCaption_->setObjectName(QStringLiteral("lblCaption"));
    // The labels let the mouse through so that moves over them reach the tab itself, which has
    // mouse tracking switched on below.
    lblCaption_->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblCaption_->setAlignment(Qt::AlignCenter);
    lblCaption_->setContentsMargins(0, 0, 0, 0);
    for (int piece = 0; piece < PieceCount; ++piece) {
        const std::string_view key = widgets::TabEdge::Keys[static_cast<size_t>(piece)];
        QLabel* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size())));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setScaledContents(piece == fm || piece == bm);
        pieces_[static_cast<size_t>(piece)] = label;
        // The list keeps the source that RecolorPicture starts from. The label begins with a
        // version made for the design background and shows it until RecolorEdges first runs.
        ImageList1_[static_cast<size_t>(piece)] = Picture(widgets::TabEdge::Image(key));
        showPiece(static_cast<Piece>(piece), widgets::TabEdge::Image(key, widgets::TabEdge::DesignBackground));
    }
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    platform::gui::resizeTwips(*this, defaultWidth, defaultHeight);
    DrawTab();
}

// If the parent offers a valid ContainerBackColorProperty, the next DrawTab replaces the colour
// set here.
void Zbtab::setBackColor(int32_t color) {
    backColor_ = color;
    RecolorEdges();
    update();
}

void Zbtab::setForegroundTab(bool front) {
    foregroundTab_ = front;
    DrawTab();
}

void Zbtab::setFont(const QFont& font) {
    font_ = font;
    DrawTab();
}

void Zbtab::setWidth(double twips) {
    width_ = twips;
    DrawTab();
}

void Zbtab::setHeight(double twips) {
    height_ = twips;
    DrawTab();
}

void Zbtab::setCaption(const std::string& caption) {
    caption_ = caption;
    DrawTab();
}

void Zbtab::NoHover() {
    if (!hover_)
        return;
    hover_ = false;
    DrawTab();
}

// Nothing is drawn here, so the new values show only after the next DrawTab, which a setter or a
// resize brings about. The back colour is not among the saved values.
void Zbtab::ReadProperties(const PropertyBag& bag) {
    readProperty(bag, "Font", defaultFont(), [&](const QVariant& v) { font_ = widgets::propertyFont(v); });
    readProperty(bag, "ForegroundTab", false, [&](const QVariant& v) { foregroundTab_ = v.toBool(); });
    readProperty(bag, "Width", defaultWidth, [&](const QVariant& v) { width_ = widgets::propertyNumber(v); });
    readProperty(bag, "Height", defaultHeight, [&](const QVariant& v) { height_ = widgets::propertyNumber(v); });
    readProperty(bag, "Caption", QString::fromLatin1(defaultCaption),
                 [&](const QVariant& v) { caption_ = v.toString().toStdString(); });
}

void Zbtab::WriteProperties(PropertyBag& bag) const {
    bag.WriteProperty(QStringLiteral("Font"), font_);
    bag.WriteProperty(QStringLiteral("ForegroundTab"), foregroundTab_);
    bag.WriteProperty(QStringLiteral("Width"), width_);
    bag.WriteProperty(QStringLiteral("Height"), height_);
    bag.WriteProperty(QStringLiteral("Caption"), QString::fromStdString(caption_));
}

// Fills only the ground behind the child widgets; they draw the tab itself.
void Zbtab::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), platform::gui::toQColor(backColor_)); }

// The real widget size wins over sizes given through setWidth or setHeight, which set the drawing
// size and leave the widget alone.
void Zbtab::resizeEvent(QResizeEvent*) {
    width_ = platform::gui::pixelsToTwipsX(width());
    height_ = platform::gui::pixelsToTwipsY(height());
    DrawTab();
}

// Only the first move emits Hover; hover_ then stays set until NoHover or a loss of focus clears
// it. It is set before DrawTab, which reads it to choose the edge pieces and the caption colour.
void Zbtab::mouseMoveEvent(QMouseEvent*) {
    if (hover_)
        return;
    hover_ = true;
    DrawTab();
    emit Hover();
}

// Qt sends the release to the widget that took the press even when the pointer has left it, so
// dragging off the tab before letting go gives no Click.
void Zbtab::mouseReleaseEvent(QMouseEvent* event) {
    if (rect().contains(event->position().toPoint()))
        emit Click();
}

void Zbtab::focusOutEvent(QFocusEvent*) {
    // Only the flag: the look stays until the tab next paints.
    hover_ = false;
}

void Zbtab::DrawTab() {
    if (painting_)
        return;
    // The flag falls back to false on every way out, an exception included; left set, it would
    // stop all later drawing.
    const QScopedValueRollback painting(painting_, true);
    using platform::gui::twipsToPixelsX;
    using platform::gui::twipsToPixelsY;

    // At 15 twips to the pixel, a back tab of the default height starts at 60 and its shape is 600
    // + 150 = 750 high. It ends at 810, and Qt clips the part below 600 together with the lower
    // rounded corners.
    const double top = foregroundTab_ ? 0 : backTabOffset;
    shpBack_->setBorderColor(foregroundTab_ ? frontBorder : backBorder);
    shpBack_->setFillColor(foregroundTab_ ? frontFill : backFill);
    // Reaching below the tab keeps the tab open at the bottom.
    platform::gui::setGeometryTwips(*shpBack_, {0, top, width_, height_ + platform::gui::pixelsToTwipsY(10)});
    shpBack_->lower();

    lblCaption_->setText(QString::fromStdString(caption_));
    lblCaption_->setFont(font_);
    // Text and font come first because adjustSize takes the label's size from them. At 15 twips to
    // the pixel a caption 30 pixels wide measures 450 twips and starts at (1200 - 450) / 2 = 375;
    // one wider than the tab gets a negative start and is cut at both ends.
    lblCaption_->adjustSize();
    const double captionWidth = platform::gui::pixelsToTwipsX(lblCaption_->width());
    platform::gui::moveTwips(*lblCaption_, (width_ - captionWidth) / 2, top + platform::gui::pixelsToTwipsY(4));
    setTextColor(*lblCaption_, hover_ ? hoverCaption : windowText);

    // Hovering swaps the pieces and the caption colour only: a hovered back tab keeps its own
    // fill, border and lower top.
    const bool frontLook = hover_ || foregroundTab_;
    for (Piece piece : {fl, fm, fr})
        pieces_[piece]->setVisible(frontLook);
    for (Piece piece : {bl, bm, br})
        pieces_[piece]->setVisible(!frontLook);
    if (frontLook)
        placePieces(fl, fm, fr, top);
    else
        placePieces(bl, bm, br, top);
    lblCaption_->raise();

    if (parentWidget()) {
        const QVariant containerColor = parentWidget()->property(ContainerBackColorProperty);
        if (containerColor.isValid())
            backColor_ = containerColor.toInt();
    }
    update();
}

// The corners keep their image width and the middle takes what is left: with corners of 3 pixels
// at 15 twips each, 1200 - 45 - 45 = 1110. A corner without an image counts as 0 wide.
void Zbtab::placePieces(Piece left, Piece middle, Piece right, double top) {
    using platform::gui::pixelsToTwipsX;
    const double leftWidth = pixelsToTwipsX(pieces_[left]->pixmap().width());
    const double rightWidth = pixelsToTwipsX(pieces_[right]->pixmap().width());
    platform::gui::moveTwips(*pieces_[left], 0, top);
    platform::gui::setGeometryTwips(
        *pieces_[middle], {leftWidth, top, width_ - leftWidth - rightWidth,
                           static_cast<double>(platform::gui::pixelsToTwipsY(widgets::TabEdge::MiddleHeightPixels))});
    platform::gui::moveTwips(*pieces_[right], width_ - rightWidth, top);
}

void Zbtab::RecolorEdges() {
    for (int piece = 0; piece < PieceCount; ++piece) {
        const Picture recoloured = RecolorPicture(ImageList1_[static_cast<size_t>(piece)]);
        showPiece(static_cast<Piece>(piece), recoloured.image());
    }
}

// All pieces share picDraw_, so it is sized to each picture before drawing. A failed capture gives
// an empty Picture, which leaves that label blank.
Picture Zbtab::RecolorPicture(const Picture& picture) {
    picDraw_.resizePixels(picture.widthPixels(), picture.heightPixels());
    picDraw_.paintPicture(picture, 0, 0);
    widgets::PaintWhiteIn(picDraw_, backColor_);
    int32_t width = 0;
    int32_t height = 0;
    return modImgUtils::CapturePicture(picDraw_, width, height).value_or(Picture());
}

void Zbtab::showPiece(Piece piece, const QImage& image) {
    QLabel& label = *pieces_[piece];
    label.setPixmap(QPixmap::fromImage(image));
    // The width of a middle piece belongs to placePieces. Taking the image's width here would
    // shrink the stretched edge whenever setBackColor recolours without a DrawTab.
    if (piece == fm || piece == bm) {
        label.resize(label.width(), image.height());
        return;
    }
    label.resize(image.size());
}
