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

void setCheckState(QCheckBox& box, const std::optional<int16_t>& state) {
    if (state)
        box.setCheckState(static_cast<Qt::CheckState>(*state));
}

void setValue(Zbslider& slider, const std::optional<int16_t>& value) {
    if (!value)
        return;
    try {
        slider.setValue(*value);
    } catch (const RunTimeError&) {
        // The slider refuses a value outside its range and keeps its own.
    }
}

void setColor(PresentationColorButton& button, const std::optional<int32_t>& color) {
    if (color)
        button.setColor(*color);
}

} // namespace

modMain::SaveAnswer Presentation::PromptToSave() {
    if (!dirty_)
        return modMain::SaveAnswer::DontSave;
    return modMain::AskToSave("The presentation has changed. Do you want to save it first?", "Presentation");
}

artwork::PresentationValues Presentation::valuesOnShow() const {
    artwork::PresentationValues v;
    if (!source_.isEmpty()) {
        modImgUtils::ByteArray bytes;
        modImgUtils::PictureToBytes(source_, bytes);
        v.sourceImage = modImgUtils::BytesToString(bytes);
    }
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
    showValues(*read);
    render(); // a document whose picture cannot be framed still opens, silently
    dirty_ = false;
    setPresentationName(Path);
    return true;
}

void Presentation::showValues(const artwork::PresentationRead& read) {
    if (read.sourceImage) {
        if (read.sourceImage->empty()) {
            source_ = platform::gui::Picture();
            picPicture->setPicture(platform::gui::Picture());
        } else {
            try {
                setWorkpicture(modImgUtils::BytesToPicture(modImgUtils::StringToBytes(*read.sourceImage)));
            } catch (const RunTimeError&) {
                // Image text that makes no picture keeps the previous source.
            }
        }
    }
    if (read.caption)
        txtCaption->setText(QString::fromStdString(*read.caption));
    if (read.fontName) {
        const int index =
            cmbFont->findText(QString::fromStdString(*read.fontName), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0)
            cmbFont->setCurrentIndex(index);
    }
    setCheckState(*chkBold, read.bold);
    setCheckState(*chkItalic, read.italic);
    setCheckState(*chkShadow, read.shadow);
    setColor(*cmdCaptionColor, read.captionColor);
    setValue(*sldFontSize, read.fontSize);
    setValue(*sldWidth, read.width);
    setValue(*sldHeight, read.height);
    setColor(*cmdBorderColor, read.borderColor);
    setValue(*sldBorder, read.borderSize);
    setColor(*cmdFrameColor, read.frameColor);
    setValue(*sldFrame, read.frameSize);
    setValue(*sldShadowOffset, read.shadowOffset);
    setColor(*cmdShadowColor, read.shadowColor);
    if (read.shadowDirection && *read.shadowDirection < cmbShadowDirection->count())
        cmbShadowDirection->setCurrentIndex(*read.shadowDirection);
}
