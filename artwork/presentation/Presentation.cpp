/*
 * Runs the page that frames one picture: the model holds the source and its settings, the display
 * holds the last framed result. A new source goes into the model first and reaches the display
 * only through Apply(), which calls render() to do the framing as a job. Until that framing ends,
 * a snapshot of the earlier model is kept so that a cancel can bring it back. Work handed to a job
 * carries copies of what it needs and does not reach back into the page. Watermark() follows the
 * same path, with the stamped picture as the new source.
 */
#include "artwork/presentation/Presentation.h"

#include "artwork/model/WatermarkMarks.h"
#include "artwork/presentation/PresentationColorButton.h"
#include "artwork/presentation/frmWatermark.h"
#include "artwork/shared/EfxPictureBox.h"
#include "artwork/shared/EfxToolPictures.h"
#include "artwork/shared/PictureShadow.h"
#include "core/services/modGlobal.h"
#include "core/services/modImgUtils.h"
#include "core/services/modMainSettings.h"
#include "core/ui/DocumentTopBar.h"
#include "core/ui/Jobs.h"
#include "core/ui/SaveQuestion.h"
#include "core/ui/ToolBar.h"
#include "core/ui/WindowServices.h"
#include "core/ui/modMainMessages.h"
#include "imaging/clsZbimageThumb.h"
#include "layout/LayoutStep.h"
#include "layout/ZbscrollPanel.h"
#include "platform/RunTimeError.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/TwipsGeometry.h"
#include "widgets/ShapeControl.h"
#include "widgets/Zbslider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <optional>
#include <string>
#include <utility>

namespace {

// Loading and saving must name the same section, or the stored choices are not found again.
constexpr const char* SettingsSection = "Presentation";
// The shadow stands this many pixels right of and below the picture, and
// is this much smaller, so it shows beyond the right and bottom edges.
void paintBackground(QWidget& widget, int32_t color) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, platform::gui::toQColor(color));
    widget.setPalette(palette);
}

// The left bar's "Watermark" picture: a picture with a faint mark across it.
platform::gui::Picture watermarkToolPicture() {
    QImage image(24, 24, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(QColor(40, 40, 90), 1));
    painter.setBrush(QColor(170, 200, 235));
    painter.drawRect(2, 3, 19, 17);
    painter.setBrush(QColor(70, 140, 80));
    painter.drawPolygon(QPolygon({QPoint(3, 19), QPoint(9, 11), QPoint(13, 16), QPoint(16, 13), QPoint(20, 19)}));
    painter.setPen(QPen(QColor(255, 255, 255, 200), 2));
    painter.drawLine(5, 17, 18, 6);
    // The painter has to let go of the image before the image is moved away.
    painter.end();
    return platform::gui::Picture(std::move(image));
}

} // namespace

void Presentation::Initialize() {
    // 4 and 7 are separators.
    modMain::ProgramToolBar(roles_.toolBars.ToolTop(), 9, {4, 7},
                            {{0, EfxToolPicture(1), "Open picture"},
                             {1, EfxToolPicture(2), "Save artwork"},
                             {2, EfxToolPicture(3), "Print"},
                             {3, EfxToolPicture(4), "Send to"},
                             {5, EfxToolPicture(5), "Copy"},
                             {6, EfxToolPicture(6), "Paste"},
                             {8, EfxToolPicture(7), "Wondras!"}});
    // Index 1 is the number ToolLeftSelect() waits for; 0 is a separator.
    modMain::ProgramToolBar(roles_.toolBars.ToolLeft(), 2, {0}, {{1, watermarkToolPicture(), "Watermark"}});
    modMain::ProgramToolBar(roles_.toolBars.ToolRight(), 0, {}, {});

    setPresentationName(model_.Name());
    setUp();
}

void Presentation::setUp() {
    if (initialised_)
        return;
    // SaveWatermarkSettings() may have read them already; a second reading would replace what the
    // page holds.
    if (!settingsRead_)
        LoadWatermarkSettings();
    // The order counts: the model gets the font families before fillLists() reads them back
    // through Fonts(), and the lists have their entries before showSettings() runs.
    model_.SetUp(services_.fontFamilies());
    fillLists();
    showSettings();
    initialised_ = true;
}

void Presentation::fillLists() {
    // The first item added to an empty combo box also becomes its current one, which must not pass
    // for the user's edit. The guard puts the old value back on leaving, also when something
    // throws.
    QScopedValueRollback guard(showing_, true);
    for (const std::string& family : model_.Fonts())
        cmbFont->addItem(QString::fromStdString(family));
    for (int16_t direction = 0; direction < model_.DirectionCount(); ++direction)
        cmbShadowDirection->addItem(artwork::ShadowDirectionNames[static_cast<size_t>(direction)]);
}

bool Presentation::Terminate() {
    // Written before the question is asked, so the watermark choices are stored even when the user
    // then decides to stay.
    SaveWatermarkSettings();
    return modMain::MayCloseDocument(*this, [this] { emit Save(); });
}

void Presentation::ToolTopSelect(int32_t Index) { modMain::RaiseDocumentTopBarEvent(*this, Index); }

void Presentation::ToolLeftSelect(int32_t Index) {
    if (Index == 1)
        Watermark();
}

void Presentation::SetBackColor(int32_t color) {
    paintBackground(*this, color);
    ZbscrollPanel1->setBackColor(color);
    for (QWidget* widget : std::initializer_list<QWidget*>{frSettings, frCaption, frFont, frShadow, frCanvas,
                                                           frBackground, frFrame, chkBold, chkItalic, chkShadow})
        paintBackground(*widget, color);
    for (Zbslider* slider : {sldFontSize, sldShadowOffset, sldWidth, sldHeight, sldBorder, sldFrame})
        slider->setBackColor(color);
}

// A capture that fails also gives the empty picture, so the result can be empty although HasWork()
// is true. The captured width and height are not used.
platform::gui::Picture Presentation::Workpicture() {
    if (picPicture->Picture().isEmpty())
        return {};
    int32_t width = 0;
    int32_t height = 0;
    return modImgUtils::CapturePicture(picPicture->Image(), width, height).value_or(platform::gui::Picture());
}

bool Presentation::HasWork() const { return !picPicture->Picture().isEmpty(); }

void Presentation::setPresentationName(const std::string& path) {
    model_.setName(path);
    roles_.status.SetStatusText("Presentation: " +
                                (path.empty() ? std::string("(untitled)") : modGlobal::GetFileName(path)));
}

// Leaves the framed picture on show as it is; the caller follows with Apply() to frame the new
// source. The snapshot must come before setSource(), which changes the model it copies.
void Presentation::setWorkpicture(const platform::gui::Picture& picture) {
    keepBeforeNewPicture();
    model_.setSource(picture);
    if (!picture.isEmpty())
        showSource();
}

void Presentation::keepBeforeNewPicture() {
    // What is kept is the page as set up, whatever came to it first.
    setUp();
    // Only the first change since the last framing takes the snapshot. When setAsArtWork() and
    // then setWorkpicture() are called, it holds the model from before both, so a cancel undoes
    // both.
    if (!beforeNewPicture_)
        beforeNewPicture_ = model_;
}

void Presentation::showSource() {
    cmdApplyEffects->setEnabled(true);
    picPicture->show();
    shpBack->show();
    PlaceShadowBehind(*shpBack, *picPicture);
}

// False stands for a failed and for a cancelled framing alike, but only a failure shows a message.
bool Presentation::Apply() {
    const platform::Outcome<> framing = render();
    if (framing.IsFailed())
        reportUnusablePicture(framing.Reason());
    return bool(framing);
}

void Presentation::reportUnusablePicture(const std::string& reason) {
    roles_.status.SetStatusText("");
    services_.reportError(modMain::UnableToUsePicture, {core::Variant(reason)});
}

// The job's answer has three forms: no value when it was cancelled, an empty picture when the
// framing failed, and otherwise the picture to show.
platform::Outcome<> Presentation::render() {
    std::optional<platform::gui::Picture> framed;
    std::string failure;
    try {
        framed = modMain::RunForResult(roles_.jobs, framingWork(model_.Source(), model_.Settings()), [](int) {
                     return std::string("Applying effects...");
                 }).Value();
    } catch (const RunTimeError& error) {
        // An error is turned into the empty picture, so it takes the same way out as a framing
        // that gave none; only here is there a reason to pass on.
        framed = platform::gui::Picture();
        failure = error.description();
    }
    // The snapshot is used up however the framing ended. If picture A fails to frame, A stays the
    // source, and cancelling a later framing does not go back to the presentation before A.
    const std::optional<artwork::PresentationModel> before = std::exchange(beforeNewPicture_, std::nullopt);
    if (!framed) {
        roles_.status.SetStatusText("");
        if (before) {
            model_ = *before;
            // Tests the source just restored: if there was none before, what showSource() switched
            // on is taken back.
            if (model_.Source().isEmpty()) {
                cmdApplyEffects->setEnabled(false);
                picPicture->hide();
                shpBack->hide();
            }
        }
        return platform::Outcome<>::Cancelled();
    }
    // Reached by a failed framing as well; only a cancelled one returns before it.
    model_.MarkFramed();
    if (framed->isEmpty())
        return platform::Outcome<>::Failed(failure);
    showFramed(*framed);
    return platform::Outcome<>::Done();
}

// Takes the size and back colour from the display widget, so it belongs on the page's own thread
// and not inside a job.
platform::gui::Picture Presentation::blankDisplay() const {
    platform::gui::DrawSurface blank(picPicture->width(), picPicture->height());
    blank.setBackColor(picPicture->BackColor());
    int32_t width = 0;
    int32_t height = 0;
    return modImgUtils::CapturePicture(blank, width, height).value_or(platform::gui::Picture());
}

modMain::PictureWork Presentation::framingWork(const platform::gui::Picture& source,
                                               const artwork::PresentationValues& settings) {
    // Settled before the job starts, because the blank picture is made from a widget.
    const platform::gui::Picture start = source.isEmpty() ? blankDisplay() : source;
    // Even the blank could not be captured: the work then gives the empty picture, which render()
    // treats as a failure without a reason.
    if (start.isEmpty())
        return [](modMain::JobSteps&) { return platform::gui::Picture(); };
    return [frame = framer(), start, settings](modMain::JobSteps& steps) { return frame(steps, start, settings); };
}

// The flag, the colour and the server are captured by value and the page itself is not, so edits
// made while the job runs do not alter its framing.
Presentation::Framer Presentation::framer() const {
    return [asArtWork = model_.AsArtWork(), canvasColor = model_.CanvasColor(),
            server = roles_.imageServers.perCall](modMain::JobSteps& steps, const platform::gui::Picture& start,
                                                  const artwork::PresentationValues& settings) {
        clsZbimageThumb thumb(steps.Server(server));
        thumb.setImage(modImgUtils::PictureFileOf(steps, start));
        // A picture that is not art work is first fitted to the box, and the fitted output becomes
        // the input of the framing below. Art work goes into the framing as it is.
        if (!asArtWork) {
            thumb.Resize(settings.width, settings.height, clsZbimageThumb::FitPlain);
            thumb.setPicture(thumb.OutputPicture());
        }
        thumb.setMaxWidth(settings.width);
        thumb.setMaxHeight(settings.height);
        thumb.setCaption(settings.caption);
        // Any value but Unticked counts as on, here and for bold and italic.
        thumb.CaptionShadow = settings.shadow != artwork::CheckValue::Unticked;
        thumb.setCaptionShadowColor(settings.shadowColor);
        // Only the low eight bits survive the cast, so the offset has to lie in 0 to 255; 256
        // would arrive as 0.
        thumb.setCaptionShadowOffset(static_cast<uint8_t>(settings.shadowOffset));
        thumb.setCaptionShadowDirection(settings.shadowDirection);
        thumb.Canvas = true;
        thumb.setCanvasColor(canvasColor);
        thumb.setBorderSize(settings.borderSize);
        thumb.setBorderColor(settings.borderColor);
        thumb.setFrameSize(settings.frameSize);
        thumb.setFrameColor(settings.frameColor);
        thumb.setFontColor(settings.captionColor);
        QFont& font = *thumb.Font();
        font.setFamily(QString::fromStdString(settings.fontName));
        font.setBold(settings.bold != artwork::CheckValue::Unticked);
        font.setItalic(settings.italic != artwork::CheckValue::Unticked);
        font.setPointSize(settings.fontSize);
        // Works from the settings made above, so they all have to be in place before this call;
        // OutputPicture() then hands over the result.
        thumb.Thumbnail();
        return thumb.OutputPicture();
    };
}

void Presentation::showFramed(const platform::gui::Picture& framed) {
    picPicture->setPicture(framed);
    // Raised after the display has its picture, so a listener that asks for Workpicture() gets the
    // new one.
    emit Notifier().workChanged();
    // The new picture may have changed the display's size, so the shadow and the scroll panel are
    // brought into line after it.
    PlaceShadowBehind(*shpBack, *picPicture);
    ZbscrollPanel1->Reset();
    roles_.status.SetStatusText("");
}

void Presentation::Watermark() {
    if (model_.Source().isEmpty())
        return;
    // Stopped, refused or closed unstamped, the line shows again what it
    // showed (the presentation's name); the dialog gives it back too.
    const std::string statusBefore = roles_.status.StatusText();
    // The source fitted to the display for the dialog's preview, as a job:
    // a large picture takes seconds. A cancelled one opens no dialog.
    std::optional<platform::gui::Picture> fitted;
    try {
        // The work captures the source, the box and the mode as copies, taken before the job
        // starts. The box is the model's width and height, the same one the framing uses.
        fitted = modMain::RunForResult(
                     roles_.jobs,
                     [source = model_.Source(), width = PicWidth(), height = PicHeight(),
                      mode = model_.AsArtWork() ? clsZbimageThumb::FitSmooth : clsZbimageThumb::FitPlain,
                      server = roles_.imageServers.perCall](modMain::JobSteps& steps) {
                         clsZbimageThumb thumb(steps.Server(server));
                         thumb.setImage(modImgUtils::PictureFileOf(steps, source));
                         thumb.Resize(width, height, mode);
                         return thumb.OutputPicture();
                     },
                     [](int) { return std::string("Preparing preview picture..."); })
                     .Value();
    } catch (const RunTimeError& error) {
        roles_.status.SetStatusText(statusBefore);
        services_.reportError(modMain::UnableToUsePicture, {core::Variant(error.description())});
        return;
    }
    roles_.status.SetStatusText(statusBefore);
    if (!fitted)
        return;
    bool stamped = false;
    {
        // The inner block ends the dialog's life before Apply() below starts the framing job.
        frmWatermark dialog(
            roles_.status, roles_.portfolios,
            {roles_.imageServers.perCall, services_.reportError, roles_.jobs, services_.showWatermarkDialog},
            {*fitted, watermarkPortfolio_, useCurrentPortfolio_}, this);
        const WatermarkAnswer answer = dialog.Ask();
        // The portfolio name is kept even when nothing was stamped; the "use current" choice is
        // taken over only with a stamp.
        watermarkPortfolio_ = answer.PortfolioName;
        if (answer.Stamped) {
            useCurrentPortfolio_ = answer.Stamped->UseCurrentPortfolio;
            // This also takes the snapshot, so cancelling the framing that follows gives up the
            // stamp and returns to the unstamped source.
            setWorkpicture(answer.Stamped->Workpicture);
            stamped = true;
        }
    }
    if (stamped)
        Apply();
}

void Presentation::pictureMouseUp(int16_t Button, int16_t Shift, float X, float Y) {
    constexpr int16_t RightButton = 2;
    if (Button != RightButton || Shift != 0)
        return;
    // Asked at each opening of the menu, since other programs can change the clipboard at any
    // time.
    mnuPopupPaste->setEnabled(modMain::ClipboardHasPicture());
    // X and Y come in twips and are turned into pixels of the display, then into screen
    // coordinates for the menu.
    mnuPopup->popup(
        picPicture->mapToGlobal(QPoint(platform::gui::twipsToPixelsX(X), platform::gui::twipsToPixelsY(Y))));
}

void Presentation::setPicWidth(int16_t value) {
    // A refused value throws before the controls are touched, so they go on matching the model:
    // 900 is refused, 800 is taken.
    if (!model_.setNumber(&artwork::PresentationValues::width, value))
        throw RunTimeError(ErrorNumber::InvalidPropertyValue);
    showSettings();
}

void Presentation::setPicHeight(int16_t value) {
    if (!model_.setNumber(&artwork::PresentationValues::height, value))
        throw RunTimeError(ErrorNumber::InvalidPropertyValue);
    showSettings();
}

void Presentation::LoadWatermarkSettings() {
    settingsRead_ = true;
    watermarkPortfolio_ = modMain::ReadSetting(SettingsSection, "WatermarkPortfolio", "");
    useCurrentPortfolio_ = artwork::ReadsTrue(modMain::ReadSetting(SettingsSection, "UseCurrentPortfolio", "False"));
}

void Presentation::SaveWatermarkSettings() {
    // A page never shown has not read them yet: keep what is stored.
    if (!settingsRead_)
        LoadWatermarkSettings();
    modMain::WriteSetting(SettingsSection, "WatermarkPortfolio", watermarkPortfolio_);
    // Spelled the way ReadsTrue() understands when the setting is read back.
    modMain::WriteSetting(SettingsSection, "UseCurrentPortfolio", useCurrentPortfolio_ ? "True" : "False");
}

void Presentation::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A resize caused by the layout below returns here, after the base class has handled it.
    if (resizing_)
        return;
    QScopedValueRollback guard(resizing_, true);
    layout::layoutStep([&] {
        // The panel takes what the settings column leaves, after a gap of 5 pixels. With a column
        // of 200, a page 600 wide gives it 395, and a page 150 wide gives 0 instead of -55.
        const int left = frSettings->width() + 5;
        ZbscrollPanel1->setGeometry(left, 0, std::max(0, width() - left), height());
        ZbscrollPanel1->Reset();
        PlaceShadowBehind(*shpBack, *picPicture);
    });
}
