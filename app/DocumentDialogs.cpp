/*
 * Asks the user for a file name and returns it once it meets the rules of the request. The public
 * methods build a request with its title, filter and flags and pass it to Run. Run shows it
 * through the FileDialogSeam, completes the extension with namedPath and has Accepts check the
 * result, going round again after a refusal. The checks are made on the completed name, so the
 * dialog itself must not make them earlier.
 */
#include "app/DocumentDialogs.h"

#include "app/FileDialogText.h"
#include "core/ui/ChosenFile.h"

#include <QFileDialog>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;
using Request = DocumentDialogRequest;

namespace {

const std::string MosaicFilter = "Tesselo mosaic (*.vjMos)|*.vjMos";
const std::string PresentationFilter = "Tesselo Presentation (*.vjPres)|*.vjPres";
const std::string DesignFilter = "Tesselo design (*.vjDes)|*.vjDes";
const std::string PortfolioFilter = "Tesselo portfolio (*.vjPort)|*.vjPort";
const std::string PdfFilter = "PDF file (*.pdf)|*.pdf";
const std::string PictureFilter =
    "Bitmaps (*.bmp)|*.bmp|GIF (*.gif)|*.gif|JPEG (*.jpg)|*.jpg|JPEG 2000 (*.jp2)|*.jp2|PCX (*.pcx)|*.pcx|"
    "PNG (*.png)|*.png|PSD (*.psd)|*.psd|TIFF (*.tif)|*.tif|Metafiles (*.wmf)|*.wmf|"
    "Pictures|*.bmp;*.gif;*.jpg;*.jp2;*.pcx;*.png;*.psd;*.tif;*.wmf|All files (*.*)|*.*|";
// Positions in PictureFilter, counted from 1 in pairs of description and patterns: JPEG is the
// third pair, Pictures the tenth. A pair added or moved ahead of them shifts these numbers.
constexpr int32_t PicturesEntry = 10;
constexpr int32_t JpegEntry = 3;

Request openRequest(std::string title, std::string extension, const std::string& filter) {
    return {.save = false,
            .title = std::move(title),
            .fileName = "",
            .defaultExtension = std::move(extension),
            .filter = filter,
            .filterIndex = 0,
            .flags = Request::OpenFlags};
}

Request saveRequest(std::string title, std::string fileName, std::string extension, const std::string& filter) {
    return {.save = true,
            .title = std::move(title),
            .fileName = std::move(fileName),
            .defaultExtension = std::move(extension),
            .filter = filter,
            .filterIndex = 0,
            .flags = Request::SaveDocumentFlags};
}

// The chosen name with its extension: an open dialog's existing file as it
// is named, else the chosen filter's type added to a name without one, or
// the default extension.
std::string namedPath(const Request& request, const FileDialogChoice& choice) {
    // With an error code passed in, a lookup that fails counts as a missing file instead of
    // throwing.
    std::error_code error;
    if (!request.save && fs::exists(choice.path, error))
        return choice.path;
    // A choice of 0 stands for the filter shown first, so the request's own index takes its place.
    // In a picture export that is 3, and "sun" becomes "sun.jpg"; with 6 chosen it becomes
    // "sun.png".
    std::string extension =
        FilterExtension(request.filter, choice.filterIndex ? choice.filterIndex : request.filterIndex);
    // Reached for an entry that names no single type, such as Pictures with its nine patterns.
    if (extension.empty())
        extension = request.defaultExtension;
    return WithDefaultExtension(choice.path, extension);
}

} // namespace

FileDialogChoice QtFileDialog::Show(const Request& request, QWidget* owner) {
    QFileDialog dialog(owner, QString::fromStdString(request.title));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Any name comes back as typed: Qt's own check of an existing file would
    // refuse a name that only exists once its extension is added.
    dialog.setFileMode(QFileDialog::AnyFile);
    const NameFilters filters = NameFiltersOf(request.filter, request.filterIndex);
    dialog.setNameFilters(filters.filters);
    dialog.selectNameFilter(filters.selected);
    // The name may still lack its extension here, so Qt would ask about the wrong file; Accepts
    // asks once the name is complete.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!request.fileName.empty())
        dialog.selectFile(QString::fromStdString(request.fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // The position counts from 1, so the first filter gives 1. A filter that is not in the list
    // gives indexOf's -1 and so 0, which namedPath reads as no choice of its own.
    return {dialog.selectedFiles().constFirst().toStdString(),
            static_cast<int32_t>(filters.filters.indexOf(dialog.selectedNameFilter()) + 1)};
}

DocumentDialogs::DocumentDialogs(FileDialogSeam& seam, QWidget* owner, platform::WriteAccessCheck mayWrite)
    : seam_(seam), owner_(owner), mayWrite_(std::move(mayWrite)) {}

// Repeats the dialog until a name is accepted or the user cancels. The request is taken by value
// because a refused name is written back into it.
std::string DocumentDialogs::Run(Request request) {
    for (;;) {
        FileDialogChoice choice;
        // A dialog that fails to show is a cancel.
        try {
            choice = seam_.Show(request, owner_);
        } catch (const std::exception&) {
            return {};
        }
        if (choice.path.empty())
            return {};
        const std::string path = namedPath(request, choice);
        if (Accepts(request, path))
            return path;
        // The refused name, extension included, is proposed when the dialog shows again, so the
        // user can correct it rather than retype it.
        request.fileName = path;
    }
}

// Turns the request into the rules of the shared check. The title goes along with the flags, and
// mayWrite_ is the write test given at construction.
bool DocumentDialogs::Accepts(const Request& request, const std::string& path) {
    return modMain::AcceptsChosenFile(
        {.save = request.save, .title = request.title, .flags = request.flags, .mayWrite = mayWrite_}, path);
}

// Starts on the combined Pictures entry, so a name typed without an extension that matches no
// existing file gets "jpg", the default.
std::string DocumentDialogs::OpenPicture() {
    Request request = openRequest("Import picture", "jpg", PictureFilter);
    request.filterIndex = PicturesEntry;
    return Run(request);
}

std::string DocumentDialogs::OpenMosaic() { return Run(openRequest("Open mosaic", "vjMos", MosaicFilter)); }

std::string DocumentDialogs::OpenPresentation() {
    return Run(openRequest("Open Presentation", "vjPres", PresentationFilter));
}

std::string DocumentDialogs::OpenDesign() { return Run(openRequest("Open design", "vjDes", DesignFilter)); }

std::string DocumentDialogs::OpenPortfolio(const std::string& title) {
    return Run(openRequest(title, "vjPort", PortfolioFilter));
}

std::string DocumentDialogs::SaveMosaic(const std::string& Path) {
    return Run(saveRequest("Save mosaic", Path, "vjMos", MosaicFilter));
}

std::string DocumentDialogs::SavePresentation(const std::string& Path) {
    return Run(saveRequest("Save Presentation", Path, "vjPres", PresentationFilter));
}

std::string DocumentDialogs::SavePortfolio(const std::string& FileName) {
    return Run(saveRequest("Save portfolio", FileName, "vjPort", PortfolioFilter));
}

std::string DocumentDialogs::SaveDesign(const std::string& FileName) {
    return Run(saveRequest("Save design", FileName, "vjDes", DesignFilter));
}

// Starts on JPEG, and its flags leave out PathMustExist, which the document saves carry.
std::string DocumentDialogs::SavePicture(const std::string& FileName) {
    Request request = saveRequest("Export to picture", FileName, "jpg", PictureFilter);
    request.filterIndex = JpegEntry;
    request.flags = Request::ExportFlags;
    return Run(request);
}

// Keeps the document save flags, so unlike a picture export it requires the folder to exist.
std::string DocumentDialogs::PrintToFile(const std::string& FileName) {
    return Run(saveRequest("Print to file", FileName, "pdf", PdfFilter));
}
