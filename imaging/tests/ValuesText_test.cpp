/*
 * Checks the text form of a value store: SetValuesText splits name=value parts at semicolons into
 * a clsMemMan, and ValuesText joins them again in name order.
 */
#include "imaging/ValuesText.h"

#include "testsupport/RunTimeErrors.h"

#include <gtest/gtest.h>

using imaging::SetValuesText;
using imaging::ValuesText;

TEST(ValuesText, WrittenTextIsReadBackInNameOrder) {
    struct Case {
        const char* written;
        const char* readBack;
    };
    const Case cases[] = {
        {"ID=000001;AsArtWork=True", "AsArtWork=True;ID=000001"}, // ascending by lower-cased name
        {"", ""},
        {"   ", ""},
        {"a=1=2", "a=1"},       // further parts dropped
        {" b =2;a=", "a=;b=2"}, // names trimmed, empty value kept
        {"x=1;X=2", "x=2"},     // a second write of a name replaces its value
        {"a= spaced value ", "a= spaced value "},
    };
    for (const Case& c : cases) {
        clsMemMan store;
        // The value stored beforehand appears in none of the expected texts, so writing has to
        // replace the whole store, even when the new text is empty.
        store.SetVariableEx("old", "1");
        SetValuesText(store, c.written);
        EXPECT_EQ(ValuesText(store), c.readBack) << c.written;
    }
}

TEST(ValuesText, AMalformedTextRaisesErrorNineAndKeepsTheOldValues) {
    // An empty part is malformed wherever it stands, and so is a part without an equals sign,
    // whereas a wholly empty text is accepted above.
    for (const char* malformed : {"a=1;b=2;", "a=1;;b=2", "a=1;b", ";"}) {
        clsMemMan store;
        SetValuesText(store, "old=1;older=2");
        EXPECT_EQ(testsupport::errorNumberOf([&] { SetValuesText(store, malformed); }), 9) << malformed;
        EXPECT_EQ(ValuesText(store), "old=1;older=2") << malformed;
    }
}
