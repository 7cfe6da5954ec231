/*
 * Runs RaiseControlError over a table of codes and checks the number and the description of the
 * error each one raises.
 */
#include "core/model/ControlError.h"

#include "platform/RunTimeError.h"

#include <gtest/gtest.h>

TEST(ControlError, RaisesTheBasePlusCodeWithTheTableDescription) {
    // The number is 0x80040000 plus the code, so 110 (0x6E) gives 0x8004006E; code 10 passes the
    // caller's text through, while 11 ignores it.
    struct Case {
        int32_t code;
        const char* text;
        uint32_t number;
        const char* description;
    } cases[] = {
        {10, "Own words", 0x8004000Au, "Own words"},
        {11, "ignored", 0x8004000Bu, "Control is not suitable for this operation."},
        {15, "", 0x8004000Fu, "You cannot use the RemoveControl method on controls added at Design time."},
        {100, "bad", 0x80040064u, "Image processing error (bad)"},
        {110, "CGM", 0x8004006Eu, "Image format is read-only (CGM)"},
        {200, "x", 0x800400C8u, "Error fetching image by HTTP/FTP (x)"},
        {75, "", 0x8004004Bu, "Unknown error (75)"},
    };
    for (const auto& c : cases) {
        try {
            modMain::RaiseControlError(c.code, c.text);
            FAIL() << "no error raised for " << c.code;
        } catch (const RunTimeError& e) {
            // Compared unsigned because these numbers have the top bit set and are negative as
            // int32_t.
            EXPECT_EQ(static_cast<uint32_t>(e.number()), c.number);
            EXPECT_EQ(e.description(), c.description);
        }
    }
}
