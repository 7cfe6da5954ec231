#pragma once

#include "grid/model/DesignPicture.h"
#include "grid/model/GridDesignServices.h"

// The two drawing dialogs that stamp into the design and keep something
// between uses (the text and its font, the symbol font). The grid's dialog
// launcher opens them through these, each modally for one use; the dialogs
// read the design from the DesignPicture and, when confirmed, write it back.
class TextStampDialog {
public:
    // True when confirmed, with the stamp's Text and TextFont as chosen.
    virtual bool Run(GridTextStamp& stamp, DesignPicture& design) = 0;

protected:
    ~TextStampDialog() = default;
};

class SymbolStampDialog {
public:
    // True when confirmed, with the stamp's FontName as chosen.
    virtual bool Run(GridSymbolStamp& stamp, DesignPicture& design) = 0;

protected:
    ~SymbolStampDialog() = default;
};
