#include "grid/PaletteFileDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// What the file dialog showed when it was up.
struct DialogSeen {
    QString title;
    QStringList filters;
    QString suffix;
    bool confirmsOverwrite = false;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
};

TEST(PaletteFileDialogsTest, TheSaveDialogAsksBeforeReplacingAndTheOpenDialogFiltersByExtension) {
    QtPaletteFileDialogs dialogs;
    auto seen = std::make_shared<DialogSeen>();
    // Looks at the next file dialog once it is up, then cancels it.
    const auto watch = [&] {
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [seen, poll] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            *seen = {dialog->windowTitle(), dialog->nameFilters(), dialog->defaultSuffix(),
                     !dialog->testOption(QFileDialog::DontConfirmOverwrite), dialog->acceptMode()};
            poll->deleteLater();
            dialog->reject();
        });
        poll->start(5);
    };

    FileDialogRequest save{"Save palette", "Palette (*.Zbx)|*.Zbpal", "Zbpal", "default",
                           FileDialogRequest::HideReadOnly | FileDialogRequest::OverwritePrompt};
    watch();
    EXPECT_EQ(dialogs.SaveFileName(save, nullptr), std::nullopt);
    EXPECT_EQ(seen->title, "Save palette");
    EXPECT_EQ(seen->filters, QStringList{"Palette (*.Zbx)"});
    EXPECT_EQ(seen->suffix, "Zbpal");
    EXPECT_TRUE(seen->confirmsOverwrite);
    EXPECT_EQ(seen->mode, QFileDialog::AcceptSave);

    FileDialogRequest open{"Open palette", "Palette|*.Zbpal", "Zbpal", "", FileDialogRequest::HideReadOnly};
    watch();
    EXPECT_EQ(dialogs.OpenFileName(open, nullptr), std::nullopt);
    EXPECT_EQ(seen->title, "Open palette");
    EXPECT_EQ(seen->filters, QStringList{"Palette (*.Zbpal)"});
    EXPECT_EQ(seen->mode, QFileDialog::AcceptOpen);
}

} // namespace
