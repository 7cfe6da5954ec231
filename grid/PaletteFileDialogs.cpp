#include "grid/PaletteFileDialogs.h"

#include "core/ui/ChosenFile.h"

#include <QFileDialog>

namespace {

// "description|pattern" becomes the name filter "description": Qt reads the
// patterns in its parentheses, so a description without them gets the
// pattern appended.
QString nameFilter(const std::string& filter) {
    const QString text = QString::fromStdString(filter);
    const QString description = text.section(QLatin1Char('|'), 0, 0);
    const QString pattern = text.section(QLatin1Char('|'), 1, 1);
    if (description.contains(QLatin1Char('(')) || pattern.isEmpty())
        return description;
    return description + QStringLiteral(" (") + pattern + QLatin1Char(')');
}

// The platform's dialog, shown again until the user cancels or chooses a
// name the program's rules take: those rules, not Qt's own question, ask
// before a file is replaced, so that a FIFO or a device is refused before
// anything is asked about it.
std::optional<std::string> run(const FileDialogRequest& request, QWidget* owner, QFileDialog::AcceptMode mode) {
    const bool save = mode == QFileDialog::AcceptSave;
    const modMain::ChosenFileRules rules{.save = save,
                                         .title = request.title,
                                         .flags = save ? request.flags & modMain::ChosenFileRules::OverwritePrompt
                                                       : modMain::ChosenFileRules::FileMustExist};
    std::string proposed = request.fileName;
    for (;;) {
        QFileDialog dialog(owner, QString::fromStdString(request.title));
        dialog.setAcceptMode(mode);
        dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        dialog.setNameFilter(nameFilter(request.filter));
        dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
        if (!proposed.empty())
            dialog.selectFile(QString::fromStdString(proposed));
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        std::string chosen = dialog.selectedFiles().constFirst().toStdString();
        if (modMain::AcceptsChosenFile(rules, chosen))
            return chosen;
        proposed = std::move(chosen);
    }
}

} // namespace

std::optional<std::string> QtPaletteFileDialogs::OpenFileName(const FileDialogRequest& request, QWidget* owner) {
    return run(request, owner, QFileDialog::AcceptOpen);
}

std::optional<std::string> QtPaletteFileDialogs::SaveFileName(const FileDialogRequest& request, QWidget* owner) {
    return run(request, owner, QFileDialog::AcceptSave);
}
