// The Portfolio page's document: gathering the model's items into a
// portfolio document and saving it, filling the model and the page from
// one, and the operations that take an item's design or picture to the Grid
// Design page.
#include "mosaic/portfolio/Portfolio.h"

#include "core/model/DesignContainer.h"
#include "core/model/clsMemMan.h"
#include "core/services/DocumentDate.h"
#include "core/services/PatternPicture.h"
#include "core/ui/Jobs.h"
#include "core/ui/WindowPieces.h"
#include "core/ui/modMainMessages.h"
#include "imaging/clsZbimageMark.h"
#include "imaging/picturebox/ZbpictureBox.h"
#include "layout/ZbscrollPanel.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <exception>

namespace {

constexpr int16_t NotAValidPortfolio = 100;
constexpr int16_t PortfolioTooLarge = 130;

// The message for a document the page did not open: one refused as more
// than the page can take may well be a sound portfolio, and is not called
// otherwise.
int16_t refusalMessage(bool overCapacity) { return overCapacity ? PortfolioTooLarge : NotAValidPortfolio; }

std::string countText(const char* what, int32_t k, int32_t n) {
    return std::string(what) + " (" + std::to_string(k) + " of " + std::to_string(n) + ")...";
}

} // namespace

// ---- Gathering and saving

namespace {

// The items gathered into a document in a job, a step per item.
std::shared_ptr<clsMemMan> gatherInJob(modMain::JobSteps& steps, const portfolio::PortfolioModel& items,
                                       core::Date today, const core::ImageServer& server) {
    std::string failure;
    std::shared_ptr<clsMemMan> document =
        items.gather(steps.Server(server), today, failure, [&steps](int32_t k, int32_t) { steps.At(k); });
    // A conversion stopped part-way is a cancel, not a picture refused.
    steps.Check();
    if (!document)
        throw modMain::JobFailed{failure};
    return document;
}

} // namespace

modMain::PortfolioWork Portfolio::GatherPortfolioWork() const {
    // From a copy of the items (shared with the page until it changes them)
    // and the date taken here, so that the page may change while the job
    // runs.
    return [items = model_, today = core::CurrentDate(), server = services_.imageServer](modMain::JobSteps& steps) {
        return gatherInJob(steps, items, today, server);
    };
}

platform::Outcome<std::shared_ptr<clsMemMan>> Portfolio::GatherPortfolio() { return gatheredInJob({}); }

platform::Outcome<> Portfolio::SavePortfolioFile(const std::string& path) {
    const platform::Outcome<std::shared_ptr<clsMemMan>> written = gatheredInJob(path);
    return written ? platform::Outcome<>::Done() : platform::Outcome<>::EndedAs(written);
}

platform::Outcome<std::shared_ptr<clsMemMan>> Portfolio::gatheredInJob(const std::string& path) {
    // A save that is stopped or fails gives the status line back as it was.
    const std::string statusBefore = services_.status.StatusText();
    services_.status.SetStatusText("Getting portfolio...");
    // The pictures are converted, and the file written, as a job: the
    // window turns and the user may stop it until the new file replaces the
    // old one. The window is busy meanwhile, so the job reads the page's
    // items as they are: thousands of design texts take a while to copy.
    const core::Date today = core::CurrentDate();
    const int32_t count = model_.count();
    // A cancel that comes once the new file has replaced the old one no
    // longer stops the save: the file is there, and the save says so.
    bool written = false;
    const platform::Outcome<std::shared_ptr<clsMemMan>> gathered = modMain::RunForResult(
        services_.jobs,
        [&](modMain::JobSteps& steps) {
            std::shared_ptr<clsMemMan> document = gatherInJob(steps, model_, today, services_.imageServer);
            if (path.empty())
                return document;
            // The last step: the file is written whole, or, stopped between
            // its pieces of a large document (megabytes of pictures and
            // designs), not at all, the old one as it was.
            steps.At(count + 1);
            if (!document->Cache(path, [&steps] { steps.Check(); }))
                throw modMain::JobFailed{document->ErrorText()};
            written = true;
            // A large portfolio's image text runs to a hundred megabytes:
            // freed here, not on the window's thread after the job.
            document.reset();
            return document;
        },
        [count](int step) {
            return step > count ? countText("Saving portfolio", 1, 1) : countText("Getting portfolio", step, count);
        },
        0);
    if (written || gathered) {
        services_.status.SetStatusText("");
        return platform::Outcome<std::shared_ptr<clsMemMan>>::Done(gathered ? *gathered : nullptr);
    }
    services_.status.SetStatusText(statusBefore);
    return gathered;
}

// ---- Reading

void Portfolio::SetPortfolio(clsMemMan& store) { OpenPortfolio(store, false); }

bool Portfolio::OpenPortfolio(clsMemMan& store, bool Merge) {
    const portfolio::PageRoom room = portfolio::RoomFor(model_, Merge);
    if (const platform::Outcome<> accepted = portfolio::AcceptsDocument(store, room); !accepted) {
        reportFailure(refusalMessage(accepted.IsRefused()), accepted.Reason());
        return false;
    }
    return openDocument(Merge, store.VariableCount() >= 0, [&](modMain::JobSteps& steps, const ItemProgress& progress) {
        return portfolio::ReadAcceptedDocument(store, room, steps.Server(services_.imageServer), progress);
    });
}

bool Portfolio::OpenPortfolioFile(const std::string& path, bool Merge) {
    const portfolio::PageRoom room = portfolio::RoomFor(model_, Merge);
    // The file is read in the job too, and stops with it.
    return openDocument(Merge, true, [&](modMain::JobSteps& steps, const ItemProgress& progress) {
        return portfolio::ReadDocumentFile(
            path, room, steps.Server(services_.imageServer), [&steps] { steps.Check(); }, progress);
    });
}

bool Portfolio::openDocument(bool Merge, bool hasEntries, const DocumentRead& read) {
    // Busy, the window forgets where its focus was: a window activated
    // afterwards gives it to its first widget, an item that the next focus
    // change would take from. A refused or cancelled open gives it back.
    const QPointer<QWidget> focusBefore = window()->focusWidget();
    const std::string statusBefore = services_.status.StatusText();
    services_.status.SetStatusText("Loading portfolio...");
    const std::optional<portfolio::DocumentReading> reading = loadDocument(Merge, hasEntries, read);
    if (!reading || !*reading) {
        // The page, and the status line, as they were.
        services_.status.SetStatusText(statusBefore);
        if (reading)
            reportFailure(refusalMessage(reading->IsRefused()), reading->Reason());
        if (focusBefore && focusBefore->isEnabled() && focusBefore->isVisible())
            focusBefore->setFocus(Qt::OtherFocusReason);
        return false;
    }
    services_.status.SetStatusText("");
    const portfolio::DocumentItems& items = **reading;
    if (!items.leftOut.empty())
        reportFailure(modMain::UnableToUsePicture, portfolio::LeftOutReason(items.leftOut, items.firstLeftOutFailure));
    return true;
}

std::optional<portfolio::DocumentReading> Portfolio::loadDocument(bool Merge, bool hasEntries,
                                                                  const DocumentRead& read) {
    const modMain::BusyGuard busy(services_.busy);
    // The document is opened on a model of its own (for a merge, a copy of
    // the page's), and its items' boxes are made in slots not loaded yet,
    // out of sight: the page shows its items as they were until the job has
    // ended whole.
    portfolio::PortfolioModel opened(model_.capacity());
    opened.setName(model_.name());
    opened.setDirty(model_.dirty());
    const auto firstNewSlot = static_cast<int16_t>(pItem_.UBound() + 1);
    // The reading is a job: the window repaints and the user may cancel it.
    // The count goes to the status line a hundred times at most, against the
    // store's last position, which a file read in the job gives once read.
    std::atomic<int32_t> last = 0;
    std::optional<portfolio::DocumentReading> reading;
    // The window's thread looks for the job's pieces as its event loop
    // turns: handed over by a standard mutex, with nothing posted from the
    // worker, so that the thread sanitizer sees the hand-over.
    QTimer pieces;
    connect(&pieces, &QTimer::timeout, this, &Portfolio::runWindowCall);
    pieces.start(1);
    try {
        reading = modMain::RunForResult(
                      services_.jobs,
                      [&](modMain::JobSteps& steps) {
                          int32_t counted = 0;
                          portfolio::DocumentReading done = read(steps, [&](int32_t position, int32_t lastPosition) {
                              last = lastPosition;
                              const int32_t step = std::max(1, (lastPosition + 1) / 100);
                              if (++counted == 1 || position % step == 0 || position == lastPosition)
                                  steps.At(position);
                              else
                                  steps.Check();
                          });
                          if (done) {
                              // Copied here: thousands of design texts take a
                              // while to copy.
                              if (Merge)
                                  opened = model_;
                              opened.open(std::move(done->items), Merge);
                              loadSlotsInPieces(steps, opened, firstNewSlot);
                          }
                          return done;
                      },
                      [&last](int position) { return countText("Loading portfolio", position, last); }, 0)
                      .Value();
    } catch (...) {
        unloadSlotsFrom(firstNewSlot);
        throw;
    }
    if (!reading || !*reading) {
        unloadSlotsInPieces(firstNewSlot);
        return reading;
    }
    scrollPanel_->Reset();
    services_.pages.SetPortfolioDeleteEnabled(hasEntries);
    const int32_t first = Merge ? model_.count() : 0;
    model_ = std::move(opened);
    // Thousands of boxes take longer to show than the window may stand
    // still: they show a piece at a time, the window busy meanwhile.
    std::vector<int> loaded = loadedSlots();
    std::erase_if(loaded, [&](int slot) { return slot < first || (Merge && slot >= model_.count()); });
    // Unpainted meanwhile: each box is painted once, when all are laid out.
    scrollPanel_->setUpdatesEnabled(false);
    const auto painting = qScopeGuard([this] { scrollPanel_->setUpdatesEnabled(true); });
    size_t next = 0;
    // Then one layout for the whole document, with the first item selected,
    // a piece at a time too: the shadows of a merge's new items show for
    // the first time, which is dear.
    std::optional<std::vector<int>> all;
    std::vector<std::optional<QPointF>> places;
    size_t laidOut = 0;
    const auto layOut = [&](size_t each) {
        const auto slot = static_cast<int16_t>((*all)[each]);
        moveToCell(slot, places[static_cast<size_t>(slot)]);
        PlaceItemShadow(slot);
        item(slot).setPictureSelected(slot == model_.selected());
    };
    bool shown = false;
    modMain::RunInPieces([&] {
        if (next < loaded.size()) {
            next = showSlotsPiece(loaded, next, firstNewSlot);
            return true;
        }
        if (!all) {
            all = loadedSlots();
            places = layoutPlaces();
        }
        if (laidOut < all->size()) {
            laidOut = piece(laidOut, all->size(), layOut);
            return true;
        }
        if (shown)
            return false; // the loop turned once more before the window takes input again
        scrollPanel_->Refresh();
        followView();
        scrollPanel_->setUpdatesEnabled(true);
        shown = true;
        return true;
    });
    return reading;
}

void Portfolio::loadSlotsInPieces(modMain::JobSteps& steps, const portfolio::PortfolioModel& opened,
                                  int16_t firstNewSlot) {
    int32_t next = firstNewSlot;
    while (next < opened.count()) {
        steps.Check();
        onWindowThread([&] { next = loadSlotsPiece(opened, next); });
    }
}

void Portfolio::onWindowThread(const std::function<void()>& work) {
    if (QThread::currentThread() == thread()) {
        work();
        return;
    }
    std::exception_ptr failure;
    std::unique_lock handing(windowCall_.mutex);
    windowCall_.work = [&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    };
    windowCall_.done = false;
    // The window's thread finds the work at its next look (runWindowCall).
    windowCall_.ended.wait(handing, [this] { return windowCall_.done; });
    if (failure)
        std::rethrow_exception(failure);
}

void Portfolio::runWindowCall() {
    std::function<void()> work;
    {
        const std::lock_guard taking(windowCall_.mutex);
        work = std::move(windowCall_.work);
    }
    if (!work)
        return;
    work();
    {
        const std::lock_guard ending(windowCall_.mutex);
        windowCall_.done = true;
    }
    windowCall_.ended.notify_one();
}

size_t Portfolio::showSlotsPiece(const std::vector<int>& loaded, size_t from, int16_t firstNewSlot) {
    QElapsedTimer piece;
    piece.start();
    size_t next = from;
    while (next < loaded.size()) {
        const auto slot = static_cast<int16_t>(loaded[next++]);
        // The slots loaded before show their items anew; the new ones, made
        // in their cells, only come into use; an open empties the slots the
        // document does not fill.
        if (slot >= model_.count())
            freeSlot(slot);
        else if (slot < firstNewSlot)
            showItems(slot, slot + 1);
        else
            setInUse(slot, true);
        if (static_cast<int32_t>(next - from) >= SlotsPerPiece || piece.hasExpired(SlotsPieceMs))
            break;
    }
    return next;
}

int32_t Portfolio::loadSlotsPiece(const portfolio::PortfolioModel& opened, int32_t from) {
    QElapsedTimer piece;
    piece.start();
    // Each box goes into its cell while out of sight, where moving it
    // repaints nothing, so that the layout after the job moves none.
    const std::vector<std::optional<QPointF>> cells = cellsOfFirst(opened.count());
    int32_t slot = from;
    do {
        const auto loaded = static_cast<int16_t>(slot);
        loadSlotsTo(loaded);
        showItemIn(item(loaded), opened.item(slot));
        moveToCell(loaded, cells[static_cast<size_t>(slot)]);
        PlaceItemShadow(loaded);
        ++slot;
    } while (slot < opened.count() && slot - from < SlotsPerPiece && !piece.hasExpired(SlotsPieceMs));
    return slot;
}

// ---- An item to the Grid Design page

void Portfolio::SendDesignToGrid(int16_t Slot) {
    if (!showsItem(Slot))
        return;
    const modMain::BusyGuard busy(services_.busy);
    if (modMain::DesignTextPage* grid = services_.gridPage ? services_.gridPage() : nullptr)
        grid->SetPattern(model_.item(Slot).design);
    services_.pages.SelectTab(modMain::GridDesignTab);
}

void Portfolio::ImportDesign(int16_t Slot) {
    if (!showsItem(Slot) || !services_.import)
        return;
    // Drawn afresh: a design that cannot be drawn leaves nothing to offer.
    picDraw_.resizePixels(0, 0);
    modMain::PatternToPicture(modMain::UnpackDesign(model_.item(Slot).design), picDraw_);
    if (picDraw_.widthPixels() == 0 || picDraw_.heightPixels() == 0) {
        reportFailure(modMain::UnableToUsePicture, "The item's design cannot be drawn.");
        return;
    }
    if (services_.import->ImportPicture(platform::gui::Picture(picDraw_.image()), "Import portfolio design..."))
        services_.pages.SelectTab(modMain::GridDesignTab);
}

void Portfolio::ImportArtWork(int16_t Slot) {
    if (!showsItem(Slot) || !services_.import)
        return;
    platform::gui::Picture picture;
    std::string failure = "The item has no picture.";
    try {
        clsZbimageMark mark(services_.imageServer);
        mark.setImage(std::string(item(Slot).Image().bytes()));
        picture = mark.Picture();
    } catch (const RunTimeError& error) {
        failure = error.description();
    }
    if (picture.isEmpty()) {
        reportFailure(modMain::UnableToUsePicture, failure);
        return;
    }
    if (services_.import->ImportPicture(picture, "Import portfolio art work..."))
        services_.pages.SelectTab(modMain::GridDesignTab);
}
