#pragma once

#include <cstdint>
#include <functional>
#include <string>

class DocumentDialogs;
class MosaicPageMembers;
class QWidget;

namespace modMain {
class DocumentPage;
class MainWindowPages;
} // namespace modMain

// The main window's commands for the mosaic of the Mosaic page: New, Open
// and Save, the canvas size, fitting it to the tiles, and the "Parents" and
// "Children" commands on the selected parent or tile. Menu items and page
// events run the same commands, so each command checks what it needs itself
// whatever the state of the item that ran it. Without a Mosaic page every
// command does nothing.
class MosaicCommands {
public:
    struct Services {
        modMain::MainWindowPages& window;
        // The page of a tab (PageTab); nullptr for none.
        std::function<modMain::DocumentPage*(int16_t tab)> page;
        DocumentDialogs& dialogs;
        // Asks for the canvas size, preset to the mosaic's, and applies it
        // (selecting the Mosaic page): true when it was applied. The "Mosaic
        // Size" dialog unless replaced.
        std::function<bool(MosaicPageMembers& mosaic)> askSize = {};
        // The owner of the size dialog.
        QWidget* owner = nullptr;
    };

    explicit MosaicCommands(Services services);

    // Asks for a size after the unsaved-changes question, then empties the
    // mosaic, untitled, on the Mosaic page.
    void NewMosaic();
    // Asks for a mosaic file after the unsaved-changes question and opens it.
    void OpenMosaic();
    // Reads the file into the Mosaic page; only a file that was read names
    // the mosaic and shows the page (one refused is reported by the page and
    // changes nothing).
    void OpenMosaicFromFile(const std::string& Mosaic);
    // Saves the mosaic under a name asked for: true only when the file was
    // written (false when the dialog was cancelled or the write failed).
    bool MosaicSave();
    // The size dialog: true when a size was confirmed and applied.
    bool AskMosaicSize();
    // "Fit mosaic to children".
    void FitMosaic();

    enum class ParentCommand {
        NewChild,
        ShowChildren,
        ResetChildren,
        ChildrenToFront,
        ChildrenToBack,
        DeleteChildren,
        Delete
    };
    enum class TileCommand { ToFront, ToBack, RotateClockwise, RotateAntiClockwise, Flip, Flop, Clone, Delete };
    // On the selected parent (its ID taken when the command runs).
    void RunParentCommand(ParentCommand command);
    // On the selected tile.
    void RunTileCommand(TileCommand command);

    // The Mosaic menu's items as it opens: on the Mosaic page "Children"
    // with a selected tile, "Parents" with a selected parent, "Fit mosaic to
    // children" with tiles, "Resize..." always; on any other tab none.
    struct MenuEnabling {
        bool children = false;
        bool parents = false;
        bool fit = false;
        bool resize = false;
    };
    MenuEnabling MosaicMenuEnabling(int16_t shownTab) const;
    // The "Parents" submenu's items that need tiles of the selected parent:
    // "Show children", "Bring children to front", "Put children to back" and
    // "DeleteChildren".
    bool ParentHasChildren() const;
    // Save > "Mosaic...": the mosaic holds a parent picture.
    bool HasParents() const;

private:
    MosaicPageMembers* Mosaic() const;

    Services services_;
};
