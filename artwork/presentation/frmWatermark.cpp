#include "artwork/presentation/frmWatermark.h"

#include "artwork/model/WatermarkMarks.h"
#include "artwork/model/WatermarkReading.h"
#include "artwork/presentation/WatermarkMarkBox.h"
#include "artwork/shared/EfxPictureBox.h"
#include "artwork/shared/PictureShadow.h"
#include "core/model/clsMemMan.h"
#include "core/services/modImgUtils.h"
#include "core/ui/Jobs.h"
#include "core/ui/WindowPieces.h"
#include "core/ui/modMainMessages.h"
#include "imaging/clsZbimageMark.h"
#include "imaging/clsZbimageThumb.h"
#include "imaging/picturebox/ZbpictureBox.h"
#include "layout/ZbscrollPanel.h"
#include "platform/RunTimeError.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/DialogPlacement.h"
#include "platform/widgets/FormControls.h"
#include "platform/widgets/TwipsGeometry.h"
#include "widgets/ShapeControl.h"
#include "widgets/Zbslider.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <atomic>
#include <exception>
#include <optional>

namespace {

// Pixels between the list's entries, and from the list's left edge.
constexpr int EntryGap = 5;
constexpr int EntryLeft = 4;
// How long the window's thread makes or deletes the list's entries before
// its event loop turns again.
constexpr qint64 EntriesPieceMs = 10;
// The mark box's size while no mark is placed.
constexpr double IdleMarkTwips = 1200;
constexpr int16_t NotAValidPortfolio = 100;

} // namespace

frmWatermark::frmWatermark(modMain::MainWindowStatus& status, modMain::MainWindowPortfolios& portfolios,
                           WatermarkServices services, WatermarkRequest request, QWidget* parent)
    : QDialog(parent),
      picImage("picImage", [this](QWidget* container, const ZbpictureBox&) { return makeEntry(container); }),
      status_(status), statusBefore_(status.StatusText()), portfolios_(portfolios), services_(std::move(services)),
      request_(std::move(request)) {
    makeControls();
}

WatermarkAnswer frmWatermark::Ask() {
    // The list may take a while to fill, the event loop turning: the jobs
    // and the pieces it is filled in take no input meanwhile.
    Load();
    if (services_.showModal)
        services_.showModal(*this);
    else
        exec();
    const WatermarkAnswer answer = Answer();
    ClearList();
    return answer;
}

frmWatermark::~frmWatermark() { platform::gui::silenceParts(*this); }

void frmWatermark::status(const std::string& text) { status_.SetStatusText(text.empty() ? statusBefore_ : text); }

void frmWatermark::reportUnusablePicture(const std::string& reason) {
    status("");
    services_.reportError(modMain::UnableToUsePicture, {core::Variant(reason)});
}

bool frmWatermark::UseCurrentPortfolio() const { return mnuFileUseCurrent->isChecked(); }

void frmWatermark::Load() {
    portfolioName_ = request_.PortfolioName;
    result_.reset();
    status("Preparing preview picture...");
    picPreview->setPicture(request_.Workpicture);
    PlaceShadowBehind(*shpBack, *picPreview);
    ZbscrollPanel1->Reset();
    cmbEffect->setCurrentIndex(0);
    status("Preparing watermarks...");
    mnuFileUseCurrent->setChecked(false);
    const bool useCurrent = request_.UseCurrentPortfolio;
    if (!portfolioName_.empty() && (portfolios_.PortfolioItems() == 0 || !useCurrent) &&
        !loadWatermarkFile(portfolioName_))
        portfolioName_.clear();
    if ((portfolioName_.empty() || useCurrent) && portfolios_.PortfolioItems() > 0) {
        loadPagePortfolio();
        mnuFileUseCurrent->setChecked(true);
    }
    sldSize->setMax(artwork::SizeSliderMax(picPreview->width(), picPreview->height()));
    status("");
}

bool frmWatermark::loadWatermarkFile(const std::string& path) {
    return readWatermarks([&path](modMain::JobSteps& steps, core::ImageServer server, const MarkDecoding& decoding) {
        return artwork::ReadWatermarkFile(
            path, std::move(server), [&steps] { steps.Check(); }, decoding, [&steps] { return steps.Stopping(); });
    });
}

void frmWatermark::loadPagePortfolio() {
    // The page's items are gathered in the job that decodes their marks,
    // off the window's thread as the marks are.
    const modMain::PortfolioWork gather = portfolios_.PagePortfolio();
    if (!gather)
        return;
    readWatermarks(
        [&gather](modMain::JobSteps& steps, core::ImageServer server, const MarkDecoding& decoding) {
            const std::shared_ptr<clsMemMan> portfolio = gather(steps);
            return artwork::WatermarkReading::Done(artwork::DecodeWatermarks(
                *portfolio, std::move(server), decoding, [&steps] { return steps.Stopping(); }));
        },
        portfolios_.PortfolioItems());
}

bool frmWatermark::readWatermarks(const MarkReading& read, int32_t gathered) {
    status("Preparing watermarks...");
    // Read as a job that the user may stop: the file a row at a time (or
    // the page's items gathered one by one, steps 1 to gathered), the
    // pictures one by one, each server call watching the job. The list
    // changes only once the job has ended whole.
    std::atomic<int32_t> marks = 0;
    std::optional<platform::Outcome<artwork::WatermarkReading>> result;
    try {
        result = modMain::RunForResult(
            services_.jobs.ForDialog(),
            [&](modMain::JobSteps& steps) {
                return read(steps, steps.Server(services_.imageServer), [&](int32_t k, int32_t n) {
                    marks = n;
                    steps.At(gathered + k);
                });
            },
            [&marks, gathered](int step) {
                if (step <= gathered)
                    return "Getting portfolio (" + std::to_string(step) + " of " + std::to_string(gathered) + ")...";
                return "Preparing watermarks (" + std::to_string(step - gathered) + " of " + std::to_string(marks) +
                       ")...";
            },
            0);
    } catch (const std::exception&) {
        // A file that cannot be read at all gives no list, and no message.
    }
    if (result && result->IsFailed()) {
        // The page's items could not be gathered: the user hears why.
        status("");
        services_.reportError(modMain::UnableToUsePicture, {core::Variant(result->Reason())});
        return false;
    }
    std::optional<artwork::WatermarkReading> reading = result ? std::move(*result).Value() : std::nullopt;
    if (!reading || !*reading) {
        if (reading)
            services_.reportError(NotAValidPortfolio, {core::Variant(reading->Reason())});
        status("");
        return false;
    }
    LoadWatermarks(std::move(**reading));
    return true;
}

// Showing or hiding the dialog walks each of its shown controls at once:
// with a list of thousands, a stretch of its own. While the dialog is out
// of sight its entries come and go for nothing; so they leave sight before
// it shows and come back once it is shown, and the other way round as it
// hides, a piece per turn of the event loop.
void frmWatermark::setVisible(bool visible) {
    if (changingSight_) {
        // A close while the list comes into sight waits for the list: the
        // event loop of a dialog being shown may not have started yet, and
        // only a hide it sees ends it.
        if (!visible)
            QMetaObject::invokeMethod(
                this, [this] { hide(); }, Qt::QueuedConnection);
        return;
    }
    if (visible == isVisible()) {
        QDialog::setVisible(visible);
        return;
    }
    changingSight_ = true;
    const auto changed = qScopeGuard([this] { changingSight_ = false; });
    std::vector<ZbpictureBox*> shown;
    for (int index : picImage.Indexes())
        if (!picImage(index).isHidden())
            shown.push_back(&picImage(index));
    const auto inPieces = [&shown](bool show) {
        size_t next = 0;
        modMain::RunInPieces([&] {
            QElapsedTimer piece;
            piece.start();
            while (next < shown.size() && !piece.hasExpired(EntriesPieceMs))
                shown[next++]->setVisible(show);
            return next < shown.size();
        });
    };
    if (visible) {
        for (ZbpictureBox* entry : shown)
            entry->hide();
        platform::gui::CentreOnOwner(*this);
        QDialog::setVisible(true);
        inPieces(true);
    } else {
        inPieces(false);
        QDialog::setVisible(false);
        for (ZbpictureBox* entry : shown)
            entry->show();
    }
}

void frmWatermark::ClearList() {
    picked_ = -1;
    std::vector<int> entries = picImage.Indexes();
    std::erase(entries, 0);
    modMain::RunInPieces([&] {
        QElapsedTimer piece;
        piece.start();
        while (!entries.empty() && !piece.hasExpired(EntriesPieceMs)) {
            // Deleted at once (nothing of the entry is running): an entry
            // deleted drops out of the list.
            delete &picImage(entries.back());
            entries.pop_back();
        }
        return !entries.empty();
    });
}

void frmWatermark::LoadWatermarks(std::vector<artwork::WatermarkMark> marks) {
    for (int index : picImage.Indexes())
        if (index != 0)
            picImage.Unload(index);
    picked_ = -1; // the entries change under it
    // The dialog's window made now, while the list is short: making it
    // walks every control inside it, hidden or not.
    if (!testAttribute(Qt::WA_WState_Created))
        create();
    // Thousands of entries take seconds to make: a piece per turn of the
    // event loop, no input taken until the list is whole. The list's scroll
    // range then measures every entry, as does bringing those near its view
    // into sight: a turn of their own.
    EntryPlacing placing{.top = EntryGap};
    size_t next = 0;
    modMain::RunInPieces([&] {
        if (next < marks.size()) {
            next = loadEntriesPiece(marks, next, placing);
            return true;
        }
        ZbscrollPanel2->Reset();
        followView();
        return false;
    });
    if (placing.leftOut == 1)
        reportUnusablePicture("One item of the portfolio gives no picture and is left out of the list.");
    else if (placing.leftOut > 1)
        reportUnusablePicture(std::to_string(placing.leftOut) +
                              " items of the portfolio give no picture and are left out of the list.");
    else
        status("");
}

size_t frmWatermark::loadEntriesPiece(const std::vector<artwork::WatermarkMark>& marks, size_t from,
                                      EntryPlacing& placing) {
    QElapsedTimer piece;
    piece.start();
    size_t k = from;
    while (k < marks.size()) {
        const int index = static_cast<int>(k);
        ZbpictureBox& entry = index == 0 ? picImage(0) : picImage.Load(index);
        const artwork::WatermarkMark& mark = marks[k++];
        if (mark.picture.isEmpty()) {
            // An item that gives no picture is left out of the list.
            ++placing.leftOut;
            entry.hide();
            entry.setEnabled(false);
        } else {
            entry.setPicture(mark.picture);
            entry.setCaption(mark.caption);
            entry.setValues("AsArtWork", mark.asArtWork);
            entry.move(EntryLeft, placing.top);
            entry.setEnabled(true);
            // Polished now, in its piece, not all together as the dialog
            // first shows.
            entry.ensurePolished();
            placing.top = entry.y() + entry.height() + EntryGap;
            entry.setVisible(ZbscrollPanel2->ShowsNear(entry));
        }
        if (piece.hasExpired(EntriesPieceMs))
            break;
    }
    return k;
}


void frmWatermark::followView() {
    for (int index : picImage.Indexes()) {
        ZbpictureBox& entry = picImage(index);
        if (!entry.isEnabledTo(ZbscrollPanel2))
            continue;
        const bool shown = ZbscrollPanel2->ShowsNear(entry);
        if (entry.isHidden() == shown)
            entry.setVisible(shown);
    }
}

void frmWatermark::PickMark(int Index) {
    try {
        ZbpictureBox& entry = picImage(Index);
        picMark->setPicture(modImgUtils::BytesToPicture(entry.Image().bytes()));
        picked_ = Index;
        picMark->move(0, 0);
        SizeMark();
    } catch (const RunTimeError& error) {
        reportUnusablePicture(error.description());
        return;
    }
    picMark->show();
    picMark->setFocus();
    for (QWidget* control : std::initializer_list<QWidget*>{sldSize, sldTransparency, cmbEffect, cmdApply})
        control->setEnabled(true);
}

// The mark always comes from its entry's whole picture, not from its last size.
void frmWatermark::SizeMark() {
    if (picked_ < 0)
        return;
    ZbpictureBox& entry = picImage(picked_);
    const int32_t square = artwork::MarkSquare(sldSize->Value());
    clsZbimageThumb thumb(services_.imageServer);
    thumb.setImage(std::string(entry.Image().bytes()));
    thumb.Resize(square, square,
                 artwork::ReadsTrue(entry.Values("AsArtWork")) ? clsZbimageThumb::FitSmooth
                                                               : clsZbimageThumb::FitPlain);
    const platform::gui::Picture mark = thumb.OutputPicture();
    if (mark.isEmpty())
        throw RunTimeError(ErrorNumber::InvalidPicture);
    picMark->setPicture(mark);
}

void frmWatermark::ApplyMark() {
    status("Watermarking...");
    const platform::gui::Picture before = picPreview->Picture();
    const platform::gui::Picture markPicture = picMark->Picture();
    const int32_t style = cmbEffect->currentIndex();
    const auto left = static_cast<int16_t>(picMark->x());
    const auto top = static_cast<int16_t>(picMark->y());
    const auto transparency = static_cast<uint8_t>(sldTransparency->Value());
    std::optional<platform::gui::Picture> stampedOrCancelled;
    try {
        // The stamp is a job off the GUI thread, on the pictures alone; its
        // server call stops part-way when the job is cancelled, and so does
        // the making of the picture's file (a camera's photo takes a while).
        stampedOrCancelled = modMain::RunForResult(services_.jobs.ForDialog(), [&](modMain::JobSteps& steps) {
                                 clsZbimageMark mark(steps.Server(services_.imageServer));
                                 mark.setImage(modImgUtils::PictureFileOf(steps, before));
                                 mark.setWatermarkPicture(markPicture);
                                 mark.setWatermarkType(style);
                                 mark.setWatermarkXoffset(left);
                                 mark.setWatermarkYoffset(top);
                                 mark.setWatermarkTransparency(transparency);
                                 mark.Watermark();
                                 return mark.OutputPicture();
                             }).Value();
    } catch (const RunTimeError& error) {
        reportUnusablePicture(error.description());
        return;
    }
    if (!stampedOrCancelled) {
        status("");
        return;
    }
    const platform::gui::Picture& stamped = *stampedOrCancelled;
    if (stamped.isEmpty()) {
        reportUnusablePicture("The image server gave no stamped picture.");
        return;
    }
    // The picture itself is the undo copy: a copy of a picture is cheap and
    // loses nothing, so Undo gives back exactly what was there.
    undoPicture_ = before;
    picPreview->setPicture(stamped);
    picMark->hide();
    platform::gui::resizeTwips(*picMark, IdleMarkTwips, IdleMarkTwips);
    for (QWidget* control : std::initializer_list<QWidget*>{sldSize, sldTransparency, cmbEffect, cmdApply})
        control->setEnabled(false);
    cmdUndo->setEnabled(true);
    status("");
}

void frmWatermark::UndoMark() {
    if (!undoPicture_.isEmpty())
        picPreview->setPicture(undoPicture_);
    cmdUndo->setEnabled(false);
}

void frmWatermark::AcceptPicture() {
    int32_t width = 0;
    int32_t height = 0;
    result_ = WatermarkResult{
        modImgUtils::CapturePicture(picPreview->Image(), width, height).value_or(platform::gui::Picture()),
        mnuFileUseCurrent->isChecked()};
    accept();
}

void frmWatermark::OpenWatermarkPortfolio() {
    const std::string path = portfolios_.ChoosePortfolio("Open portfolio");
    if (path.empty() || !loadWatermarkFile(path))
        return;
    portfolioName_ = path;
    mnuFileUseCurrent->setChecked(false);
}

// Runs after the menu item has inverted its check mark.
void frmWatermark::ToggleUseCurrentPortfolio() {
    if (mnuFileUseCurrent->isChecked()) {
        if (portfolios_.PortfolioItems() == 0)
            mnuFileUseCurrent->setChecked(false);
        else
            loadPagePortfolio();
    } else if (!loadWatermarkFile(portfolioName_)) {
        mnuFileUseCurrent->setChecked(true);
    }
}
