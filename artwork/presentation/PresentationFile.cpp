// The Presentation page's document: saving and opening the presentation
// file, the question before unsaved changes are lost, and showing the
// model's settings in their controls.
#include "artwork/presentation/Presentation.h"
#include "artwork/presentation/PresentationColorButton.h"
#include "artwork/shared/EfxPictureBox.h"
#include "core/ui/Jobs.h"
#include "core/ui/SaveQuestion.h"
#include "platform/RunTimeError.h"
#include "platform/widgets/LockedLongText.h"
#include "widgets/Zbslider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QString>
#include <optional>
#include <string>
#include <utility>

namespace {

constexpr int16_t NotAValidPresentation = 300;
constexpr int16_t UnableToSavePresentation = 320;

} // namespace

modMain::SaveAnswer Presentation::PromptToSave() {
    if (!model_.Dirty())
        return modMain::SaveAnswer::DontSave;
    return modMain::AskToSaveChanges("presentation");
}

bool Presentation::SavePresentation(const std::string& Path) {
    const artwork::PresentationModel::StoreWork store = model_.Store(services_.now());
    const std::string statusBefore = roles_.status.StatusText();
    // Off the window's thread: the file of a camera's photo is tens of
    // megabytes. The writer asks the job's stop between its pieces and
    // before the new file replaces the old one.
    const platform::Outcome<bool> written = modMain::RunForResult(
        roles_.jobs,
        [&](modMain::JobSteps& steps) {
            std::optional<clsMemMan> document = store(steps);
            if (!document)
                return false; // nothing written; the name and the unsaved changes stay
            steps.Next();
            if (!services_.writeStore(*document, Path, [&steps] { steps.Check(); }))
                throw modMain::JobFailed{document->ErrorText()};
            return true;
        },
        [](int step) { return "Saving presentation (" + std::to_string(step) + " of 2)..."; });
    if (!written || !*written) {
        roles_.status.SetStatusText(statusBefore);
        // The old file is left whole, and the presentation stays unsaved
        // under its old name, so nothing later discards it unasked.
        if (written.IsFailed() || written.IsRefused())
            services_.reportError(UnableToSavePresentation, {written.Reason()});
        return false;
    }
    model_.Saved(Path);
    setPresentationName(Path);
    return true;
}

bool Presentation::OpenPresentation(const std::string& Path) {
    setUp();
    const artwork::PresentationModel::ReadWork read = model_.Read(Path);
    const Framer frame = framer();
    // The display's blank surface, framed when the file keeps no picture.
    const platform::gui::Picture blank = blankDisplay();
    const std::string statusBefore = roles_.status.StatusText();
    // Off the window's thread: a camera's photo takes seconds to decode and
    // frame. The document is framed before anything on the page changes: a
    // file whose picture cannot be shown is refused whole, so the page keeps
    // the document it had, under its own name, and no later save writes one
    // document's picture into another's file.
    struct Opened {
        artwork::OpenedPresentation presentation;
        platform::gui::Picture framed;
        // The caption as its box takes it, made here too: a caption may run
        // to millions of characters.
        QString caption;
    };
    platform::Outcome<Opened> opened = modMain::RunForResult(
        roles_.jobs,
        [&](modMain::JobSteps& steps) {
            platform::Outcome<artwork::OpenedPresentation> presentation = read(steps);
            if (!presentation)
                throw modMain::JobFailed{presentation.Reason()};
            steps.Next();
            const platform::gui::Picture& start = presentation->source.isEmpty() ? blank : presentation->source;
            platform::gui::Picture framed;
            std::string failure;
            try {
                if (!start.isEmpty())
                    framed = frame(steps, start, presentation->settings);
            } catch (const RunTimeError& error) {
                steps.Check(); // a call stopped part-way is the cancel, not a failure
                failure = error.description();
            }
            if (framed.isEmpty())
                throw modMain::JobFailed{"The stored picture cannot be framed" +
                                         (failure.empty() ? std::string(".") : ": " + failure)};
            QString caption = QString::fromStdString(presentation->settings.caption);
            return Opened{std::move(*presentation), std::move(framed), std::move(caption)};
        },
        [](int step) { return "Opening presentation (" + std::to_string(step) + " of 3)..."; });
    if (!opened) {
        roles_.status.SetStatusText(statusBefore); // as it was, whatever page is shown
        if (!opened.IsCancelled())
            services_.reportError(NotAValidPresentation, {opened.Reason()});
        return false;
    }
    // The pictures the page lets go of (a camera's photo and the file it was
    // read from: hundreds of megabytes, which the C library hands back to
    // the system page by page) are freed off the window's thread.
    struct LetGo {
        platform::gui::Picture source;
        std::optional<artwork::PresentationModel> beforeNewPicture;
    } letGo{model_.Source(), std::exchange(beforeNewPicture_, std::nullopt)};
    model_.Take(std::move(opened->presentation), Path);
    showSettings(opened->caption);
    if (!model_.Source().isEmpty())
        showSource();
    showFramed(opened->framed);
    setPresentationName(Path);
    const auto free = [&letGo] { letGo = {}; };
    // (A job refused, as when another runs, leaves them to be freed here.)
    if (roles_.jobs.Run({[&free](modMain::JobSteps&) { free(); }, {}, 0}).IsRefused())
        free();
    return true;
}

void Presentation::showSettings() { showSettings(QString::fromStdString(model_.Settings().caption)); }

void Presentation::showSettings(const QString& caption) {
    QScopedValueRollback guard(showing_, true);
    const artwork::PresentationValues& settings = model_.Settings();
    // A caption longer than the box holds is shown locked: the model keeps it whole.
    platform::gui::showWholeOrLocked(*txtCaption, caption, CaptionToolTip);
    cmbFont->setCurrentIndex(
        cmbFont->findText(QString::fromStdString(settings.fontName), Qt::MatchExactly | Qt::MatchCaseSensitive));
    for (const auto& [setting, box] : checkBoxes_)
        box->setCheckState(checkStateOf(settings.*setting));
    // The model keeps every number in its slider's range.
    for (const auto& [setting, slider] : sliders_)
        slider->setValue(settings.*setting);
    for (const auto& [setting, button] : colorButtons_)
        button->setColor(settings.*setting);
    cmdCanvasColor->setColor(model_.CanvasColor());
    cmbShadowDirection->setCurrentIndex(settings.shadowDirection);
}
