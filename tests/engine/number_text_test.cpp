// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/number_text.h"

#include <gtest/gtest.h>

#include "engine/platform_error.h"

namespace {

using engine::numberText;
using engine::startValue;
using engine::textWidth;

// Widths 1 to 4 pad with zeros and never cut a longer number: 1000 at width 3 stays 1000. Width 5
// and above pads nothing, so 42 at width 5 is "42". A negative number gets one zero fewer than the
// width however many digits it has, and they go before the sign: -3 at width 4 is "000-3", -32768
// at width 3 is "00-32768".
TEST(NumberText, LeadingZerosFollowTheWidthTable) {
    struct Case {
        int number;
        int width;
        const char* expected;
    };
    const Case cases[] = {
        {1, 1, "1"},         {9, 1, "9"},
        {10, 1, "10"},       {11, 1, "11"},
        {1, 2, "01"},        {9, 2, "09"},
        {10, 2, "10"},       {100, 2, "100"},
        {5, 3, "005"},       {42, 3, "042"},
        {100, 3, "100"},     {1000, 3, "1000"},
        {7, 4, "0007"},      {42, 4, "0042"},
        {123, 4, "0123"},    {9999, 4, "9999"},
        {32767, 4, "32767"}, {1, 5, "1"},
        {42, 5, "42"},       {1, 12, "1"},
        {0, 1, "0"},         {0, 3, "000"},
        {-3, 1, "-3"},       {-3, 2, "0-3"},
        {-3, 4, "000-3"},    {-32768, 3, "00-32768"},
        {-3, 5, "-3"},       {0, 0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.number << " at width " << c.width);
        EXPECT_EQ(numberText(c.number, c.width), c.expected);
    }
}

// Reading stops at the first character that cannot carry the number on, and text with no number at
// its start gives 0. An exponent counts only with digits after it: "1e2" is 100 but "1e+x" is 1.
// Full-width digits, signs, points and spaces read as their plain forms do. A half goes to the
// even neighbour, 2.5 to 2 and 3.5 to 4.
TEST(StartValue, ReadsTheLeadingNumberAndRoundsHalfToEven) {
    struct Case {
        const char* text;
        int expected;
    };
    const Case cases[] = {
        {"1", 1},
        {"001", 1},
        {"0", 0},
        {"000", 0},
        {" 7", 7},
        {"\t 7", 7},
        {"abc", 0},
        {"12ab", 12},
        {"2.5", 2},
        {"3.5", 4},
        {"-2.5", -2},
        {"0.5", 0},
        {"1.5", 2},
        {"2.51", 3},
        {"-7", -7},
        {"+8", 8},
        {".5", 0},
        {"5.", 5},
        {"-", 0},
        {".", 0},
        {"1e2", 100},
        {"1e", 1},
        {"1e+x", 1},
        {"3 4", 3},
        {"32767", 32767},
        {"-32768", -32768},
        {"32767.4", 32767},
        {"-32768.5", -32768},
        {"１２３", 123},
        {"　５", 5},
        {"－４", -4},
        {"１．５", 2},
        {"7日", 7},
        {"1.2.3", 1},
        {"--1", 0},
        {"0012", 12},
        // Too close to 0 to be a double: an underflow, which rounds to 0 as 0.4 does.
        {"1e-400", 0},
        {"-1e-400", 0},
        {"0.00001e-320", 0},
        {"1e-99999999999999999999", 0},
        {"1000e-326", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(startValue(c.text), c.expected);
    }
}

// The range is checked on the rounded value: 32767.5 rounds to 32768 and fails, while 32767.4 and
// -32768.5 in the test above round back into it. Values too large for a double must fail in the
// same way.
TEST(StartValue, OutsideTheRunningNumberIsAnOrdinaryFailure) {
    for (const char* text : {"40000", "32768", "32767.5", "-32769", "1e400", "99999999999999999999",
                             "-1e400", "0.001e400", "1e99999999999999999999"}) {
        SCOPED_TRACE(text);
        // Caught by hand rather than with EXPECT_THROW, because the error's number and its device
        // flag are checked too.
        try {
            startValue(text);
            ADD_FAILURE() << "read without failing";
        } catch (const engine::PlatformError& error) {
            EXPECT_EQ(error.number(), engine::kOverflow);
            EXPECT_FALSE(error.isDeviceUnavailable());
        }
    }
}

// 32766 is the last number with a next one; after 32767 the call throws instead of wrapping round.
TEST(NextNumber, FailsPastTheTopOfTheRange) {
    EXPECT_EQ(engine::nextNumber(-1), 0);
    EXPECT_EQ(engine::nextNumber(32766), 32767);
    EXPECT_THROW(engine::nextNumber(32767), engine::PlatformError);
}

// In UTF-8 "００１" takes nine bytes and "𝟘" four, yet each character counts once, as does a leading
// space.
TEST(TextWidth, CountsCharactersNotBytes) {
    EXPECT_EQ(textWidth(""), 0);
    EXPECT_EQ(textWidth("001"), 3);
    EXPECT_EQ(textWidth(" 7"), 2);
    EXPECT_EQ(textWidth("００１"), 3);
    EXPECT_EQ(textWidth("𝟘1"), 2);
}

// The only thing put in is the dot before the extension, even where the part before it ends in
// one: "_b." and " JPG " give two dots in a row. Spaces at either end stay.
TEST(TargetFileName, JoinsThePartsWithNothingAddedOrRemoved) {
    EXPECT_EQ(engine::targetFileName({"pic", "", "jpg"}, "001"), "pic001.jpg");
    EXPECT_EQ(engine::targetFileName({"", "", "jpg"}, "7"), "7.jpg");
    EXPECT_EQ(engine::targetFileName({" a ", "_b.", " JPG "}, "01"), " a 01_b.. JPG ");
}

}  // namespace
