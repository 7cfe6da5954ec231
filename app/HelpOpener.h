#pragma once

#include <cstdint>

// Opens the program's help at a context id (the one of the page shown when
// the user presses F1).
class HelpOpener {
public:
    virtual ~HelpOpener() = default;
    virtual void ShowHelpContext(int32_t contextId) = 0;
};

// The opener while the program has no help viewer: nothing opens.
class NoHelp : public HelpOpener {
public:
    void ShowHelpContext(int32_t) override {}
};
