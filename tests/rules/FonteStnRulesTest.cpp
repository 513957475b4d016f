/*
 * Checks the STN source rules by exercise, with the state fixed to SP. One function accepts or
 * refuses a source, one does the same for its complement, and one returns the quoted,
 * comma-separated list of an exercise's sources. The tests treat the answers as pure results of
 * the context and the text.
 */
#include "rules/FonteStnRules.h"

#include <gtest/gtest.h>

using namespace zalp::rules;

namespace {
RuleContext ctx(const char* mexer) {
    return RuleContext{QStringLiteral("SP"), QString::fromLatin1(mexer), false, false};
}
} // namespace

TEST(FonteStnRules, SourcesByExercise) {
    struct Case {
        const char* mexer;
        const char* f;
        bool expect;
    };
    // The dot is optional, as 2500 passes like 1.500, but in 2024 a third part is refused. In 2018
    // even the word "qualquer" passes, so no check applies to that year.
    const Case cases[] = {
        {"2024", "1.500", true},
        {"2024", "2500", true},
        {"2024", "1.500.1001", false},
        {"2024", "9.721", true},
        {"2024", "9.722", false},
        {"2025", "1.762", true},
        {"2026", "2.863", true},
        {"2025", "2.863", false},
        {"2021", "1.129.0040", true},
        {"2020", "1.129.0040", false},
        {"2018", "", true},
        {"2018", "qualquer", true},
        {"2019", "1.001.0000", true},
        {"2019", "9.001.0000", false},
        {"2024", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValidaFonteStn(ctx(c.mexer), QString::fromLatin1(c.f)), c.expect)
            << c.mexer << " " << c.f;
}

TEST(FonteStnRules, ComplementsByExercise) {
    // The complements change with the year: 3101 is refused in 2023 and accepted in 2024.
    EXPECT_TRUE(ValidaComplFonteStn(ctx("2023"), "3210"));
    EXPECT_FALSE(ValidaComplFonteStn(ctx("2023"), "3101"));
    EXPECT_TRUE(ValidaComplFonteStn(ctx("2024"), "3101"));
    for (const char* y : {"2020", "2022", "2026"})
        EXPECT_FALSE(ValidaComplFonteStn(ctx(y), "")) << y;
}

TEST(FonteStnRules, ListHoldsTheExerciseCodesOnly) {
    const QString l2025 = RetornaListaFonteStn(ctx("2025"));
    // The table above accepts 1.762 for 2025, yet the list leaves it out, so the list cannot
    // replace ValidaFonteStn.
    EXPECT_FALSE(l2025.contains("'1.762'"));
    EXPECT_TRUE(l2025.contains("'9.804'"));
    // Splitting at the commas counts the entries: 95 * 3 is 285 for 2025. The factor is 2 for 2019
    // to 2021 and 3 from 2022.
    EXPECT_EQ(l2025.split(',').size(), 95 * 3);
    EXPECT_EQ(RetornaListaFonteStn(ctx("2019")).split(',').size(), 92 * 2);
    EXPECT_EQ(RetornaListaFonteStn(ctx("2020")).split(',').size(), 65 * 2);
    EXPECT_EQ(RetornaListaFonteStn(ctx("2021")).split(',').size(), 71 * 2);
    EXPECT_EQ(RetornaListaFonteStn(ctx("2022")).split(',').size(), 79 * 3);
    EXPECT_EQ(RetornaListaFonteStn(ctx("2023")).split(',').size(), 86 * 3);
    EXPECT_TRUE(RetornaListaFonteStn(ctx("2019")).contains("'1.001.0000'"));
}
