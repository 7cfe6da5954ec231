/*
 * Lets the user choose how a picture lies on the desktop and at what size, shows the result on a
 * drawn monitor, and saves the resized picture or sets it as wallpaper. Load fits the controls to
 * the screen and makes previewSource_, a copy no larger than the monitor's area, from which
 * DrawPreview fits later previews; saving and setting start from the request's own picture. A new
 * type is previewed at once, while slider changes start a wait that TimerTick ends with one
 * redraw. shownType_ holds the type last drawn, to which a stopped change returns.
 */
#include "app/frmWallpaper.h"

#include "app/ControlNames.h"
#include "app/DocumentDialogs.h"
#include "app/OutputDialogJobs.h"
#include "app/PrintLayout.h"
#include "app/WallpaperCommand.h"
#include "core/model/clsColorLookup.h"
#include "core/services/modGlobal.h"
#include "core/services/modImgUtils.h"
#include "core/ui/JobRunner.h"
#include "core/ui/Jobs.h"
#include "core/ui/modMainMessages.h"
#include "platform/gui/NamedFont.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/FillBackground.h"
#include "platform/widgets/GuardedApplication.h"
#include "platform/widgets/TwipsGeometry.h"
#include "widgets/ShapeControl.h"
#include "widgets/Zbslider.h"

#include <QGroupBox>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>

using platform::gui::geometryTwips;
using platform::gui::setGeometryTwips;
using platform::gui::TwipsRect;
using platform::widgets::guardedCommand;
using PrintLayout::Whole;

namespace {

// The monitor's screen in the drawing, in pixels from the dialog's corner.
constexpr int ScreenLeft = 28;
constexpr int ScreenTop = 37;
// The preview's 6000 twips are 400 pixels at 15 twips per pixel; the other two are the one-pixel
// edge on either side that PreviewSize takes off again.
constexpr int ScreenWidth = 402;
// The preview's width in twips, whatever the twips per pixel.
constexpr double PreviewWidthTwips = 6000;

constexpr int TimerIntervalMs = 25;
// How long the sliders must rest before the preview is redrawn. A tick at exactly 200 still waits,
// so with a tick each 25 ms the redraw comes at about 225.
constexpr double RestMs = 200;

// An index into optSize and so a result of Type; 1 is centred and 2 tiled, in the order of the
// captions in MakeControls and the placements in SetWallpaper.
constexpr int16_t FullScreen = 0;

// The right-hand column of frames and buttons, in twips.
constexpr double ColumnLeft = 7200;
constexpr double ColumnWidth = 2700;
constexpr double ButtonsTop = 4320;

double twipsX() { return platform::gui::twipsPerPixelX(); }
double twipsY() { return platform::gui::twipsPerPixelY(); }

// Cut to whole pixels: 28800 twips at 15 twips per pixel are 1920. The 16 bits hold up to 32767.
int16_t screenWidthPixels() { return static_cast<int16_t>(platform::gui::screenWidthTwips() / twipsX()); }
int16_t screenHeightPixels() { return static_cast<int16_t>(platform::gui::screenHeightTwips() / twipsY()); }

// A monitor on its stand whose screen frames the area (in pixels).
QPixmap monitorDrawing(const QRect& screen) {
    // With the screen's corner at (28, 37) the case starts at (6, 14): 22 pixels of frame at the
    // left and right, 23 above and 24 below.
    const QRect body = screen.adjusted(-ScreenLeft + 6, -ScreenTop + 14, ScreenLeft - 6, 24);
    const int neckTop = body.bottom() + 1;
    // Leaves 6 pixels free to the right of the case, as at its left, and 6 below the foot, which
    // ends 50 pixels under neckTop (34 + 16).
    QPixmap drawing(body.right() + 7, neckTop + 56);
    drawing.fill(Qt::transparent);
    QPainter painter(&drawing);
    painter.setRenderHint(QPainter::Antialiasing);

    // The stand: a neck and a foot.
    const int middle = body.center().x();
    QPainterPath neck;
    // The neck starts behind the case, which is painted later and covers the joint.
    neck.moveTo(middle - 30, neckTop - 4);
    neck.lineTo(middle + 30, neckTop - 4);
    neck.lineTo(middle + 44, neckTop + 38);
    neck.lineTo(middle - 44, neckTop + 38);
    neck.closeSubpath();
    painter.setPen(QColor(90, 90, 96));
    painter.setBrush(QColor(168, 168, 176));
    painter.drawPath(neck);
    painter.setBrush(QColor(140, 140, 150));
    painter.drawRoundedRect(QRectF(middle - 96, neckTop + 34, 192, 16), 8, 8);

    // The case, lit from above, and the dark glass round the desktop.
    QLinearGradient light(body.topLeft(), body.bottomLeft());
    light.setColorAt(0, QColor(232, 232, 238));
    light.setColorAt(1, QColor(176, 176, 186));
    painter.setBrush(light);
    // The half-pixel inset puts the outline on the pixels' centres, which keeps it sharp under
    // antialiasing.
    painter.drawRoundedRect(QRectF(body).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 40, 48));
    painter.drawRect(screen.adjusted(-2, -2, 2, 2));
    // The power light.
    painter.setBrush(QColor(60, 200, 90));
    painter.drawEllipse(QPointF(body.right() - 18, body.bottom() - 11), 3, 3);
    return drawing;
}

// On a job's worker: the picture as the preview fits it (image text). A
// picture larger than the area is resized down to a copy no larger than the
// area either way, so that every preview fits a small picture: each is
// resized to an exact size within the area, never larger than the copy.
std::string previewSourceOf(modMain::JobSteps& steps, const core::ImageServer& server,
                            const platform::gui::Picture& picture, QSize area, int32_t resizeMode) {
    std::string file = modImgUtils::PictureFileOf(steps, picture);
    const QSize size = picture.image().size();
    // Takes the smaller value for each side by itself: a picture of 3000 x 300 and an area of 402
    // x 227 give 402 x 227, one of 300 x 900 gives 300 x 227. The copy may lose the picture's
    // proportions. A picture that fits already is used as it is, without a resize.
    const QSize copy = size.boundedTo(area);
    if (copy == size)
        return file;
    return ResizedImage(steps, server, file, copy.width(), copy.height(), resizeMode);
}

} // namespace

frmWallpaper::frmWallpaper(Services services, WallpaperRequest request, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      services_(std::move(services)), request_(std::move(request)) {
    // A caller may leave the setter and the clock empty; filled in here, they are used later
    // without a check.
    if (!services_.setter)
        services_.setter = std::make_shared<platform::gui::DesktopWallpaperSetter>();
    if (!services_.clock)
        services_.clock = modGlobal::GetSystemTimeMs;
    setWindowTitle(QStringLiteral("Wallpaper Wondra!"));
    setFont(platform::gui::formFont());
    setModal(true);
    // The controls have to exist before they are connected, and the values they are given while
    // being made reach no handler of the dialog.
    MakeControls();
    ConnectHandlers();
}

void frmWallpaper::MakeControls() {
    imgMonitor = new QLabel(this);
    shpBack = new ShapeControl(ShapeControl::Kind::Rectangle, this);
    shpBack->setNoBorder();
    picPreview = new QLabel(this);
    platform::gui::fillBackground(*picPreview, Qt::white);
    // Stays hidden; ShowPreview keeps the single tile in it and paints the repeated one into
    // picPreview.
    picTile = new QLabel(this);
    picTile->hide();

    frSize = new QGroupBox(QStringLiteral("Type"), this);
    setGeometryTwips(*frSize, {ColumnLeft, 120, ColumnWidth, 1170});
    const char* types[] = {"Full screen", "Centered", "Tiled"};
    for (size_t i = 0; i < optSize.size(); ++i) {
        optSize[i] = new QRadioButton(QString::fromLatin1(types[i]), frSize);
        setGeometryTwips(*optSize[i], {150, 270 + 270.0 * static_cast<double>(i), 2400, 255});
    }
    optSize[FullScreen]->setChecked(true);

    frTile = new QGroupBox(QStringLiteral("Size"), this);
    setGeometryTwips(*frTile, {ColumnLeft, 1380, ColumnWidth, 1800});
    // Matches the full-screen type checked above, which does not use the sliders; TypeChanged
    // switches the frame with the type.
    frTile->setEnabled(false);
    sldWidth = new Zbslider(frTile);
    sldHeight = new Zbslider(frTile);
    const char* captions[] = {"Width", "Height"};
    for (int row = 0; row < 2; ++row) {
        Zbslider* slider = row == 0 ? sldWidth : sldHeight;
        slider->setCaption(captions[row]);
        setGeometryTwips(*slider, {120, 270 + 780.0 * row, 2460, 720});
        slider->setMin(1);
        // Stands until Load puts the screen's size in its place.
        slider->setMax(128);
        slider->setValue(1);
        slider->setSmallChange(1);
        slider->setLargeChange(4);
    }

    frChange = new QGroupBox(QStringLiteral("Change"), this);
    setGeometryTwips(*frChange, {ColumnLeft, 3270, ColumnWidth, 900});
    optChange[0] = new QRadioButton(QStringLiteral("Temporarily"), frChange);
    optChange[0]->setToolTip(QStringLiteral("Apply changes until you restart Windows"));
    optChange[1] = new QRadioButton(QStringLiteral("Permanently"), frChange);
    optChange[1]->setToolTip(QStringLiteral("Set the wallpaper forever"));
    for (size_t i = 0; i < optChange.size(); ++i)
        setGeometryTwips(*optChange[i], {150, 270 + 270.0 * static_cast<double>(i), 2400, 255});
    // The desktops' setters keep every wallpaper they set: there is no
    // wallpaper until the next start.
    optChange[0]->setEnabled(false);
    optChange[1]->setChecked(true);

    cmdSave = new QPushButton(QStringLiteral("&Save tile"), this);
    setGeometryTwips(*cmdSave, {ColumnLeft, ButtonsTop, 1305, 375});
    cmdWallpaper = new QPushButton(QStringLiteral("Set &wallpaper"), this);
    setGeometryTwips(*cmdWallpaper, {ColumnLeft + ColumnWidth - 1305, ButtonsTop, 1305, 375});
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    setGeometryTwips(*cmdClose, {ColumnLeft + ColumnWidth - 1305, ButtonsTop + 480, 1305, 375});
    // Push buttons in a QDialog are auto-default, so Enter would otherwise press one of them while
    // the user is at another control.
    for (QPushButton* button : {cmdSave, cmdWallpaper, cmdClose})
        button->setAutoDefault(false);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(TimerIntervalMs);
    // The option buttons of one group share a name, so a search by name has to tell them apart by
    // their order or text.
    NameControls({{imgMonitor, "imgMonitor"},
                  {shpBack, "shpBack"},
                  {picPreview, "picPreview"},
                  {picTile, "picTile"},
                  {frTile, "frTile"},
                  {sldWidth, "sldWidth"},
                  {sldHeight, "sldHeight"},
                  {frSize, "frSize"},
                  {optSize[0], "optSize"},
                  {optSize[1], "optSize"},
                  {optSize[2], "optSize"},
                  {frChange, "frChange"},
                  {optChange[0], "optChange"},
                  {optChange[1], "optChange"},
                  {cmdSave, "cmdSave"},
                  {cmdWallpaper, "cmdWallpaper"},
                  {cmdClose, "cmdClose"}});
}

void frmWallpaper::ConnectHandlers() {
    // clicked, unlike toggled, is not sent for setChecked, so putting the old type back in
    // TypeChanged does not start another preview.
    for (QRadioButton* option : optSize)
        connect(option, &QRadioButton::clicked, this, guardedCommand([this] { TypeChanged(); }));
    for (Zbslider* slider : {sldWidth, sldHeight})
        connect(slider, &Zbslider::Change, this, &frmWallpaper::SizeChanged);
    connect(Timer1, &QTimer::timeout, this, &frmWallpaper::TimerTick);
    connect(cmdSave, &QPushButton::clicked, this, guardedCommand([this] { SaveTile(); }));
    connect(cmdWallpaper, &QPushButton::clicked, this, guardedCommand([this] { SetWallpaper(); }));
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

void frmWallpaper::Ask() {
    if (Load())
        exec();
}

bool frmWallpaper::Load() {
    // The limit is raised before the value, which would otherwise lie beyond the 128 set in
    // MakeControls.
    sldWidth->setMax(screenWidthPixels());
    sldWidth->setValue(sldWidth->Max());
    sldHeight->setMax(screenHeightPixels());
    sldHeight->setValue(sldHeight->Max());

    // The preview's size per size on the screen, needed by the lines below and by PreviewSize. On
    // a screen 28800 twips wide it is 6000 / 28800, about 0.208, so a slider at 192 is shown about
    // 40 pixels long.
    previewScale_ = PreviewWidthTwips / platform::gui::screenWidthTwips();
    // The desktop has the screen's proportions.
    setGeometryTwips(*shpBack, {ScreenLeft * twipsX(), ScreenTop * twipsY(), ScreenWidth * twipsX(),
                                platform::gui::screenHeightTwips() * previewScale_});
    shpBack->setFillColor(modMain::SharedColorLookup().NameToRGB("LightSteelBlue"));
    // Draws round shpBack and so needs it in its place, as do PreviewSize and AreaPixels below.
    DrawMonitor();

    // The copy the previews are fitted from, and the first preview, in one
    // job.
    struct Made {
        std::string source;
        QImage preview;
    };
    // Both sizes are worked out before the job, as they read a widget's geometry and the job's
    // steps run on a worker. The full-screen size does not depend on the sliders, hence the empty
    // one.
    const QSize shown = PreviewSize(FullScreen, {});
    const QSize area = AreaPixels();
    const platform::Outcome<Made> made =
        RunPreviewJob(services_.jobs.ForDialog(), services_.status, [&](modMain::JobSteps& steps) {
            // Without a picture the job fails with no text. The dialog then opens with an empty
            // preview, and since previewSource_ stays empty, later calls of DrawPreview start no
            // job.
            if (request_.Workpicture.isEmpty())
                throw modMain::JobFailed{};
            Made copy{previewSourceOf(steps, services_.server, request_.Workpicture, area, ResizeMode()), {}};
            copy.preview =
                ResizedPixels(steps, services_.server, copy.source, shown.width(), shown.height(), ResizeMode());
            return copy;
        });
    // A cancelled job keeps the dialog from opening, whereas a failed one goes on below with a
    // null image.
    if (made.IsCancelled())
        return false;
    if (made)
        previewSource_ = made->source;
    ShowPreview(FullScreen, made ? made->preview : QImage());
    return true;
}

void frmWallpaper::DrawMonitor() {
    // The drawing is laid out in the dialog's own pixels, so it has to sit at the dialog's corner
    // for its screen to meet shpBack.
    imgMonitor->setPixmap(monitorDrawing(shpBack->geometry()));
    imgMonitor->adjustSize();
    imgMonitor->move(0, 0);
    // From back to front the order is monitor, area, preview, so that the drawing covers neither
    // of the others.
    imgMonitor->lower();
    shpBack->stackUnder(picPreview);
    // The drawing's height follows the screen's proportions, so either it or the Close button may
    // reach lower. At 15 twips per pixel a screen of 1920 x 1080 gives a drawing of 342 pixels or
    // 5130 twips, and the button's 5175 decides; with 1920 x 1200 the drawing's 5505 does.
    const double bottom =
        std::max(geometryTwips(*imgMonitor).height, geometryTwips(*cmdClose).top + geometryTwips(*cmdClose).height);
    setFixedSize(platform::gui::twipsToPixelsX(ColumnLeft + ColumnWidth + 180),
                 platform::gui::twipsToPixelsY(bottom + 180));
}

// The index of the checked button, 0 to 2, which SetWallpaper also uses to pick the placement.
// With none checked the type counts as full screen.
int frmWallpaper::Type() const {
    for (size_t i = 0; i < optSize.size(); ++i)
        if (optSize[i]->isChecked())
            return static_cast<int>(i);
    return FullScreen;
}

// The size in screen pixels at which the picture is saved or set; the full-screen type passes over
// the sliders.
QSize frmWallpaper::DesktopSize() const {
    if (Type() == FullScreen)
        return {screenWidthPixels(), screenHeightPixels()};
    return {sldWidth->Value(), sldHeight->Value()};
}

// The area with its edge, which makes it the upper bound for the preview copy: a slider at its
// limit scales to the preview's 400 pixels and stays within the 402 here.
QSize frmWallpaper::AreaPixels() const {
    const TwipsRect area = geometryTwips(*shpBack);
    return {Whole(area.width / twipsX()), Whole(area.height / twipsY())};
}

QSize frmWallpaper::PreviewSize(int type, QSize sliders) const {
    if (type == FullScreen) {
        const TwipsRect area = geometryTwips(*shpBack);
        return {Whole(area.width / twipsX() - 2), Whole(area.height / twipsY() - 2)};
    }
    // A size that scales to less than a pixel is shown one pixel wide.
    return {std::max(Whole(sliders.width() * previewScale_), 1), std::max(Whole(sliders.height() * previewScale_), 1)};
}

bool frmWallpaper::DrawPreview() { return DrawPreview(Type(), {sldWidth->Value(), sldHeight->Value()}); }

// Type and sliders are arguments because TypeChanged previews values that it gives to the sliders
// only afterwards. False means that the job was cancelled and the old preview still stands; a
// failed job or an empty previewSource_ draws an empty preview and gives true.
bool frmWallpaper::DrawPreview(int type, QSize sliders) {
    const QSize size = PreviewSize(type, sliders);
    QImage fitted;
    if (!previewSource_.empty()) {
        platform::Outcome<QImage> made =
            RunPreviewJob(services_.jobs.ForDialog(), services_.status, [&](modMain::JobSteps& steps) {
                return ResizedPixels(steps, services_.server, previewSource_, size.width(), size.height(),
                                     ResizeMode());
            });
        if (made.IsCancelled())
            return false;
        fitted = std::move(made).Value().value_or(QImage());
    }
    ShowPreview(type, fitted);
    return true;
}

void frmWallpaper::ShowPreview(int type, const QImage& fitted) {
    // Set together with the drawing, for a null image too, so that it names the type on show.
    shownType_ = type;
    const TwipsRect area = geometryTwips(*shpBack);
    if (type == FullScreen) {
        picPreview->setPixmap(QPixmap::fromImage(fitted));
        picPreview->resize(fitted.size());
        platform::gui::moveTwips(*picPreview, area.left + twipsX(), area.top + twipsY());
        return;
    }
    if (type == 1) {
        picPreview->setPixmap(QPixmap::fromImage(fitted));
        picPreview->resize(fitted.size());
        const double width = fitted.width() * twipsX();
        const double height = fitted.height() * twipsY();
        // Half of the free space on either side: an image 40 pixels wide in an area of 402 starts
        // 181 pixels in. The 1 added is a twip, not a pixel.
        platform::gui::moveTwips(*picPreview, area.left + (area.width - width) / 2 + 1,
                                 area.top + (area.height - height) / 2 + 1);
        return;
    }
    // Tiled: the tile repeated from the area's corner, the last column and
    // row cut at its edges.
    picTile->setPixmap(QPixmap::fromImage(fitted));
    picTile->resize(fitted.size());
    setGeometryTwips(*picPreview, {area.left + twipsX(), area.top + twipsY(), area.width - 2 * twipsX(),
                                   area.height - 2 * twipsY()});
    // Takes its size from picPreview, which therefore has to be placed first.
    QImage tiled(picPreview->size(), QImage::Format_RGB32);
    tiled.fill(Qt::white);
    // A null image has no width or height to divide by; the area then stays white.
    if (!fitted.isNull()) {
        QPainter painter(&tiled);
        const int columns = Whole(static_cast<double>(tiled.width()) / fitted.width());
        const int rows = Whole(static_cast<double>(tiled.height()) / fitted.height());
        // Runs up to and including the count, for the tile cut at the edge: 400 pixels and a tile
        // of 150 give 2.67, and even with a count of 2 the columns 0, 1 and 2 cover 450. What lies
        // beyond the image is clipped.
        for (int i = 0; i <= columns; ++i)
            for (int j = 0; j <= rows; ++j)
                painter.drawImage(i * fitted.width(), j * fitted.height(), fitted);
    }
    picPreview->setPixmap(QPixmap::fromImage(tiled));
}

// The clicked button is already checked here, but the frame and sliders follow only when the
// preview went through, so a stopped job has just the button to put back.
void frmWallpaper::TypeChanged() {
    const int type = Type();
    // The sliders as the type sets them: the screen's size, or a square a
    // tenth of the screen's width.
    const int16_t tenth = static_cast<int16_t>(Whole(screenWidthPixels() * 0.1));
    // On a screen 1920 pixels wide the square is 192 x 192.
    const QSize sliders = type == FullScreen ? QSize(screenWidthPixels(), screenHeightPixels()) : QSize(tenth, tenth);
    if (!DrawPreview(type, sliders)) {
        // Stopped: the type stays as it was, and all that goes with it.
        optSize[static_cast<size_t>(shownType_)]->setChecked(true);
        return;
    }
    frTile->setEnabled(type != FullScreen);
    sldHeight->setValue(static_cast<int16_t>(sliders.height()));
    sldWidth->setValue(static_cast<int16_t>(sliders.width()));
}

// Moves the start of the wait with each change, so a drag ends in one preview instead of a job for
// each step. Starting a running timer begins its interval anew, so while changes come less than 25
// ms apart it does not tick at all.
void frmWallpaper::SizeChanged() {
    lastChange_ = services_.clock();
    Timer1->start();
}

void frmWallpaper::TimerTick() {
    // A job that runs turns the event loop: the preview waits for its end.
    if (modMain::JobRunner::Running())
        return;
    const core::Currency now = services_.clock();
    // The difference is in ten-thousandths of a millisecond: 2250000 is 225 ms and goes on,
    // 2000000 is 200 ms and waits for the next tick.
    if (static_cast<double>(now.tenThousandths - lastChange_.tenThousandths) / 10000 <= RestMs)
        return;
    // Stopped before the preview's job, which turns the event loop: a slider change during the job
    // can then start the timer again, and a stop afterwards would lose it.
    Timer1->stop();
    DrawPreview();
    // A change made during the job is thus given the full rest from the job's end.
    lastChange_ = services_.clock();
}

void frmWallpaper::SaveTile() {
    // An empty path means that no file was chosen, and nothing is resized.
    const std::string path = services_.dialogs.SavePicture("Save tile");
    if (path.empty())
        return;
    const QSize size = DesktopSize();
    ResizedSave saved = ResizedSave::Written;
    std::string reason;
    {
        // Lives for the save alone; the block ends before an error is reported.
        const StatusLineKept kept(services_.status);
        saved = SaveResizedPicture(services_.jobs.ForDialog(), services_.server, request_.Workpicture, size.width(),
                                   size.height(), ResizeMode(), path, "Saving tile", reason);
    }
    // These two results are reported with the reason the save filled in; the others end without a
    // message.
    if (saved == ResizedSave::NotResized || saved == ResizedSave::NotWritten)
        modMain::ReportErrorWithReason(40, reason);
}

void frmWallpaper::SetWallpaper() {
    // Picked by Type, so the order has to match the option buttons: full screen, centred, tiled.
    static constexpr platform::gui::WallpaperPlacement placements[] = {platform::gui::WallpaperPlacement::Stretched,
                                                                       platform::gui::WallpaperPlacement::Centered,
                                                                       platform::gui::WallpaperPlacement::Tiled};
    const QSize size = DesktopSize();
    const WallpaperCommand::Applied applied =
        WallpaperCommand({services_.status, services_.jobs.ForDialog(), *services_.setter, services_.server,
                          services_.wallpaperFolder})
            .Apply(request_.Workpicture, size.width(), size.height(), ResizeMode(), placements[Type()]);
    // After a stop the preview is left as it is; otherwise it is made afresh from the controls as
    // they now stand.
    if (applied != WallpaperCommand::Applied::Stopped)
        DrawPreview();
}
