#include "app/FileCommands.h"

#include "app/DesignFiles.h"
#include "app/DocumentDialogs.h"
#include "app/MarkStamp.h"
#include "app/OutputPicture.h"
#include "app/PrintingService.h"
#include "app/UnsavedChanges.h"
#include "app/frmPrint.h"
#include "artwork/ArtWorkPageMembers.h"
#include "core/services/modImgFiles.h"
#include "core/services/modImgUtils.h"
#include "core/ui/DocumentPage.h"
#include "core/ui/MainWindowServices.h"
#include "core/ui/modMainMessages.h"
#include "grid/GridPageMembers.h"
#include "imaging/clsZbimageMark.h"
#include "imaging/clsZbimageThumb.h"
#include "platform/RunTimeError.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>
#include <optional>

using modMain::ArtWorkTab;
using modMain::GridDesignTab;
using modMain::MosaicTab;
using modMain::PortfolioTab;
using modMain::PresentationTab;

namespace {

// Imported pictures are fitted within this many pixels a side.
constexpr int32_t MaxImportSide = 800;
// The image type (of clsImageTypes) the marked picture of an export is
// handed out in before it is written: BMP, as the server has it.
constexpr int32_t ExportedBitmapType = 0;

// Whether the Portfolio page has an item selected.
bool hasSelection(modMain::DocumentPage* page) {
    const auto* items = modMain::PageAs<modMain::PortfolioSelectionPage>(page);
    return items && items->GetSelectedItem() != -1;
}

// The Grid Design page's design enlarged for Export and Print.
GridPageMembers* enlargedDesign(int16_t tab, modMain::DocumentPage* page) {
    return tab == GridDesignTab ? modMain::PageAs<GridPageMembers>(page) : nullptr;
}

// The picture that Export and Print take, as the work of a job's step: the
// Grid Design page's design enlarged, else the page's picture.
std::optional<modMain::PictureWork> outputPictureWork(int16_t tab, modMain::DocumentPage* page) {
    if (!page)
        return std::nullopt;
    if (const GridPageMembers* grid = enlargedDesign(tab, page))
        return grid->PrintPictureWork();
    return PagePictureWork(*page);
}

// The name proposed for a file of the page's design or picture: the
// selected portfolio item's caption.
std::string proposedName(int16_t tab, modMain::DocumentPage* page) {
    if (tab != PortfolioTab)
        return {};
    const auto* items = modMain::PageAs<modMain::PortfolioSelectionPage>(page);
    return items ? items->ItemName() : std::string();
}

// The copied picture goes on the clipboard as its PNG file alone, made in
// the copy's job. A picture held as such (setImageData) would have the
// platform's clipboard offer every image type Qt writes and convert the
// picture into the one another program asks for when it asks, on the
// window's thread: seconds for a large mosaic as BMP or XPM.
void putOnClipboard(const QByteArray& png) {
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/png"), png);
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace

FileCommands::FileCommands(Services services) : services_(std::move(services)) {
    if (!services_.showPrint)
        services_.showPrint = [](frmPrint& form) { form.Ask(); };
}

modMain::DocumentPage* FileCommands::Shown(int16_t& tab) const {
    tab = services_.shownTab();
    return services_.page(tab);
}

FileCommands::MenuEnabling FileCommands::FileMenuEnabling() const {
    int16_t tab = 0;
    modMain::DocumentPage* page = Shown(tab);
    MenuEnabling enabling;
    if (tab == MosaicTab || tab == PresentationTab)
        enabling.saveDesign = false;
    if (tab == PortfolioTab && !hasSelection(page))
        enabling = {false, false, false};
    return enabling;
}

void FileCommands::NewGrid() {
    auto* grid = modMain::PageAs<GridPageMembers>(services_.page(GridDesignTab));
    if (!grid)
        return;
    // The design page asks out of sight and is shown only once it made the
    // new design: a cancelled dialog, or a design the user keeps, leaves the
    // page shown, the tool bars and the focus as they were.
    int16_t width = 0; // asks the dialog
    int16_t height = 0;
    int32_t color = 0;
    if (grid->CreateNewGrid(width, height, color))
        services_.window.SelectTab(GridDesignTab);
}

void FileCommands::OpenDesign() {
    // The design the file would replace is offered for saving before the
    // file dialog, as every command that replaces a document does.
    const bool intoGrid = services_.shownTab() != ArtWorkTab;
    if (intoGrid && !MayReplaceDocument(modMain::PageAs<modMain::UnsavedDocumentPage>(services_.page(GridDesignTab)),
                                        [this] { return SaveGridDesign(); }))
        return;
    const std::string path = services_.dialogs.OpenDesign();
    if (!path.empty())
        openDesignFile(path, intoGrid);
}

void FileCommands::OpenDesignFromFile(const std::string& Design) { openDesignFile(Design, false); }

void FileCommands::openDesignFile(const std::string& Design, bool asked) {
    // The whole file first: a file that cannot be had changes no page.
    const std::optional<std::string> text = ReadDesignFile(Design);
    if (!text) {
        modMain::ReportError(30);
        return;
    }
    try {
        if (services_.shownTab() == ArtWorkTab) {
            auto* effects = modMain::PageAs<ArtWorkPageMembers>(services_.page(ArtWorkTab));
            if (!effects) {
                modMain::ReportError(30);
                return;
            }
            // The page reports a design it refuses, and then makes no art work.
            effects->MakeArtWork(*text);
            return;
        }
        auto* grid = modMain::PageAs<GridPageMembers>(services_.page(GridDesignTab));
        if (!grid) {
            modMain::ReportError(30);
            return;
        }
        // The design page takes the design out of sight, checking it itself
        // and reporting one it refuses (asking about its unsaved changes
        // unless that was asked), and is shown only once it took it: a
        // refused design leaves the page shown, the tool bars, the focus and
        // the status line as they were.
        if (asked ? grid->SetPatternWithoutQuestion(*text) : grid->TakePattern(*text))
            services_.window.SelectTab(GridDesignTab);
    } catch (const std::exception&) {
        modMain::ReportError(30);
    }
}

bool FileCommands::SaveDesign() {
    int16_t tab = 0;
    modMain::DocumentPage* page = Shown(tab);
    if (tab == GridDesignTab)
        return SaveGridDesign();
    if (tab == MosaicTab || tab == PresentationTab)
        return false;
    return WriteDesignOf(tab, page);
}

bool FileCommands::SaveGridDesign() {
    modMain::DocumentPage* page = services_.page(GridDesignTab);
    if (!WriteDesignOf(GridDesignTab, page))
        return false;
    if (auto* grid = modMain::PageAs<GridPageMembers>(page))
        grid->MarkSaved();
    return true;
}

bool FileCommands::WriteDesignOf(int16_t tab, modMain::DocumentPage* page) {
    const auto* design = modMain::PageAs<modMain::DesignTextPage>(page);
    const std::string text = design ? design->Pattern() : std::string();
    if (text.empty())
        return false;
    const std::string path = services_.dialogs.SaveDesign(proposedName(tab, page));
    if (path.empty())
        return false;
    std::string reason;
    if (!WriteDesignFile(path, text, &reason, services_.mayWrite)) {
        modMain::ReportError(20, {reason});
        return false;
    }
    return true;
}

void FileCommands::ExportPicture() {
    int16_t tab = 0;
    modMain::DocumentPage* page = Shown(tab);
    const std::optional<modMain::PictureWork> picture = outputPictureWork(tab, page);
    if (!picture)
        return;
    const std::string path = services_.dialogs.SavePicture(proposedName(tab, page));
    if (path.empty())
        return;
    const MarkPictures marks = MarkPictures::Of(services_.window);
    const std::string statusBefore = services_.window.StatusText();
    std::optional<std::string> failure;
    try {
        // Made, marked and written as a job off the window's thread. The
        // server writes the file whole or not at all, so a cancelled export
        // makes no file and leaves an old one as it was.
        modMain::RunForResult(
            services_.jobs,
            [&](modMain::JobSteps& steps) {
                const platform::gui::Picture made = (*picture)(steps);
                if (made.isEmpty())
                    return false;
                steps.Next();
                const core::ImageServer server = steps.Server(services_.server);
                clsZbimageMark mark(server);
                mark.setImage(modImgUtils::PictureFileOf(steps, made));
                if (ExportTakesMark(made.widthPixels(), made.heightPixels()))
                    SetCornerMark(mark, made.image().size(), marks);
                mark.Watermark();
                steps.Next();
                // The marked picture as the server's bitmap, written in the
                // type of the path as the mark object would write it, its
                // stop read by what the program writes itself too (a BMP).
                mark.setBlobType(ExportedBitmapType);
                const platform::Outcome<> written = modImgFetch::SaveImageFile(
                    steps, std::string(mark.OutputImage().bytes()), path, mark.Quality(), mark.CompressionType(), server);
                if (!written)
                    throw RunTimeError(
                        ErrorNumber::PathFileAccessError,
                        modImgUtils::ImageErrorText(imaging::ImageObject::UnableToSave, written.Reason()));
                return true;
            },
            OutputStepText("Exporting picture", 3));
    } catch (const RunTimeError& error) {
        // Why the picture could not be written (a full disk, a FIFO or a
        // device in the file's place) is the user's to know.
        failure = error.description();
    } catch (const std::exception& error) {
        failure = error.what();
    }
    // Written, stopped or refused, the line shows again what it showed.
    services_.window.SetStatusText(statusBefore);
    if (failure)
        modMain::ReportErrorWithReason(40, *failure);
}

void FileCommands::Print() {
    int16_t tab = 0;
    modMain::DocumentPage* page = Shown(tab);
    const std::optional<modMain::PictureWork> work = outputPictureWork(tab, page);
    if (!work)
        return;
    // A composed picture (a mosaic) and the enlarged design are made as a
    // job before the dialog shows them; a cancelled one shows no dialog.
    const std::optional<platform::gui::Picture> picture =
        enlargedDesign(tab, page) ? MadePicture(*work, services_.jobs, services_.window)
                                  : MadePagePicture(*page, *work, services_.jobs, services_.window);
    if (!picture)
        return;
    PrintRequest request{.PrintPicture = *picture};
    if (tab == GridDesignTab) {
        request.AsArtWork = false;
    } else if (tab == PortfolioTab) {
        const auto* items = modMain::PageAs<modMain::PortfolioSelectionPage>(page);
        request.AsArtWork = items && items->AsArtWork();
    } else {
        request.AsArtWork = true;
    }
    if (tab == PresentationTab)
        request.MarkPlace = MarkCorner::TopRight; // clear of the caption along its bottom edge
    modMain::MainWindowServices& window = services_.window;
    if (!PrintingReached(window.dlgPrinter().Reach(services_.jobs)))
        return;
    frmPrint form({window, window, window, window.dlgPrinter(), services_.server, services_.jobs}, std::move(request),
                  services_.owner);
    services_.showPrint(form);
}

void FileCommands::ImportPictureFile() {
    const std::string path = services_.dialogs.OpenPicture();
    if (path.empty())
        return;
    modMain::MainWindowServices& window = services_.window;
    // Placed, refused, stopped or failed, the line shows again what it
    // showed before the import.
    const std::string statusBefore = window.StatusText();
    bool placed = false;
    {
        const modMain::BusyGuard busy(window);
        // Why the picture cannot be used (a file that is no picture, a type
        // or a drawing the server refuses) is the user's to know.
        const std::optional<std::string> failure = modMain::ReasonWorkFailed([&] {
            window.SetStatusText("Importing picture.");
            // Read and fitted as a job off the GUI thread, whose server calls
            // stop part-way when it is cancelled; a cancelled import places
            // nothing.
            const platform::Outcome<platform::gui::Picture> fitted =
                modMain::RunForResult(services_.jobs, [&](modMain::JobSteps& steps) {
                    clsZbimageThumb thumb(steps.Server(services_.server));
                    thumb.LoadImage(path);
                    thumb.setBlobType(0); // BMP
                    std::string bitmap(thumb.Image().bytes());
                    // Its size from the bitmap's header: the server's
                    // description would measure every pixel, partly with
                    // no stop. A picture within the side is not enlarged.
                    const QSize size = modImgUtils::BitmapSize(bitmap).value_or(QSize(0, 0));
                    // (Taken over: a copy of a photo's bitmap is tens of
                    // megabytes, each page a fault, with no stop.)
                    thumb.setImage(std::move(bitmap));
                    thumb.setMaxWidth(std::min(size.width(), MaxImportSide));
                    thumb.setMaxHeight(std::min(size.height(), MaxImportSide));
                    thumb.Thumbnail();
                    return thumb.OutputPicture();
                });
            if (fitted) {
                window.SetStatusText("Importing picture..");
                placed = window.ImportPicture(*fitted, "Open picture...");
            }
        });
        window.SetStatusText(statusBefore);
        if (failure)
            modMain::ReportErrorWithReason(modMain::UnableToUsePicture, *failure);
    }
    if (placed)
        window.SelectTab(GridDesignTab);
}

void FileCommands::PrintSetup() {
    if (PrintingReached(services_.window.dlgPrinter().Reach(services_.jobs)))
        services_.window.dlgPrinter().ShowPrinter("Select printer", services_.owner);
}

void FileCommands::Exit() {
    if (services_.exit)
        services_.exit();
}

void FileCommands::CopyToClipboard() {
    int16_t tab = 0;
    modMain::DocumentPage* page = Shown(tab);
    const std::optional<modMain::PictureWork> picture = page ? PagePictureWork(*page) : std::nullopt;
    if (!picture)
        return;
    const MarkPictures marks = MarkPictures::Of(services_.window);
    const std::string statusBefore = services_.window.StatusText();
    std::optional<QByteArray> png;
    try {
        // Made, marked and encoded as a job off the window's thread, each
        // step reading the job's stop as it goes; the clipboard changes only
        // once the job has ended whole.
        png = modMain::RunForResult(
                  services_.jobs,
                  [&](modMain::JobSteps& steps) -> QByteArray {
                      const platform::gui::Picture made = (*picture)(steps);
                      if (made.isEmpty())
                          return {};
                      steps.Next();
                      const platform::gui::Picture stamped = MarkStamp(steps, made, marks, services_.server);
                      steps.Next();
                      return QByteArray::fromStdString(modImgUtils::PngFileOf(steps, stamped));
                  },
                  OutputStepText("Copying picture", 3))
                  .Value();
    } catch (const std::exception&) {
        services_.window.SetStatusText(statusBefore);
        modMain::ReportError(10);
        return;
    }
    services_.window.SetStatusText(statusBefore);
    if (png && !png->isEmpty())
        putOnClipboard(*png);
}
