// The design as pattern text and as a picture, both ways.
#include "grid/model/GridDesign.h"

#include "core/model/DesignContainer.h"
#include "core/services/PatternPicture.h"
#include "core/services/UserMessageNumbers.h"
#include "core/services/modImgUtils.h"
#include "platform/RunTimeError.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

namespace {

constexpr std::string_view LineEnd = "\r\n";

bool beginsWith(std::string_view line, std::string_view key) {
    return line.size() >= key.size() && std::equal(key.begin(), key.end(), line.begin(), [](char k, char c) {
               return k == std::tolower(static_cast<unsigned char>(c));
           });
}

// Every line that is none of the design's own (width, height, rows), each
// followed by CR LF. The text's own final CR LF ends its last line rather
// than starting an empty one, so text read back from Pattern keeps the same
// lines however often it goes round.
std::string keptLinesOf(std::string_view text) {
    std::string kept;
    if (text.ends_with(LineEnd))
        text.remove_suffix(LineEnd.size());
    else if (text.empty())
        return kept;
    while (true) {
        const size_t end = text.find(LineEnd);
        const std::string_view line = text.substr(0, end);
        if (!beginsWith(line, "row") && !beginsWith(line, "width") && !beginsWith(line, "height")) {
            kept += line;
            kept += LineEnd;
        }
        if (end == std::string_view::npos)
            return kept;
        text.remove_prefix(end + LineEnd.size());
    }
}

} // namespace

std::string GridDesign::Pattern() const {
    return modMain::PackDesign(modMain::PictureToPattern(design_, width_, height_) + std::string(LineEnd) + keptLines_);
}

bool GridDesign::SetPattern(const std::string& NewPattern) { return loadPattern(NewPattern, true); }

bool GridDesign::SetPatternWithoutQuestion(const std::string& NewPattern) { return loadPattern(NewPattern, false); }

bool GridDesign::loadPattern(const std::string& NewPattern, bool askToSave) {
    const std::string text = modMain::UnpackDesign(NewPattern);
    const modMain::KeyValueList values = modMain::ParseKeyValues(text);
    const std::optional<int16_t> width = modMain::PatternSide(values.Item("width"));
    const std::optional<int16_t> height = modMain::PatternSide(values.Item("height"));
    if (!width || !height) {
        services_.messages.ReportError(modMain::UnableToOpenPattern);
        return false;
    }
    if (askToSave && !mayReplaceDesign())
        return false;
    loadDesign(values, *width, *height, keptLinesOf(text));
    return true;
}

platform::gui::Picture GridDesign::Workpicture() const {
    int32_t width = 0;
    int32_t height = 0;
    return modImgUtils::CapturePicture(design_, width, height).value_or(platform::gui::Picture());
}

platform::gui::Picture GridDesign::Grid() const {
    int32_t width = 0;
    int32_t height = 0;
    return modImgUtils::CapturePicture(view_, width, height).value_or(platform::gui::Picture());
}

bool GridDesign::SetWorkpicture(const platform::gui::Picture& picture) {
    if (picture.isEmpty())
        return true;
    // The design changes only once a picture of exactly its size is back.
    std::optional<platform::gui::Picture> resampled;
    try {
        modImgUtils::ByteArray bytes;
        modImgUtils::PictureToBytes(picture, bytes);
        const platform::Outcome<std::string> result = services_.imageServer.resize(
            modImgUtils::BytesToString(bytes), {.width = width_, .height = height_, .mode = 1});
        if (result)
            resampled = modImgUtils::BytesToPicture(modImgUtils::StringToBytes(*result));
    } catch (const RunTimeError&) {
    }
    if (!resampled || resampled->widthPixels() != width_ || resampled->heightPixels() != height_) {
        services_.messages.ReportError(modMain::UnableToUsePicture);
        return false;
    }
    design_.paintPicture(*resampled, 0, 0, width_, height_, 0, 0, width_, height_);
    dirty_ = true;
    redrawView();
    sink_.DesignFrameChanged();
    return true;
}
