// The Portfolio page: its controls and layout, the page contract, the tool
// bars, the document's name and the factory.
#include "mosaic/portfolio/Portfolio.h"

#include "core/services/ProgramSite.h"
#include "core/services/modGlobal.h"
#include "core/ui/DocumentTopBar.h"
#include "core/ui/MainWindowServices.h"
#include "core/ui/PageContext.h"
#include "core/ui/SaveQuestion.h"
#include "core/ui/ToolBar.h"
#include "core/ui/modMainMessages.h"
#include "imaging/picturebox/ZbpictureBox.h"
#include "layout/LayoutStep.h"
#include "layout/ZbscrollPanel.h"
#include "mosaic/portfolio/PortfolioPictures.h"
#include "mosaic/shared/MosaicToolPictures.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/TwipsGeometry.h"
#include "widgets/ShapeControl.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollBar>

namespace {

// Written unsigned and cast because the high bit, which marks a system colour rather than an RGB
// value, does not fit a positive int32_t.
constexpr int32_t SystemColorWindowText = static_cast<int32_t>(0x80000008u);
constexpr int32_t White = 0xFFFFFF;
constexpr int16_t MaxCaptionCharacters = 64;
constexpr int ItemGapPixels = 10;
constexpr int16_t FirstThumbSize = 100;

// An item's picture box as the page sets up its first one; later slots
// copy the lowest slot's settings and size, as the platform's load does.
ZbpictureBox* newItemBox(QWidget* container, const core::ImageServer& server, const ZbpictureBox* settings) {
    auto* box = new ZbpictureBox(container, server);
    box->setShowCaption(true);
    box->setEditable(true);
    box->setShowClicked(true);
    box->setDeleteable(true);
    box->setMouseIcon(portfolio::DragPointerPicture());
    // The maximum width and height are copied along with the look, so a size given to the lowest
    // slot reaches the boxes loaded after it. The first box has no pattern and gets its size from
    // sizeFirstBox.
    if (settings) {
        box->setMaxCaptionLength(settings->MaxCaptionLength());
        box->setClickBorder(settings->ClickBorder());
        box->setBorderStyle(settings->BorderStyle());
        box->setAppearance(settings->Appearance());
        box->setBackColor(settings->BackColor());
        box->setForeColor(settings->ForeColor());
        box->setQuality(settings->Quality());
        box->setBlobType(settings->BlobType());
        box->setFont(settings->Font());
        box->setMaxWidth(settings->MaxWidth());
        box->setMaxHeight(settings->MaxHeight());
    } else {
        box->setMaxCaptionLength(MaxCaptionCharacters);
        box->setClickBorder(0);
        box->setBorderStyle(0);
        box->setAppearance(1);
        box->setBackColor(White);
        box->setForeColor(SystemColorWindowText);
        box->setQuality(75);
        QFont tahoma("Tahoma");
        tahoma.setPointSizeF(8.25);
        box->setFont(tahoma);
    }
    // A new box starts disabled and hidden, so loading a slot shows nothing until the box is
    // enabled and shown.
    box->setEnabled(false);
    box->hide();
    return box;
}

ShapeControl* newShadow(QWidget* container) {
    auto* shape = new ShapeControl(ShapeControl::Kind::Rectangle, container);
    shape->setFillColor(platform::gui::SystemColorButtonShadow);
    shape->setNoBorder();
    shape->hide();
    return shape;
}

// Only the Window role changes. Qt fills a child widget with it only when autoFillBackground is
// on, which makeControls sets for the page.
void paintBackground(QWidget& widget, int32_t color) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, platform::gui::toQColor(color));
    widget.setPalette(palette);
}

} // namespace

// The capacity is read from services_, not from the parameter, which has been moved from by then.
// This needs services_ to be declared before model_. The two slot loaders run later, when a slot
// is added; shadows ignore the pattern they are handed, since they are all alike.
Portfolio::Portfolio(PortfolioServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), model_(services_.capacity),
      scrollPanel_(new ZbscrollPanel(this)),
      pItem_("pItem",
             [this](QWidget* container, const ZbpictureBox& lowest) {
                 return connectItem(newItemBox(container, services_.imageServer, &lowest));
             }),
      shpBack_("shpBack", [](QWidget* container, const ShapeControl&) { return newShadow(container); }),
      backColor_(platform::gui::SystemColorButtonFace) {
    // ProgramPortfolioServices leaves beep and reportError empty, so these defaults serve the
    // program, while a caller that fills them in keeps its own.
    if (!services_.beep)
        services_.beep = [] { QApplication::beep(); };
    if (!services_.reportError)
        services_.reportError = [](int16_t Code, const std::vector<core::Variant>& Details) {
            modMain::ReportError(Code, Details);
        };
    // QMenu::popup returns at once, without waiting for a choice; the chosen command arrives later
    // through runPopupCommand.
    ShowPopup = [](QMenu& menu, QPoint globalPosition) { menu.popup(globalPosition); };
    makeControls();
    SetBackColor(backColor_);
}

Portfolio::~Portfolio() {
    // The items answer focus changes from the page's members, which go
    // before the widgets do: no answer may come once the page is going.
    for (const int slot : loadedSlots())
        QObject::disconnect(qApp, nullptr, &item(static_cast<int16_t>(slot)), nullptr);
}

void Portfolio::makeControls() {
    setObjectName("Portfolio");
    setAutoFillBackground(true);
    scrollPanel_->setObjectName("ZbscrollPanel1");
    // Flat, without a border, in the button face.
    scrollPanel_->ReadProperties({});
    // Slot 0 must be in place before sizeFirstBox runs and before other slots are loaded, as they
    // take their settings from the lowest slot.
    pItem_.Place(0, connectItem(newItemBox(scrollPanel_, services_.imageServer, nullptr)));
    // The first thumbnail size, and the cells it gives, from the start: the
    // boxes a document brings before the page is first shown copy it, need
    // no sizing then, and lie in their cells, only those near the view
    // shown.
    itemGap_ = static_cast<int16_t>(platform::gui::pixelsToTwipsX(ItemGapPixels));
    sizeFirstBox(FirstThumbSize);
    // Qt puts a newer sibling on top, so without lower() the shadow would cover the item box made
    // before it.
    shpBack_.Place(0, newShadow(scrollPanel_)).lower();
    // The panel moves its contents as a bar's value changes, before this
    // answer runs: the boxes that came near the view show.
    for (const char* name : {"Zb_VScroll1", "Zb_HScroll1"})
        connect(scrollPanel_->findChild<QScrollBar*>(QString::fromLatin1(name)), &QScrollBar::valueChanged, this,
                &Portfolio::followView);
    mnuPopup_ = MakePortfolioPopup(this, [this](PortfolioPopupCommand command) { runPopupCommand(command); });
}

// ---- The page contract

void Portfolio::Initialize() {
    using modMain::ProgramToolBar;
    using mosaic::TopToolPicture;
    modMain::MainWindowToolBars& bars = services_.toolBars;
    // The nine places are numbered 0 to 8. Places 4 and 7 carry no tool, so picture numbers and
    // places do not run in step: picture 4 is at place 3, but picture 5 is at place 5.
    ProgramToolBar(bars.ToolTop(), 9, {4, 7},
                   {{0, TopToolPicture(1), "Open portfolio"},
                    {1, TopToolPicture(2), "Save portfolio"},
                    {2, TopToolPicture(3), "Print"},
                    {3, TopToolPicture(4), "Send to"},
                    {5, TopToolPicture(5), "Copy"},
                    {6, TopToolPicture(6), "Paste"},
                    {8, TopToolPicture(7), "Wondras!"}});
    // Place 1 is the number that ToolLeftSelect tests for, so the two must change together.
    ProgramToolBar(bars.ToolLeft(), 2, {0}, {{1, portfolio::LeftToolPicture(1), "Thumbnail size"}});
    ProgramToolBar(bars.ToolRight(), 0, {}, {});

    // Worked out again on each call from the current twips per pixel: at 15 twips, 10 pixels are
    // 150.
    itemGap_ = static_cast<int16_t>(platform::gui::pixelsToTwipsX(ItemGapPixels));
    // The status line names the document again.
    SetPortfolioName(model_.name());
    scrollPanel_->Reset();
    // Called directly because a scroll bar emits valueChanged only when its value really changes,
    // so the reset alone may not bring an answer.
    followView();
    // Only the first call sets the starting size; when the page is initialized again, a thumbnail
    // size chosen since then stays.
    if (!initialized_) {
        SetPicSize(FirstThumbSize);
        initialized_ = true;
    }
}

// The page writes nothing itself: the callback only emits Save, and the writing is left to
// whatever is connected to that signal.
bool Portfolio::Terminate() {
    return modMain::MayCloseDocument(*this, [this] { emit Save(); });
}

void Portfolio::ToolTopSelect(int32_t Index) { modMain::RaiseDocumentTopBarEvent(*this, Index); }

void Portfolio::ToolLeftSelect(int32_t Tool) {
    if (Tool == 1)
        emit SetThumbSize();
}

// The panel fills the page's contents, so both get the colour; painting the page alone would leave
// the panel in its old one.
void Portfolio::SetBackColor(int32_t color) {
    backColor_ = color;
    paintBackground(*this, color);
    scrollPanel_->setBackColor(color);
}

modMain::SaveAnswer Portfolio::PromptToSave() {
    // An unchanged portfolio answers at once, without a question to the user.
    if (!model_.dirty())
        return modMain::SaveAnswer::DontSave;
    return modMain::AskToSaveChanges("portfolio");
}

// The model keeps the path as given, even when empty; "(untitled)" appears only in the status line
// and never becomes the name.
void Portfolio::SetPortfolioName(const std::string& path) {
    model_.setName(path);
    services_.status.SetStatusText("Portfolio: " +
                                   (path.empty() ? std::string("(untitled)") : modGlobal::GetFileName(path)));
}

// ---- Layout

void Portfolio::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutPage();
}

// Placing the panel or the items can bring another resize while this one is under way, and the
// flag makes such a nested call return at once. The rollback clears it on every way out,
// exceptions included. The panel gets its size first, since the reset and the item layout work
// within it.
void Portfolio::layoutPage() {
    if (inResize_)
        return;
    const QScopedValueRollback guard(inResize_, true);
    layout::layoutStep([&] { scrollPanel_->setGeometry(contentsRect()); });
    layout::layoutStep([&] { scrollPanel_->Reset(); });
    layout::layoutStep([&] { LayoutItems(); });
}

// ---- The maker

PortfolioServices ProgramPortfolioServices(const modMain::PageContext& context) {
    // The one main window stands behind most of the services, and gridPage refers to the window
    // itself, not to a local, so it stays valid after the return for as long as the window lives.
    // It looks the page up on each call and gives null if the page at that tab is not a
    // DesignTextPage.
    modMain::MainWindowServices& window = context.window;
    return {
        .busy = window,
        .status = window,
        .toolBars = window,
        .pages = window,
        .printer = window,
        .jobs = context.jobs,
        .reportError = {},
        .imageServer = context.imageServers.perCall,
        .import = &window,
        .gridPage = [&window] { return dynamic_cast<modMain::DesignTextPage*>(&window.Page(modMain::GridDesignTab)); },
        .creditLine = modMain::CreditLine,
        .beep = {}};
}

// The returned pointer owns the page even when a parent is given. Qt also deletes children with
// their parent, so the pointer must be reset or released before the parent goes.
std::unique_ptr<Portfolio> MakePortfolioPage(const modMain::PageContext& context, QWidget* parent) {
    return std::make_unique<Portfolio>(ProgramPortfolioServices(context), parent);
}
