/*
 * Shows a picture in a dialog and hands a thumbnail of it to the mail program. Ask runs Load,
 * which checks for a mail program and draws the preview, then shows the dialog and reads its
 * result, which Send sets through accept. Preview and sending both run through the dialog's own
 * jobs and tell three endings apart: done, failed with a message, and cancelled in silence. The
 * request is fixed at construction, so both work from the same picture.
 */
#include "app/frmEmail.h"

#include "app/ControlNames.h"
#include "app/OutputDialogJobs.h"
#include "app/PrintLayout.h"
#include "core/services/modImgUtils.h"
#include "core/ui/Jobs.h"
#include "core/ui/MainWindowRoles.h"
#include "core/ui/modMainMessages.h"
#include "imaging/clsZbimageThumb.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/MailHandOver.h"
#include "platform/gui/NamedFont.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/GuardedApplication.h"
#include "platform/widgets/TwipsGeometry.h"
#include "widgets/ShapeControl.h"

#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

using platform::gui::geometryTwips;
using platform::gui::setGeometryTwips;
using platform::widgets::guardedCommand;

namespace {

// Both lengths are in twips, like the other positions of the form; the shadow's is its offset to
// the right and down.
constexpr double PreviewTwips = 3500;
constexpr double ShadowTwips = 60;

// The decoration: a letter with a picture of cells on it.
QPixmap letterDrawing(QSize size) {
    QPixmap drawing(size);
    drawing.fill(QColor(255, 252, 240));
    QPainter painter(&drawing);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel outline on pixel centres and keeps its right and
    // bottom edges inside the drawing.
    const QRectF paper(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
    painter.setPen(QColor(150, 140, 120));
    painter.drawRect(paper);
    // The flap's folds.
    painter.drawLine(paper.topLeft(), QPointF(paper.center().x(), paper.height() * 0.55));
    painter.drawLine(paper.topRight(), QPointF(paper.center().x(), paper.height() * 0.55));
    // A stamp of coloured cells.
    const QColor cells[] = {QColor(200, 40, 40), QColor(250, 200, 40), QColor(40, 120, 200), QColor(60, 170, 80)};
    const double cell = size.height() / 10.0;
    // In a drawing of 96 x 72 pixels a cell is 7.2, so the stamp starts at x 70.8 and y 5.76 and
    // ends 10.8 pixels, one and a half cells, before the right edge.
    const QPointF corner(size.width() - 3.5 * cell, 0.8 * cell);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            painter.fillRect(QRectF(corner + QPointF(column * cell, row * cell), QSizeF(cell, cell)),
                             cells[row * 2 + column]);
    return drawing;
}

} // namespace

frmEmail::frmEmail(Services services, EmailRequest request, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      services_(std::move(services)), request_(std::move(request)) {
    // Filled in once here, so that Ask can call showModal without testing it.
    if (!services_.showModal)
        services_.showModal = [](frmEmail& form) { form.exec(); };
    setWindowTitle(QStringLiteral("Email Wondra!"));
    setFont(platform::gui::formFont());
    setModal(true);
    MakeControls();
    connect(cmdOK, &QPushButton::clicked, this, guardedCommand([this] { Send(); }));
    // Escape rejects the dialog too.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmEmail::MakeControls() {
    setFixedSize(platform::gui::twipsToPixelsX(6660), platform::gui::twipsToPixelsY(3840));

    // Of sibling widgets the one made later lies on top, so each shadow is made before the label
    // it belongs to. This one gets its place only in DrawPreview, when the fitted size is known.
    shpBack = new ShapeControl(ShapeControl::Kind::Rectangle, this);
    shpBack->setFillColor(platform::gui::SystemColorButtonShadow);
    shpBack->setNoBorder();
    picPreview = new QLabel(this);
    // Without this the label would not paint the window colour set in its palette below.
    picPreview->setAutoFillBackground(true);
    setGeometryTwips(*picPreview, {120, 120, PreviewTwips, PreviewTwips});
    QPalette colors = picPreview->palette();
    colors.setColor(QPalette::Window, platform::gui::toQColor(platform::gui::SystemColorWindow));
    picPreview->setPalette(colors);

    Shape1 = new ShapeControl(ShapeControl::Kind::Rectangle, this);
    Shape1->setFillColor(platform::gui::SystemColorButtonShadow);
    Shape1->setNoBorder();
    setGeometryTwips(*Shape1, {3960 + ShadowTwips, 120 + ShadowTwips, 1440, 1080});
    Image1 = new QLabel(this);
    setGeometryTwips(*Image1, {3960, 120, 1440, 1080});
    // The label's geometry must be set before this, as the drawing is made in its size.
    Image1->setPixmap(letterDrawing(Image1->size()));

    frSize = new QGroupBox(QStringLiteral("Thumbnail size"), this);
    setGeometryTwips(*frSize, {3960, 1440, 2580, 1170});
    const struct {
        const char* caption;
        const char* tag;
        const char* toolTip;
    } sizes[] = {
        {"small (100x100)", "100", "Send a smal thumbnail of your art work"},
        {"medium (200x200)", "200", "Send a medium thumbnail of your art work"},
        {"large (400x400)", "400", "Send a large thumbnail of your art work"},
    };
    // The tops lie 270 twips apart at 270, 540 and 810, so the last option ends at 1065, inside
    // the frame's 1170. The tag holds the pixel size that ThumbnailSize reads back, so it must
    // stay a plain number.
    for (size_t i = 0; i < optSize.size(); ++i) {
        optSize[i] = new QRadioButton(QString::fromLatin1(sizes[i].caption), frSize);
        optSize[i]->setProperty("Tag", QString::fromLatin1(sizes[i].tag));
        optSize[i]->setToolTip(QString::fromLatin1(sizes[i].toolTip));
        setGeometryTwips(*optSize[i], {150, 270 + 270.0 * static_cast<double>(i), 2340, 255});
    }
    // Sharing the parent frSize makes the options exclude each other, and this one makes 200 the
    // size unless the user picks another.
    optSize[1]->setChecked(true);

    cmdOK = new QPushButton(QStringLiteral("&Send"), this);
    setGeometryTwips(*cmdOK, {3960, 3240, 1245, 375});
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    setGeometryTwips(*cmdCancel, {5295, 3240, 1245, 375});
    // QDialog would otherwise let Enter press one of these buttons, and so could send without a
    // deliberate click.
    for (QPushButton* button : {cmdOK, cmdCancel})
        button->setAutoDefault(false);
    NameControls({{picPreview, "picPreview"},
                  {shpBack, "shpBack"},
                  {Image1, "Image1"},
                  {Shape1, "Shape1"},
                  {frSize, "frSize"},
                  {optSize[0], "optSize"},
                  {optSize[1], "optSize"},
                  {optSize[2], "optSize"},
                  {cmdOK, "cmdOK"},
                  {cmdCancel, "cmdCancel"}});
}

bool frmEmail::Ask() {
    if (!Load())
        return false;
    services_.showModal(*this);
    // Cancel, Escape and closing the window leave the result at Rejected, so they count as not
    // handed over.
    return result() == QDialog::Accepted;
}

bool frmEmail::Load() {
    std::string reason;
    if (!services_.mail.Available(reason))
        modMain::ReportError(510, {reason});
    return DrawPreview();
}

bool frmEmail::DrawPreview() {
    const platform::gui::Picture& picture = request_.DisplayPicture;
    // At 15 twips to the pixel the box is 3500 / 15, about 233 pixels; the two axes are computed
    // apart because their scales may differ.
    const int32_t width = PrintLayout::Whole(PreviewTwips / platform::gui::twipsPerPixelX());
    const int32_t height = PrintLayout::Whole(PreviewTwips / platform::gui::twipsPerPixelY());
    const int32_t mode = request_.AsArtWork ? clsZbimageThumb::FitSmooth : clsZbimageThumb::FitPlain;
    const platform::Outcome<QImage> fitted =
        RunPreviewJob(services_.jobs.ForDialog(), services_.status, [&](modMain::JobSteps& steps) {
            // An empty picture ends the job as a failure, not as a stop, so it is reported and the
            // dialog still opens.
            if (picture.isEmpty())
                throw modMain::JobFailed{};
            return ResizedPixels(steps, services_.server, modImgUtils::PictureFileOf(steps, picture), width, height,
                                 mode);
        });
    // Tested before the failure below, because a cancelled outcome also counts as false and would
    // be reported as an error.
    if (fitted.IsCancelled())
        return false;
    if (!fitted) {
        modMain::ReportError(10);
        return true;
    }
    picPreview->setPixmap(QPixmap::fromImage(*fitted));
    // The label shrinks to the fitted image, and its geometry is read back only afterwards so that
    // the shadow matches it: a label at 120 twips gets its shadow at 180.
    picPreview->resize(fitted->size());
    const platform::gui::TwipsRect at = geometryTwips(*picPreview);
    setGeometryTwips(*shpBack, {at.left + ShadowTwips, at.top + ShadowTwips, at.width, at.height});
    return true;
}

// Gives 0 when no option is checked.
int32_t frmEmail::ThumbnailSize() const {
    for (const QRadioButton* option : optSize)
        if (option->isChecked())
            return option->property("Tag").toString().toInt();
    return 0;
}

void frmEmail::Send() {
    // Declared outside the block because the result is still needed once the busy guard has gone.
    platform::Outcome<> sent = platform::Outcome<>::Cancelled();
    // Read before the sender is given the status line, so that the earlier text can be put back.
    const std::string statusBefore = services_.status.StatusText();
    {
        // Lasts to the end of the block, so it covers the sending and the error message but is
        // over before accept closes the dialog.
        const modMain::BusyGuard busy(services_.busy);
        sent = EmailSender({services_.status, services_.jobs.ForDialog(), services_.mail, services_.folder,
                            services_.server, services_.clock})
                   .Send({request_.DisplayPicture, request_.AsArtWork, request_.Pattern, ThumbnailSize()});
        // A cancelled outcome is false too, so both tests are needed to keep a stop from being
        // reported as an error.
        if (!sent && !sent.IsCancelled()) {
            modMain::ReportError(500, {sent.Reason()});
            services_.status.SetStatusText("There were errors while sending your email.");
        } else {
            // Handed over or stopped: the line shows again what it showed.
            services_.status.SetStatusText(statusBefore);
        }
    }
    if (sent)
        accept();
}
