#include "grid/PaletteFileDialogs.h"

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

std::optional<std::string> run(const FileDialogRequest& request, QWidget* owner, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(owner, QString::fromStdString(request.title));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilter(nameFilter(request.filter));
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    if (!request.fileName.empty())
        dialog.selectFile(QString::fromStdString(request.fileName));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(request.flags & FileDialogRequest::OverwritePrompt));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst().toStdString();
}

} // namespace

std::optional<std::string> QtPaletteFileDialogs::OpenFileName(const FileDialogRequest& request, QWidget* owner) {
    return run(request, owner, QFileDialog::AcceptOpen);
}

std::optional<std::string> QtPaletteFileDialogs::SaveFileName(const FileDialogRequest& request, QWidget* owner) {
    return run(request, owner, QFileDialog::AcceptSave);
}
