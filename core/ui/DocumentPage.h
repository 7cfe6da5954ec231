#pragma once

#include "core/services/Job.h"
#include "platform/gui/Picture.h"

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QWidget;
class clsMemMan;

// The contract between the main window and its five pages. Every page
// implements DocumentPage; a page that has more (grid lines, design text, a
// document with unsaved changes) also implements the matching capability
// below, which the window's commands find with dynamic_cast. Pages live in
// their own libraries and never include the window: it reaches them only
// through these interfaces, and they reach it only through its roles
// (core/ui/MainWindowRoles.h).
namespace modMain {

// PageTab: the index of a page, the front tab of the window's tab strip.
inline constexpr int16_t GridDesignTab = 0;
inline constexpr int16_t ArtWorkTab = 1;
inline constexpr int16_t MosaicTab = 2;
inline constexpr int16_t PortfolioTab = 3;
inline constexpr int16_t PresentationTab = 4;
inline constexpr int16_t PageCount = 5;

// What a page announces to the main window: each signal says that something
// its menu items show may have changed, so that the items (and their
// shortcuts) follow the page as it changes instead of the window asking every
// page on every key.
class PageNotifier : public QObject {
    Q_OBJECT

signals:
    // What the page holds changed: whether it has a picture (HasWork), its
    // design, or the number of its items, parents or tiles.
    void workChanged();
    // The selected item, parent or tile changed.
    void selectionChanged();
    // Whether the page can undo or redo changed.
    void historyChanged();
};

class DocumentPage {
public:
    virtual ~DocumentPage() = default;

    // The page's own widget, which the window shows, hides and places.
    virtual QWidget& PageWidget() = 0;

    // Called every time the page is shown (also when its tab is chosen
    // again): programs the window's three tool bars for this page; the first
    // call also does the page's first-time set-up.
    virtual void Initialize() = 0;
    // Asked when the program is to close: false keeps it running.
    virtual bool Terminate() = 0;
    // A click on a button of the top or left tool bar while the page is
    // current. Pages without a left tool set ignore left clicks.
    virtual void ToolTopSelect(int32_t Index) = 0;
    virtual void ToolLeftSelect(int32_t /*Index*/) {}
    // The colour scheme's window colour for the page's surface and children.
    virtual void SetBackColor(int32_t color) = 0;

    // The page's current picture; the empty picture when it has none.
    virtual platform::gui::Picture Workpicture() = 0;
    // Whether that picture is art work (scaled smoothly) rather than a grid
    // design (scaled plainly, so cells stay sharp).
    virtual bool WorkpictureIsArtWork() const = 0;
    // Whether Workpicture would give a picture, answered without making one
    // (a mosaic's picture is composed from all its tiles).
    virtual bool HasWork() const = 0;

    // The page's announcements; the page emits them, the window follows them.
    PageNotifier& Notifier() { return notifier_; }

private:
    PageNotifier notifier_;
};

// The work of making a page's picture, run as a step of a job.
using PictureWork = std::function<platform::gui::Picture(JobSteps& steps)>;

// A page whose picture is composed of many parts (Mosaic, of its tiles): too
// long to make on the window's thread.
class ComposedPicturePage {
public:
    // The work of making Workpicture, with what it needs taken now, so that
    // it may run on a job's worker while the page stays as it is; it stops
    // (JobCancelled) part-way when its job is cancelled.
    virtual PictureWork WorkpictureWork() const = 0;

protected:
    ~ComposedPicturePage() = default;
};

// A page drawing grid lines over its picture (Grid Design, Mosaic).
class GridLinesPage {
public:
    virtual bool ShowGrid() const = 0;
    virtual void SetShowGrid(bool value) = 0;
    // Redraws the picture with or without the lines.
    virtual void UpdateGrid() = 0;

protected:
    ~GridLinesPage() = default;
};

// A page with a grid step in pixels (Mosaic).
class GridSizePage {
public:
    virtual int32_t GridSize() const = 0;
    virtual void SetGridSize(int32_t pixels) = 0;

protected:
    ~GridSizePage() = default;
};

// A page holding design text (Grid Design, Art Work; the Portfolio page for
// its selected item, where setting is not offered).
class DesignTextPage {
public:
    // The packed design text; "" when there is none.
    virtual std::string Pattern() const = 0;
    virtual void SetPattern(const std::string& text) = 0;

protected:
    ~DesignTextPage() = default;
};

// The user's answer to "save the changes?".
enum class SaveAnswer { Save, DontSave, Cancel };

// A page holding a document that can have unsaved changes (Mosaic,
// Portfolio, Presentation).
class UnsavedDocumentPage {
public:
    virtual bool Dirty() const = 0;
    // Asks the user, when there are unsaved changes, whether to save them;
    // DontSave without asking when there are none.
    virtual SaveAnswer PromptToSave() = 0;

protected:
    ~UnsavedDocumentPage() = default;
};

// A page of items of which one may be selected (Portfolio). Its
// Workpicture and its design text (DesignTextPage) are the selected item's.
class PortfolioSelectionPage {
public:
    // The selected item's index; -1 when none is selected.
    virtual int32_t GetSelectedItem() const = 0;
    // Whether the selected item is art work; false when none is selected.
    virtual bool AsArtWork() const = 0;
    // The selected item's caption.
    virtual std::string ItemName() const = 0;

protected:
    ~PortfolioSelectionPage() = default;
};

// The work of gathering the Portfolio page's items into a keyed store, as a
// portfolio file holds them, run as a job whose steps count the items (k
// of n, from 1). It throws JobFailed with the reason when an item's picture
// cannot be converted, and stops (JobCancelled) part-way when its job is
// cancelled.
using PortfolioWork = std::function<std::shared_ptr<clsMemMan>(JobSteps& steps)>;

// A page that shows a portfolio document (Portfolio).
class PortfolioDocumentPage {
public:
    // Replaces the page's items with the portfolio store's, unchanged since
    // opened.
    virtual void SetPortfolio(clsMemMan& store) = 0;
    // The portfolio's path, which the page also shows on the status line.
    virtual void SetPortfolioName(const std::string& path) = 0;
    // The number of items on the page.
    virtual int32_t Items() const = 0;
    // The work of gathering the page's items, with copies of them (their
    // pictures shared) and the date taken now, so that it may run on a
    // job's worker while the page stays as it is.
    virtual PortfolioWork GatherPortfolioWork() const = 0;

protected:
    ~PortfolioDocumentPage() = default;
};

// The page's capability, or nullptr when it lacks it (or there is no page).
template <typename Capability>
Capability* PageAs(DocumentPage* page) {
    return dynamic_cast<Capability*>(page);
}

} // namespace modMain
