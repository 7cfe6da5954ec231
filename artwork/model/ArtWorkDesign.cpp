/*
 * Turns a design text into its size, effect settings and picture, and writes it back as its size
 * and row lines followed by new effect lines. ReadArtWork unpacks and checks a text without
 * touching any object, so setPattern can refuse it before changing a member. Pattern then builds
 * on the text setPattern stored.
 */
#include "artwork/model/ArtWorkDesign.h"

#include "core/model/DesignContainer.h"
#include "core/services/PatternPicture.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace artwork {

namespace {

constexpr std::string_view LineBreak = "\r\n";

bool beginsNoCase(std::string_view line, std::string_view prefix) {
    // The length is tested first because std::equal reads as many characters of the line as the
    // prefix has. The casts keep std::tolower defined for bytes above 127.
    return line.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), line.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// Blanks before the key count for nothing, as for the reader, which trims
// keys: a size line it read must be written back, or the saved design could
// not be opened again.
bool isDesignLine(std::string_view line) {
    // For a line of blanks alone the search gives npos; the minimum then removes the whole line
    // instead of running past its end.
    line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
    return beginsNoCase(line, "row") || beginsNoCase(line, "width") || beginsNoCase(line, "height");
}

} // namespace

std::string DesignLines(const std::string& text) {
    std::string lines;
    std::string_view rest(text);
    while (true) {
        // Only CR LF ends a line. The last one needs no break of its own, yet gets one when kept.
        const size_t end = rest.find(LineBreak);
        const std::string_view line = rest.substr(0, end);
        if (isDesignLine(line)) {
            lines += line;
            lines += LineBreak;
        }
        if (end == std::string_view::npos)
            return lines;
        rest.remove_prefix(end + LineBreak.size());
    }
}

std::string ArtWorkText(const std::string& designText, const EffectSettings& settings) {
    return DesignLines(designText) + EffectSettingsLines(settings);
}

std::optional<ArtWorkRead> ReadArtWork(const std::string& text) {
    std::string plain = modMain::UnpackDesign(text);
    modMain::KeyValueList values = modMain::ParseKeyValues(plain);
    const std::optional<int16_t> width = modMain::PatternSide(values.Item("Width"));
    if (!width)
        return std::nullopt;
    const std::optional<int16_t> height = modMain::PatternSide(values.Item("Height"));
    if (!height)
        return std::nullopt;
    EffectSettings settings = ReadEffectSettings(values);
    return ArtWorkRead{std::move(plain), std::move(values), *width, *height, settings};
}

std::string ArtWorkDesign::Pattern(const EffectSettings& settings) {
    if (!loaded_)
        return {};
    // DesignLines drops the effect lines of the previous call, so repeated calls replace the
    // settings instead of piling them up.
    storedPattern_ = ArtWorkText(storedPattern_, settings);
    return modMain::PackDesign(storedPattern_);
}

std::optional<EffectSettings> ArtWorkDesign::setPattern(const std::string& text) {
    std::optional<ArtWorkRead> read = ReadArtWork(text);
    if (!read)
        return std::nullopt;
    storedPattern_ = std::move(read->plainText);
    designWidth_ = read->width;
    designHeight_ = read->height;
    modMain::PatternValuesToPicture(read->values, designWidth_, designHeight_, picDraw_);
    loaded_ = true;
    return read->settings;
}

} // namespace artwork
