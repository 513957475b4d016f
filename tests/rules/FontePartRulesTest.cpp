/*
 * Checks the usage indicator and group parts of a source code by state and exercise. Both tests
 * feed their table through check, which builds the RuleContext, calls the rule it was given and
 * compares one of three outcomes. A row therefore carries all the input of its case and shares
 * nothing with the others.
 */
#include "rules/FontePartRules.h"

#include <gtest/gtest.h>

using namespace zalp::rules;

namespace {

// Raise is kept apart from F because text that cannot be converted to a number throws
// EConvertError in some states instead of being refused.
enum class R { T, F, Raise };

// plano and camara come last with defaults so that most rows can leave them out. A row that needs
// camara must write plano too, as in "R::T, false, true".
struct Case {
    const char* uf;
    const char* mexer;
    const char* x;
    R expect;
    bool plano = false;
    bool camara = false;
};

// Takes the rule as a plain function pointer, so both rules share it. An expected throw is handled
// first and returns, because a second call outside EXPECT_THROW would end the test.
void check(bool (*fn)(const RuleContext&, const QString&), const Case& c) {
    RuleContext ctx{QString::fromLatin1(c.uf), QString::fromLatin1(c.mexer), c.plano, c.camara};
    const QString x = QString::fromLatin1(c.x);
    SCOPED_TRACE(std::string(c.uf) + " " + c.mexer + " '" + c.x + "'");
    if (c.expect == R::Raise) {
        EXPECT_THROW(fn(ctx, x), EConvertError);
        return;
    }
    EXPECT_EQ(fn(ctx, x), c.expect == R::T);
}

} // namespace

TEST(FontePartRules, UsageIndicatorByStateAndExercise) {
    // PA accepts 0 and 5 but not 6, and raises on a single space. MS ignores spaces around the 3,
    // and takes a blank value in 2021 but not in 2022. MG 2017 accepts 77 only with camara.
    const Case cases[] = {
        {"SC", "2024", "", R::T},         {"SC", "2024", "xyz", R::T},
        {"PA", "2024", "", R::F},         {"PA", "2024", "0", R::T},
        {"PA", "2024", "5", R::T},        {"PA", "2024", "6", R::F},
        {"PA", "2024", " ", R::Raise},    {"MS", "2021", "   ", R::T},
        {"MS", "2022", "   ", R::F},      {"MS", "2021", " 3 ", R::T},
        {"RO", "2024", "ABCD", R::T},     {"RO", "2024", "12345", R::F},
        {"RO", "2024", "", R::T},         {"PI", "2018", "", R::F},
        {"PI", "2018", "1", R::F},        {"PI", "2020", "", R::Raise},
        {"MT", "2015", "6", R::F},        {"MT", "2014", "6", R::T},
        {"MT", "2016", "9", R::T},        {"MG", "2017", "77", R::T, false, true},
        {"MG", "2017", "77", R::F},       {"MG", "2023", "", R::F},
        {"RN", "2021", "anything", R::T}, {"AM", "2025", "3", R::F},
        {"PA", "", "1", R::Raise},
    };
    for (const Case& c : cases)
        check(ValidaIdusoFR, c);
}

TEST(FontePartRules, GroupByStateAndExercise) {
    // Some states compare the text and not the number: PB takes "1" but not "01", RS "9" but not
    // "09". MS accepts 720 with spaces around it.
    const Case cases[] = {
        {"RR", "2019", "777", R::T, true},
        {"RR", "2019", "", R::F, true},
        {"RR", "2019", "777", R::F},
        {"RN", "2021", "12", R::T},
        {"RN", "2021", "560", R::T},
        {"RN", "2021", "561", R::F},
        {"RN", "2022", "12", R::F},
        {"PB", "2019", "1", R::T},
        {"PB", "2019", "2", R::T},
        {"PB", "2019", "01", R::F},
        {"PB", "2019", "3", R::F},
        {"PB", "2019", "", R::F},
        {"RS", "2023", "9", R::T},
        {"RS", "2023", "09", R::F},
        {"RS", "2023", "", R::T},
        {"CE", "2025", "500", R::F},
        {"BA", "2022", "500", R::F},
        {"BA", "2023", "500", R::T},
        {"MG", "2017", "99", R::T, false, true},
        {"MG", "2017", "99", R::F},
        {"PI", "2026", "863", R::T},
        {"PI", "2025", "863", R::F},
        {"SP", "2021", "19", R::T},
        {"SP", "2020", "19", R::F},
        {"MS", "2024", " 720 ", R::T},
        {"GO", "2024", "", R::T},
        {"TO", "2023", "abc", R::Raise},
    };
    for (const Case& c : cases)
        check(ValidaGrupoFR, c);
}
