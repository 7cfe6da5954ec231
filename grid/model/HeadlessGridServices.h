#pragma once

#include "grid/model/GridDesign.h"

#include <vector>

// Everything a design model needs, for programs that only load, change and
// give back designs without any window (fuzzing, benchmarks): no status
// line, no busy state, dialogs that are always cancelled, no pictures, and a
// sink that ignores everything. The messages the model reports are kept in
// reportedErrors.
class HeadlessGridServices : public GridStatusLine,
                             public GridBusy,
                             public GridMessages,
                             public GridColorDialog,
                             public NewGridDialog,
                             public GridToolPictures,
                             public GridDesignSink {
public:
    // The services for a model: these, the server given (the real one by
    // default) and the program's grid-line colour.
    GridDesignServices services(core::ImageServer imageServer = core::ImageServer());

    void SetStatusText(const std::string&) override {}
    void BeginBusy() override {}
    void EndBusy() override {}
    void ReportError(int16_t Code) override { reportedErrors.push_back(Code); }
    bool AddColor(int32_t) override { return false; }
    void RemoveColor(int32_t) override {}
    std::optional<NewGridChoice> Ask(const NewGridChoice&) override { return std::nullopt; }
    platform::gui::Picture TopBarPicture(int16_t) const override { return {}; }
    platform::gui::Picture LeftBarPicture(int16_t) const override { return {}; }

    void StatusUpdate(std::string&) override {}
    void OpenDesign() override {}
    void SaveDesign() override {}
    void Print() override {}
    void Copy() override {}
    void Paste() override {}
    void AddToPortfolio() override {}
    void AddToMosaic() override {}
    void SendToPresentation() override {}
    void SendToEfx() override {}
    void SendTo() override {}
    void Wondras() override {}
    void ShowColorPalette(int32_t&) override {}
    void ShowGrid() override {}
    void ViewChanged(const QRect&) override {}
    void OverlaysChanged() override {}
    void DesignFrameChanged() override {}
    void ToolIconChanged() override {}
    void CurrentColorChanged() override {}
    void ViewPointerChanged() override {}
    void BackColorChanged() override {}
    void ToolStatesChanged() override {}
    void HistoryChanged() override {}
    void ConfigurePalette(int16_t, bool) override {}
    void ShowPalette() override {}
    void ShowPopupMenu() override {}
    // Nobody to ask: a design is replaced as it is.
    bool MayReplaceDesign() override { return true; }

    std::vector<int16_t> reportedErrors;
};
