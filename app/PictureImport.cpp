#include "app/PictureImport.h"

#include "artwork/frmImportPicture.h"
#include "core/ui/DocumentPage.h"
#include "core/ui/MainWindowServices.h"
#include "core/ui/modMainMessages.h"
#include "grid/GridPageMembers.h"
#include "imaging/clsZbimageMark.h"

namespace {

// The mark object's style that lays the picture over the design.
constexpr int32_t LayerStyle = 1;

} // namespace

PictureImport::PictureImport(Services services) : services_(std::move(services)) {}

bool PictureImport::ImportPicture(const platform::gui::Picture& picture, const std::string& caption) {
    modMain::MainWindowServices& window = services_.window;
    modMain::DocumentPage* page = services_.gridPage();
    auto* grid = dynamic_cast<GridPageMembers*>(page);
    if (!grid)
        return false;
    bool placed = false;
    try {
        frmImportPicture dialog(
            window, window, window,
            {services_.server, [](int16_t Code) { modMain::ReportError(Code); }, services_.jobs, services_.showDialog},
            {.ImportPicture = picture,
             .ImportPictureName = caption,
             .DesignPicture = page->Workpicture(),
             .Grid = {grid->GridWidth(), grid->GridHeight(), grid->CurrentColor()},
             .ShowTransparency = true},
            services_.owner);
        const std::optional<ImportResult> chosen = dialog.Ask();
        // A new grid first, while the window takes input: it may ask to save
        // the design it replaces, and when that design stays, so does all of
        // it, with nothing placed on it.
        bool gridReady = chosen.has_value();
        if (chosen && chosen->NewGrid) {
            int16_t width = chosen->NewGrid->GridWidth;
            int16_t height = chosen->NewGrid->GridHeight;
            int32_t color = chosen->NewGrid->GridBackground;
            gridReady = grid->CreateNewGrid(width, height, color);
        }
        if (gridReady) {
            modMain::BeginBusy(window);
            std::optional<platform::gui::Picture> result = chosen->ImportPicture;
            if (chosen->Transparency > 0) {
                // Blended over the design as it now stands, as a job off the
                // GUI thread whose server call stops part-way when the job is
                // cancelled; a cancelled blend places nothing.
                const platform::gui::Picture design = page->Workpicture();
                const platform::gui::Picture imported = chosen->ImportPicture;
                const uint8_t transparency = chosen->Transparency;
                result = modMain::RunForResult(services_.jobs, [&](modMain::JobSteps& steps) {
                             clsZbimageMark mark(steps.Server(services_.server));
                             mark.setPicture(design);
                             mark.setWatermarkPicture(imported);
                             mark.setWatermarkTransparency(transparency);
                             mark.setWatermarkType(LayerStyle);
                             mark.Watermark();
                             return mark.OutputPicture();
                         }).Value();
            }
            placed = result && !result->isEmpty() && grid->SetWorkpicture(*result);
        }
    } catch (const std::exception&) {
        placed = false;
    }
    modMain::EndBusy(window);
    return placed;
}
