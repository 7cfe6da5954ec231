/*
 * Shows the current palette as a grid of cells in a titled frame and reports what the pointer does
 * there. Show copies the source's colours into cells_ and sizes the widgets from the inside out;
 * painting and hit-testing then work from that copy. Events of the frame and the cell area come in
 * through eventFilter, which passes them to cells_, pressed or moved. CellSize is read anew at
 * each paint and press, so after a change of it Show must run again to fit the widgets.
 */
#include "grid/Palette.h"

#include "core/model/modMainColorText.h"
#include "grid/model/PaletteSource.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/TwipsGeometry.h"

#include <QGroupBox>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {

// Around the cells: the frame is 20 pixels wider and 30 higher than the
// cells' picture, the strip 6 pixels wider and higher than the frame.
constexpr int FrameExtraWidth = 20, FrameExtraHeight = 30, ControlExtra = 6;

} // namespace

// drawnBackColor_ can start from backColor_ only because the class declares backColor_ first;
// members are initialised in the order of declaration.
Palette::Palette(PaletteSource& source, QWidget* parent)
    : QWidget(parent), frPal(new QGroupBox(QStringLiteral("Palette"), this)), picPal(new QWidget(frPal)),
      mnuPopup(new QMenu(this)), source_(source), backColor_(platform::gui::SystemColorButtonFace),
      drawnBackColor_(backColor_) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    frPal->setFont(font);
    frPal->setObjectName(QStringLiteral("frPal"));
    picPal->setObjectName(QStringLiteral("picPal"));
    platform::gui::moveTwips(*frPal, 30, 0);
    platform::gui::moveTwips(*picPal, 120, 240);
    // Both widgets need tracking: the cells to name the colour under the pointer, the frame to
    // clear that text again.
    frPal->setMouseTracking(true);
    picPal->setMouseTracking(true);
    frPal->installEventFilter(this);
    picPal->installEventFilter(this);
    setBackColor(backColor_);

    mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
    // CurrentColor is read when the entry is chosen; pressed has by then made the clicked colour
    // current. The strip itself removes nothing, it only emits the request.
    connect(mnuPopup->addAction(QStringLiteral("Remove color from palette")), &QAction::triggered, this,
            [this] { emit RemoveColor(CurrentColor); });
}

void Palette::setBackColor(int32_t color) {
    backColor_ = color;
    QPalette colours = frPal->palette();
    colours.setColor(QPalette::Window, platform::gui::toQColor(color));
    frPal->setPalette(colours);
    frPal->setAutoFillBackground(true);
}

void Palette::Show() {
    const std::vector<clsZbPaletteItem> palette = source_.CurrentPalette();
    frPal->setTitle(QStringLiteral("Palette (") + QString::fromStdString(source_.CurrentPaletteName()) +
                    QLatin1Char(')'));
    cells_.Rebuild(palette);
    drawnBackColor_ = backColor_;
    // A picture of 200 by 60 pixels gives a frame of 220 by 90 and a strip of 226 by 96.
    const QSize picture = cells_.PictureSize(CellSize);
    picPal->resize(picture);
    frPal->resize(picture.width() + FrameExtraWidth, picture.height() + FrameExtraHeight);
    resize(frPal->width() + ControlExtra, frPal->height() + ControlExtra);
    picPal->update();

    // Comes last, so that a receiver finds the new cells and sizes in place. Unlike a press, this
    // announces the colour even when it equals the former one.
    CurrentColor = cells_.SmallestColor();
    emit NewCurrentColor(CurrentColor);
}

void Palette::pressed(QMouseEvent& event) {
    const int32_t index = cells_.CellAt(event.position().x(), event.position().y(), CellSize);
    // A press that hits no cell leaves the current colour alone and opens no menu.
    if (index < 0)
        return;
    const int32_t color = cells_.ColorOf(index);
    if (color != CurrentColor) {
        CurrentColor = color;
        emit NewCurrentColor(CurrentColor);
    }
    // The menu opens after the colour was made current, since its entry acts on CurrentColor.
    if (event.button() == Qt::RightButton && !(event.modifiers() & Qt::ShiftModifier) && ShowPopups)
        mnuPopup->popup(event.globalPosition().toPoint());
}

void Palette::moved(QMouseEvent& event) {
    const int32_t index = cells_.CellAt(event.position().x(), event.position().y(), CellSize);
    emit StatusChange(index < 0 ? std::string() : "Color: " + modMain::ColorToText(cells_.ColorOf(index)));
}

bool Palette::eventFilter(QObject* watched, QEvent* event) {
    // The cell area is a plain QWidget, so its drawing happens here; returning true keeps the
    // event from the widget's own handlers.
    if (watched == picPal) {
        switch (event->type()) {
        case QEvent::Paint: {
            QPainter painter(picPal);
            cells_.Paint(painter, static_cast<QPaintEvent*>(event)->rect(), CellSize, drawnBackColor_);
            return true;
        }
        case QEvent::MouseButtonPress: pressed(*static_cast<QMouseEvent*>(event)); return true;
        case QEvent::MouseMove: moved(*static_cast<QMouseEvent*>(event)); return true;
        default: break;
        }
    } else if (watched == frPal && event->type() == QEvent::MouseMove) {
        // The cells consume their own moves, so one seen here is outside them and the colour's
        // text is cleared.
        emit StatusChange("");
    }
    return QWidget::eventFilter(watched, event);
}
