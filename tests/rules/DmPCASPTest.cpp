/*
 * Checks the questions that the PCASP rules answer from the current client: which state system
 * applies, which options are on, and whether the database and chart versions are recent enough.
 * The client, parameters, databases and warnings all reach the rules through callbacks or pointers
 * set with the Define functions, so a test sets those first and asks afterwards. They are global
 * and last until replaced, as does the name held by SistemaTCE. Tests that register something
 * pointing at their own locals must take it back before they end.
 */
#include "rules/DmPCASP.h"
#include "core/Estados.h"

#include <gtest/gtest.h>

using namespace zalp::rules;

namespace {
// Installs a callback that builds a new ClientePCASP on each call. It captures by copy, so it
// stays usable after the arguments are gone, and each call to cliente replaces the earlier client.
void cliente(const QString& est, const QString& mexer, const QString& pcasp = "S") {
    DefineClientePCASP([=] {
        ClientePCASP c;
        c.est = est;
        c.mexer = mexer;
        c.exercicio = mexer;
        c.pcasp = pcasp;
        c.db = 1;
        return c;
    });
}
} // namespace

TEST(PredicadosPCASP, StatesAndYearsGiveTheSystemName) {
    // Whether the state's letter case matters depends on the predicate: "sp" and "ms" are
    // accepted, while "mg" and "ma" are refused. The name can also change with the year, as AL
    // gives SICAP in 2021 and SIAP in 2022.
    struct Caso {
        EstadoPCASP p;
        const char *est, *mexer;
        bool resposta;
        const char* sistema;
    } casos[] = {
        {EstadoPCASP::SP_AUDESP, "SP", "2006", true, "AUDESP"},
        {EstadoPCASP::SP_AUDESP, "sp", "2006", true, "AUDESP"},
        {EstadoPCASP::SP_AUDESP, "SP", "2005", false, ""},
        {EstadoPCASP::PR_SIMAM, "PR", "2011", false, ""},
        {EstadoPCASP::PR_SIMAM, "PR", "2012", true, "SIMAM"},
        {EstadoPCASP::AL_SIAP, "AL", "2021", true, "SICAP"},
        {EstadoPCASP::AL_SIAP, "AL", "2022", true, "SIAP"},
        {EstadoPCASP::MG_SICOM, "mg", "2024", false, ""},
        {EstadoPCASP::MG_SICOM, "MG", "2024", true, "SICOM"},
        {EstadoPCASP::MS_SICOM, "ms", "2024", true, "SICOM"},
        {EstadoPCASP::MA_SAEMA, "ma", "2024", false, ""},
        {EstadoPCASP::BA_SIGA, "BA", "2024", true, "SIGA"},
        {EstadoPCASP::ES_CIDADES, "ES", "2024", true, "CIDADES"},
        {EstadoPCASP::GO_SAEPC, "GO", "2024", true, "SAEPC"},
        {EstadoPCASP::RO_SIGAP, "RO", "2024", true, "SIGAP"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.est) + c.mexer);
        // A marker is written first because a predicate has a side effect: when it answers true it
        // stores the system name, and when it answers false it must leave the marker alone.
        zalp::core::SistemaTCE() = "ANTES";
        cliente(c.est, c.mexer);
        EXPECT_EQ(EstadoPCASP_(c.p), c.resposta);
        EXPECT_EQ(zalp::core::SistemaTCE(), c.resposta ? QString(c.sistema) : QString("ANTES"));
    }
    // AC, DF and SC are answered by no predicate.
    cliente("AC", "2024");
    // Walks the enumerators by number, so one placed after BA_SIGA would not be visited until this
    // limit moves.
    for (int p = 0; p <= int(EstadoPCASP::BA_SIGA); ++p)
        EXPECT_FALSE(EstadoPCASP_(EstadoPCASP(p)));
}

TEST(PredicadosPCASP, DerivedPredicatesAndTheFourthSourcePart) {
    cliente("RJ", "2021");
    EXPECT_FALSE(DMPCASP_UsaCodLocalReceita());
    cliente("RJ", "2022");
    EXPECT_TRUE(DMPCASP_UsaCodLocalReceita());
    cliente("MS", "2018");
    EXPECT_TRUE(DMPCASP_UsaCodLocalReceita());
    cliente("MG", "2021");
    EXPECT_TRUE(DMPCASP_EstadoMG_Apos2020());
    EXPECT_TRUE(DMPCASP_UsaItensAditamento());

    // Pairs of consecutive years fix the turning points: MT loses the part in 2014, MG gains it in
    // 2023 and PI in 2020.
    struct Caso {
        const char *est, *mexer, *pcasp;
        bool fonro;
    } casos[] = {{"MT", "2013", "N", true}, {"MT", "2014", "N", false}, {"MG", "2022", "S", false},
                 {"MG", "2023", "S", true}, {"PI", "2019", "S", false}, {"PI", "2020", "S", true},
                 {"SP", "2026", "S", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.est) + c.mexer);
        cliente(c.est, c.mexer, c.pcasp);
        EXPECT_EQ(TdmPCASP::instance().Usa_Fonro(), c.fonro);
    }
    // Only this one parameter is answered. It turns MT 2014, false in the table above, into true.
    DefineParametroPCASP([](const QString& m, const QString& p) {
        return m == "CONTAS" && p == "HABIL_FONRO" ? QString("S") : QString();
    });
    cliente("MT", "2014", "N");
    EXPECT_TRUE(TdmPCASP::instance().Usa_Fonro());
    // The parameter source is global, so it is removed before the next checks run.
    DefineParametroPCASP({});

    cliente("MG", "2026", "N");
    // Written out in full because cliente has no argument for planoPadrao.
    DefineClientePCASP([] {
        ClientePCASP c;
        c.est = "MG";
        c.mexer = "2026";
        c.planoPadrao = "S";
        return c;
    });
    zalp::core::SistemaTCE() = "";
    EXPECT_TRUE(DMPCASP_PlanoPadraoSIAFI());
    EXPECT_EQ(zalp::core::SistemaTCE(), "SIAFI");
}

#include "tests/security/BancoTabela.h"

TEST(PredicadosPCASP, MinimumScriptAndChartVersion) {
    // A database that answers by the text of the query: the script number if the SQL mentions
    // NROSCRIPT, otherwise the chart version. The test changes script on base and versao on chart,
    // and falha makes either one unreadable.
    struct Base : zalp::testing::BancoTabela {
        int script = 18618, versao = 2623;
        bool falha = false;
        QList<zalp::security::Linha> Abre(const QString& sql, const QVariantMap&) override {
            if (falha)
                throw std::runtime_error("sem base");
            if (sql.contains("NROSCRIPT"))
                return {{{"NROSCRIPT", script}}};
            return {{{"NROVERSAO", versao}}};
        }
    } base, chart;
    QStringList avisos;
    DefineAvisoPCASP([&](const QString& t, int) { avisos << t; });
    DefineBancoPCASP(&base);
    DefineBancoChartPCASP(&chart);
    cliente("SP", "2026", "S");
    EXPECT_TRUE(TdmPCASP::instance().MORVEX_OK_PCASP(true));
    EXPECT_TRUE(avisos.isEmpty());
    // One below the minimum of 18618. The answer is false with either argument, but only true lets
    // the message out.
    base.script = 18617;
    EXPECT_FALSE(TdmPCASP::instance().MORVEX_OK_PCASP(false));
    EXPECT_TRUE(avisos.isEmpty());
    EXPECT_FALSE(TdmPCASP::instance().MORVEX_OK_PCASP(true));
    // Stops the test here if there is no message, since first() on an empty list is invalid.
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(
        avisos.first().contains("script 18618 !\rO script atual do seu banco de dados é 18617."));
    // The script is now well above the minimum, so the refusal can only come from the chart, whose
    // 2600 is below the 2623 that passed earlier.
    base.script = 20000;
    chart.versao = 2600;
    avisos.clear();
    EXPECT_FALSE(TdmPCASP::instance().MORVEX_OK_PCASP(true));
    EXPECT_TRUE(avisos.first().contains("A versão atual é 8.21.0.2600."));
    chart.falha = true; // an unreadable chart base always warns
    avisos.clear();
    EXPECT_FALSE(TdmPCASP::instance().MORVEX_OK_PCASP(false));
    EXPECT_EQ(avisos.size(), 1);
    // base, chart and avisos are locals of this test, so the global pointers and the callback must
    // be dropped before they go out of scope.
    DefineBancoPCASP(nullptr);
    DefineBancoChartPCASP(nullptr);
    DefineAvisoPCASP({});
}
