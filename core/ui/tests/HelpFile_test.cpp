/*
 * Nests two help file guards, leaves the inner one at its closing brace and the outer one by an
 * exception, and checks the current help file after each exit. The setting outlives the guards, so
 * the test empties it at the end.
 */
#include "core/ui/HelpFile.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

TEST(HelpFileTest, AGuardPutsTheHelpFileBeforeItBackHoweverTheScopeIsLeft) {
    modMain::SetCurrentHelpFile("/program/vj.chm");
    try {
        const modMain::HelpFileGuard outer("/program/DozudorPickerUser.chm");
        EXPECT_EQ(modMain::CurrentHelpFile(), "/program/DozudorPickerUser.chm");
        {
            const modMain::HelpFileGuard inner("/other.chm");
            EXPECT_EQ(modMain::CurrentHelpFile(), "/other.chm");
        }
        EXPECT_EQ(modMain::CurrentHelpFile(), "/program/DozudorPickerUser.chm");
        throw std::runtime_error("left by an error");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(modMain::CurrentHelpFile(), "/program/vj.chm");
    modMain::SetCurrentHelpFile("");
}

} // namespace
