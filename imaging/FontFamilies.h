#pragma once

#include <string>
#include <vector>

namespace imaging {

// The installed font families, each once by its plain name, in the
// system's order. Qt names a family that more than one foundry offers once
// per foundry ("C059 [urw]", "C059 [UKWN]"); the user knows them as one, and
// the plain name finds it.
std::vector<std::string> InstalledFontFamilies();

} // namespace imaging
