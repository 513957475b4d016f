/*
 * Pins down parsing, rounding, arithmetic and text output of Currency, whose raw() value counts
 * ten-thousandths. Expected values are built from text or integers, so no binary fraction blurs a
 * comparison.
 */
#include "platform/data/Currency.h"

#include <gtest/gtest.h>

using zalp::Currency;

TEST(Currency, ParsesBothSeparatorConventions) {
    // When both separators occur, the later one marks the decimals; one that repeats, as in
    // 1.234.567, only groups digits. Digits past the fourth decimal round half away from zero, so
    // 0.00005 gives raw 1 and 0.00004999 gives 0. Parentheses mean a negative amount.
    struct Case {
        const char* text;
        std::int64_t raw;
    } cases[] = {
        {"1234.5", 12345000},   {"1234,5", 12345000}, {"1.234,56", 12345600},
        {"1,234.56", 12345600}, {"-0,0001", -1},      {"0.00005", 1},
        {"-0.00005", -1},       {"0.00004999", 0},    {"1.234.567", 12345670000},
        {"(10,00)", -100000},   {" 7 ", 70000},
    };
    for (const auto& c : cases) {
        auto v = Currency::parse(QString::fromUtf8(c.text));
        // Must be an ASSERT, because the next line dereferences the optional.
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_EQ(v->raw(), c.raw) << c.text;
    }
    for (const char* bad : {"", "abc", "1,2,3.4x", "-", "1e5"})
        EXPECT_FALSE(Currency::parse(QString::fromUtf8(bad)).has_value()) << bad;
}

TEST(Currency, RoundsHalfAwayFromZero) {
    EXPECT_EQ(Currency::fromString("0.125").rounded(2), Currency::fromString("0.13"));
    EXPECT_EQ(Currency::fromString("-0.125").rounded(2), Currency::fromString("-0.13"));
    EXPECT_EQ(Currency::fromString("2.5").rounded(0), Currency(3));
    EXPECT_EQ(Currency::fromString("-2.5").rounded(0), Currency(-3));
    // Held as 10050 ten-thousandths, this is a true half and rounds up; a double would sit just
    // below it and give 1.00.
    EXPECT_EQ(Currency::fromString("1.005").rounded(2), Currency::fromString("1.01"));
    EXPECT_EQ(Currency::fromString("1.0049").rounded(2), Currency::fromString("1"));
}

TEST(Currency, ArithmeticIsExact) {
    Currency sum;
    for (int i = 0; i < 10; ++i)
        sum += Currency::fromString("0.1");
    EXPECT_EQ(sum, Currency(1));
    EXPECT_EQ(Currency::fromString("10.00") * Currency::fromString("0.3333"),
              Currency::fromString("3.333"));
    EXPECT_EQ(Currency(10) / Currency(3), Currency::fromString("3.3333"));
    EXPECT_EQ(Currency(-10) / Currency(3), Currency::fromString("-3.3333"));
    // Multiplying before dividing keeps the digits: 1/3 first would give 0.3333, and times 100
    // only 33.33.
    EXPECT_EQ(Currency::mulDiv(Currency(100), Currency(1), Currency(3)),
              Currency::fromString("33.3333"));
    EXPECT_THROW(Currency(1) / Currency(), std::domain_error);
}

TEST(Currency, Formats) {
    EXPECT_EQ(Currency::fromString("1234567.891").toBrazilian(2), "1.234.567,89");
    EXPECT_EQ(Currency::fromString("-0.5").toBrazilian(2), "-0,50");
    EXPECT_EQ(Currency::fromString("12.5").toFixed(2), "12.50");
    EXPECT_EQ(Currency::fromString("12.5000").toString(), "12.5");
    EXPECT_EQ(Currency(12).toString(), "12");
    EXPECT_EQ(Currency::fromScaled(12345, 2), Currency::fromString("123.45"));
    // The second argument is the number of decimals, so this is 1.23456, rounded to the four
    // places that Currency keeps.
    EXPECT_EQ(Currency::fromScaled(123456, 5), Currency::fromString("1.2346"));
}
