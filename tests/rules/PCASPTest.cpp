/*
 * Checks the rules object that TPCASP::Create builds for a state and exercise: the state keys its
 * tables are read under, the number of revenue levels, the source expression and the entity it
 * belongs to. Acesso replaces both databases, answering from its fields and recording the SQL it
 * receives, so a test can check the queries as well as the answers. Create queries it while
 * building, so its fields must be filled beforehand. One Acesso often serves several objects, and
 * its logs and counters add up over all of them.
 */
#include "rules/PCASP.h"

#include <gtest/gtest.h>

using namespace zalp::rules;

namespace {

// Chart base with one ESTADOS_PCASP row per state and a year base with `clientes` rows.
struct Acesso : IPCASPDataAccess {
    QMap<QString, LinhaPCASP> estados;
    int clientes = 1;
    QString pcasp = "S", cgc;
    // The SQL received so far, in order; tests look at positions and sizes to see which queries
    // were made.
    QStringList base, pcaspSql;
    int desconexoes = 0;
    QList<LinhaPCASP> ConsultaPCASP(const QString& sql) override {
        pcaspSql << sql;
        // Takes the text between the first two quotes as the state, so the state has to be the
        // first quoted value of the query. A state with no entry gives no rows.
        const QString uf = sql.section('\'', 1, 1);
        if (estados.contains(uf))
            return {estados.value(uf)};
        return {};
    }
    QList<LinhaPCASP> ConsultaBase(const QString& sql) override {
        base << sql;
        // Queries are told apart by how they begin, with exact letter case. One that matches
        // neither prefix is answered with the CGC row.
        if (sql.startsWith("select count(CGC)"))
            return {{{"COUNT", clientes}}};
        if (sql.startsWith("select pcasp"))
            return {{{"PCASP", pcasp}}};
        return {{{"CGC", cgc}}};
    }
    void Desconecta() override { ++desconexoes; }
};

// "S" means the standard table is used and "N" the state's own, in the order revenue, expense,
// chart.
LinhaPCASP flags(const char* r, const char* d, const char* p, const char* inicial = "2014") {
    return {{"UTILIZA_RECEITA_PADRAO", r},
            {"UTILIZA_DESPESA_PADRAO", d},
            {"UTILIZA_PLANO_PADRAO", p},
            {"EXERC_INICIAL", inicial}};
}

} // namespace

TEST(TPCASP, StateKeysFollowTheStateAndExerciseRules) {
    auto a = std::make_shared<Acesso>();
    a->estados = {{"MA", flags("N", "N", "N")}, {"RJ", flags("N", "N", "N")},
                  {"PE", flags("N", "N", "N")}, {"GO", flags("S", "N", "N")},
                  {"SP", flags("S", "S", "S")}, {"PB", flags("N", "N", "N")}};
    // The flags alone do not decide. MA has "N" in all three but still reads SP in 2019 and its
    // own tables from 2020. PE 2013 keeps its own revenue and expense under the SP chart, while GO
    // borrows only the revenue. AC has no row and uses its own key.
    struct Caso {
        const char *uf, *ano, *rec, *desp, *plano;
        bool padrao;
    } casos[] = {
        {"MA", "2019", "SP", "SP", "SP", true}, {"MA", "2020", "MA", "MA", "MA", false},
        {"RJ", "2024", "SP", "SP", "SP", true}, {"RJ", "2025", "RJ", "RJ", "RJ", false},
        {"PE", "2013", "PE", "PE", "SP", true}, {"PE", "2014", "PE", "PE", "PE", false},
        {"PB", "2013", "SP", "SP", "SP", true}, {"GO", "2026", "SP", "GO", "GO", false},
        {"SP", "2026", "SP", "SP", "SP", true}, {"AC", "2026", "AC", "AC", "AC", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.uf) + c.ano);
        IPCASP o = TPCASP::Create(c.uf, c.ano, a, 1);
        EXPECT_EQ(o->GetUF_RECEITA(), c.rec);
        EXPECT_EQ(o->GetUF_DESPESA(), c.desp);
        EXPECT_EQ(o->GetUF_PLANO(), c.plano);
        EXPECT_EQ(o->UtilizaPlanoPadrao(), c.padrao);
    }
    // Each Create must disconnect exactly once, so the total equals the number of cases.
    EXPECT_EQ(a->desconexoes, int(std::size(casos)));
    // With an entity number given, the very first query already filters by DB and no client count
    // comes before it.
    EXPECT_EQ(a->base.first(), "select pcasp from cadcli   WHERE DB = 1 ");
}

TEST(TPCASP, RevenueLevelsByStateExerciseAndTableKey) {
    auto a = std::make_shared<Acesso>();
    a->estados = {{"MA", flags("N", "N", "N")}, {"SP", flags("S", "S", "S")}};
    // SP grows from 7 levels in 2017 to 8 in 2018 and 9 in 2019. MA in 2019 reads under the SP
    // key, as the previous test shows, and has the same 9.
    struct Caso {
        const char *uf, *ano;
        int niveis;
    } casos[] = {
        {"RS", "2026", 11}, {"BA", "2026", 10}, {"MS", "2020", 8},  {"MS", "2021", 10},
        {"CE", "2026", 9},  {"SP", "2018", 8},  {"SP", "2019", 9},  {"MA", "2019", 9},
        {"GO", "2026", 8},  {"TO", "2018", 11}, {"TO", "2017", 11}, {"RS", "2017", 10},
        {"PR", "2017", 9},  {"MT", "2017", 8},  {"SP", "2017", 7},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.uf) + c.ano);
        EXPECT_EQ(TPCASP::Create(c.uf, c.ano, a, 1)->NiveisReceita(), c.niveis);
    }
}

TEST(TPCASP, EntityNumberIsRequiredOnlyWithSeveralClients) {
    auto a = std::make_shared<Acesso>();
    EXPECT_NO_THROW(TPCASP::Create("SP", "2026", a, -1));
    // Index 1, because without an entity number another query comes first. With a single client
    // the WHERE clause is not needed.
    EXPECT_EQ(a->base.at(1), "select pcasp from cadcli ");
    a->clientes = 2;
    // The exception is caught by hand because its message is compared; if nothing is thrown, FAIL
    // ends the test.
    try {
        TPCASP::Create("SP", "2026", a, -1);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "Necessário informar o DB no construtor da classe “TPCASP” do Projeto!");
    }
    EXPECT_NO_THROW(TPCASP::Create("SP", "2026", a, 3));
}

TEST(TPCASP, MgSourceExpressionUsesTheConfiguredCnpjNotABuiltInOne) {
    auto a = std::make_shared<Acesso>();
    a->cgc = "11.111.111/0001-11";
    // The setting belongs to the class, not to one object, and has to equal the CGC returned by
    // the year base for the short expression to be chosen.
    TPCASP::DefineCnpjFonteGrupoCodigo("11.111.111/0001-11");
    EXPECT_EQ(TPCASP::Create("MG", "2017", a, 1)->FiltroFonte(),
              " CONDIA_TCE.fongrupo || CONDIA_TCE.foncodigo ");
    // The same entity one year later gets the general expression: the setting matters for 2017 but
    // not for 2018, and 2023 has a form of its own.
    EXPECT_TRUE(TPCASP::Create("MG", "2018", a, 1)->FiltroFonte().startsWith("SUBSTRING(LPAD"));
    EXPECT_EQ(TPCASP::Create("MG", "2023", a, 1)->FiltroFonte(),
              " CONDIA_TCE.fonINDUSO||CONDIA_TCE.fonGRUPO||CONDIA_TCE.foncodigo ");
    // Clearing it sends the same entity and year to the general expression, and also keeps the
    // value out of later tests.
    TPCASP::DefineCnpjFonteGrupoCodigo("");
    EXPECT_TRUE(TPCASP::Create("MG", "2017", a, 1)->FiltroFonte().startsWith("SUBSTRING(LPAD"));
    EXPECT_EQ(TPCASP::Create("SP", "2017", a, 1)->FiltroFonte(), "");
}

TEST(TPCASP, AssignCopiesTheAnswersAndSharesTheDataAccess) {
    auto a = std::make_shared<Acesso>();
    a->estados = {{"MA", flags("N", "N", "N", "2015")}};
    IPCASP o = TPCASP::Create("MA", "2020", a, 1);
    // This call fills the cached answer and must come before Assign, or the copy would have
    // nothing to reuse.
    EXPECT_TRUE(o->UtilizaPcasp());
    IPCASP copia;
    // copia starts out null; Assign gives it an object of its own that still points to the same
    // data access.
    o->Assign(copia);
    ASSERT_TRUE(copia);
    EXPECT_EQ(copia->GetUF_PLANO(), "MA");
    EXPECT_EQ(copia->DataAccess(), a);
    const int antes = a->pcaspSql.size();
    EXPECT_TRUE(copia->UtilizaPcasp()); // cached answer copied: no query
    EXPECT_EQ(a->pcaspSql.size(), antes);
    // The lookup ignores letter case and gives -1 for an unknown state, so the result must be
    // checked before it is used as a TPCASPUF.
    EXPECT_EQ(RetornaPCASPUF("sp"), int(TPCASPUF::UfSP));
    EXPECT_EQ(RetornaPCASPUF("XX"), -1);
    EXPECT_EQ(DescricaoDestinacaoRecurso(10), "COVID-19");
    EXPECT_EQ(DescricaoDestinacaoRecurso(16), "");
}
