/*
 * Checks the application code rules as tables of state, exercise, code and expected answer.
 * ValidaAplicacao judges a group and detail pair, while VerificaGrupoVinculo and ValidaVinGrupo
 * judge the group alone. The rules take all their input from the RuleContext and the arguments
 * passed here, so rows can be added or reordered freely. Neighbouring rows often differ in one
 * value, which marks the limit of a rule.
 */
#include "rules/AplicacaoRules.h"

#include <gtest/gtest.h>

using namespace zalp::rules;

namespace {
// plano is left out by most rows; the fourth field of the context stays false throughout this
// file.
RuleContext ctx(const char* uf, const char* mexer, bool plano = false) {
    return RuleContext{QString::fromLatin1(uf), QString::fromLatin1(mexer), plano, false};
}
} // namespace

TEST(AplicacaoRules, ApplicationCodeTable) {
    struct Case {
        const char* uf;
        const char* mexer;
        const char* group;
        const char* detail;
        // The two switches act on a "000" detail: SP 2026 refuses 800/000 with invalidaZero and
        // accepts it without, and SP 2027 refuses 201/000 until restos is true.
        bool invalidaZero;
        bool restos;
        bool expect;
    };
    // Limits move with the exercise: SP refuses 261/4 in 2024 and accepts it in 2027, and 264
    // takes 2026 but not 2027 as its detail in 2027. Others are fixed ends of a range, such as 70
    // against 71 for ES group 151, or 40 against 41 for RN group 111.
    const Case cases[] = {
        {"SP", "2024", "264", "2023", true, false, true},
        {"SP", "2024", "261", "3", true, false, true},
        {"SP", "2024", "261", "4", true, false, false},
        {"SP", "2024", "100", "000", true, false, true},
        {"SP", "2024", "999", "000", true, false, false},
        {"SP", "2027", "264", "2026", true, false, true},
        {"SP", "2027", "264", "2027", true, false, false},
        {"SP", "2027", "264", "0126", true, false, true},
        {"SP", "2027", "264", "0527", true, false, false},
        {"SP", "2027", "261", "4", true, false, true},
        {"SP", "2027", "201", "000", true, false, false},
        {"SP", "2027", "201", "000", true, true, true},
        {"SP", "2026", "800", "000", true, false, false},
        {"SP", "2026", "800", "001", true, false, true},
        {"SP", "2026", "800", "000", false, false, true},
        {"SP", "2024", "", "000", true, false, false},
        {"SP", "2024", "110", "", true, false, false},
        {"SP", "2017", "0", "000", true, false, false},
        {"ES", "2024", "220", "0", true, false, false},
        {"ES", "2024", "220", "15", true, false, true},
        {"ES", "2024", "151", "70", true, false, true},
        {"ES", "2024", "151", "71", true, false, false},
        {"ES", "2024", "111", "0", true, false, true},
        {"RN", "2020", "111", "40", true, false, true},
        {"RN", "2020", "111", "41", true, false, false},
        {"RN", "2020", "111", "0", true, false, true},
        {"RR", "2022", "100", "001", true, false, true},
        {"RR", "2022", "101", "001", true, false, false},
        {"SC", "2024", "", "", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.uf) + " " + c.mexer + " " + c.group + "/" + c.detail);
        EXPECT_EQ(ValidaAplicacao(ctx(c.uf, c.mexer), QString::fromLatin1(c.group),
                                  QString::fromLatin1(c.detail), c.invalidaZero, c.restos),
                  c.expect);
    }
}

TEST(AplicacaoRules, GroupTable) {
    EXPECT_TRUE(VerificaGrupoVinculo(ctx("SP", "2024"), "", false));
    EXPECT_FALSE(ValidaVinGrupo(ctx("SP", "2024"), "   "));
    EXPECT_TRUE(VerificaGrupoVinculo(ctx("RS", "2024"), "7", false));
    EXPECT_FALSE(VerificaGrupoVinculo(ctx("RS", "2024"), "10", false));
    // The same group has to pass in four separate exercises, so a change to one year's rule for GO
    // shows up by year.
    for (const char* year : {"2015", "2019", "2022", "2025"})
        EXPECT_TRUE(VerificaGrupoVinculo(ctx("GO", year), "650", false)) << year;
    EXPECT_FALSE(VerificaGrupoVinculo(ctx("GO", "2024"), "18", false));
    EXPECT_TRUE(VerificaGrupoVinculo(ctx("MG", "2023"), "", false));
    EXPECT_TRUE(VerificaGrupoVinculo(ctx("SC", "2023"), "abc", false));
    // The same state, year and group give opposite answers depending on plano alone.
    EXPECT_TRUE(VerificaGrupoVinculo(ctx("RR", "2022", true), "1", false));
    EXPECT_FALSE(VerificaGrupoVinculo(ctx("RR", "2022"), "1", false));
    // RN raises a conversion error here where ES below simply answers false, so a caller cannot
    // count on a bool for every input.
    EXPECT_THROW(VerificaGrupoVinculo(ctx("RN", "2019"), "", false), EConvertError);
    EXPECT_FALSE(VerificaGrupoVinculo(ctx("ES", "2019"), "  ", false));
    // Compares the two answers with each other and not with a fixed value: a leading zero must
    // make no difference to SP.
    EXPECT_TRUE(VerificaGrupoVinculo(ctx("SP", "2024"), "090", false) ==
                VerificaGrupoVinculo(ctx("SP", "2024"), "90", false));
}
