/*
 * Fills the five drop-downs from fixed caption tables and turns a click on an item into a call of
 * the matching command. The constructor only connects the clicks; Fill makes the items afterwards,
 * and the greying addresses them by index, so Fill has to run before a drop-down is opened. To
 * open one, its items are greyed from what states_ answers at that moment (the Wondra one has
 * nothing to grey), it is moved against the button, then raised and shown.
 */
#include "app/DropDownMenus.h"

#include "core/ui/ToolBar.h"
#include "platform/gui/Picture.h"
#include "platform/widgets/GuardedApplication.h"
#include "platform/widgets/TwipsGeometry.h"
#include "widgets/ddMenu.h"

#include <QImage>
#include <QString>
#include <utility>

// Outside any namespace, as the resource macro needs.
static void registerIcons() { Q_INIT_RESOURCE(dropdowns); }

namespace {

// A caption's position is the index used for greying and for clicks, so reordering a list changes
// which command an item runs.
struct Items {
    const char* icons; // the folder of the icons, picture n for item n - 1
    std::initializer_list<const char*> captions;
};

const Items MoveItems{
    "move", {"Send to Grid Design", "Send to Art Work", "Send to Mosaic", "Send to Portfolio", "Send to Presentation"}};
const Items WondraItems{"wondra", {"Email Wondra", "Wallpaper Wondra"}};
const Items GridSizeItems{"gridsize", {"Very large grid", "Large grid", "Medium grid", "Small grid", "No grid"}};
const Items ShowGridItems{"showgrid", {"Show grid", "Hide grid"}};
const Items ThumbSizeItems{"thumbsize",
                           {"Small thumbnails", "Medium thumbnails", "Large thumbnails", "Very large thumbnails"}};

// The index of "No grid" in GridSizeItems. The sizes are the four items before it, so it also ends
// the loop over them in ShowGridSizeMenu.
constexpr int16_t NoGridItem = 4;

void fill(ddMenu& menu, const Items& items) {
    // The static's initialiser runs on the first call only, and registers the icons before a path
    // under :/dropdowns is read.
    static const bool registered = (registerIcons(), true);
    (void)registered;
    menu.setItems(static_cast<int16_t>(items.captions.size()));
    int16_t index = 0;
    for (const char* caption : items.captions) {
        menu.setItemCaption(index, caption);
        // Icon files count from 1 and items from 0: item 0 of "move" loads :/dropdowns/move/1.png.
        const QString icon = QStringLiteral(":/dropdowns/%1/%2.png").arg(QLatin1String(items.icons)).arg(index + 1);
        menu.setItemIcon(index, platform::gui::Picture(QImage(icon)));
        ++index;
    }
}

// Calling an empty std::function throws, so a command that was not given is skipped here.
void run(const std::function<void()>& command) {
    if (command)
        command();
}

void run(const std::function<void(int16_t)>& command, int16_t index) {
    if (command)
        command(index);
}

void open(ddMenu& menu) {
    menu.raise();
    menu.show();
}

} // namespace

DropDownMenus::DropDownMenus(Menus menus, Bar top, Bar left, States states, Commands commands)
    : menus_(menus), top_(top), left_(left), states_(std::move(states)), commands_(std::move(commands)) {
    ConnectItems();
}

void DropDownMenus::Fill() {
    fill(menus_.move, MoveItems);
    fill(menus_.wondra, WondraItems);
    fill(menus_.gridSize, GridSizeItems);
    fill(menus_.showGrid, ShowGridItems);
    fill(menus_.thumbSize, ThumbSizeItems);
}

void DropDownMenus::ConnectItems() {
    const auto onClick = [](ddMenu& menu, std::function<void(int16_t)> handler) {
        // The drop-down is the context object, so a connection lasts as long as the drop-down. The
        // handlers hold this, so the DropDownMenus must stay at its address for that time.
        QObject::connect(
            &menu, &ddMenu::ItemClick, &menu,
            platform::widgets::guardedCommand<int16_t&>([&menu, handler = std::move(handler)](int16_t& Index) {
                // Hidden first, so the drop-down does not stay open while the command runs.
                menu.hide();
                handler(Index);
            }));
    };
    onClick(menus_.move, [this](int16_t Index) { run(commands_.sendTo, Index); });
    onClick(menus_.wondra, [this](int16_t Index) {
        if (Index == 0)
            run(commands_.email);
        else if (Index == 1)
            run(commands_.wallpaper);
    });
    onClick(menus_.gridSize, [this](int16_t Index) { GridSizeClick(Index); });
    // Both items run the same flip, whatever the index: ShowShowGridMenu leaves enabled only the
    // one that would change the state.
    onClick(menus_.showGrid, [this](int16_t) { run(commands_.showGrid); });
    onClick(menus_.thumbSize, [this](int16_t Index) { run(commands_.thumbSize, Index); });
}

void DropDownMenus::GridSizeClick(int16_t Index) const {
    // The command flips the grid, so this hides it only if it is on; ShowGridSizeMenu enables the
    // item just then.
    if (Index == NoGridItem) {
        run(commands_.showGrid);
        return;
    }
    if (Index < 0 || Index > 3)
        return;
    // A size turns a hidden grid on first, so it shows at once.
    if (!states_.showGridChecked())
        run(commands_.showGrid);
    // The captions run from large to small and the size indexes the other way: item 0, "Very large
    // grid", gives 3, and item 3, "Small grid", gives 0.
    run(commands_.gridSize, static_cast<int16_t>(3 - Index));
}

void DropDownMenus::BelowTopButton(ddMenu& menu) const {
    // Button positions count from the bar's own corner, so the bar's place is added to them, all
    // in twips.
    const platform::gui::TwipsRect bar = platform::gui::geometryTwips(top_.place);
    platform::gui::moveTwips(menu, bar.left + top_.buttons.ButtonLeft(), bar.top + top_.buttons.ButtonBottom());
}

void DropDownMenus::RightOfLeftButton(ddMenu& menu) const {
    const platform::gui::TwipsRect bar = platform::gui::geometryTwips(left_.place);
    platform::gui::moveTwips(menu, bar.left + left_.buttons.ButtonLeft() + left_.buttons.ButtonWidth(),
                             bar.top + left_.buttons.ButtonTop());
}

void DropDownMenus::ShowSendToMenu() {
    const std::array<bool, 5> targets = states_.sendToTargets();
    for (int16_t i = 0; i < static_cast<int16_t>(targets.size()); ++i)
        menus_.move.setItemDisabled(i, !targets[static_cast<size_t>(i)]);
    BelowTopButton(menus_.move);
    open(menus_.move);
}

void DropDownMenus::ShowWondraMenu() {
    BelowTopButton(menus_.wondra);
    open(menus_.wondra);
}

void DropDownMenus::ShowGridSizeMenu() {
    const bool shown = states_.mosaicShowsGrid();
    // A checked size 1 greys item 2, "Medium grid", as 3 - 2 = 1. With -1 the match would be item
    // 4, which the loop does not reach, so no size is greyed.
    const int16_t checked = states_.gridSizeChecked();
    // The size in use is not offered while the grid shows; "No grid" only
    // then.
    for (int16_t i = 0; i < NoGridItem; ++i)
        menus_.gridSize.setItemDisabled(i, shown && checked == 3 - i);
    menus_.gridSize.setItemDisabled(NoGridItem, !shown);
    RightOfLeftButton(menus_.gridSize);
    open(menus_.gridSize);
}

void DropDownMenus::ShowShowGridMenu() {
    const bool checked = states_.showGridChecked();
    menus_.showGrid.setItemDisabled(0, checked);
    menus_.showGrid.setItemDisabled(1, !checked);
    RightOfLeftButton(menus_.showGrid);
    open(menus_.showGrid);
}

void DropDownMenus::ShowThumbSizeMenu() {
    // Items and sizes run the same way here, so the indexes compare directly; -1 matches none.
    const int16_t checked = states_.thumbSizeChecked();
    for (int16_t i = 0; i < 4; ++i)
        menus_.thumbSize.setItemDisabled(i, checked == i);
    RightOfLeftButton(menus_.thumbSize);
    open(menus_.thumbSize);
}
