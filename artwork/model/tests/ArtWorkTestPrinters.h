#pragma once

#include "artwork/model/EffectSettings.h"

#include <ostream>

namespace artwork {

// Settings print as their text lines in failure messages.
inline void PrintTo(const EffectSettings& settings, std::ostream* out) { *out << EffectSettingsLines(settings); }

} // namespace artwork
