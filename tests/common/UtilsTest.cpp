/*
 * Fixes the text that number conversions produce and what the parsers make of untidy input, using
 * literal pairs of input and result. Parsing takes the leading part that forms a number and drops
 * the rest, and gives 0 when no number starts the text. Time strings are checked around the minute
 * and hour limits.
 */
#include "common/Utils.h"

#include <gtest/gtest.h>

#include <climits>

TEST(Utils, IntToStrWritesPlainDecimal) {
    EXPECT_EQ(Utils::intToStr(0), "0");
    EXPECT_EQ(Utils::intToStr(-5), "-5");
    EXPECT_EQ(Utils::intToStr(12), "12");
    EXPECT_EQ(Utils::intToStr(INT_MAX), "2147483647");
    EXPECT_EQ(Utils::intToStr(INT_MIN), "-2147483648");
}

TEST(Utils, FloatAndDoubleToStrUseTheDefaultStreamForm) {
    EXPECT_EQ(Utils::floatToStr(0.5f), "0.5");
    EXPECT_EQ(Utils::floatToStr(1000000.0f), "1e+06");
    EXPECT_EQ(Utils::doubleToStr(3.25), "3.25");
    EXPECT_EQ(Utils::doubleToStr(0.0001), "0.0001");
    // Six significant digits are kept, so 1234567 is rounded to 1.23457e+06.
    EXPECT_EQ(Utils::doubleToStr(1234567.0), "1.23457e+06");
}

TEST(Utils, StrToIntFollowsTheBasePrefix) {
    struct Case {
        const char* text;
        int value;
    };
    // A leading 0 means octal: 011 is 9, and -08 stops at the 8 and leaves 0. Values beyond the
    // range of int end at INT_MAX or INT_MIN.
    const Case cases[] = {
        {"12", 12},
        {" 7px", 7},
        {"0x1F", 31},
        {"0X1f", 31},
        {"011", 9},
        {"abc", 0},
        {"", 0},
        {"   ", 0},
        {"-08", 0},
        {"-12", -12},
        {"+42", 42},
        {"0x", 0},
        {"0xg", 0},
        {"\t 300", 300},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::strToInt(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(Utils, StrToFloatReadsDecimalNumbersOnly) {
    EXPECT_FLOAT_EQ(Utils::strToFloat("0.35"), 0.35f);
    EXPECT_FLOAT_EQ(Utils::strToFloat(".5"), 0.5f);
    EXPECT_FLOAT_EQ(Utils::strToFloat("  -1.5e2xyz"), -150.0f);
    EXPECT_FLOAT_EQ(Utils::strToFloat("2e"), 2.0f);
    EXPECT_EQ(Utils::strToFloat("x"), 0.0f);
    EXPECT_EQ(Utils::strToFloat("."), 0.0f);
    EXPECT_EQ(Utils::strToFloat("inf"), 0.0f);
    EXPECT_DOUBLE_EQ(Utils::strToDouble("0.125"), 0.125);
}

TEST(Utils, SecondsToTimeStringShowsHoursOnlyWhenNeeded) {
    struct Case {
        int seconds;
        const char* text;
    };
    // 3725 is 3600 + 2 * 60 + 5. Hours do not wrap at a day, so 360000 gives 100.
    const Case cases[] = {
        {0, "00:00"},    {59, "00:59"},      {60, "01:00"},      {65, "01:05"},         {599, "09:59"},
        {3599, "59:59"}, {3600, "01:00:00"}, {3725, "01:02:05"}, {360000, "100:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::secondsToTimeString(c.seconds), c.text) << c.seconds;
    }
}
