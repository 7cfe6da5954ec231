#pragma once

#include "grid/model/GridDesign.h"

#include <vector>

// Everything a design model needs, for programs that only load, change and
// give back designs without any window (fuzzing, benchmarks): no status
// line, tool bars that keep nothing, no busy state, dialogs that are always
// cancelled, no pictures, and a sink that ignores everything. The messages
// the model reports are kept in reportedErrors.
class HeadlessGridServices : public modMain::MainWindowStatus,
                             public modMain::MainWindowToolBars,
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

    std::string StatusText() const override { return {}; }
    void SetStatusText(const std::string&) override {}
    modMain::ToolBar& ToolTop() override { return bar_; }
    modMain::ToolBar& ToolLeft() override { return bar_; }
    modMain::ToolBar& ToolRight() override { return bar_; }
    void BeginBusy() override {}
    void EndBusy() override {}
    void ReportError(int16_t Code) override { reportedErrors.push_back(Code); }
    bool AddColor(int32_t) override { return false; }
    void RemoveColor(int32_t) override {}
    bool Ask(int16_t&, int16_t&, int32_t&) override { return false; }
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
    void ConfigurePalette(int16_t, bool) override {}
    void ShowPalette() override {}
    void ShowPopupMenu() override {}
    // Nobody to ask: a design is replaced as it is.
    bool MayReplaceDesign() override { return true; }

    std::vector<int16_t> reportedErrors;

private:
    // A bar of no buttons that takes every setting and keeps none.
    class NoToolBar : public modMain::ToolBar {
    public:
        int16_t Buttons() const override { return 0; }
        void setButtons(int16_t) override {}
        void setButtonPicture(int16_t, const platform::gui::Picture&) override {}
        void setButtonSeparator(int16_t, bool) override {}
        void setButtonToolTipText(int16_t, const std::string&) override {}
        bool ButtonDisabled(int16_t) const override { return false; }
        void setButtonDisabled(int16_t, bool) override {}
        bool isBarVisible() const override { return false; }
        void setBarVisible(bool) override {}
        float ButtonTop() const override { return 0; }
        float ButtonBottom() const override { return 0; }
        float ButtonLeft() const override { return 0; }
        float ButtonWidth() const override { return 0; }
        float ButtonHeight() const override { return 0; }
        int16_t CurrentButton() const override { return -1; }
    };

    NoToolBar bar_;
};
