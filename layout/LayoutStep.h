#pragma once

#include "platform/RunTimeError.h"

namespace layout {

// Runs one step of a page's layout; a step that fails is skipped, so a
// control that cannot take its place never stops the rest from being laid
// out, nor the resize that asked for it.
template <typename Step>
void layoutStep(Step&& step) {
    try {
        step();
    } catch (const RunTimeError&) {
    }
}

} // namespace layout
