#pragma once

#include "artwork/model/EffectChain.h"

// The screen's size in twips, as the "Screen" proportions of the art work
// take it: the one place the Art Work page asks the platform for it.
artwork::SizeTwips ArtWorkScreenSize();
