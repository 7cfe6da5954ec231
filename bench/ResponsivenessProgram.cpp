/*
 * Runs the main window unattended and brings its pages to the state a benchmark command needs.
 * Program owns the window, and a timer looks for modal windows and queues an answer to each, so a
 * command waiting in a dialog's own event loop can still finish. File dialogs go instead to an
 * AnsweringFileDialog, shared by Program and the window, whose open path must be set before the
 * command is chosen. Session creates a Program on demand, and its prepare compares the pages with
 * the written documents and opens again those that differ.
 */
#include "bench/ResponsivenessProgram.h"

#include "app/DocumentDialogs.h"
#include "app/frmWondra.h"
#include "app/tests/WindowMenuItems.h"
#include "artwork/presentation/Presentation.h"
#include "core/ui/DocumentPage.h"
#include "mosaic/Mosaic.h"
#include "mosaic/MosaicPageMembers.h"
#include "mosaic/tests/MosaicModelAccess.h"
#include "platform/Files.h"
#include "platform/gui/Screen.h"
#include "platform/gui/UrlOpener.h"
#include "platform/widgets/frmDialog.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPrintDialog>
#include <QPushButton>
#include <algorithm>
#include <stdexcept>
#include <vector>

namespace responsiveness {

using modMain::ArtWorkTab;
using modMain::GridDesignTab;
using modMain::MosaicTab;
using modMain::PortfolioTab;
using modMain::PresentationTab;

// Answers an open dialog with the path set last, and a save dialog with a
// file of the folder where none is yet (a file there would be asked about).
class AnsweringFileDialog : public FileDialogSeam {
public:
    explicit AnsweringFileDialog(std::filesystem::path folder) : folder_(std::move(folder)) {}

    FileDialogChoice Show(const DocumentDialogRequest& request, QWidget*) override {
        if (!request.save)
            return {open};
        const std::string extension = request.defaultExtension.empty() ? "png" : request.defaultExtension;
        const std::filesystem::path saved = folder_ / ("saved-" + std::to_string(++saves_) + "." + extension);
        // The count starts again with each Program while the folder stays the same, so a second
        // one could meet the first one's saved-1 file. Removing a file that does not exist does
        // nothing.
        std::filesystem::remove(saved);
        return {saved.string()};
    }

    std::string open;

private:
    std::filesystem::path folder_;
    int saves_ = 0;
};

namespace {

// The desktop's browser is not started.
class NoBrowser : public platform::gui::UrlOpener {
public:
    bool OpenUrl(const std::string&, const platform::gui::StopAsked&) override { return true; }
};

// The captions of a modal window's labels, as it said them.
std::string saidBy(const QWidget& modal) {
    std::string said;
    for (const QLabel* label : modal.findChildren<QLabel*>())
        if (!label->text().isEmpty())
            said += (said.empty() ? "" : " ") + label->text().toStdString();
    return said;
}

// The menus that hold the action, from the outermost.
std::vector<QMenu*> menusHolding(const QAction& action) {
    std::vector<QMenu*> menus;
    // Follows the QObject parents upwards and inserts each menu at the front, so a submenu comes
    // after the menu that owns it, the order in which a user opens them.
    for (QObject* holder = action.parent(); holder; holder = holder->parent())
        if (auto* menu = qobject_cast<QMenu*>(holder))
            menus.insert(menus.begin(), menu);
    return menus;
}

template <class Capability>
Capability& pageAs(frmWondra& window, int16_t tab) {
    auto* page = modMain::PageAs<Capability>(&window.Page(tab));
    if (!page)
        throw std::logic_error("the page " + std::to_string(tab) + " lacks a capability the benchmark uses");
    return *page;
}

} // namespace

Program::Program(const std::filesystem::path& folder) : files_(std::make_shared<AnsweringFileDialog>(folder)) {
    // The scale and screen size are set before the window is built, so that its layout does not
    // depend on the machine: at 15 twips a pixel, 640 pixels are 9,600 twips.
    platform::gui::setTwipsPerPixel(15);
    platform::gui::setScreenMetrics(platform::gui::ScreenMetrics{1024, 768, 32});
    frmWondra::Environment environment;
    // The splash's waits pass at once.
    auto clock = std::make_shared<double>(0);
    // A wait moves this clock forward by its milliseconds instead of sleeping. Both functions
    // share ownership of the clock, as they live on in the window after this constructor returns.
    environment.timing = {[clock] { return *clock; }, [clock](int16_t ms) { *clock += ms; }};
    environment.terminate = [this](int) { closed = true; };
    environment.fileDialog = files_;
    environment.urls = std::make_shared<NoBrowser>();
    environment.splashFade.timeMs = 0;
    window_ = std::make_unique<frmWondra>(std::move(environment));
    window_->Show();
    QObject::connect(&modals_, &QTimer::timeout, [this] { answerModal(); });
    modals_.start(5);
}

// The order matters. The hook goes first, since what it refers to may already be gone, and the
// timer runs on while the window closes, because closing may ask a question that needs an answer.
// Deferred deletions are sent by hand, as no event loop need run again: once before the window is
// destroyed and once for what its destruction left.
Program::~Program() {
    modalHook = nullptr;
    // (Its questions, answered as any others.)
    if (!closed)
        window_->close();
    modals_.stop();
    // What the pages left to delete later goes with them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The path stays set, so each later open dialog gets it too until another is given.
void Program::answerOpen(const std::string& path) { files_->open = path; }

void Program::answerModal() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    // A window destroyed before its queued answer ran takes that call with it, so its entry is
    // cleared here rather than by the call.
    std::erase_if(answering_, [](const QPointer<QWidget>& window) { return window.isNull(); });
    if (std::find(answering_.begin(), answering_.end(), modal) != answering_.end())
        return;
    // Listed until its answer is finished, so that timer ticks in the meantime do not queue a
    // second one. A window still visible afterwards is answered again at a later tick.
    answering_.emplace_back(modal);
    // Answered outside this timer's call: what the answer does may show
    // windows of its own, which the timer answers meanwhile (it does not
    // fire while its own call runs).
    const QPointer<QWidget> open(modal);
    QMetaObject::invokeMethod(
        modal,
        [this, open] {
            if (open && open->isVisible())
                answer(*open);
            std::erase(answering_, open);
        },
        Qt::QueuedConnection);
}

// Tries the answers from the most specific to the most general: the hook, No, OK, the printer's
// accept, and last a plain close.
void Program::answer(QWidget& modal) {
    const QPointer<QWidget> open(&modal);
    if (modalHook && modalHook(modal))
        return;
    // The hook may have closed or even destroyed the window and still returned false.
    if (!open || !open->isVisible())
        return;
    // Read before any button is clicked, since the answer may destroy the window and its labels.
    lastMessage = saidBy(modal);
    // A No button that is hidden does not count: the dialog is then a plain message, which falls
    // through to being closed.
    auto* no = qobject_cast<frmDialog*>(&modal) ? modal.findChild<QPushButton*>(QStringLiteral("cmdNo")) : nullptr;
    if (no && no->isVisible()) {
        no->click();
        return;
    }
    // These are the class names as Qt's meta-object reports them, so renaming one of the dialogs
    // means changing it here too; otherwise it would be closed instead of confirmed.
    const std::string kind = modal.metaObject()->className();
    if (kind == "frmMosaicSize" || kind == "frmImportPicture" || kind == "frmPatternDefine" || kind == "frmExfCommit") {
        if (auto* ok = modal.findChild<QPushButton*>(QStringLiteral("cmdOK"))) {
            ok->click();
            return;
        }
    }
    if (auto* printer = qobject_cast<QPrintDialog*>(&modal)) {
        printer->accept();
        return;
    }
    modal.close();
}

QAction& Program::action(const std::string& item) {
    // (Pop-up menus of two pages may share names: the one of the page shown.)
    for (const windowmenus::MenuItem& listed : windowmenus::allItems(*window_))
        if (listed.name == item && (!listed.owner || listed.owner->isVisible()))
            return *listed.action;
    throw std::logic_error("the window has no menu item " + item);
}

void Program::choose(const std::string& item) { choose(action(item)); }

void Program::choose(QAction& chosen) {
    // The menus are not shown, but their aboutToShow handlers run, outermost first, so that items
    // set up on opening are up to date. This must come before the trigger, which has no effect on
    // a disabled action.
    for (QMenu* menu : menusHolding(chosen))
        emit menu->aboutToShow();
    chosen.trigger();
}

// The design is read back through documents_, which must therefore stay declared before
// designText_. No window is made until program() is first called.
Session::Session(Documents documents, std::filesystem::path folder)
    : documents_(std::move(documents)), folder_(std::move(folder)),
      designText_(platform::readWholeFile(documents_.design).value_or("")) {}

Session::~Session() = default;

// A closed program is destroyed before its successor is built, so this Session does not hold two
// windows at once. References taken from an earlier call are invalid once that happens.
Program& Session::program() {
    if (program_ && program_->closed)
        program_.reset();
    if (!program_)
        program_ = std::make_unique<Program>(folder_);
    return *program_;
}

const std::string& Session::portfolioFile(Portfolio which) const {
    switch (which) {
    case Portfolio::FewerItems: return documents_.fewerItems;
    case Portfolio::HalfItems: return documents_.halfItems;
    default: return documents_.moreItems;
    }
}

// Must halve as WriteDocuments does, since holdsPortfolio compares the page with this number:
// 2,500 items give 1,250.
int Session::portfolioItems(Portfolio which) const {
    switch (which) {
    case Portfolio::FewerItems: return documents_.sizes.fewerItems;
    case Portfolio::HalfItems: return documents_.sizes.moreItems / 2;
    default: return documents_.sizes.moreItems;
    }
}

// Compares counts: Children() with the number of tiles, but Parents() with one less than the
// number of parents, since it gives the last index. Three parents give 2.
bool Session::holdsMosaic() {
    auto& mosaic = pageAs<MosaicPageMembers>(program().window(), MosaicTab);
    return mosaic.Children() == documents_.sizes.tiles() && mosaic.Parents() == documents_.sizes.parents - 1;
}

// The number of items alone is not enough: a page with nothing selected (-1) is opened again, so
// that a command finds an item to work on.
bool Session::holdsPortfolio(Portfolio which) {
    frmWondra& window = program().window();
    return pageAs<modMain::PortfolioDocumentPage>(window, PortfolioTab).Items() == portfolioItems(which) &&
           pageAs<modMain::PortfolioSelectionPage>(window, PortfolioTab).GetSelectedItem() != -1;
}

bool Session::holdsPresentation() {
    frmWondra& window = program().window();
    const auto& presentation = pageAs<Presentation>(window, PresentationTab);
    return window.Page(PresentationTab).HasWork() &&
           presentation.Model().Settings().caption.size() == static_cast<size_t>(documents_.sizes.captionCharacters);
}

// The steps run in order of dependence: the art work is made from the design, and a tile can be
// selected only in an opened mosaic. Each step is skipped when its page already matches, and is
// judged by looking at the page again after opening. The first failure ends the preparation and is
// the only case that sets why.
bool Session::prepare(const Needs& needs, std::string& why) {
    Program& running = program();
    frmWondra& window = running.window();
    const auto failed = [&](const std::string& what) {
        why = what + (running.lastMessage.empty() ? "" : " (" + running.lastMessage + ")");
        return false;
    };
    auto& design = pageAs<modMain::DesignTextPage>(window, GridDesignTab);
    // Art work needs the design as well, because it is made from what the Grid Design page holds.
    if ((needs.design || needs.artWork) && design.Pattern() != designText_) {
        window.SelectTab(GridDesignTab);
        window.OpenDesignFromFile(documents_.design);
        if (design.Pattern() != designText_)
            return failed("the design did not open");
    }
    auto& artWork = pageAs<modMain::DesignTextPage>(window, ArtWorkTab);
    // The text the art work had when it was made is remembered, so a later difference shows that a
    // command changed it and it is made again.
    if (needs.artWork && (artWorkText_.empty() || artWork.Pattern() != artWorkText_)) {
        window.SelectTab(GridDesignTab);
        running.choose("mnuEditSendTo(1)");
        artWorkText_ = artWork.Pattern();
        if (artWorkText_.empty() || !window.Page(ArtWorkTab).HasWork())
            return failed("the design was not made art work");
    }
    if ((needs.mosaic || needs.mosaicSelection) && !holdsMosaic()) {
        window.OpenMosaicFromFile(documents_.mosaic);
        if (!holdsMosaic())
            return failed("the mosaic did not open whole");
    }
    if (needs.mosaicSelection) {
        auto& mosaic = pageAs<MosaicPageMembers>(window, MosaicTab);
        MosaicModel& model = MosaicModelAccess::of(dynamic_cast<Mosaic&>(window.Page(MosaicTab)));
        // A selection already there is kept; only a missing tile or parent is selected.
        if (mosaic.CurrentTile() == -1) {
            // A tile in the middle of the canvas, as a click on it selects it.
            const std::vector<MosaicTile>& tiles = model.TileSlots();
            // Slots without an ID are passed over. With 30,000 slots the search starts at 15,000
            // and goes up; if it finds none, the check below reports the failure.
            for (size_t index = tiles.size() / 2; index < tiles.size(); ++index)
                if (!tiles[index].ID().empty()) {
                    model.DeselectTiles();
                    model.setTileSelected(static_cast<int16_t>(index), true);
                    break;
                }
        }
        if (mosaic.CurrentParent() == -1) {
            model.DeselectParents();
            model.setParentSelected(0, true);
        }
        if (mosaic.CurrentTile() == -1 || mosaic.CurrentParent() == -1)
            return failed("no tile or parent of the mosaic could be selected");
    }
    if (needs.portfolio != Portfolio::None && !holdsPortfolio(needs.portfolio)) {
        window.OpenPortfolioFromFile(portfolioFile(needs.portfolio));
        if (!holdsPortfolio(needs.portfolio))
            return failed("the portfolio of " + std::to_string(portfolioItems(needs.portfolio)) +
                          " items did not open whole");
    }
    if (needs.presentation && !holdsPresentation()) {
        window.OPenPresentationFromFile(documents_.presentation);
        if (!holdsPresentation())
            return failed("the presentation did not open");
    }
    return true;
}

} // namespace responsiveness
