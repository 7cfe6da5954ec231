#pragma once

#include <QString>
#include <algorithm>
#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <string>

namespace imaging {

using TextWidth = std::function<double(const std::string& text)>;

// The caption as a thumbnail prints it under a box maxWidth pixels wide:
// whole when its width is at most maxWidth; otherwise shortened by whole
// characters, trailing blanks removed, and "..." added, the longest such
// text that fits, or, when none fits, the first whose shortened part has
// fewer than 2 characters. This is the text that dropping one character at
// a time would reach; the cut is found by bisection within what can fit
// (WiderBeginning), so a caption of millions of characters is measured a
// few dozen times, and only in texts a few times the box's width. Characters
// are those of the UTF-8 text; textWidth measures a text.
std::string FitCaption(const std::string& caption, double maxWidth, const TextWidth& textWidth);

// The end of the character that begins at `at`: of UTF-8 text, and of
// UTF-16 text (a character of two units is not split).
size_t CharacterEnd(const std::string& text, size_t at);
qsizetype CharacterEnd(const QString& text, qsizetype at);

// The length of a beginning of the caption (UTF-8 std::string or UTF-16
// QString, in its own units) that is wider than maxWidth and ends in a
// character other than a blank, so that no longer beginning fits, with or
// without its trailing blanks: the cut of a caption that does not fit lies
// within it. None when no beginning short of the whole caption was found
// wider (the caption may then fit). Beginnings are measured at lengths that
// at least double, guided by the width per character measured so far, so
// only texts up to a few times what fits are measured, however long the
// caption. Like the fitting, it takes a longer text to be never narrower.
template <typename Text, typename Width>
std::optional<decltype(Text().size())> WiderBeginning(const Text& caption, double maxWidth, const Width& width) {
    using Length = decltype(caption.size());
    constexpr Length FirstBeginning = 32; // characters
    Length end = 0;
    Length characters = 0;
    Length wanted = FirstBeginning;
    while (true) {
        while (characters < wanted && end < caption.size()) {
            end = CharacterEnd(caption, end);
            ++characters;
        }
        // On past blanks: trimming then never shortens a longer beginning
        // below this one.
        while (end > 0 && end < caption.size() && caption[end - 1] == ' ') {
            end = CharacterEnd(caption, end);
            ++characters;
        }
        if (end >= caption.size())
            return std::nullopt;
        const double measured = width(Text(caption.data(), end));
        if (measured > maxWidth)
            return end;
        // Twice as many characters as the box holds at this width per
        // character, and at least twice as many as measured.
        const double holds = measured > 0 ? static_cast<double>(characters) * maxWidth / measured
                                          : std::numeric_limits<double>::infinity();
        wanted = 2 * std::max(characters, static_cast<Length>(std::min(holds, static_cast<double>(caption.size()))));
    }
}

} // namespace imaging
