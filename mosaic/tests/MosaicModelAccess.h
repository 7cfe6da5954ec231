#pragma once

#include "mosaic/Mosaic.h"

// The page's model, to change, for tests and benchmarks that set a page up
// without going through its input.
struct MosaicModelAccess {
    static MosaicModel& of(Mosaic& page) { return page.model_; }
};
