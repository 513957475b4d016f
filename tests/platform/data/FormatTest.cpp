/*
 * Checks number and date formatting by pattern, with Brazilian output. Number patterns use a point
 * for decimals and a comma for grouping, while results show them the other way round. Amounts,
 * integers, doubles and dates go through separate cases, because each kind of value has its own
 * rounding or default rules.
 */
#include "platform/data/Format.h"

#include <gtest/gtest.h>

using namespace zalp;

namespace {
struct MoneyCase {
    const char* pattern;
    const char* value;
    const char* expected;
};

// Builds the amount from decimal text, so halves such as 0.005 are exact.
Currency money(const char* text) {
    return Currency::fromString(QString::fromUtf8(text));
}
} // namespace

TEST(FormatFloat, MoneyPatterns) {
    // Sections separated by semicolons serve positive, negative and zero values. Rounding comes
    // before the choice of sign, and its carry can add a group: 999.995 becomes 1.000,00. A 0
    // forces a digit and # drops an idle one, so "#" turns zero into empty text. The two longest
    // values are the limits of a 64-bit count of ten-thousandths, and the negative one has no
    // positive counterpart in 64 bits.
    const MoneyCase cases[] = {
        {"#,0.00;-#,0.00", "1234567.891", "1.234.567,89"},
        {"#,0.00;-#,0.00", "-1234.5", "-1.234,50"},
        {"#,0.00;-#,0.00", "0", "0,00"},
        {"#,0.00;-#,0.00", "0.004", "0,00"},
        {"#,0.00;-#,0.00", "-0.004", "0,00"}, // rounds to zero: no "-0,00"
        {"#,0.00;-#,0.00", "0.005", "0,01"},  // half away from zero
        {"#,0.00;-#,0.00", "-0.005", "-0,01"},
        {"#,##0.00", "999.995", "1.000,00"},
        {"#,##0.00", "-12", "-12,00"}, // no negative section: leading minus
        {"#,##0.00", "922337203685477.5807", "922.337.203.685.477,58"},
        {"#,##0.00", "-922337203685477.5808", "-922.337.203.685.477,58"},
        {",0.00", "1000", "1.000,00"},
        {"0.00 %", "12.345", "12,35 %"},
        {"000", "7", "007"},
        {"000", "1234", "1234"},
        {"#.##", "1.5", "1,5"},
        {"0.##", "2", "2"},
        {"#", "0", ""},
        {"0.0000", "1.2345", "1,2345"},
        {"0.000000", "1.2345", "1,234500"},
        {"#,0.00;(#,0.00);\"zero\"", "-3.5", "(3,50)"},
        {"#,0.00;(#,0.00);\"zero\"", "0", "zero"},
        {"#,0.00;;", "-3.5", "-3,50"}, // empty negative section: the first one, signed
        {"'R$ '#,0.00", "1500", "R$ 1.500,00"},
        {"", "1234.5", "1234,5"},
        {".00", "0.5", ",50"},
        {".00", "12.5", "12,50"},
        {"0", "2.5", "3"},
        {"0", "-2.5", "-3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.pattern), money(c.value)),
                  QString::fromUtf8(c.expected))
            << c.pattern << " / " << c.value;
}

TEST(FormatFloat, IntegersAndPageNumbers) {
    EXPECT_EQ(FormatFloat(QStringLiteral("Pag 00"), 5), QStringLiteral("Pag 05"));
    EXPECT_EQ(FormatFloat(QStringLiteral("Pag #00"), 123), QStringLiteral("Pag 123"));
    // The cast passes a 64-bit integer instead of a plain int.
    EXPECT_EQ(FormatFloat(QStringLiteral("#,##0"), std::int64_t(1234567)),
              QStringLiteral("1.234.567"));
    // The sign comes on top of the four padded digits.
    EXPECT_EQ(FormatFloat(QStringLiteral("0000"), -12), QStringLiteral("-0012"));
    EXPECT_EQ(FormatCurr(QStringLiteral("#,0.00"), Currency(3)), QStringLiteral("3,00"));
}

TEST(FormatFloat, NonMoneyDoubles) {
    EXPECT_EQ(FormatFloat(QStringLiteral("0.00 %"), 33.333333), QStringLiteral("33,33 %"));
    // As a double, 1.005 lies slightly below the half, so rounding its exact binary value would
    // give 1,00; the decimal reading is expected.
    EXPECT_EQ(FormatFloat(QStringLiteral("0.00"), 1.005), QStringLiteral("1,01"));
    // 12345 is 1.2345 times 10^4; the mantissa rounds to 1,23 and the exponent is padded to two
    // digits.
    EXPECT_EQ(FormatFloat(QStringLiteral("0.00E+00"), 12345.0), QStringLiteral("1,23E+04"));
    EXPECT_EQ(FormatFloat(QStringLiteral("0.0E-0"), 0.00125), QStringLiteral("1,3E-3"));
    EXPECT_EQ(FormatFloat(QStringLiteral("#,0.00"), 0.0), QStringLiteral("0,00"));
}

TEST(FormatDateTime, Patterns) {
    // One-digit day, month, minute and second make padded and unpadded codes differ, and 45
    // milliseconds must print as 045.
    const QDateTime dt(QDate(2024, 3, 5), QTime(14, 7, 9, 45));
    // An am/pm or a/p marker anywhere in the pattern switches the hour to twelve-hour form, so 14
    // becomes 02 or 2. Quoted text is copied as it is, which keeps the d in 'de' from being read
    // as a day.
    const struct {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"dd/mm/yyyy", "05/03/2024"},
        {"DD/MM/YYYY HH:MM", "05/03/2024 14:07"}, // m after h is minutes
        {"d/m/yy", "5/3/24"},
        {"hh:nn:ss", "14:07:09"},
        {"h:n:s", "14:7:9"},
        {"ddd dddd", "ter terça-feira"},
        {"mmm mmmm", "mar março"},
        {"dd 'de' mmmm 'de' yyyy", "05 de março de 2024"},
        {"\"Gerado em \"dd/mm/yyyy", "Gerado em 05/03/2024"},
        {"hh:nn am/pm", "02:07 pm"},
        {"h AM/PM", "2 PM"},
        {"h a/p", "2 p"},
        {"zzz", "045"},
        {"ddddd", "05/03/2024"},
        {"dddddd", "terça-feira, 5 de março de 2024"},
        {"c", "05/03/2024 14:07:09"},
        {"t", "14:07"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.pattern), dt), QString::fromUtf8(c.expected))
            << c.pattern;
    // A bare date counts as midnight when the pattern asks for a time.
    EXPECT_EQ(FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), QDate(2023, 12, 31)),
              QStringLiteral("31/12/2023 00:00"));
    // Hour 0 is written as 12 on the twelve-hour clock.
    EXPECT_EQ(FormatDateTime(QStringLiteral("hh am/pm"), QDateTime(QDate(2023, 1, 1), QTime(0, 5))),
              QStringLiteral("12 am"));
    // With "c", a date without a time prints no 00:00:00 after it.
    EXPECT_EQ(FormatDateTime(QStringLiteral("c"), QDate(2023, 1, 2)), QStringLiteral("02/01/2023"));
}
