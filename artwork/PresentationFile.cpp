// The Presentation page's document: saving and opening the presentation
// file, and the question before unsaved changes are lost.
#include "artwork/EfxPictureBox.h"
#include "artwork/Presentation.h"
#include "artwork/PresentationColorButton.h"
#include "core/services/modImgUtils.h"
#include "core/ui/SaveQuestion.h"
#include "platform/RunTimeError.h"
#include "widgets/Zbslider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <optional>

namespace {

constexpr int16_t NotAValidPresentation = 300;
constexpr int16_t UnableToSavePresentation = 320;

int16_t checkState(const QCheckBox& box) { return static_cast<int16_t>(box.checkState()); }

void setValue(Zbslider& slider, int16_t value) {
    try {
        slider.setValue(value);
    } catch (const RunTimeError&) {
        // The slider refuses a value outside its range and keeps its own.
    }
}

} // namespace

modMain::SaveAnswer Presentation::PromptToSave() {
    if (!dirty_)
        return modMain::SaveAnswer::DontSave;
    return modMain::AskToSave("The presentation has changed. Do you want to save it first?", "Presentation");
}

artwork::PresentationValues Presentation::valuesOnShow() const {
    artwork::PresentationValues v = settingsOnShow();
    if (!source_.isEmpty()) {
        modImgUtils::ByteArray bytes;
        modImgUtils::PictureToBytes(source_, bytes);
        v.sourceImage = modImgUtils::BytesToString(bytes);
    }
    return v;
}

artwork::PresentationValues Presentation::settingsOnShow() const {
    artwork::PresentationValues v;
    v.caption = txtCaption->text().toStdString();
    v.fontName = cmbFont->currentText().toStdString();
    v.bold = checkState(*chkBold);
    v.italic = checkState(*chkItalic);
    v.shadow = checkState(*chkShadow);
    v.captionColor = cmdCaptionColor->Color();
    v.fontSize = sldFontSize->Value();
    v.width = sldWidth->Value();
    v.height = sldHeight->Value();
    v.borderColor = cmdBorderColor->Color();
    v.borderSize = sldBorder->Value();
    v.frameColor = cmdFrameColor->Color();
    v.frameSize = sldFrame->Value();
    v.shadowOffset = sldShadowOffset->Value();
    v.shadowColor = cmdShadowColor->Color();
    v.shadowDirection = static_cast<int16_t>(cmbShadowDirection->currentIndex());
    return v;
}

bool Presentation::SavePresentation(const std::string& Path) {
    std::optional<clsMemMan> store;
    try {
        store = artwork::PresentationStore(valuesOnShow(), services_.now());
    } catch (const RunTimeError&) {
        return false; // nothing written; the name and the unsaved changes stay
    }
    if (!services_.writeStore(*store, Path)) {
        // The old file is left whole, and the presentation stays unsaved
        // under its old name, so nothing later discards it unasked.
        services_.reportError(UnableToSavePresentation, {store->ErrorText()});
        return false;
    }
    setPresentationName(Path);
    dirty_ = false;
    return true;
}

bool Presentation::OpenPresentation(const std::string& Path) {
    modMain::BusyGuard busy(roles_.busy);
    std::string errorText;
    const std::optional<artwork::PresentationRead> read = artwork::ReadPresentationFile(Path, errorText);
    if (!read) {
        services_.reportError(NotAValidPresentation, {errorText});
        return false;
    }
    // The document is framed before anything on the page changes: a file
    // whose picture cannot be shown is refused whole, so the page keeps the
    // document it had, under its own name, and no later save writes one
    // document's picture into another's file.
    const std::optional<platform::gui::Picture> source = storedSource(*read);
    if (!source) {
        services_.reportError(NotAValidPresentation, {"The stored picture cannot be read."});
        return false;
    }
    const artwork::PresentationValues settings = acceptedSettings(*read);
    const std::optional<platform::gui::Picture> framed = framedPicture(*source, settings);
    if (!framed) {
        roles_.status.SetStatusText("");
        services_.reportError(NotAValidPresentation, {"The stored picture cannot be framed."});
        return false;
    }
    showSettings(settings);
    if (source->isEmpty())
        source_ = platform::gui::Picture();
    else
        setWorkpicture(*source);
    showFramed(*framed);
    dirty_ = false;
    setPresentationName(Path);
    return true;
}

std::optional<platform::gui::Picture> Presentation::storedSource(const artwork::PresentationRead& read) {
    if (!read.sourceImage)
        return std::nullopt;
    if (read.sourceImage->empty())
        return platform::gui::Picture(); // saved without a source
    try {
        platform::gui::Picture picture = modImgUtils::BytesToPicture(modImgUtils::StringToBytes(*read.sourceImage));
        if (picture.isEmpty())
            return std::nullopt;
        return picture;
    } catch (const RunTimeError&) {
        return std::nullopt;
    }
}

artwork::PresentationValues Presentation::acceptedSettings(const artwork::PresentationRead& read) const {
    const artwork::PresentationValues onShow = settingsOnShow();
    artwork::PresentationValues settings = read.over(onShow);
    settings.sourceImage.clear();
    // The lists keep their selection for a font the screen does not have and
    // a direction they do not hold.
    if (cmbFont->findText(QString::fromStdString(settings.fontName), Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        settings.fontName = onShow.fontName;
    if (settings.shadowDirection >= cmbShadowDirection->count())
        settings.shadowDirection = onShow.shadowDirection;
    return settings;
}

void Presentation::showSettings(const artwork::PresentationValues& settings) {
    txtCaption->setText(QString::fromStdString(settings.caption));
    const int font =
        cmbFont->findText(QString::fromStdString(settings.fontName), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (font >= 0)
        cmbFont->setCurrentIndex(font);
    chkBold->setCheckState(static_cast<Qt::CheckState>(settings.bold));
    chkItalic->setCheckState(static_cast<Qt::CheckState>(settings.italic));
    chkShadow->setCheckState(static_cast<Qt::CheckState>(settings.shadow));
    cmdCaptionColor->setColor(settings.captionColor);
    setValue(*sldFontSize, settings.fontSize);
    setValue(*sldWidth, settings.width);
    setValue(*sldHeight, settings.height);
    cmdBorderColor->setColor(settings.borderColor);
    setValue(*sldBorder, settings.borderSize);
    cmdFrameColor->setColor(settings.frameColor);
    setValue(*sldFrame, settings.frameSize);
    setValue(*sldShadowOffset, settings.shadowOffset);
    cmdShadowColor->setColor(settings.shadowColor);
    if (settings.shadowDirection < cmbShadowDirection->count())
        cmbShadowDirection->setCurrentIndex(settings.shadowDirection);
}
