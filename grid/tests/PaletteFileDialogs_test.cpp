#include "grid/PaletteFileDialogs.h"

#include "core/ui/tests/ModalDialogDriver.h"
#include "testsupport/SpecialFiles.h"
#include "testsupport/TempDir.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace {

// What the file dialog showed when it was up.
struct DialogSeen {
    QString title;
    QStringList filters;
    QString suffix;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
};

// Answers each file dialog that comes up with the next of `answers` (typed
// into its name box and accepted), and the one after the last by
// cancelling it; records what each showed.
class FileDialogAnswers {
public:
    explicit FileDialogAnswers(std::vector<std::string> answers) : answers_(std::move(answers)) {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog->property("answered").toBool())
                return;
            dialog->setProperty("answered", true);
            seen.push_back(
                {dialog->windowTitle(), dialog->nameFilters(), dialog->defaultSuffix(), dialog->acceptMode()});
            if (seen.size() > answers_.size())
                return dialog->reject();
            dialog->selectFile(QString::fromStdString(answers_[seen.size() - 1]));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        poll_.start(5);
    }
    std::vector<DialogSeen> seen;

private:
    std::vector<std::string> answers_;
    QTimer poll_;
};

TEST(PaletteFileDialogsTest, TheDialogsShowTheirRequestAndGiveTheNameChosen) {
    QtPaletteFileDialogs dialogs;
    testsupport::TempDir dir;
    const std::string existing = dir.file("kept.Zbpal");
    testsupport::writeFile(existing, "palette");

    {
        FileDialogAnswers saving({dir.file("new.Zbpal")});
        FileDialogRequest save{"Save palette", "Palette (*.Zbx)|*.Zbpal", "Zbpal", "default",
                               FileDialogRequest::HideReadOnly | FileDialogRequest::OverwritePrompt};
        EXPECT_EQ(dialogs.SaveFileName(save, nullptr), dir.file("new.Zbpal"));
        ASSERT_EQ(saving.seen.size(), 1u);
        EXPECT_EQ(saving.seen[0].title, "Save palette");
        EXPECT_EQ(saving.seen[0].filters, QStringList{"Palette (*.Zbx)"});
        EXPECT_EQ(saving.seen[0].suffix, "Zbpal");
        EXPECT_EQ(saving.seen[0].mode, QFileDialog::AcceptSave);
    }

    FileDialogAnswers opening({existing});
    FileDialogRequest open{"Open palette", "Palette|*.Zbpal", "Zbpal", "", FileDialogRequest::HideReadOnly};
    EXPECT_EQ(dialogs.OpenFileName(open, nullptr), existing);
    ASSERT_EQ(opening.seen.size(), 1u);
    EXPECT_EQ(opening.seen[0].title, "Open palette");
    EXPECT_EQ(opening.seen[0].filters, QStringList{"Palette (*.Zbpal)"});
    EXPECT_EQ(opening.seen[0].mode, QFileDialog::AcceptOpen);
}

// A FIFO, a device or a socket is refused saying so, before the save asks
// whether to replace it, and the dialog comes back (a folder chosen opens in
// the dialog itself); a file is replaced only once the user says Yes.
TEST(PaletteFileDialogsTest, WhatIsNoRegularFileIsRefusedBeforeAnyQuestionAndAFileIsReplacedOnlyOnYes) {
    QtPaletteFileDialogs dialogs;
    testsupport::TempDir dir;
    const std::string existing = dir.file("kept.Zbpal");
    testsupport::writeFile(existing, "palette");
    const FileDialogRequest save{"Save palette", "Palette|*.Zbpal", "Zbpal", "",
                                 FileDialogRequest::HideReadOnly | FileDialogRequest::OverwritePrompt};
    const FileDialogRequest open{"Open palette", "Palette|*.Zbpal", "Zbpal", "", FileDialogRequest::HideReadOnly};
    for (const testsupport::SpecialFile& special : testsupport::makeSpecialFiles(dir.path())) {
        if (special.type == S_IFDIR)
            continue;
        SCOPED_TRACE(special.kind);
        // Named as a palette (the dialogs add the extension to a name
        // without one).
        const std::filesystem::path named = special.path.string() + ".Zbpal";
        std::filesystem::create_symlink(special.path, named);
        for (const FileDialogRequest& request : {save, open}) {
            ModalDialogDriver driver(ModalDialogDriver::pressOK);
            FileDialogAnswers answers({named.string()});
            const bool saving = &request == &save;
            EXPECT_EQ(saving ? dialogs.SaveFileName(request, nullptr) : dialogs.OpenFileName(request, nullptr),
                      std::nullopt);
            ASSERT_EQ(driver.seen.size(), 1u);
            EXPECT_NE(driver.seen[0].message.find("Not a regular file"), std::string::npos) << driver.seen[0].message;
            EXPECT_EQ(answers.seen.size(), 2u) << "the dialog came back";
        }
        EXPECT_EQ(testsupport::fileType(special.path), special.type);
    }
    {
        ModalDialogDriver no(ModalDialogDriver::pressNo);
        FileDialogAnswers answers({existing});
        EXPECT_EQ(dialogs.SaveFileName(save, nullptr), std::nullopt);
        ASSERT_EQ(no.seen.size(), 1u);
        EXPECT_NE(no.seen[0].message.find("already exists"), std::string::npos);
    }
    ModalDialogDriver yes(ModalDialogDriver::pressOK);
    FileDialogAnswers answers({existing});
    EXPECT_EQ(dialogs.SaveFileName(save, nullptr), existing);
    EXPECT_EQ(yes.seen.size(), 1u);
}

} // namespace
