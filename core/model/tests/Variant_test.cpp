/*
 * Variant conversions are checked by the value they give or the run-time error they raise. Values
 * are built from literals on the spot, so the tests share no state and can run in any order. A
 * conversion expected to fail runs in a lambda passed to errorNumberOf, and the number it returns
 * is compared with an ErrorNumber.
 */
#include "core/model/Variant.h"

#include "platform/RunTimeError.h"

#include "testsupport/RunTimeErrors.h"
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using core::Currency;
using core::Date;
using core::Null;
using core::Object;
using core::ObjectRef;
using core::strOfNumber;
using core::Variant;

namespace {} // namespace

// Currency counts ten-thousandths, so -5000 prints as -0.5. A Date counts days from 1899-12-30
// with the time as the fraction: 36526.75 is 2000-01-01 at 18:00:00. A whole day prints no time,
// and day 0 with a fraction prints the time alone. 0.1f must not show the digits it would gain as
// a double.
TEST(Variant, TextForms) {
    struct Case {
        Variant value;
        const char* text;
    } cases[] = {
        {Variant(), ""},
        {Variant(true), "True"},
        {Variant(false), "False"},
        {Variant(int16_t(-7)), "-7"},
        {Variant(uint8_t(255)), "255"},
        {Variant(0.1), "0.1"},
        {Variant(2.5), "2.5"},
        {Variant(1e20), "1E+20"},
        {Variant(1e-5), "1E-05"},
        {Variant(123456789012.0), "123456789012"},
        {Variant(0.1f), "0.1"},
        {Variant(Currency{-5000}), "-0.5"},
        {Variant(Currency{123450000}), "12345"},
        {Variant(Date{2.0}), "1900-01-01"},
        {Variant(Date{0.5}), "12:00:00"},
        {Variant(Date{36526.75}), "2000-01-01 18:00:00"},
        {Variant("abc"), "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.toString(), c.text);
}

TEST(Variant, WholeNumbersRoundHalfToEvenAndOverflow) {
    EXPECT_EQ(Variant(2.5).toLong(), 2);
    EXPECT_EQ(Variant(3.5).toLong(), 4);
    EXPECT_EQ(Variant(-2.5).toInteger(), -2);
    EXPECT_EQ(Variant(" 12.5 ").toLong(), 12);
    EXPECT_EQ(Variant("&HFF").toLong(), 255);
    // Four hex digits are read as a signed 16-bit number, so this is -1 and not 65535.
    EXPECT_EQ(Variant("&HFFFF").toLong(), -1);
    EXPECT_EQ(Variant(true).toLong(), -1);
    EXPECT_EQ(Variant().toLong(), 0);
    // What counts is the rounded value: 2147483647.4 still fits, while 2147483647.5 below rounds
    // to 2147483648 and overflows.
    EXPECT_EQ(Variant(2147483647.4).toLong(), 2147483647);
    const int overflow = static_cast<int>(ErrorNumber::Overflow);
    EXPECT_EQ(testsupport::errorNumberOf([] { Variant(2147483647.5).toLong(); }), overflow);
    EXPECT_EQ(testsupport::errorNumberOf([] { Variant(32767.5).toInteger(); }), overflow);
    EXPECT_EQ(testsupport::errorNumberOf([] { Variant(256).toByte(); }), overflow);
    EXPECT_EQ(testsupport::errorNumberOf([] { Variant(std::nan("")).toLong(); }), overflow);
    // Printable days end with the year 9999: 2958465 is the last, and 2958466 already overflows.
    EXPECT_EQ(Variant(Date{-657434.0}).toString(), "0100-01-01");
    EXPECT_EQ(Variant(Date{2958465.0}).toString(), "9999-12-31");
    EXPECT_EQ(testsupport::errorNumberOf([] { Variant(Date{2958466.0}).toString(); }), overflow);
    EXPECT_EQ(testsupport::errorNumberOf([] { Variant(Date{-7e23}).toString(); }), overflow);
}

TEST(Variant, ConversionErrors) {
    EXPECT_EQ(testsupport::errorNumberOf([] { Variant("abc").toLong(); }), static_cast<int>(ErrorNumber::TypeMismatch));
    EXPECT_EQ(testsupport::errorNumberOf([] { Variant("").toDouble(); }), static_cast<int>(ErrorNumber::TypeMismatch));
    EXPECT_EQ(testsupport::errorNumberOf([] { Variant(Null{}).toString(); }),
              static_cast<int>(ErrorNumber::InvalidUseOfNull));
    EXPECT_EQ(testsupport::errorNumberOf([] { Variant(ObjectRef(std::make_shared<Object>())).toString(); }),
              static_cast<int>(ErrorNumber::TypeMismatch));
    // text() does not convert: a number raises TypeMismatch here, where toString would write it
    // out.
    EXPECT_EQ(testsupport::errorNumberOf([] { Variant(5).text(); }), static_cast<int>(ErrorNumber::TypeMismatch));
}

// Case and surrounding spaces do not matter in the words true and false. Numeric text such as "-1"
// is true because it is not zero.
TEST(Variant, TruthValues) {
    EXPECT_TRUE(Variant("true").toBoolean());
    EXPECT_FALSE(Variant(" False ").toBoolean());
    EXPECT_TRUE(Variant("-1").toBoolean());
    EXPECT_FALSE(Variant(0.0).toBoolean());
    EXPECT_TRUE(Variant(int16_t(3)).toBoolean());
}

TEST(Variant, StrWritesALeadingSpaceForNonNegativeNumbers) {
    EXPECT_EQ(strOfNumber(5), " 5");
    EXPECT_EQ(strOfNumber(-5), "-5");
    EXPECT_EQ(strOfNumber(0), " 0");
}
