/*
 * Builds the View menu and carries its choices to the pages through the callbacks in Services, so
 * no page is held here. A grid command first gives the new value to the pages by tab number and
 * then has the grid redrawn with UpdateGrid. Pages are looked up at each use, and one that is
 * absent or lacks the needed capability is skipped. The items' checks double as state, while
 * showGrid_ changes in ApplyShowGrid alone.
 */
#include "app/ViewMenu.h"

#include "app/ControlNames.h"
#include "app/MenuItem.h"
#include "app/WondraSettings.h"

#include <QAction>
#include <QMenu>

using modMain::GridDesignTab;
using modMain::MosaicTab;

namespace {

// The position in this list is the scheme number handed to applyColorScheme, so the order must not
// change by itself.
constexpr const char* ViewColorSchemes[] = {"Blue steel", "Rosy", "Minty green"};
constexpr const char* ViewGridSizes[] = {"Small", "Medium", "Large", "Very large"};

} // namespace

ViewMenu::ViewMenu(QMenu& mnuView, Services services) : QObject(&mnuView), services_(std::move(services)) {
    mnuViewColor = mnuView.addMenu(QStringLiteral("Color scheme"));
    for (size_t i = 0; i < mnuViewColorSet.size(); ++i) {
        // A click toggles only this item's own check; the others are cleared when the applied
        // scheme comes back through CheckColorScheme.
        QAction* item = AddCommandItem(*mnuViewColor, ViewColorSchemes[i],
                                       [this, i] { services_.applyColorScheme(static_cast<int32_t>(i)); });
        item->setCheckable(true);
        mnuViewColorSet[i] = item;
    }
    mnuView.addSeparator();
    // The item inverts its own check before its command runs.
    mnuViewShowGrid = AddCommandItem(mnuView, "Show grid", [this] { ShowGridToggled(); });
    mnuViewShowGrid->setCheckable(true);
    mnuViewShowGrid->setChecked(true);
    mnuViewGridSize = mnuView.addMenu(QStringLiteral("GridSize"));
    for (size_t i = 0; i < mnuViewGridSizeSet.size(); ++i) {
        QAction* item =
            AddCommandItem(*mnuViewGridSize, ViewGridSizes[i], [this, i] { ViewGridSize(static_cast<int16_t>(i)); });
        item->setCheckable(true);
        mnuViewGridSizeSet[i] = item;
    }
    // Index 1 is the size checked at the start, 16 pixels by GridSizePixels; the page is not told
    // of it here.
    mnuViewGridSizeSet[1]->setChecked(true);
    NameControls(
        {{mnuViewColor, "mnuViewColor"}, {mnuViewShowGrid, "mnuViewShowGrid"}, {mnuViewGridSize, "mnuViewGridSize"}});
    NameControlArray(mnuViewColorSet, "mnuViewColorSet");
    NameControlArray(mnuViewGridSizeSet, "mnuViewGridSizeSet");
    connect(&mnuView, &QMenu::aboutToShow, this, &ViewMenu::UpdateEnabling);
}

void ViewMenu::CheckColorScheme(int32_t scheme) {
    for (size_t i = 0; i < mnuViewColorSet.size(); ++i)
        mnuViewColorSet[i]->setChecked(static_cast<int32_t>(i) == scheme);
}

void ViewMenu::ApplyShowGrid(bool Show) {
    showGrid_ = Show;
    for (int16_t tab : {GridDesignTab, MosaicTab})
        if (auto* lines = PageAs<modMain::GridLinesPage>(tab))
            lines->SetShowGrid(Show);
}

// Going through the action inverts the check first, so ShowGridToggled reads the new state just as
// after a click.
void ViewMenu::ViewShowGrid() { mnuViewShowGrid->trigger(); }

void ViewMenu::ShowGridToggled() {
    ApplyShowGrid(mnuViewShowGrid->isChecked());
    const int16_t tab = services_.shownTab();
    if (tab == GridDesignTab || tab == MosaicTab)
        if (auto* lines = PageAs<modMain::GridLinesPage>(tab))
            lines->UpdateGrid();
}

void ViewMenu::ViewGridSize(int16_t index) {
    if (index < 0 || index >= static_cast<int16_t>(mnuViewGridSizeSet.size()))
        return;
    // A click has already toggled the chosen item, so picking the checked size again would leave
    // it unchecked without this pass.
    for (size_t i = 0; i < mnuViewGridSizeSet.size(); ++i)
        mnuViewGridSizeSet[i]->setChecked(static_cast<int16_t>(i) == index);
    if (auto* mosaic = PageAs<modMain::GridSizePage>(MosaicTab))
        mosaic->SetGridSize(GridSizePixels(index));
    if (auto* lines = PageAs<modMain::GridLinesPage>(MosaicTab))
        lines->UpdateGrid();
}

int16_t ViewMenu::CheckedGridSize() const {
    int16_t index = 0;
    // The bound is tested before the array is read, since index may reach GridSizeCount.
    while (index < GridSizeCount && !mnuViewGridSizeSet[static_cast<size_t>(index)]->isChecked())
        ++index;
    return index;
}

bool ViewMenu::ShowGridChecked() const { return mnuViewShowGrid->isChecked(); }

void ViewMenu::SetShowGridChecked(bool checked) { mnuViewShowGrid->setChecked(checked); }

void ViewMenu::UpdateEnabling() { mnuViewGridSize->setEnabled(services_.shownTab() == MosaicTab); }
