#pragma once

#include <functional>
#include <string>

namespace imaging {

using TextWidth = std::function<double(const std::string& text)>;

// The caption as a thumbnail prints it under a box maxWidth pixels wide:
// whole when its width is at most maxWidth; otherwise shortened by whole
// characters, trailing blanks removed, and "..." added, the longest such
// text that fits, or, when none fits, the first whose shortened part has
// fewer than 2 characters. This is the text that dropping one character at
// a time would reach; the cut is found by bisection, so a long caption is
// measured a few dozen times instead of once per character. Characters are
// those of the UTF-8 text; textWidth measures a text.
std::string FitCaption(const std::string& caption, double maxWidth, const TextWidth& textWidth);

} // namespace imaging
